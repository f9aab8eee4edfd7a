#pragma once

#include <cstdint>
#include <string>

namespace bv::bench {

// What to generate. The log stops after `lines` lines, or once `bytes` bytes are written,
// whichever is given (lines wins when both are). The same options always give the same file.
struct LogGeneratorOptions
{
    uint64_t bytes = 0;
    uint64_t lines = 0;
    int days = 7;      // the lines are spread over this many days, in time order
    uint64_t seed = 1; // picks hosts, paths, agents, …
    // 1 in this many lines is undated or garbage (0: none).
    int garbageEvery = 1000;
};

struct LogGeneratorResult
{
    bool ok = false;
    uint64_t bytes = 0;
    uint64_t lines = 0;
    std::string error;
};

// Writes a combined-format access log (with the realistic mess of real ones: virtual-host
// names in the second field, users with blanks, Japanese search referers in Shift_JIS, EUC-JP
// and UTF-8, many agents, "-" sizes, a few undated lines) to `path`.
LogGeneratorResult generateLog(const std::string &path, const LogGeneratorOptions &options);

// The path of a generated log of about `megabytes` MB in /tmp, generated on first use (kept
// between runs; regenerated when its size is off). Empty on failure.
std::string ensureBenchLog(int megabytes, int days = 7);

} // namespace bv::bench
