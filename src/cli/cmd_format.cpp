// brisvane-cli format KIND NUMBER: prints one size or count text.
#include "cli/Cli.h"
#include "foundation/TextFormat.h"

#include <climits>
#include <cstdint>

namespace {

// One output kind: the word given on the command line, the formatter it runs and whether that
// formatter takes 32 bits. runFormat looks the word up in kKinds, checks the number against
// is32Bit and prints what format returns, so a new kind needs a table row and its word in the
// usage text.
struct FormatKind
{
    const char *name;
    bool is32Bit;
    bv::RcString (*format)(int64_t);
};

const FormatKind kKinds[] = {
    {"bytes-long", true, [](int64_t v) { return bv::formatBytesLong(static_cast<int32_t>(v)); }},
    {"bytes-short", false, bv::formatBytesShort},
    {"kilobytes", false, bv::formatKilobytes},
    {"count64", false, bv::formatCount64},
    {"grouped", true, [](int64_t v) { return bv::formatGrouped(static_cast<int32_t>(v)); }},
    {"grouped64", false, bv::formatGrouped64},
    {"bytes64", false, bv::formatBytes64},
};

int runFormat(std::vector<std::string> &args)
{
    if (args.size() != 2)
        return bv::cli::usageError("format");
    const FormatKind *kind = nullptr;
    for (const auto &k : kKinds) {
        if (args[0] == k.name)
            kind = &k;
    }
    if (!kind)
        return bv::cli::usageError("format", "unknown kind: " + args[0]);
    long long value = 0;
    if (!bv::cli::parseInteger(args[1], value))
        return bv::cli::usageError("format", "not a whole number: " + args[1]);
    // The lambdas of the 32-bit kinds cast to int32_t, so the check must come before the call:
    // 2147483648 is refused here for grouped, while grouped64 takes it.
    if (kind->is32Bit && (value < INT32_MIN || value > INT32_MAX))
        return bv::cli::usageError("format", "out of the 32-bit range: " + args[1]);
    bv::cli::writeLine(kind->format(value).view(), false);
    return 0;
}

bv::cli::CommandRegistration
    reg("format",
        "KIND NUMBER   (KIND: bytes-long, bytes-short, kilobytes, count64, grouped, "
        "grouped64, bytes64)",
        runFormat);

} // namespace
