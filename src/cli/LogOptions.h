#pragma once

#include "logs/PastLogs.h"
#include "platform/Prompter.h"

#include <string>
#include <vector>

namespace bv::cli {

// The viewer settings a log command can be given on its command line: --server, --timezone and
// --ignore (0 or 1, defaults as in the settings file). Sets the parser's flags (TZ is read
// anew); false after a usage error has been reported.
struct LogOptions
{
    bool ignore = false;
};
bool takeLogOptions(std::vector<std::string> &args, const char *command, LogOptions &options);

// The log files named on the command line, as the viewer names a set: the names in code page
// 932 and the display name (the first name, with the count of the others when there are more).
struct NamedLogs
{
    NameList names;
    RcString display;
};
NamedLogs namedLogs(const std::vector<std::string> &args);

// The checks the log-location settings page runs when it is left, for a folder and rule typed
// on the command line: the folder must exist and the rule be valid (each failure is reported
// with the page's warning); a rule that fits no file is only reported. False when the page
// would refuse the location.
bool checkLogLocation(const LogLocation &location, Prompter &prompter);

} // namespace bv::cli
