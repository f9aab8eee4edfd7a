#include "cli/Cli.h"
#include "foundation/Wildcard.h"

#include <cstdio>

namespace {

// match PATTERN TEXT: the result code of the wildcard matcher.
int runMatch(std::vector<std::string> &args)
{
    if (args.size() != 2)
        return bv::cli::usageError("match", "expected a pattern and a text");
    std::printf("%d\n", bv::wildcardMatch(args[0], args[1]));
    return 0;
}

bv::cli::CommandRegistration reg("match", "PATTERN TEXT", runMatch);

} // namespace
