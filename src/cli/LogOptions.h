#pragma once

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

} // namespace bv::cli
