/*
 * Merges the change flags of settings pages and turns a report into calls on the viewer, asking
 * the user where needed.
 */
#include "sheets/SettingsReport.h"

#include "platform/TextCodec.h"

namespace bv {

void addReport(SettingsReport &into, const SettingsReport &from)
{
    // Flags are merged one by one, so a new one needs its own line here or it is lost.
    into.confirmed |= from.confirmed;
    into.latestLogChanged |= from.latestLogChanged;
    into.reloadLogs |= from.reloadLogs;
    into.analyseDay |= from.analyseDay;
    into.repaintLists |= from.repaintLists;
    into.statisticsAffected |= from.statisticsAffected;
}

void reactToSettingsReport(const SettingsReport &report, SettingsReactionTarget &viewer,
                           Prompter &prompter)
{
    const char *caption = "Brisvane";
    bool loaded = false;
    bool latestLoaded = false;
    if (report.latestLogChanged && prompter.askYesNo(caption, sj("最新ログを読み込みますか？"))) {
        viewer.loadLatestLog();
        loaded = latestLoaded = true;
    }
    // Declining the question above still lets the weaker steps run.
    if (!latestLoaded) {
        if (report.reloadLogs) {
            viewer.reloadLogs();
            loaded = true;
        } else if (report.analyseDay) {
            viewer.analyseDayAgain();
        } else if (report.repaintLists) {
            viewer.repaintLists();
        }
    }
    // The prompter comes last, so nobody is asked when no results are held.
    if (report.statisticsAffected && !loaded && viewer.statisticsHoldResults() &&
        prompter.askYesNo(caption, sj("アクセス統計を再集計しますか？")))
        viewer.recountStatistics();
}

} // namespace bv
