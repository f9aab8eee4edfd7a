// brisvane-cli days [--timezone 0|1] [--ignore 0|1] FILE...: loads the files as the viewer
// does and prints the day index: one line per day entry (day text, first, end, file index),
// then the record and byte totals.
#include "cli/Cli.h"
#include "cli/LogOptions.h"
#include "logs/LogLoader.h"
#include "logs/PastLogs.h"

namespace {

int runDays(std::vector<std::string> &args)
{
    bv::cli::LogOptions options;
    if (!bv::cli::takeLogOptions(args, "days", options))
        return 2;
    if (args.empty())
        return bv::cli::usageError("days", "no log file given");
    const bv::cli::NamedLogs logs = bv::cli::namedLogs(args);
    bv::cli::StderrPrompter prompter;
    bv::LoadContext context{prompter, nullptr, options.ignore};
    bv::LogSet set;
    if (!bv::loadLogFiles(set, logs.names, logs.display, context))
        return 1;
    for (const bv::DayEntry &day : set.days) {
        const int file = set.lineIndex[static_cast<size_t>(day.first)].file();
        bv::cli::writeLine(bv::RcString::format("%s\t%d\t%d\t%d", bv::dayText(day.key).c_str(),
                                                day.first, day.end, file)
                               .view(),
                           false);
    }
    bv::cli::writeLine(bv::RcString::format("records\t%d\tbytes\t%lld", set.recordCount,
                                            static_cast<long long>(set.byteTotal))
                           .view(),
                       false);
    bv::cli::exitWithoutTeardown(0);
}

bv::cli::CommandRegistration reg("days", "[--timezone 0|1] [--ignore 0|1] FILE...", runDays);

} // namespace
