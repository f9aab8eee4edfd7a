#include "viewer/DayAnalysis.h"

#include "foundation/FlatTable.h"
#include "foundation/Parts.h"
#include "foundation/Saturating.h"
#include "foundation/StringPool.h"
#include "platform/Processors.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace bv {

namespace {

Session runFrom(const LogRecord &r, int32_t position)
{
    Session s;
    s.start = s.end = r.dateTime;
    s.address = r.address;
    s.hostName = r.hostName;
    s.server = r.server;
    s.user = r.user;
    s.firstRecord = position;
    s.extent = s.count = 1;
    s.bytes = static_cast<int64_t>(r.size);
    return s;
}

void mergeInto(Session &a, Session &b)
{
    a.end = b.end;
    a.extent = b.firstRecord + b.extent - a.firstRecord;
    a.count += b.count;
    a.bytes = saturatingAdd(a.bytes, b.bytes);
    if (a.address != b.address)
        a.multiHost = true;
    b.count = 0;
}

// Stores the span in the end's time fields (its magnitude) and in `span` (signed).
void setSpan(Session &s)
{
    const int32_t span = ((s.end.hour - s.start.hour) * 60 + (s.end.minute - s.start.minute)) * 60 +
                         (s.end.second - s.start.second);
    const int32_t magnitude = std::abs(span);
    s.span = span;
    s.end.hour = static_cast<uint8_t>(magnitude / 3600);
    s.end.minute = static_cast<uint8_t>(magnitude % 3600 / 60);
    s.end.second = static_cast<uint8_t>(magnitude % 60);
}

int64_t limitAfter(const Session &s, int32_t sessionSeconds)
{
    return int64_t(secondOfDay(s.end)) + sessionSeconds;
}

// The visitor of a run, such that runs with equal keys are exactly the runs isSameVisitor joins
// (under one rule the relation is symmetric). Points into the run; no string is copied.
struct VisitorKey
{
    const Session *run;
    uint32_t host; // the address under the mask, or whole inside the expanded network
    size_t hash;

    VisitorKey(const Session &s, const HostRule &rule) : run(&s)
    {
        const uint32_t network = s.address & rule.mask;
        host = network == rule.expandedNetwork ? s.address : network;
        std::hash<std::string_view> h;
        hash = s.hostName.empty() ? std::hash<uint32_t>()(host) : h(s.hostName.view());
        hash = (hash * 1000003u) ^ h(s.server.view());
        hash = (hash * 1000003u) ^ h(s.user.view());
    }
    bool operator==(const VisitorKey &o) const
    {
        const bool named = !run->hostName.empty();
        if (named != !o.run->hostName.empty())
            return false;
        if (named ? !(run->hostName == o.run->hostName) : host != o.host)
            return false;
        return run->server == o.run->server && run->user == o.run->user;
    }
};

struct VisitorKeyHash
{
    size_t operator()(const VisitorKey &k) const noexcept { return k.hash; }
};

// The latest session of one visitor: the run that heads it and the last run merged into it.
struct OpenSession
{
    int32_t head;
    int32_t last;
};

} // namespace

void groupRuns(const std::vector<LogRecord> &records, int32_t sessionSeconds, const HostRule &rule,
               std::vector<Session> &runs)
{
    runs.clear();
    runs.reserve(records.size());
    Session *current = nullptr;
    int64_t previousTime = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const LogRecord &r = records[i];
        const int32_t time = secondOfDay(r.dateTime);
        if (current && time <= previousTime + sessionSeconds && isSameVisitor(r, *current, rule)) {
            current->end = r.dateTime;
            ++current->extent;
            ++current->count;
            current->bytes = saturatingAdd(current->bytes, static_cast<int64_t>(r.size));
            if (r.address != current->address)
                current->multiHost = true;
        } else {
            runs.push_back(runFrom(r, static_cast<int32_t>(i)));
            current = &runs.back();
        }
        previousTime = time;
    }
}

