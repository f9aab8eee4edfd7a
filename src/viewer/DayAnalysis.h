#pragma once

#include "logs/LogRecord.h"
#include "viewer/Session.h"

#include <cstdint>
#include <vector>

namespace bv {

// First pass: one run per uninterrupted stretch of one visitor's accesses. A record continues
// the current run when it is the same visitor and comes at most `sessionSeconds` after the
// previous record; anything else starts a new run. `runs` is replaced.
void groupRuns(const std::vector<LogRecord> &records, int32_t sessionSeconds, const HostRule &rule,
               std::vector<Session> &runs);

// Second pass: joins later runs of the same visitor that start within the continuation time
// of a session's end (interleaved visitors), sets each session's span and appends the
// surviving sessions to `sessions` (replaced). Merged runs are left with count 0 in `runs`.
// The scan for each session stops at the first later run that starts after its limit. `runs`
// are as groupRuns makes them (every count at least 1); one forward sweep finds the same
// sessions as a scan per session, without walking every run in between.
void mergeRuns(std::vector<Session> &runs, int32_t sessionSeconds, const HostRule &rule,
               std::vector<Session> &sessions);

// The same merge by a plain scan over the later runs; kept as the reference for tests.
void mergeRunsByScan(std::vector<Session> &runs, int32_t sessionSeconds, const HostRule &rule,
                     std::vector<Session> &sessions);

// Positions (in `records`) of the session's own accesses within its extent.
std::vector<int32_t> sessionRecords(const Session &session, const std::vector<LogRecord> &records,
                                    const HostRule &rule);

} // namespace bv
