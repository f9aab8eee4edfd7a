#pragma once

#include "foundation/RcString.h"
#include "foundation/StringPool.h"
#include "logs/LogRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bv {

// The engine's kept records, in blocks that never move, so classes can hold pointers into the
// list for as long as it is not cleared. Records added one at a time go into blocks with room
// for 4,096; a counted batch's records are taken over whole as a block of their own, so the
// thread that appends them neither copies them nor touches their memory. A table per 4,096
// records finds the block of an index in a step or two. (A std::deque holds 4 records per
// block: the passes over millions of records would jump through memory every fourth one.)
class RecordList
{
public:
    static constexpr size_t kBlockShift = 12;
    static constexpr size_t kBlock = size_t(1) << kBlockShift;

    template <class List, class Value> class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = LogRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = Value *;
        using reference = Value &;

        Iterator() = default;
        Iterator(List *list, size_t index) : m_list(list), m_index(index) {}
        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        Iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_index;
            return old;
        }
        Iterator &operator--()
        {
            --m_index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --m_index;
            return old;
        }
        friend bool operator==(const Iterator &a, const Iterator &b)
        {
            return a.m_index == b.m_index;
        }

    private:
        List *m_list = nullptr;
        size_t m_index = 0;
    };
    using iterator = Iterator<RecordList, LogRecord>;
    using const_iterator = Iterator<const RecordList, const LogRecord>;
    using value_type = LogRecord;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    LogRecord &operator[](size_t i)
    {
        return const_cast<LogRecord &>(static_cast<const RecordList &>(*this)[i]);
    }
    const LogRecord &operator[](size_t i) const
    {
        const Block *block = &m_blocks[m_pageBlocks[i >> kBlockShift]];
        while (i >= block->end)
            ++block;
        return block->records[i - block->start];
    }
    // Calls f(record, index) for the records [begin, end) in order, walking the blocks; stops
    // and gives false when f gives false.
    template <class F> bool forEachIn(size_t begin, size_t end, F &&f) const
    {
        if (begin >= end)
            return true;
        const Block *block = &m_blocks[m_pageBlocks[begin >> kBlockShift]];
        for (size_t i = begin; i < end; ++block) {
            if (i >= block->end)
                continue;
            const LogRecord *records = block->records.data();
            const size_t stop = std::min(end, block->end);
            for (; i < stop; ++i)
                if (!f(records[i - block->start], i))
                    return false;
        }
        return true;
    }
    LogRecord &front() { return (*this)[0]; }
    const LogRecord &front() const { return (*this)[0]; }
    LogRecord &back() { return m_blocks.back().records.back(); }
    const LogRecord &back() const { return m_blocks.back().records.back(); }

    void push_back(LogRecord &&record) { emplace_back() = std::move(record); }
    void push_back(const LogRecord &record) { emplace_back() = record; }
    // A fresh record at the end, for a parse to fill where it will stay.
    LogRecord &emplace_back()
    {
        Block &block = place();
        LogRecord &record = block.records.emplace_back();
        ++block.end;
        ++m_size;
        return record;
    }
    // Appends the records in their order, taking over their buffer as a block (they stay
    // where they are); `records` is left empty. A few records are moved into the open block.
    void append(std::vector<LogRecord> &&records);
    void pop_back();
    void clear()
    {
        m_blocks.clear();
        m_pageBlocks.clear();
        m_size = 0;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

private:
    struct Block
    {
        std::vector<LogRecord> records; // moving a block keeps the records where they are
        size_t start = 0;               // the list indexes of its records: [start, end)
        size_t end = 0;
        bool open = false; // takes single records: made with room for kBlock of them
    };

    // The block that takes the next record: the open one while it has room (the room costs no
    // memory until it is written, and filling it never moves a record), or a new one.
    Block &place()
    {
        if (m_blocks.empty() || !m_blocks.back().open ||
            m_blocks.back().end - m_blocks.back().start == kBlock) {
            Block block;
            block.records.reserve(kBlock);
            block.start = block.end = m_size;
            block.open = true;
            m_blocks.push_back(std::move(block));
        }
        if ((m_size & (kBlock - 1)) == 0)
            m_pageBlocks.push_back(static_cast<uint32_t>(m_blocks.size() - 1));
        return m_blocks.back();
    }

    std::vector<Block> m_blocks;
    std::vector<uint32_t> m_pageBlocks; // per kBlock records: the block of the first one
    size_t m_size = 0;
};

// Fixed client addresses of the hourly records: the host class test sorts them into the Global
// cell (1.0.0.0 is never private) and the Private cell (127.0.0.1 always is).
inline constexpr uint32_t kGlobalCellAddress = 0x01000000u;
inline constexpr uint32_t kPrivateCellAddress = 0x7F000001u;

