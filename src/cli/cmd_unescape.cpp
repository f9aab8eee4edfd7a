#include "cli/Cli.h"
#include "foundation/UrlDecode.h"

namespace {

// unescape [--raw] TEXT...: only the backslash escapes of each text undone, one line each.
int runUnescape(std::vector<std::string> &args)
{
    bool raw = bv::cli::takeFlag(args, "--raw");
    if (args.empty())
        return bv::cli::usageError("unescape", "expected at least one text");
    for (const std::string &text : args)
        bv::cli::writeLine(bv::unescapeUrlText(text).view(), raw);
    return 0;
}

bv::cli::CommandRegistration reg("unescape", "[--raw] TEXT...", runUnescape);

} // namespace
