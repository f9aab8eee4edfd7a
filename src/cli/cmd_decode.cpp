#include "cli/Cli.h"
#include "foundation/UrlDecode.h"

namespace {

// decode [--raw] TEXT...: each text decoded to Shift_JIS, one line each.
int runDecode(std::vector<std::string> &args)
{
    bool raw = bv::cli::takeFlag(args, "--raw");
    if (args.empty())
        return bv::cli::usageError("decode", "expected at least one text");
    for (const std::string &text : args)
        bv::cli::writeLine(bv::decodeUrlText(text).view(), raw);
    return 0;
}

bv::cli::CommandRegistration reg("decode", "[--raw] TEXT...", runDecode);

} // namespace