// Hourly access counts and bytes per (server, date), split by host class. Lives for one
// counting pass and is then turned into at most 48 records per entry.
class HourlyGrid
{
public:
    struct Cell
    {
        uint32_t count = 0;
        uint64_t bytes = 0;
    };
    struct Entry
    {
        RcString server;
        LogDateTime date;                            // hour, minute and second are 0
        std::array<std::array<Cell, 2>, 24> cells{}; // [hour][0 Global, 1 Private]
    };

    void add(const LogRecord &access, bool isPrivate);
    // Adds the counts of another grid (of other accesses) to this one.
    void merge(const HourlyGrid &other);
    const std::vector<Entry> &entries() const { return m_entries; }
    // Appends one HourlyTotal record per non-empty cell: entries in order, hours 0 to 23,
    // Global before Private.
    void appendRecords(RecordList &out) const;

private:
    Entry &findOrInsert(const RcString &server, const LogDateTime &date);

    std::vector<Entry> m_entries; // sorted by (server, date)
    size_t m_last = SIZE_MAX;     // the entry found last: logs come in runs of one day
};

// Host test of the sessions: by name when `a` has one, else by address under the host mask.
bool isSameHost(const LogRecord &a, const LogRecord &b, uint32_t hostMask);

// Visitor sessions of one file. The build phase extends only the last session; the merge
// phase then joins sessions of one visitor that the interleaved accesses of others split. The
// merge runs while the file is read: a session stays open while the later sessions keep to its
// date and start within its continuation, and it is written out once it and every session
// begun before it are closed. So only the sessions of the last minutes are held, not one per
// access of the file, and the result is that of the merge over the whole file.
class SessionBuilder
{
public:
    SessionBuilder(int continuation, uint32_t hostMask)
        : m_continuation(continuation), m_hostMask(hostMask)
    {
    }

    // Adds an access; sessions that can no longer change are appended to `out`.
    void add(const LogRecord &access, RecordList &out);
    // The same, with the access's visitorHash made before (on another thread, say).
    void add(const LogRecord &access, uint64_t visitorHash, RecordList &out);
    // The same for an access that is not needed afterwards: a session it begins takes its texts.
    void add(LogRecord &&access, uint64_t visitorHash, RecordList &out);
    // The visitor of an access as a number: its host (the name, else the address under the
    // mask), server and user. Sessions of one visitor merge.
    static uint64_t visitorHash(const LogRecord &access, uint32_t hostMask);
    // Fetches the visitor table's slot of an access that will be added soon: the table of a
    // large log lies far beyond the caches.
    void prefetchVisitor(uint64_t visitorHash) const { m_visitors.prefetch(visitorHash); }
    // Closes every session of the file, appends them to `out` in order of first access, and
    // starts afresh.
    void finishFile(RecordList &out);
    // Sessions held: the one being built and the merged ones not written out yet.
    size_t pendingCount() const { return m_runs.size(); }

private:
    // The session of the build phase: its times and bytes, and the merged session it went to
    // when it began (its own, when it began one). Its first access has the host, server and
    // user of that session's first access, so those stand for its own.
    struct Build
    {
        uint64_t run = 0;
        int32_t start = 0; // seconds of the day of the first access
        int32_t last = 0;  // seconds of the day of the last access
        int64_t bytes = 0;
        uint32_t address = 0; // of the first access
        uint32_t day = 0;     // packed date
    };
    // A session of the merge phase: a build session and those it joined.
    struct Run
    {
        LogRecord first;
        int32_t start = 0;
        int32_t last = 0;
        int64_t bytes = 0;
        uint32_t visitor = 0;
        int64_t limit = 0; // last time plus the continuation time
        bool open = true;
    };
    struct Limit
    {
        int64_t limit;
        uint64_t run;
        friend bool operator>(const Limit &a, const Limit &b)
        {
            return a.limit != b.limit ? a.limit > b.limit : a.run > b.run;
        }
    };
    struct Visitor
    {
        uint32_t address;
        RcString name, server, user;
        uint32_t id;
    };

    uint32_t visitorOf(const LogRecord &access, uint64_t hash);
    LogRecord *addAccess(const LogRecord &access, uint64_t visitorHash, RecordList &out);
    LogRecord *begin(const LogRecord &access, int32_t t, uint64_t visitorHash);
    void finishBuild(RecordList &out);
    Run &run(uint64_t id) { return m_runs[static_cast<size_t>(id - m_firstRun)]; }
    void close(Run &r);
    void closeAll();
    void writeClosed(RecordList &out);

    int m_continuation;
    uint32_t m_hostMask;
    Build m_build; // the session being built, when m_building
    bool m_building = false;

    std::deque<Run> m_runs;          // in order of first access; the first ones may be closed
    uint64_t m_firstRun = 0;         // id of m_runs.front()
    std::vector<uint64_t> m_openRun; // per visitor: id + 1 of its open run, or 0
    std::vector<Limit> m_limits;     // min-heap of open runs' limits (stale entries skipped)
    size_t m_openCount = 0;
    uint32_t m_openDay = 0; // the date of every open run
    FlatTable<Visitor> m_visitors;
};

} // namespace bv
