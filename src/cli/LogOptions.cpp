/*
 * Turns command-line arguments into what the log code expects: parser flags, code page 932 file
 * names and a checked log location. Options have to be taken before namedLogs runs, since it
 * treats every argument left as a file name.
 */
#include "cli/LogOptions.h"

#include "cli/Cli.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "settings/SettingsCatalogue.h"

namespace bv::cli {

namespace {

// Takes "--name 0|1"; false after a usage error.
bool takeSwitch(std::vector<std::string> &args, const char *command, const char *name, bool &value)
{
    std::string text;
    bool missing = false;
    // When the option is absent, value is not touched and keeps the default the caller put there.
    if (takeOption(args, name, text, missing)) {
        if (text != "0" && text != "1") {
            usageError(command, std::string(name) + " takes 0 or 1");
            return false;
        }
        value = text == "1";
    } else if (missing) {
        usageError(command, std::string(name) + " needs a value");
        return false;
    }
    return true;
}

} // namespace

bool takeLogOptions(std::vector<std::string> &args, const char *command, LogOptions &options)
{
    namespace keys = settings::viewer;
    bool server = keys::Server.defaultValue != 0;
    bool timeZone = keys::TimeZone.defaultValue != 0;
    options.ignore = keys::Ignore.defaultValue != 0;
    // The chain stops at the first bad switch, so one error is reported and the parse settings are
    // not changed.
    if (!takeSwitch(args, command, "--server", server) ||
        !takeSwitch(args, command, "--timezone", timeZone) ||
        !takeSwitch(args, command, "--ignore", options.ignore))
        return false;
    setParseSettings(server, timeZone);
    return true;
}

NamedLogs namedLogs(const std::vector<std::string> &args)
{
    NamedLogs logs;
    for (const std::string &arg : args)
        logs.names.push_back(RcString(utf8ToCp932Name(arg)));
    // Three names give the first name and a count of 2; with no names the display name stays
    // empty.
    if (!logs.names.empty())
        logs.display = logs.names.size() == 1
                           ? logs.names.front()
                           : moreFilesDisplayName(logs.names.front(), int(logs.names.size()) - 1);
    return logs;
}

bool checkLogLocation(const LogLocation &location, Prompter &prompter)
{
    LogLocationPageState page;
    // The page state is filled in by hand so that the page's own leaving check can run without a
    // window.
    page.latestLogSelected = true;
    page.location = location;
    return leaveLogLocationPage(page, prompter);
}

} // namespace bv::cli
