// brisvane-cli latest DIR RULE: the newest log of the folder by the naming rule (RULE "-":
// by the files' last-write times), as the start-up's latest-log search finds it.
#include "cli/Cli.h"
#include "cli/LogOptions.h"
#include "logs/PastLogs.h"
#include "platform/TextCodec.h"

namespace {

int runLatest(std::vector<std::string> &args)
{
    bv::cli::LogOptions options;
    if (!bv::cli::takeLogOptions(args, "latest", options))
        return 2;
    if (args.size() != 2)
        return bv::cli::usageError("latest");
    bv::LogLocation location;
    location.dir = bv::RcString(bv::utf8ToCp932(args[0]));
    location.method = args[1] == "-" ? 1 : 0;
    if (location.method == 0)
        location.name = bv::RcString(bv::utf8ToCp932(args[1]));

    bv::cli::StderrPrompter prompter;
    if (!bv::cli::checkLogLocation(location, prompter))
        return 1;
    bv::LoadContext context{prompter, nullptr, options.ignore};
    bv::NameList names;
    bv::newestLogs(names, location, 1, context);
    if (names.empty()) {
        prompter.warn("Brisvane", bv::sj("最新のログがありません。"));
        return 1;
    }
    for (const bv::RcString &name : names)
        bv::cli::writeLine(name.view(), false);
    return 0;
}

bv::cli::CommandRegistration reg("latest", "DIR RULE   (RULE \"-\": date by last-write time)",
                                 runLatest);

} // namespace
