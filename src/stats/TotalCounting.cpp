#include "stats/TotalCounting.h"

#include "stats/RecordKind.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace bv {

namespace {

uint32_t packDay(const LogDateTime &d)
{
    return (uint32_t(d.year) << 16) | (uint32_t(d.month) << 8) | d.day;
}

int32_t secondsOfDay(const LogDateTime &d)
{
    return d.hour * 3600 + d.minute * 60 + d.second;
}

bool sameDate(const LogDateTime &a, const LogDateTime &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Max-tree over the start times of a file's sessions, to find the first session after a
// position that starts beyond a limit in logarithmic time.
class StartTree
{
public:
    explicit StartTree(const std::vector<int32_t> &starts)
    {
        m_size = 1;
        while (m_size < starts.size())
            m_size <<= 1;
        m_tree.assign(2 * m_size, INT32_MIN);
        for (size_t i = 0; i < starts.size(); ++i)
            m_tree[m_size + i] = starts[i];
        for (size_t i = m_size - 1; i >= 1; --i)
            m_tree[i] = std::max(m_tree[2 * i], m_tree[2 * i + 1]);
        m_count = starts.size();
    }

    // The first index >= from whose start is above limit, or the number of sessions.
    size_t firstAbove(size_t from, int64_t limit) const
    {
        if (from >= m_count)
            return m_count;
        size_t r = find(1, 0, m_size, from, limit);
        return std::min(r, m_count);
    }

private:
    size_t find(size_t node, size_t lo, size_t hi, size_t from, int64_t limit) const
    {
        if (hi <= from || m_tree[node] <= limit)
            return SIZE_MAX;
        if (hi - lo == 1)
            return lo;
        size_t mid = (lo + hi) / 2;
        size_t r = find(2 * node, lo, mid, from, limit);
        if (r != SIZE_MAX)
            return r;
        return find(2 * node + 1, mid, hi, from, limit);
    }

    std::vector<int32_t> m_tree;
    size_t m_size = 1;
    size_t m_count = 0;
};

} // namespace

size_t textHash(std::string_view text) noexcept
{
    const char *p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    uint64_t w = 0;
    if (n)
        std::memcpy(&w, p, n);
    h = (h ^ w) * 0x94D049BB133111EBull;
    return static_cast<size_t>(h ^ (h >> 31));
}

void StringPool::share(RcString &text)
{
    // The shared "-" and the empty text are shared already.
    if (text.empty() || text.sharesBufferWith(DashValue()))
        return;
    const std::string_view view = text.view();
    const uint64_t hash = textHash(view);
    if (RcString *pooled = m_texts.find(hash, [&](const RcString &t) { return t.view() == view; })) {
        if (!text.sharesBufferWith(*pooled))
            text = *pooled;
    } else if (m_texts.size() < m_maxEntries) {
        m_texts.insert(hash, text);
    }
}

RcString StringPool::text(const char *bytes, size_t length)
{
    if (length == 0)
        return RcString();
    const std::string_view view(bytes, length);
    const uint64_t hash = textHash(view);
    if (RcString *pooled = m_texts.find(hash, [&](const RcString &t) { return t.view() == view; }))
        return *pooled;
    RcString text(view);
    if (m_texts.size() < m_maxEntries)
        m_texts.insert(hash, text);
    return text;
}

bool isSameHost(const LogRecord &a, const LogRecord &b, uint32_t hostMask)
{
    if (!a.hostName.empty())
        return a.hostName == b.hostName;
    return (a.address & hostMask) == (b.address & hostMask);
}

// ---- HourlyGrid ----

void HourlyGrid::clear()
{
    m_entries.clear();
    m_last = SIZE_MAX;
}

HourlyGrid::Entry &HourlyGrid::findOrInsert(const RcString &server, const LogDateTime &date)
{
    if (m_last < m_entries.size()) {
        Entry &e = m_entries[m_last];
        if (sameDate(e.date, date) && e.server == server)
            return e;
    }
    auto less = [](const Entry &e, const std::pair<const RcString *, uint32_t> &k) {
        int c = RcString::compare(e.server, *k.first);
        return c != 0 ? c < 0 : packDay(e.date) < k.second;
    };
    std::pair<const RcString *, uint32_t> key{&server, packDay(date)};
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, less);
    if (it == m_entries.end() || !(it->server == server) || packDay(it->date) != key.second) {
        // Grow in steps of 256 entries rather than doubling: a grid rarely holds many.
        if (m_entries.size() == m_entries.capacity()) {
            size_t pos = it - m_entries.begin();
            m_entries.reserve(m_entries.capacity() + 256);
            it = m_entries.begin() + pos;
        }
        Entry e;
        e.server = server;
        e.date.year = date.year;
        e.date.month = date.month;
        e.date.day = date.day;
        it = m_entries.insert(it, std::move(e));
    }
    m_last = it - m_entries.begin();
    return *it;
}