void mergeRuns(std::vector<Session> &runs, int32_t sessionSeconds, const HostRule &rule,
               std::vector<Session> &sessions)
{
    // One forward sweep gives what the scan per session gives: a run joins the latest session
    // of its visitor exactly when that session's scan would reach it, that is when no run from
    // the session's last merged run up to this one starts after the session's limit. Only the
    // visitor's latest session can take a run: an earlier one would have taken that session
    // first. The maximum start over such a stretch comes from a stack of the runs whose start
    // no later run up to here exceeds (strictly decreasing starts).
    sessions.clear();
    const size_t n = runs.size();
    std::vector<int32_t> peaks;
    std::unordered_map<VisitorKey, OpenSession, VisitorKeyHash> open;
    open.reserve(1024);
    for (size_t j = 0; j < n; ++j) {
        Session &b = runs[j];
        const int32_t start = secondOfDay(b.start);
        while (!peaks.empty() && secondOfDay(runs[peaks.back()].start) <= start)
            peaks.pop_back();
        peaks.push_back(int32_t(j));
        if (b.count <= 0)
            continue;
        auto [it, inserted] =
            open.try_emplace(VisitorKey(b, rule), OpenSession{int32_t(j), int32_t(j)});
        if (inserted)
            continue;
        OpenSession &o = it->second;
        Session &a = runs[o.head];
        // The highest start after the session's last run, up to and including this one.
        const auto peak = std::upper_bound(peaks.begin(), peaks.end(), o.last);
        if (secondOfDay(runs[*peak].start) <= limitAfter(a, sessionSeconds)) {
            mergeInto(a, b);
            o.last = int32_t(j);
        } else {
            o = OpenSession{int32_t(j), int32_t(j)};
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (runs[i].count == 0)
            continue;
        setSpan(runs[i]);
        sessions.push_back(runs[i]);
    }
}

void mergeRunsByScan(std::vector<Session> &runs, int32_t sessionSeconds, const HostRule &rule,
                     std::vector<Session> &sessions)
{
    sessions.clear();
    for (size_t i = 0; i < runs.size(); ++i) {
        Session &a = runs[i];
        if (a.count == 0)
            continue;
        int64_t limit = limitAfter(a, sessionSeconds);
        for (size_t j = i + 1; j < runs.size() && secondOfDay(runs[j].start) <= limit; ++j) {
            Session &b = runs[j];
            if (b.count <= 0 || !isSameVisitor(a, b, rule))
                continue;
            mergeInto(a, b);
            limit = limitAfter(a, sessionSeconds);
        }
        setSpan(a);
        sessions.push_back(a);
    }
}

namespace {

// The visitor of a record as a hash: records that isSameVisitor joins under the rule have equal
// hashes.
uint64_t visitorHash(const LogRecord &r, const HostRule &rule)
{
    uint64_t h;
    if (!r.hostName.empty()) {
        h = textHash(r.hostName.view());
    } else {
        const uint32_t network = r.address & rule.mask;
        h = (network == rule.expandedNetwork ? r.address : network) * 0x9E3779B97F4A7C15ull + 1;
    }
    h = (h ^ textHash(r.server.view())) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ textHash(r.user.view())) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// The part of `parts` (below 8) that merges a visitor: from the hash's top bits, which the
// tables do not use for their slots.
int partOf(uint64_t hash, int parts)
{
    return int(((hash >> 32) * uint64_t(parts)) >> 32);
}

// [begin, end) of part `part` of `count` things cut into `parts` pieces.
std::pair<size_t, size_t> sliceOf(size_t count, int parts, int part)
{
    return {count * size_t(part) / size_t(parts), count * size_t(part + 1) / size_t(parts)};
}

} // namespace

int DaySessionBuilder::threadsFor(size_t records) const
{
    const int threads = m_threads >= 0 ? std::max(m_threads, 1)
                        : records >= kParallelRecords
                            ? std::min(usableProcessorCount(), kMaxThreads)
                            : 1;
    return std::min({threads, kMaxThreads, int(std::max<size_t>(records, 1))});
}

void DaySessionBuilder::build(const std::vector<LogRecord> &records, int32_t sessionSeconds,
                              const HostRule &rule, std::vector<Session> &sessions,
                              const std::function<void()> &runsFound)
{
    sessions.clear();
    m_runCount = 0;
    if (records.empty())
        return;
    const int parts = threadsFor(records.size());
    findRuns(records, sessionSeconds, rule, parts);
    if (runsFound)
        runsFound();
    runParts(parts, [&](int part) { mergePart(records, sessionSeconds, rule, part); });
    writeSessions(records, parts, sessions);
}

void DaySessionBuilder::findRuns(const std::vector<LogRecord> &records, int32_t sessionSeconds,
                                 const HostRule &rule, int parts)
{
    // Where runs start: a record continues the run of the record before it when it comes
    // within the continuation time after it and is the same visitor.
    const size_t n = records.size();
    m_startsRun.ensure(n);
    std::vector<size_t> runsBefore(size_t(parts) + 1, 0);
    runParts(parts, [&](int part) {
        const auto [begin, end] = sliceOf(n, parts, part);
        size_t runs = 0;
        for (size_t i = begin; i < end; ++i) {
            const LogRecord &r = records[i];
            bool starts = true;
            if (i > 0) {
                const LogRecord &before = records[i - 1];
                starts = !(int64_t(secondOfDay(r.dateTime)) <=
                               int64_t(secondOfDay(before.dateTime)) + sessionSeconds &&
                           isSameVisitor(r, before, rule));
            }
            m_startsRun[i] = starts;
            runs += starts;
        }
        runsBefore[size_t(part) + 1] = runs;
    });
    for (int part = 0; part < parts; ++part)
        runsBefore[size_t(part) + 1] += runsBefore[size_t(part)];
    m_runCount = runsBefore[size_t(parts)];
    m_runs.ensure(m_runCount);
    m_runKeys.ensure(m_runCount);
    m_laterBefore.ensure(m_runCount);

    // The runs, each from its first record to the record before the next run's first.
    runParts(parts, [&](int part) {
        const auto [begin, end] = sliceOf(n, parts, part);
        size_t k = runsBefore[size_t(part)];
        for (size_t i = begin; i < end; ++i) {
            if (!m_startsRun[i])
                continue;
            const LogRecord &first = records[i];
            Run &run = m_runs[k];
            run.visitor = visitorHash(first, rule);
            run.hostName = first.hostName.data();
            run.server = first.server.data();
            run.user = first.user.data();
            run.first = int32_t(i);
            run.address = first.address;
            run.named = !first.hostName.empty();
            run.multiHost = false;
            run.merged = false;
            run.bytes = first.size;
            size_t last = i;
            while (last + 1 < n && !m_startsRun[last + 1]) {
                const LogRecord &r = records[++last];
                run.bytes = saturatingAdd(run.bytes, r.size);
                if (r.address != first.address)
                    run.multiHost = true;
            }
            run.last = int32_t(last);
            run.count = int32_t(last - i + 1);
            run.endSecond = secondOfDay(records[last].dateTime);
            m_runKeys[k] =
                uint32_t(secondOfDay(first.dateTime)) << 3 | uint32_t(partOf(run.visitor, parts));
            ++k;
        }
    });
    // For each run the last run before it that starts later (the stack of mergeRuns), and
    // the latest start of each block of runs.
    m_blockHighest.assign((m_runCount + kBlockRuns - 1) / kBlockRuns, 0);
    std::vector<int32_t> stack;
    for (size_t j = 0; j < m_runCount; ++j) {
        const int32_t start = int32_t(m_runKeys[j] >> 3);
        while (!stack.empty() && int32_t(m_runKeys[size_t(stack.back())] >> 3) <= start)
            stack.pop_back();
        m_laterBefore[j] = stack.empty() ? -1 : stack.back();
        stack.push_back(int32_t(j));
        int32_t &highest = m_blockHighest[j / kBlockRuns];
        highest = std::max(highest, start);
    }
}

bool DaySessionBuilder::startsAfter(size_t after, size_t last, int64_t limit) const
{
    // The latest start in (after, last] is that of the earliest run of the chain of runs that
    // start later than the runs after them, from the last run back: a short chain, as log
    // times mostly grow.
    size_t latest = last;
    for (int step = 0; step < kChainSteps; ++step) {
        const int32_t before = m_laterBefore[latest];
        if (before < 0 || size_t(before) <= after)
            return int64_t(m_runKeys[latest] >> 3) > limit;
        latest = size_t(before);
    }
    // A long chain (times that fall for a long stretch): the runs one by one from the last
    // back, whole blocks by their latest start.
    size_t i = last;
    while (i > after) {
        if ((i + 1) % kBlockRuns == 0 && i + 1 - kBlockRuns > after) {
            if (m_blockHighest[i / kBlockRuns] > limit)
                return true;
            i -= kBlockRuns;
            continue;
        }
        if (int64_t(m_runKeys[i] >> 3) > limit)
            return true;
        --i;
    }
    return false;
}

void DaySessionBuilder::mergePart(const std::vector<LogRecord> &records, int32_t sessionSeconds,
                                  const HostRule &rule, int part)
{
    // As mergeRuns, over the runs of this part's visitors: the latest session of each visitor,
    // which takes a run of the visitor unless a run in between starts after its limit.
    struct Open
    {
        // The visitor's texts as its latest run holds them, and that run's first record:
        // the visitor's next run mostly comes from the same thread's pool of texts.
        const char *hostName;
        const char *server;
        const char *user;
        int64_t bytes;
        int32_t head;      // the session's first run
        int32_t keyRecord; // a record of the visitor holding those texts
        int32_t lastRun;   // the last run merged into the session
        int32_t lastRecord;
        int32_t endSecond;
        int32_t count;
        uint32_t address;
        bool named;
        bool multiHost;
    };
    const auto openFrom = [](const Run &run, int32_t j) {
        return Open{run.hostName, run.server,    run.user,  run.bytes,   j,         run.first,    j,
                    run.last,     run.endSecond, run.count, run.address, run.named, run.multiHost};
    };
    const auto hostOf = [&rule](uint32_t address) {
        const uint32_t network = address & rule.mask;
        return network == rule.expandedNetwork ? address : network;
    };
    std::vector<Open> sessions;
    FlatTable<int32_t> byVisitor; // the visitor's latest session in `sessions`
    const auto close = [this](const Open &o) {
        Run &head = m_runs[size_t(o.head)];
        head.last = o.lastRecord;
        head.endSecond = o.endSecond;
        head.count = o.count;
        head.bytes = o.bytes;
        head.multiHost = o.multiHost;
    };
    // The runs of this part lie far apart: each is fetched a few runs of the part ahead, and
    // the table slot of its visitor and its first record a little later.
    constexpr size_t kFetchRun = 256, kFetchSlot = 64;
    for (size_t j = 0; j < m_runCount; ++j) {
        if (j + kFetchRun < m_runCount && int(m_runKeys[j + kFetchRun] & 7) == part)
            __builtin_prefetch(&m_runs[j + kFetchRun]);
        if (j + kFetchSlot < m_runCount && int(m_runKeys[j + kFetchSlot] & 7) == part) {
            const Run &ahead = m_runs[j + kFetchSlot];
            byVisitor.prefetch(ahead.visitor);
            __builtin_prefetch(&records[size_t(ahead.first)]);
        }
        if (int(m_runKeys[j] & 7) != part)
            continue;
        Run &b = m_runs[j];
        int32_t *found = byVisitor.find(b.visitor, [&](int32_t index) {
            const Open &o = sessions[size_t(index)];
            if (o.hostName == b.hostName && o.server == b.server && o.user == b.user)
                return o.named || hostOf(o.address) == hostOf(b.address);
            return isSameVisitor(records[size_t(o.keyRecord)], records[size_t(b.first)], rule);
        });
        if (!found) {
            byVisitor.insert(b.visitor, int32_t(sessions.size()));
            sessions.push_back(openFrom(b, int32_t(j)));
            continue;
        }
        Open &a = sessions[size_t(*found)];
        a.hostName = b.hostName;
        a.server = b.server;
        a.user = b.user;
        a.keyRecord = b.first;
        // Joined unless a run after the session's last run, up to and including this one,
        // starts after the session's limit.
        if (!startsAfter(size_t(a.lastRun), j, int64_t(a.endSecond) + sessionSeconds)) {
            a.lastRecord = b.last;
            a.endSecond = b.endSecond;
            a.count += b.count;
            a.bytes = saturatingAdd(a.bytes, b.bytes);
            if (a.address != b.address)
                a.multiHost = true;
            a.lastRun = int32_t(j);
            b.merged = true;
        } else {
            close(a);
            a = openFrom(b, int32_t(j));
        }
    }
    for (const Open &o : sessions)
        close(o);
}

void DaySessionBuilder::writeSessions(const std::vector<LogRecord> &records, int parts,
                                      std::vector<Session> &sessions)
{
    // The sessions in the order of their first runs: counted per slice of the runs, then
    // written where they go.
    std::vector<size_t> before(size_t(parts) + 1, 0);
    runParts(parts, [&](int part) {
        const auto [begin, end] = sliceOf(m_runCount, parts, part);
        size_t count = 0;
        for (size_t j = begin; j < end; ++j)
            count += !m_runs[j].merged;
        before[size_t(part) + 1] = count;
    });
    for (int part = 0; part < parts; ++part)
        before[size_t(part) + 1] += before[size_t(part)];
    sessions.resize(before[size_t(parts)]);
    runParts(parts, [&](int part) {
        const auto [begin, end] = sliceOf(m_runCount, parts, part);
        Session *out = sessions.data() + before[size_t(part)];
        for (size_t j = begin; j < end; ++j) {
            const Run &run = m_runs[j];
            if (run.merged)
                continue;
            const LogRecord &first = records[size_t(run.first)];
            Session &s = *out++;
            s.start = first.dateTime;
            s.end = records[size_t(run.last)].dateTime;
            s.address = first.address;
            s.hostName = first.hostName;
            s.server = first.server;
            s.user = first.user;
            s.firstRecord = run.first;
            s.extent = run.last - run.first + 1;
            s.count = run.count;
            s.bytes = run.bytes;
            s.multiHost = run.multiHost;
            setSpan(s);
        }
    });
}

std::vector<int32_t> sessionRecords(const Session &session, const std::vector<LogRecord> &records,
                                    const HostRule &rule)
{
    std::vector<int32_t> out;
    if (session.firstRecord < 0 || size_t(session.firstRecord) >= records.size())
        return out;
    const LogRecord &first = records[session.firstRecord];
    const int64_t last =
        std::min<int64_t>(int64_t(session.firstRecord) + session.extent, int64_t(records.size()));
    for (int64_t p = session.firstRecord; p < last; ++p)
        if (isSameVisitor(records[p], first, rule))
            out.push_back(int32_t(p));
    return out;
}

} // namespace bv
