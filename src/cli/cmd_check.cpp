#include "cli/Cli.h"
#include "foundation/Wildcard.h"

#include <cstdio>

namespace {

// check PATTERN: the result of the pattern check; an error code is followed by its message.
int runCheck(std::vector<std::string> &args)
{
    if (args.size() != 1)
        return bv::cli::usageError("check", "expected one pattern");
    int result = bv::wildcardCheck(args[0]);
    if (result < 0)
        std::printf("%d\t%s\n", result, bv::wildcardErrorText(result));
    else
        std::printf("%d\n", result);
    return 0;
}

bv::cli::CommandRegistration reg("check", "PATTERN", runCheck);

} // namespace
