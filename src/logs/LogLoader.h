#pragma once

#include "logs/LogSet.h"
#include "platform/Progress.h"
#include "platform/Prompter.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace bv {

// What loading needs from its surroundings: where messages go, the progress windows (none:
// never shown) and the `Ignore` setting (do not warn about files in an invalid format).
struct LoadContext
{
    Prompter &prompter;
    ProgressFactory *progress = nullptr;
    bool ignoreInvalid = false;
    // Threads that scan a file's chunks: -1 one per processor (at most 8) for files of 64 MiB
    // and more, N > 1 that many for any file of more than one chunk, 0 or 1 the caller's
    // thread alone.
    int scanThreads = -1;
};

// Sets above this many bytes get a progress window while they are scanned.
inline constexpr int64_t kScanProgressThreshold = 10 * 1024 * 1024;
// The progress window is pumped once per this many lines.
inline constexpr unsigned kPumpInterval = 1024;
// The date window that accepts every time.
inline constexpr int64_t kAnyTimeFrom = std::numeric_limits<int64_t>::min();
inline constexpr int64_t kAnyTimeTo = std::numeric_limits<int64_t>::max();

// Opens the names into `target` (its old files are closed first) and keeps those that look
// like logs. Returns the number of accepted files, 0, or -1 (cancelled, or already reported).
int openLogFiles(LogSet &target, const NameList &names, bool quiet, const LoadContext &context);

// Opens, validates and scans a new set; on success it replaces `set` and the marks are
// cleared. `displayName` names the set in the failure message: the caller passes the shown
// path text when it has no display name of its own. A failed load leaves `set` untouched.
bool loadLogFiles(LogSet &set, const NameList &names, const RcString &displayName,
                  const LoadContext &context);

// Loads the names of the current set again (the viewer's Refresh); the same set keeps its
// latest-log and past-log marks.
bool reloadLogFiles(LogSet &set, const RcString &displayName, const LoadContext &context);

// Builds the index of the open files of `set`; returns their total length.
int64_t scanLogFiles(LogSet &set, const LoadContext &context);

// Appends the files matching `pattern` whose time lies in [from, to) to `list`. The time is
// the date in the name by `rule` when one is given, else the last-write time. Returns the
// number of names in the list, -1 for an empty pattern, 0 when nothing matches.
int expandPattern(NameList &list, const RcString &pattern, int64_t from, int64_t to,
                  const RcString &rule, Prompter &prompter);

// "%4d/%02d/%02d" of a day, as the day selector shows it.
RcString dayText(const DayKey &key);
std::vector<RcString> dayTexts(const LogSet &set);

} // namespace bv
