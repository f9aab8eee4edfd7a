#pragma once

#include "logs/LogRecord.h"
#include "viewer/Session.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// Both passes at once: the sessions that groupRuns and then mergeRuns make of `records`
// (replaced), without a Session per run. The runs are found on slices of the records in
// parallel: a record continues a run exactly when it continues the record before it (the same
// visitor, as the relation is an equivalence, within the continuation time). The merge runs
// per group of visitors, each group on a thread of its own: whether a run joins its visitor's
// latest session depends on that visitor's runs and on the starts of all runs, which no merge
// changes. The builder keeps its scratch memory from one day to the next.
class DaySessionBuilder
{
public:
    // At most 8 parts: the part of a run is kept in 3 bits.
    static constexpr int kMaxThreads = 8;
    // Fewer records than this are grouped on the caller's thread alone.
    static constexpr size_t kParallelRecords = 16384;

    // threads: -1 one per processor (at most kMaxThreads) for days of kParallelRecords and
    // more; 0 or 1 the caller's thread alone; N > 1 that many for any day.
    explicit DaySessionBuilder(int threads = -1) : m_threads(threads) {}

    // `runsFound` is called on the caller's thread once the runs are found, before the merge
    // (where groupRuns would end).
    void build(const std::vector<LogRecord> &records, int32_t sessionSeconds, const HostRule &rule,
               std::vector<Session> &sessions, const std::function<void()> &runsFound = {});

private:
    // One run: the records [first, last] of one visitor; after the merge a session's first
    // run holds the session's totals, and the runs merged into it are marked.
    struct alignas(64) Run
    {
        uint64_t visitor; // visitorHash of the first record
        // The first record's texts: equal buffers hold equal texts, so the merge compares
        // most visitors without reading their records.
        const char *hostName;
        const char *server;
        const char *user;
        int64_t bytes;
        int32_t first;
        int32_t last;
        int32_t count;
        int32_t endSecond; // of the last record
        uint32_t address;  // of the first record
        bool named;
        bool multiHost;
        bool merged;
    };

    static constexpr size_t kBlockRuns = 64;
    static constexpr int kChainSteps = 16;

    int threadsFor(size_t records) const;
    // True when a run in (after, last] starts after `limit` (seconds of the day).
    bool startsAfter(size_t after, size_t last, int64_t limit) const;
    void findRuns(const std::vector<LogRecord> &records, int32_t sessionSeconds,
                  const HostRule &rule, int parts);
    void mergePart(const std::vector<LogRecord> &records, int32_t sessionSeconds,
                   const HostRule &rule, int part);
    void writeSessions(const std::vector<LogRecord> &records, int parts,
                       std::vector<Session> &sessions);

    // Memory for trivial values that is not written when it is allocated: the threads that
    // fill it take the faults of its fresh pages, in parallel. Kept from one day to the next.
    template <class T> class Scratch
    {
    public:
        void ensure(size_t n)
        {
            if (n > m_size) {
                m_data.reset(new T[n]);
                m_size = n;
            }
        }
        T &operator[](size_t i) { return m_data[i]; }
        const T &operator[](size_t i) const { return m_data[i]; }

    private:
        std::unique_ptr<T[]> m_data;
        size_t m_size = 0;
    };

    int m_threads;
    Scratch<uint8_t> m_startsRun; // per record: 1 where a run starts
    Scratch<Run> m_runs;
    size_t m_runCount = 0;
    // Per run: the second of its first record, shifted left by 3, and the part that merges
    // its visitor in the low 3 bits (every part reads all starts).
    Scratch<uint32_t> m_runKeys;
    Scratch<int32_t> m_laterBefore;      // per run: the last run before it that starts later
    std::vector<int32_t> m_blockHighest; // per block of kBlockRuns runs: the latest start
};

// Positions (in `records`) of the session's own accesses within its extent.
std::vector<int32_t> sessionRecords(const Session &session, const std::vector<LogRecord> &records,
                                    const HostRule &rule);

} // namespace bv
