/*
 * Runs the settings sheet and carries its answer into the engine. The command fills a request from
 * the engine, opens the sheet and passes any returned settings to the take-over, which saves them
 * and marks the tabs for classification. Counting again is left to the caller.
 */
#include "stats/TargetSheetPort.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "stats/StatisticsEngine.h"

namespace bv {

void takeOverTargetSettings(StatisticsEngine &engine, const TargetSettings &settings)
{
    auto lock = engine.lock();
    engine.targetSettings() = settings;
    engine.targetSettings().rebuildSets();
    engine.saveTargetSettings();

    // Fetched before the lists are read again, so that the choice can be restored by position
    // afterwards.
    const int method = engine.methodSelection();
    const int status = engine.statusSelection();
    engine.readEngineOptions();
    // Positions run two past the list: with three methods, 0 to 4 are kept and 5 falls back to 0.
    const int methods = static_cast<int>(engine.filterLists().methods.size()) + 2;
    const int statuses = static_cast<int>(engine.filterLists().statuses.size()) + 2;
    engine.setMethodSelection(method >= 0 && method < methods ? method : 0);
    engine.setStatusSelection(status >= 0 && status < statuses ? status : 0);
    engine.markAllNeedClassification();
}

SettingsCommandResult runSettingsCommand(StatisticsEngine &engine, TargetSheetPort &sheet,
                                         Prompter &prompter, int page, bool askRecount,
                                         bool windowShown)
{
    TargetSheetRequest request;
    request.settingsName = engine.settingsName();
    request.displayName = engine.displayName();
    request.settings = engine.targetSettings();
    for (const auto &[server, count] : engine.serverCounts())
        request.servers.push_back(server);
    request.startPage = page;

    SettingsCommandResult result;
    TargetSheetResult answer = sheet.openTargetSheet(request);
    // Tests the settings, not `confirmed`, since a cancelled sheet can still return some.
    if (!answer.settings)
        return result;
    takeOverTargetSettings(engine, *answer.settings);
    result.tookOver = true;
    if (askRecount && windowShown)
        result.recount = prompter.askYesNo(sj("Quenmark"), sj("再集計しますか？"));
    return result;
}

} // namespace bv
