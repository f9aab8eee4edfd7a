#include "viewer/DayAnalysis.h"

#include "foundation/Saturating.h"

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
