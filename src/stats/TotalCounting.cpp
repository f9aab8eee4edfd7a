#include "stats/TotalCounting.h"

#include "foundation/Saturating.h"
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

} // namespace

bool isSameHost(const LogRecord &a, const LogRecord &b, uint32_t hostMask)
{
    if (!a.hostName.empty())
        return a.hostName == b.hostName;
    return (a.address & hostMask) == (b.address & hostMask);
}

// ---- RecordList ----

void RecordList::append(std::vector<LogRecord> &&records)
{
    // Blocks of fewer would make the index walk through several to find a record.
    constexpr size_t kFewest = kBlock / 4;
    if (records.size() < kFewest) {
        for (LogRecord &r : records)
            push_back(std::move(r));
        records.clear();
        return;
    }
    Block block;
    block.start = m_size;
    block.end = m_size + records.size();
    block.records = std::move(records);
    records.clear();
    m_blocks.push_back(std::move(block));
    for (size_t page = (m_size + kBlock - 1) >> kBlockShift;
         (page << kBlockShift) < m_blocks.back().end; ++page)
        m_pageBlocks.push_back(static_cast<uint32_t>(m_blocks.size() - 1));
    m_size = m_blocks.back().end;
}

void RecordList::pop_back()
{
    Block &last = m_blocks.back();
    last.records.pop_back();
    --last.end;
    if ((--m_size & (kBlock - 1)) == 0)
        m_pageBlocks.pop_back(); // its page began with the record
    if (last.end == last.start)
        m_blocks.pop_back();
}

// ---- HourlyGrid ----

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

