#pragma once

#include "logs/LogLoader.h"
#include "logs/NamingRule.h"

namespace bv {
class ProfileFile;
}

#include <cstdint>
#include <optional>

namespace bv {

// Where rotated logs lie: one of the settings sections NewLog (the newest log) and OldLog
// (past logs).
struct LogLocation
{
    RcString dir;   // the folder
    int method = 0; // 0: date from the name by the rule; otherwise the last-write time
    RcString name;  // the naming rule
};

inline constexpr const char *kNewLogSection = "NewLog";
inline constexpr const char *kOldLogSection = "OldLog";

// The location stored in a section (kNewLogSection or kOldLogSection), and storing one.
LogLocation readLogLocation(const ProfileFile &profile, const char *section);
bool writeLogLocation(ProfileFile &profile, const char *section, const LogLocation &location);

// The search pattern of a location, and its rule (empty when files are dated by time).
struct LocationPattern
{
    RcString pattern;
    RcString rule;
};
// Nothing when the location is not set up (no folder, or no rule with method 0).
std::optional<LocationPattern> locationPattern(const LogLocation &location);

// Appends the location's files dated in [from, to) (expandPattern); a location that is not set
// up adds nothing. Returns the number of names in the list.
int addLogsOfPeriod(NameList &list, const LogLocation &location, int64_t from, int64_t to,
                    Prompter &prompter);

// Appends the newest `count` files of the location that are not yet in the list and that
// openLogFiles accepts in quiet mode, newest first. Returns the number of names in the list
// (0 when the location is not set up).
int newestLogs(NameList &list, const LogLocation &location, int count, const LoadContext &context);

// Files of the folder whose names yield a date by the rule.
int countRuleMatches(const RcString &folder, const RcString &rule);

// Sorts names of a location's files by their date (rule or last-write time), oldest first,
// ties by name.
void sortByLogDate(NameList &names, const LogLocation &location);

// The past-log choice of section OldLog.
enum class PastLogType
{
    ThisWeek = 0,
    ThisMonth = 1,
    ThisYear = 2,
    SinceDate = 3,
    Recent = 4
};
struct PastLogChoice
{
    int type = static_cast<int>(PastLogType::Recent);
    int64_t date = 0;  // local midnight, for SinceDate
    int fileCount = 1; // for Recent
};
inline constexpr int kMinPastFiles = 1;
inline constexpr int kMaxPastFiles = 256;
int clampPastFileCount(long long count);
// The stored choice; `now` stands in for a missing date. The count is kept within 1 to 256.
PastLogChoice readPastLogChoice(const ProfileFile &profile, int64_t now);
bool writePastLogChoice(ProfileFile &profile, const PastLogChoice &choice);
// True once a past-log choice was stored (the settings page checks depend on it).
bool pastLogChoiceStored(const ProfileFile &profile);

// Start of the period of types 0 to 3 for the moment `now`: local midnight of the last Sunday
// on or before today, of the first of this month, of 1 January, or `date`.
int64_t periodStart(PastLogType type, int64_t now, int64_t date);

// Past-log dialog: whether a type can be chosen with the location's rule, and the word of the
// "recent" label ("ファイル", "年", "ヶ月" or "日"; code page 932).
bool pastLogTypeEnabled(const LogLocation &location, PastLogType type);
const char *pastLogCountWord(const LogLocation &location);

// The display names of sets: "PATH＋過去ログ(N)" and "FIRST＋他(N)".
RcString pastLogsDisplayName(const RcString &path, int added);
RcString moreFilesDisplayName(const RcString &first, int others);

// What the latest-log and past-log operations need from the viewer window.
class LogViewerPort
{
public:
    virtual ~LogViewerPort() = default;
    virtual LogSet &logSet() = 0;
    // Loads one name as a typed path (never expanded as a pattern), with the title and history
    // steps of a typed path. True when the load succeeded.
    virtual bool openName(const RcString &path) = 0;
    // The viewer's load of a name list (loadLogFiles and the refresh of the view, not the
    // title); an empty display name stands for the shown path text in the failure message.
    virtual bool loadNames(const NameList &names, const RcString &displayName) = 0;
    virtual RcString currentPath() const = 0;
    virtual void setCurrentPath(const RcString &path) = 0;
    virtual void setLogTitle(const RcString &path, const RcString &displayName) = 0;
    virtual void refreshPathSelector() = 0;
};

// Loads the newest log of the location; true (and the latest-log mark set) only when a file
// was found and loaded.
bool loadLatestLog(const LogLocation &newLog, LogViewerPort &viewer, const LoadContext &context);

// Adds the past logs of the choice to the files of the current path (after making `newPath`
// the current path when given). True when the larger set was loaded; the title then counts the
// added files and the past-log mark is set.
bool addPastLogs(const RcString *newPath, bool quiet, const LogLocation &oldLog,
                 const PastLogChoice &choice, int64_t now, LogViewerPort &viewer,
                 const LoadContext &context);

// The checks of the log-management settings page when it is left; false: stay on the page.
struct LogLocationPageState
{
    bool pastLogMode = false;       // editing OldLog instead of NewLog
    bool latestLogSelected = false; // viewer mode: the start-up mode "latest log" is chosen
    bool pastChoiceStored = false;  // past-log mode: a past-log choice was ever stored
    LogLocation location;
};
bool leaveLogLocationPage(const LogLocationPageState &page, Prompter &prompter);

} // namespace bv