void HourlyGrid::add(const LogRecord &access, bool isPrivate)
{
    Entry &e = findOrInsert(access.server, access.dateTime);
    // An hour outside 0..23 (a line with a damaged time) still counts, in the last hour.
    size_t hour = std::min<size_t>(access.dateTime.hour, 23);
    Cell &c = e.cells[hour][isPrivate ? 1 : 0];
    ++c.count;
    c.bytes += static_cast<uint64_t>(access.size);
}

void HourlyGrid::appendRecords(RecordList &out) const
{
    for (const Entry &e : m_entries) {
        for (int hour = 0; hour < 24; ++hour) {
            for (int cls = 0; cls < 2; ++cls) {
                const Cell &c = e.cells[hour][cls];
                if (c.count == 0)
                    continue;
                LogRecord r;
                r.tag = static_cast<int32_t>(RecordKind::HourlyTotal);
                r.address = cls == 0 ? kGlobalCellAddress : kPrivateCellAddress;
                r.server = e.server;
                r.dateTime = e.date;
                r.dateTime.hour = static_cast<uint8_t>(hour);
                r.status = static_cast<int32_t>(c.count);
                r.size = static_cast<int64_t>(c.bytes);
                out.push_back(std::move(r));
            }
        }
    }
}

// ---- SessionBuilder ----

size_t SessionBuilder::VisitorHash::operator()(const VisitorKey &k) const noexcept
{
    std::hash<RcString> h;
    size_t v = k.address * 0x9E3779B97F4A7C15ull;
    v ^= h(k.name) + 0x9E3779B9 + (v << 6) + (v >> 2);
    v ^= h(k.server) + 0x9E3779B9 + (v << 6) + (v >> 2);
    v ^= h(k.user) + 0x9E3779B9 + (v << 6) + (v >> 2);
    return v;
}

// Sessions of one visitor get one number, so that the merge walks only that visitor's
// sessions. A named host is its name; an address host its address under the mask.
uint32_t SessionBuilder::visitorOf(const LogRecord &access)
{
    VisitorKey key{access.hostName.empty() ? access.address & m_hostMask : 0, access.hostName,
                   access.server, access.user};
    auto [it, inserted] = m_visitors.try_emplace(std::move(key), uint32_t(m_visitors.size()));
    return it->second;
}

void SessionBuilder::add(const LogRecord &access)
{
    int32_t t = secondsOfDay(access.dateTime);
    if (!m_sessions.empty()) {
        Build &s = m_sessions.back();
        if (sameDate(access.dateTime, s.first.dateTime) &&
            int64_t(t) <= int64_t(s.last) + m_continuation &&
            isSameHost(access, s.first, m_hostMask) && access.server == s.first.server &&
            access.user == s.first.user) {
            s.last = t;
            s.bytes += access.size;
            return;
        }
    }
    Build b;
    b.first = access;
    b.start = t;
    b.last = t;
    b.bytes = access.size;
    b.visitor = visitorOf(access);
    b.day = packDay(access.dateTime);
    m_sessions.push_back(std::move(b));
}

void SessionBuilder::finishFile(RecordList &out)
{
    const size_t n = m_sessions.size();
    if (n != 0) {
        // nextSame[i]: the next session of the same visitor; nextDay[i]: the first later
        // session of another date.
        std::vector<uint32_t> nextSame(n, UINT32_MAX), nextDay(n, uint32_t(n));
        std::vector<uint32_t> lastOfVisitor(m_visitors.size(), UINT32_MAX);
        std::vector<int32_t> starts(n);
        for (size_t i = n; i-- > 0;) {
            const Build &b = m_sessions[i];
            nextSame[i] = lastOfVisitor[b.visitor];
            lastOfVisitor[b.visitor] = uint32_t(i);
            nextDay[i] = i + 1 < n
                             ? (m_sessions[i + 1].day != b.day ? uint32_t(i + 1) : nextDay[i + 1])
                             : uint32_t(n);
            starts[i] = b.start;
        }
        StartTree tree(starts);

        for (size_t i = 0; i < n; ++i) {
            Build &s = m_sessions[i];
            if (s.merged)
                continue;
            // The walk over the following sessions ends at the first one of another date or
            // starting after the limit; within that stretch only this visitor's sessions can
            // join, so those are the only ones visited.
            int64_t limit = int64_t(s.last) + m_continuation;
            size_t end = std::min<size_t>(nextDay[i], tree.firstAbove(i + 1, limit));
            for (uint32_t k = nextSame[i]; k != UINT32_MAX && k < end; k = nextSame[k]) {
                Build &r = m_sessions[k];
                if (r.merged || !isSameHost(r.first, s.first, m_hostMask))
                    continue;
                s.last = r.last;
                s.bytes += r.bytes;
                r.merged = true;
                limit = int64_t(s.last) + m_continuation;
                end = std::min<size_t>(nextDay[i], tree.firstAbove(k + 1, limit));
            }
            LogRecord rec = std::move(s.first);
            rec.tag = static_cast<int32_t>(RecordKind::Session);
            rec.status = s.last - s.start;
            rec.size = s.bytes;
            out.push_back(std::move(rec));
        }
    }
    m_sessions.clear();
    m_sessions.shrink_to_fit();
    m_visitors.clear();
}

} // namespace bv