void HourlyGrid::merge(const HourlyGrid &other)
{
    for (const Entry &e : other.m_entries) {
        Entry &mine = findOrInsert(e.server, e.date);
        for (size_t hour = 0; hour < mine.cells.size(); ++hour)
            for (size_t cls = 0; cls < 2; ++cls) {
                mine.cells[hour][cls].count += e.cells[hour][cls].count;
                mine.cells[hour][cls].bytes += e.cells[hour][cls].bytes;
            }
    }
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

// Sessions of one visitor get one number, so that the merge finds the visitor's open session
// at once. A named host is its name; an address host its address under the mask.
uint64_t SessionBuilder::visitorHash(const LogRecord &access, uint32_t hostMask)
{
    const uint32_t address = access.hostName.empty() ? access.address & hostMask : 0;
    uint64_t h = (address + 1) * 0x9E3779B97F4A7C15ull;
    h = (h ^ textHash(access.hostName.view())) * 0xD6E8FEB86659FD93ull;
    h = (h ^ textHash(access.server.view())) * 0xD6E8FEB86659FD93ull;
    h = (h ^ textHash(access.user.view())) * 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}

uint32_t SessionBuilder::visitorOf(const LogRecord &access, uint64_t h)
{
    const uint32_t address = access.hostName.empty() ? access.address & m_hostMask : 0;
    const Visitor *v = m_visitors.find(h, [&](const Visitor &e) {
        return e.address == address && e.name == access.hostName && e.server == access.server &&
               e.user == access.user;
    });
    if (v)
        return v->id;
    const uint32_t id = static_cast<uint32_t>(m_visitors.size());
    m_visitors.insert(h, Visitor{address, access.hostName, access.server, access.user, id});
    return id;
}

void SessionBuilder::add(const LogRecord &access, RecordList &out)
{
    add(access, visitorHash(access, m_hostMask), out);
}

void SessionBuilder::add(const LogRecord &access, uint64_t visitorHash, RecordList &out)
{
    if (LogRecord *first = addAccess(access, visitorHash, out))
        *first = access;
}

void SessionBuilder::add(LogRecord &&access, uint64_t visitorHash, RecordList &out)
{
    if (LogRecord *first = addAccess(access, visitorHash, out))
        *first = std::move(access);
}

LogRecord *SessionBuilder::addAccess(const LogRecord &access, uint64_t visitorHash, RecordList &out)
{
    int32_t t = secondsOfDay(access.dateTime);
    if (m_building) {
        Build &b = m_build;
        const LogRecord &first = run(b.run).first;
        const bool sameHost = access.hostName.empty()
                                  ? (access.address & m_hostMask) == (b.address & m_hostMask)
                                  : access.hostName == first.hostName;
        if (packDay(access.dateTime) == b.day && int64_t(t) <= int64_t(b.last) + m_continuation &&
            sameHost && access.server == first.server && access.user == first.user) {
            b.last = t;
            b.bytes = saturatingAdd(b.bytes, access.size);
            return nullptr;
        }
        finishBuild(out);
    }
    return begin(access, t, visitorHash);
}

// A build session begins. It joins the open session S of its visitor when every session since
// S's last join (this one included) started within S's limit and every session since S began
// has S's date; a session that starts beyond S's limit, or has another date, closes S. None of
// that changes while the build session grows, so it is decided here. Gives the first access of
// a merged session that begins, for the caller to fill.
LogRecord *SessionBuilder::begin(const LogRecord &access, int32_t t, uint64_t visitorHash)
{
    const uint32_t day = packDay(access.dateTime);
    if (m_openCount != 0 && day != m_openDay)
        closeAll();
    while (!m_limits.empty() && m_limits.front().limit < int64_t(t)) {
        std::pop_heap(m_limits.begin(), m_limits.end(), std::greater<>());
        const Limit l = m_limits.back();
        m_limits.pop_back();
        if (l.run < m_firstRun)
            continue;
        Run &r = run(l.run);
        if (r.open && r.limit == l.limit)
            close(r);
    }
    const uint32_t visitor = visitorOf(access, visitorHash);
    if (m_openRun.size() <= visitor)
        m_openRun.resize(m_visitors.size(), 0);
    Build &b = m_build;
    b.start = t;
    b.last = t;
    b.bytes = access.size;
    b.address = access.address;
    b.day = day;
    m_building = true;
    if (uint64_t open = m_openRun[visitor]) {
        b.run = open - 1;
        return nullptr;
    }
    b.run = m_firstRun + m_runs.size();
    Run &r = m_runs.emplace_back(); // a deque's elements stay where they are
    r.start = t;
    r.last = t;
    r.visitor = visitor;
    m_openRun[visitor] = b.run + 1;
    m_openDay = day;
    ++m_openCount;
    return &r.first;
}

// The build session is complete: its times and bytes go to its merged session.
void SessionBuilder::finishBuild(RecordList &out)
{
    Build &b = m_build;
    Run &r = run(b.run);
    r.last = b.last;
    r.bytes = saturatingAdd(r.bytes, b.bytes);
    r.limit = int64_t(r.last) + m_continuation;
    m_limits.push_back({r.limit, b.run});
    std::push_heap(m_limits.begin(), m_limits.end(), std::greater<>());
    m_building = false;
    writeClosed(out);
}

void SessionBuilder::close(Run &r)
{
    r.open = false;
    m_openRun[r.visitor] = 0;
    --m_openCount;
}

void SessionBuilder::closeAll()
{
    for (Run &r : m_runs)
        if (r.open)
            close(r);
    m_limits.clear();
}

// Writes out the closed sessions at the front: the output keeps the order of first access.
void SessionBuilder::writeClosed(RecordList &out)
{
    while (!m_runs.empty() && !m_runs.front().open) {
        Run &r = m_runs.front();
        LogRecord rec = std::move(r.first);
        rec.tag = static_cast<int32_t>(RecordKind::Session);
        rec.status = r.last - r.start;
        rec.size = r.bytes;
        out.push_back(std::move(rec));
        m_runs.pop_front();
        ++m_firstRun;
    }
}

void SessionBuilder::finishFile(RecordList &out)
{
    if (m_building)
        finishBuild(out);
    closeAll();
    writeClosed(out);
    m_runs.clear();
    m_firstRun = 0;
    m_openRun.clear();
    m_openCount = 0;
    m_visitors.clear();
}

} // namespace bv
