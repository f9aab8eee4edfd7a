// brisvane-cli past DIR RULE TYPE [DATE|N]: the past logs of the folder that the past-log
// addition would find for an empty set, oldest first. TYPE 0 this week, 1 this month, 2 this
// year, 3 since DATE (YYYY/MM/DD or YYYY-MM-DD), 4 the N newest (default 1). RULE "-" dates
// the files by their last-write times.
#include "cli/Cli.h"
#include "cli/LogOptions.h"
#include "logs/PastLogs.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Sets seconds to the local midnight of the date. sscanf must fill exactly five fields: a sixth
// means text after the day, so 2024/01/05x is refused, and 2024/01-05 is refused for its unequal
// separators. On failure seconds is left untouched.
bool parseDate(const std::string &text, int64_t &seconds)
{
    int y = 0, m = 0, d = 0;
    char s1 = 0, s2 = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c%d%c", &y, &s1, &m, &s2, &d, &extra) != 5 || s1 != s2 ||
        (s1 != '/' && s1 != '-') || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    seconds = bv::localMidnight(y, m, d);
    return true;
}

// Turns the arguments into a location and a choice, then collects the names by one of two routes:
// newestLogs for TYPE 4, addLogsOfPeriod for the others. Both routes end with the oldest log
// first. Finding nothing is a warning and status 1.
int runPast(std::vector<std::string> &args)
{
    bv::cli::LogOptions options;
    if (!bv::cli::takeLogOptions(args, "past", options))
        return 2;
    if (args.size() < 3 || args.size() > 4)
        return bv::cli::usageError("past");
    bv::LogLocation location;
    location.dir = bv::RcString(bv::utf8ToCp932(args[0]));
    location.method = args[1] == "-" ? 1 : 0;
    if (location.method == 0)
        location.name = bv::RcString(bv::utf8ToCp932(args[1]));
    long long type = 0;
    if (!bv::cli::parseInteger(args[2], type) || type < 0 || type > 4)
        return bv::cli::usageError("past", "TYPE is 0 to 4");
    // The clock is read once, so the start and the end of the period rest on the same moment.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));

    bv::PastLogChoice choice;
    choice.type = static_cast<int>(type);
    // Only TYPE 3 replaces this date; for the other types it just holds a defined value.
    choice.date = now;
    if (args.size() == 4) {
        if (type == 3) {
            if (!parseDate(args[3], choice.date))
                return bv::cli::usageError("past", "not a date: " + args[3]);
        } else if (type == 4) {
            long long n = 0;
            if (!bv::cli::parseInteger(args[3], n))
                return bv::cli::usageError("past", "not a number: " + args[3]);
            // A whole number is not refused for its size here; it goes through clampPastFileCount
            // instead.
            choice.fileCount = bv::clampPastFileCount(n);
        } else {
            return bv::cli::usageError("past", "TYPE " + args[2] + " takes no argument");
        }
    } else if (type == 3) {
        return bv::cli::usageError("past", "TYPE 3 needs a DATE");
    }

    bv::cli::StderrPrompter prompter;
    if (!bv::cli::checkLogLocation(location, prompter))
        return 1;
    bv::LoadContext context{prompter, nullptr, options.ignore};
    bv::NameList names;
    const auto kind = static_cast<bv::PastLogType>(choice.type);
    if (kind == bv::PastLogType::Recent) {
        bv::newestLogs(names, location, choice.fileCount, context);
        // newestLogs puts the newest first, so c, b, a is turned into a, b, c for printing.
        std::reverse(names.begin(), names.end());
    } else {
        bv::addLogsOfPeriod(names, location, bv::periodStart(kind, now, choice.date), now,
                            prompter);
        // The order in which the period's logs were added is not relied on; sorting gives the same
        // oldest-first order as the other route.
        bv::sortByLogDate(names, location);
    }
    if (names.empty()) {
        prompter.warn("Brisvane", bv::sj("追加表示すべき過去ログはありません。"));
        return 1;
    }
    for (const bv::RcString &name : names)
        bv::cli::writeLine(name.view(), false);
    return 0;
}

bv::cli::CommandRegistration reg("past",
                                 "DIR RULE TYPE [DATE|N]   (TYPE 0 week, 1 month, 2 year, "
                                 "3 since DATE, 4 newest N; RULE \"-\": by last-write time)",
                                 runPast);

} // namespace
