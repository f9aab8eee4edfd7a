#pragma once

#include "foundation/RcString.h"
#include "stats/SummaryCondition.h"
#include "stats/TargetSettings.h"

#include <optional>
#include <vector>

namespace bv {

class Prompter;
class StatisticsEngine;

// What the statistics window opens its settings sheet "統計の設定" with.
struct TargetSheetRequest
{
    RcString settingsName;         // the log's section in the settings file
    RcString displayName;          // for the title "%s - %s" (the settings name when empty)
    TargetSettings settings;       // the log's target settings as the window holds them
    std::vector<RcString> servers; // the servers of the log set
    int startPage = -1;            // -1: the page shown last in this run
};

struct TargetSheetResult
{
    bool confirmed = false; // OK
    // The settings the window takes over: after OK, or after Cancel when "共通設定として登録"
    // had already saved them; nothing otherwise.
    std::optional<TargetSettings> settings;
};

// The settings sheet and the summary group editor as the statistics window reaches them; the
// program puts the sheet's windows behind it (the sheets come after the statistics window).
class TargetSheetPort
{
public:
    virtual ~TargetSheetPort() = default;
    virtual TargetSheetResult openTargetSheet(const TargetSheetRequest &request) = 0;
    // "集計グループの編集": the edited group after OK, nothing after Cancel.
    virtual std::optional<SummaryGroup> editSummaryGroup(const SummaryGroup &group,
                                                         const std::vector<RcString> &servers) = 0;
};

// The window takes the settings over after its sheet: the log's target settings are replaced
// and saved, the [Setup] options and the method and status lists are read again (the chosen
// filter entries are kept where they still exist, else the first entry is chosen), and every
// tab needs classifying again.
void takeOverTargetSettings(StatisticsEngine &engine, const TargetSettings &settings);

// "Setting" (and item 1036): the sheet at `page`, the take-over, then — only when asked for
// and the window is shown — "再集計しますか？". The window runs the counting pass when
// `recount` is set.
struct SettingsCommandResult
{
    bool tookOver = false;
    bool recount = false;
};
SettingsCommandResult runSettingsCommand(StatisticsEngine &engine, TargetSheetPort &sheet,
                                         Prompter &prompter, int page, bool askRecount,
                                         bool windowShown);

} // namespace bv
