/*
 * Finds rotated logs by a naming rule or by last-write time, puts them in date order and has the
 * viewer load them. A location's searches go through locationPattern, whose rule, empty or not,
 * decides how the files are dated. loadLatestLog and addPastLogs build a name list from these
 * searches, hand it to the LogViewerPort and mark its log set once the load has succeeded. No
 * state is kept here between calls; settings are read from and written to the profile that the
 * caller passes.
 */
#include "logs/PastLogs.h"

#include "platform/FileSearch.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string_view>

namespace bv {

namespace {

constexpr const char *kCaption = "Brisvane";

bool contains(const RcString &text, const char *what)
{
    return text.view().find(what) != std::string_view::npos;
}

RcString joinFolder(const RcString &dir, const RcString &name)
{
    // An empty folder gets no slash, so "" and "a.log" give "a.log", while "/logs" gives
    // "/logs/a.log". The empty test must come first, because size() - 1 would wrap around.
    RcString path = dir;
    if (!path.empty() && path[path.size() - 1] != '/')
        path.append('/');
    return path + name;
}

struct DatedName
{
    RcString name;
    int64_t date;
};

// The location's files with their dates, oldest first (ties by name); nothing when the
// location is not set up.
std::vector<DatedName> datedFiles(const LogLocation &location)
{
    std::vector<DatedName> result;
    const auto lp = locationPattern(location);
    if (!lp)
        return result;
    // The part of the pattern before its last element goes in front of each found name again, so
    // results are full paths.
    const RcString folder(lp->pattern.data(), lastElementStart(lp->pattern.view()));
    // Keyed by full name: a file found twice counts once, and the walk below runs in name order,
    // which the stable sort keeps for equal dates.
    std::map<RcString, int64_t> dates;
    for (const FoundFile &entry : searchFiles(lp->pattern)) {
        if (entry.kind != FileKind::Regular)
            continue;
        RcString full = folder + entry.name;
        if (!lp->rule.empty()) {
            // A name dated by the rule must be exactly as long as the pattern; other wildcard
            // matches are dropped.
            if (full.size() != lp->pattern.size())
                continue;
            dates[full] = dateFromName(lp->rule, entry.name);
        } else {
            dates[full] = entry.lastWrite;
        }
    }
    result.reserve(dates.size());
    for (const auto &[name, date] : dates)
        result.push_back({name, date});
    std::stable_sort(result.begin(), result.end(),
                     [](const DatedName &a, const DatedName &b) { return a.date < b.date; });
    return result;
}

bool accepted(const RcString &name, const LoadContext &context)
{
    // Opens the file into a throwaway set, so the viewer's own set stays untouched by the trial.
    LogSet probe;
    return openLogFiles(probe, NameList{name}, true, context) > 0;
}

} // namespace

LogLocation readLogLocation(const ProfileFile &profile, const char *section)
{
    LogLocation location;
    location.dir = profile.getString(section, "Dir");
    location.method = profile.getInt(section, "Method", 0);
    location.name = profile.getString(section, "Name");
    return location;
}

bool writeLogLocation(ProfileFile &profile, const char *section, const LogLocation &location)
{
    // The chain stops at the first put that fails; the keys after it are then not written.
    return profile.putString(section, "Dir", location.dir.view()) &&
           profile.putInt(section, "Method", location.method) &&
           profile.putString(section, "Name", location.name.view());
}

PastLogChoice readPastLogChoice(const ProfileFile &profile, int64_t now)
{
    namespace keys = settings::viewer;
    PastLogChoice choice;
    // A stored type out of range moves to the nearest end, so 7 is read as 4 (Recent).
    choice.type = std::clamp(profile.get(keys::OldLogType), 0, 4);
    const RcString date = profile.get(keys::OldLogDate);
    char *end = nullptr;
    const long long stored = date.empty() ? 0 : std::strtoll(date.c_str(), &end, 10);
    // The date counts only when the whole text is a number: "86400" is taken, while "864x" stops
    // at the x and gives `now`.
    choice.date = (!date.empty() && end && *end == 0) ? stored : now;
    choice.fileCount = clampPastFileCount(profile.get(keys::OldLogFileCount));
    return choice;
}

bool writePastLogChoice(ProfileFile &profile, const PastLogChoice &choice)
{
    namespace keys = settings::viewer;
    // The type is written first, and pastLogChoiceStored looks for that key alone.
    return profile.put(keys::OldLogType, choice.type) &&
           profile.put(keys::OldLogDate, RcString::fromInt(choice.date).view()) &&
           profile.put(keys::OldLogFileCount, clampPastFileCount(choice.fileCount));
}

bool pastLogChoiceStored(const ProfileFile &profile)
{
    return profile.hasKey(settings::viewer::OldLogType.section, settings::viewer::OldLogType.key);
}

std::optional<LocationPattern> locationPattern(const LogLocation &location)
{
    if (location.dir.empty())
        return std::nullopt;
    // With dates from the write time every name in the folder qualifies, and the empty rule tells
    // the callers to use that time.
    if (location.method != 0)
        return LocationPattern{joinFolder(location.dir, "*"), RcString()};
    if (location.name.empty())
        return std::nullopt;
    return LocationPattern{joinFolder(location.dir, ruleToWildcard(location.name)), location.name};
}

int addLogsOfPeriod(NameList &list, const LogLocation &location, int64_t from, int64_t to,
                    Prompter &prompter)
{
    const auto lp = locationPattern(location);
    if (!lp)
        return static_cast<int>(list.size());
    return expandPattern(list, lp->pattern, from, to, lp->rule, prompter);
}

int newestLogs(NameList &list, const LogLocation &location, int count, const LoadContext &context)
{
    // Needed for the return value: without it datedFiles would find nothing and the size of a list
    // already filled would be returned instead of 0.
    if (!locationPattern(location))
        return 0;
    const std::vector<DatedName> files = datedFiles(location);
    int appended = 0;
    // Walks back from the newest file. Skipped files don't use up the count: with a count of 3 and
    // one of the three newest refused, the fourth newest is taken too.
    for (auto it = files.rbegin(); it != files.rend() && appended < count; ++it) {
        if (std::find(list.begin(), list.end(), it->name) != list.end())
            continue;
        // Tested after the list look-up because this opens the file, which costs far more.
        if (!accepted(it->name, context))
            continue;
        list.push_back(it->name);
        ++appended;
    }
    return static_cast<int>(list.size());
}

int countRuleMatches(const RcString &folder, const RcString &rule)
{
    const RcString pattern = joinFolder(folder, ruleToWildcard(rule));
    int count = 0;
    // The wildcard can also match names that hold no date by the rule, so each name has to yield
    // one (-1 means none).
    for (const FoundFile &entry : searchFiles(pattern))
        if (entry.kind == FileKind::Regular && dateFromName(rule, entry.name) != -1)
            ++count;
    return count;
}

void sortByLogDate(NameList &names, const LogLocation &location)
{
    std::map<RcString, int64_t> dates;
    for (const DatedName &file : datedFiles(location))
        dates[file.name] = file.date;
    auto dateOf = [&dates](const RcString &name) {
        auto it = dates.find(name);
        // A name that is not among the location's files gets -1 and sorts ahead of the dated ones.
        // Names must be spelled with the folder as datedFiles builds them, or they are not found.
        return it == dates.end() ? int64_t(-1) : it->second;
    };
    std::stable_sort(names.begin(), names.end(), [&](const RcString &a, const RcString &b) {
        const int64_t da = dateOf(a), db = dateOf(b);
        return da != db ? da < db : a < b;
    });
}

int clampPastFileCount(long long count)
{
    // Clamps before narrowing to int, so 5000000000 becomes 256 and not a wrapped value.
    return static_cast<int>(std::clamp<long long>(count, kMinPastFiles, kMaxPastFiles));
}

int64_t periodStart(PastLogType type, int64_t now, int64_t date)
{
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int year = local.tm_year + 1900, month = local.tm_mon + 1;
    switch (type) {
    case PastLogType::ThisWeek:
        // The day may be zero or negative early in a month: Wednesday the 2nd gives 2 - 3 = -1,
        // which localMidnight has to carry back into the month before.
        return localMidnight(year, month, local.tm_mday - local.tm_wday);
    case PastLogType::ThisMonth:
        return localMidnight(year, month, 1);
    case PastLogType::ThisYear:
        return localMidnight(year, 1, 1);
    case PastLogType::SinceDate:
    case PastLogType::Recent:
        break;
    }
    // SinceDate uses the caller's date as it is. addPastLogs doesn't come here for Recent, which
    // goes by count.
    return date;
}

bool pastLogTypeEnabled(const LogLocation &location, PastLogType type)
{
    // A period can be chosen only when names are dated finely enough for it. A rule with YY and MM
    // but no DD rules out week and month and leaves the year; with write times only SinceDate and
    // Recent remain.
    const bool byName = location.method == 0;
    const RcString &rule = location.name;
    switch (type) {
    case PastLogType::ThisWeek:
    case PastLogType::ThisMonth:
        return byName && contains(rule, "YY") && contains(rule, "MM") && contains(rule, "DD");
    case PastLogType::ThisYear:
        return byName && contains(rule, "YY") && contains(rule, "MM");
    case PastLogType::SinceDate:
    case PastLogType::Recent:
        break;
    }
    return true;
}

const char *pastLogCountWord(const LogLocation &location)
{
    const RcString &rule = location.name;
    // The finest date part in the rule names the unit of one file, tested from coarse to fine: YY
    // and MM without DD means a file per month.
    if (location.method != 0 || !contains(rule, "YY"))
        return sj("ファイル");
    if (!contains(rule, "MM"))
        return sj("年");
    if (!contains(rule, "DD"))
        return sj("ヶ月");
    return sj("日");
}

RcString pastLogsDisplayName(const RcString &path, int added)
{
    return path + RcString::format(sj("＋過去ログ(%d)"), added);
}

RcString moreFilesDisplayName(const RcString &first, int others)
{
    return RcString::format(sj("%s＋他(%d)"), first.c_str(), others);
}

bool loadLatestLog(const LogLocation &newLog, LogViewerPort &viewer, const LoadContext &context)
{
    NameList names;
    newestLogs(names, newLog, 1, context);
    // The list started empty and one file was asked for, so the size is 0 or 1 here.
    if (names.size() != 1) {
        context.prompter.warn(kCaption, sj("最新のログがありません。"));
        viewer.refreshPathSelector();
        return false;
    }
    if (!viewer.openName(names.front()))
        return false;
    viewer.logSet().latestLogMark = true;
    return true;
}

bool addPastLogs(const RcString *newPath, bool quiet, const LogLocation &oldLog,
                 const PastLogChoice &choice, int64_t now, LogViewerPort &viewer,
                 const LoadContext &context)
{
    // Must precede the currentPath call, which then gives the new path.
    if (newPath)
        viewer.setCurrentPath(*newPath);
    const RcString path = viewer.currentPath();
    NameList list;
    expandPattern(list, path, kAnyTimeFrom, kAnyTimeTo, RcString(), context.prompter);
    int before = 0;
    // Counts the files that the current path opens by itself, in a throwaway set; a negative
    // result counts as none. The title needs this number after the load.
    if (!list.empty()) {
        LogSet probe;
        before = std::max(0, openLogFiles(probe, list, true, context));
    }
    // The list already holds the path's own files, so only growth beyond this size means that past
    // logs were found.
    const size_t sizeBefore = list.size();

    const auto type = static_cast<PastLogType>(std::clamp(choice.type, 0, 4));
    if (type == PastLogType::Recent)
        newestLogs(list, oldLog, clampPastFileCount(choice.fileCount), context);
    else
        addLogsOfPeriod(list, oldLog, periodStart(type, now, choice.date), now, context.prompter);

    // `quiet` silences the warning only; the result is false either way.
    if (list.size() == sizeBefore) {
        if (!quiet)
            context.prompter.warn(kCaption, sj("追加表示すべき過去ログはありません。"));
        viewer.refreshPathSelector();
        return false;
    }
    if (!viewer.loadNames(list, RcString())) {
        viewer.refreshPathSelector();
        return false;
    }
    // Files that failed to open don't count: 2 open before and 7 after the load show as 5, however
    // many names were listed.
    const int added = viewer.logSet().files.openCount - before;
    viewer.setLogTitle(path, pastLogsDisplayName(path, added));
    viewer.logSet().pastLogMark = true;
    return true;
}

bool leaveLogLocationPage(const LogLocationPageState &page, Prompter &prompter)
{
    const LogLocation &location = page.location;
    // A past-log page with no folder may be left unchecked until a choice has been stored. The
    // other page matters only while the viewer starts with the latest log.
    const bool check = page.pastLogMode ? !(location.dir.empty() && !page.pastChoiceStored)
                                        : page.latestLogSelected;
    if (!check)
        return true;
    if (!folderExists(location.dir)) {
        prompter.warn(kCaption, sj("置き場所のフォルダーが存在しません。"));
        return false;
    }
    // Write times need no rule, so the name is not looked at.
    if (location.method != 0)
        return true;
    // Checked before countRuleMatches, which builds a search pattern from the rule.
    if (!isValidNamingRule(location.name)) {
        prompter.warn(kCaption, sj("命名規則が不正です。"));
        return false;
    }
    // Finding no file is not an error, since logs may yet be written; the user is asked and may go
    // on.
    if (countRuleMatches(location.dir, location.name) == 0 &&
        !prompter.askYesNo(
            kCaption, sj("命名規則に合致するログファイルが見当たりませんが、よろしいですか？")))
        return false;
    return true;
}

} // namespace bv
