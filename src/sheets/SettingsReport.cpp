#include "sheets/SettingsReport.h"

#include "platform/TextCodec.h"

namespace bv {

void reactToSettingsReport(const SettingsReport &report, SettingsReactionTarget &viewer,
                           Prompter &prompter)
{
    const char *caption = "Brisvane";
    bool loaded = false;
    bool latestLoaded = false;
    if (report.latestLogQuestion && prompter.askYesNo(caption, sj("最新ログを読み込みますか？"))) {
        viewer.loadLatestLog();
        loaded = latestLoaded = true;
    }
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
    if (report.recountStatistics && !loaded && viewer.statisticsHoldResults() &&
        prompter.askYesNo(caption, sj("アクセス統計を再集計しますか？")))
        viewer.recountStatistics();
}

} // namespace bv
