#pragma once

#include "logs/PastLogs.h"
#include "sheets/SettingsReport.h"

namespace bv {

class ProfileFile;

// Page "ログ管理" (dialog 173) in its two modes: the start-up log (section NewLog and the
// start-up mode) or the past logs (section OldLog).
struct LogManageSettings
{
    int startMode = 0; // NewLog of Setup: -1 ask, 0 the last log, 1 the newest log
    LogLocation location;

    friend bool operator==(const LogManageSettings &a, const LogManageSettings &b)
    {
        return a.startMode == b.startMode && a.location.dir == b.location.dir &&
               a.location.method == b.location.method && a.location.name == b.location.name;
    }
};

LogManageSettings readLogManageSettings(const ProfileFile &viewerSettings, bool pastLogMode);
void writeLogManageSettings(ProfileFile &viewerSettings, bool pastLogMode,
                            const LogManageSettings &settings);

// The folder and rule controls are enabled in past-log mode, and in start-up mode only for
// "最新のログファイルを読み込む".
bool logLocationControlsEnabled(bool pastLogMode, int startMode);

// The leave checks of the page (folder, rule, matching files), with its messages.
bool leaveLogManagePage(bool pastLogMode, const LogManageSettings &settings, bool pastChoiceStored,
                        Prompter &prompter);

// "参照": the chosen file's folder fills the folder; when no rule is typed yet, its name
// becomes the rule and the naming rule is chosen.
void takeBrowsedLogFile(LogManageSettings &settings, const RcString &chosenFile);

// A change of the start-up page asks whether to load the newest log.
SettingsReport logManageReport(bool pastLogMode, const LogManageSettings &before,
                               const LogManageSettings &after);

} // namespace bv
