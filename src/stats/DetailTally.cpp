#include "stats/DetailTally.h"

#include "foundation/FatalError.h"
#include "foundation/FlatTable.h"
#include "foundation/Parts.h"
#include "foundation/StringPool.h"
#include "logs/LogSet.h"
#include "stats/StatisticsEngine.h"
#include "stats/StatsCells.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace bv {

// ---- DetailTally ----

std::vector<TallyEntry> DetailTally::entries() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

size_t DetailTally::entryCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}

std::vector<const LogRecord *> DetailTally::records() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records;
}

size_t DetailTally::recordCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_records.size();
}

uint64_t DetailTally::selectionTotal() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_selectionTotal;
}

uint64_t DetailTally::pendingCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pending;
}

void DetailTally::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_records.clear();
    m_selectionTotal = 0;
    m_pending = 0;
}

void DetailTally::assign(std::vector<TallyEntry> entries, uint64_t selectionTotal, uint64_t pending)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries = std::move(entries);
    m_records.clear();
    m_selectionTotal = selectionTotal;
    m_pending = pending;
}

void DetailTally::assignRecords(std::vector<const LogRecord *> records, uint64_t selectionTotal)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
    m_records = std::move(records);
    m_selectionTotal = selectionTotal;
    m_pending = 0;
}

// ---- DetailTallies ----

namespace {

constexpr size_t kPrefetchDistance = 8;

// The counts of one tally while it is built. Records come in runs of one key (a day, a
// host), so the last key's counter is kept at hand. The table is split by the keys' hashes, so
// that the counters of parts tallied on several threads join shard by shard on as many.
class Counter
{
public:
    static constexpr size_t kShards = 16;

    uint64_t &at(std::string_view key)
    {
        if (m_last && m_lastKey == key)
            return *m_last;
        const uint64_t hash = textHash(key);
        FlatTable<Entry> &shard = m_shards[shardOf(hash)];
        Entry *e = shard.find(hash, [key](const Entry &x) { return x.key.view() == key; });
        if (!e)
            e = &shard.insert(hash, Entry{RcString(key), 0}); // valid until the next insert
        m_lastKey = e->key.view();
        m_last = &e->count;
        return *m_last;
    }

    // Adds the counts of one shard of another counter to the same shard of this one. Shards
    // join on several threads at once; afterwards the counter must forget its last key.
    void join(size_t shard, const Counter &other)
    {
        FlatTable<Entry> &mine = m_shards[shard];
        other.m_shards[shard].forEach([&mine](uint64_t hash, const Entry &e) {
            const std::string_view key = e.key.view();
            if (Entry *found =
                    mine.find(hash, [key](const Entry &x) { return x.key.view() == key; }))
                found->count += e.count;
            else
                mine.insert(hash, e);
        });
    }
    void forgetLast() { m_last = nullptr; }

    std::vector<TallyEntry> sorted() const
    {
        std::vector<TallyEntry> out;
        size_t n = 0;
        for (const FlatTable<Entry> &shard : m_shards)
            n += shard.size();
        out.reserve(n);
        for (const FlatTable<Entry> &shard : m_shards)
            shard.forEach([&out](uint64_t, const Entry &e) {
                out.push_back(TallyEntry{e.key, e.count});
            });
        // Unsigned bytes up to a NUL, as the lists compare; keys equal that far by all bytes,
        // so that the order never depends on the table's.
        std::sort(out.begin(), out.end(), [](const TallyEntry &a, const TallyEntry &b) {
            const int c = RcString::compare(a.key, b.key);
            return c != 0 ? c < 0 : a.key.view() < b.key.view();
        });
        return out;
    }

private:
    struct Entry
    {
        RcString key;
        uint64_t count = 0;
    };
    static size_t shardOf(uint64_t hash) { return static_cast<size_t>(hash >> 60); }
    static_assert(kShards == 16);

    std::array<FlatTable<Entry>, kShards> m_shards;
    std::string_view m_lastKey;
    uint64_t *m_last = nullptr;
};

// The keys of rules that cost more than a look-up, by the text they read: referers and agents
// repeat (agents even share one buffer). Stops growing at a fixed size, so a log of unique
// texts costs no more than computing each key.
class KeyMemo
{
public:
    static constexpr size_t kMaxEntries = 1 << 16;

    KeyMemo(const DetailViewDef &def, const DetailKeyContext &context)
        : m_def(def), m_context(context)
    {
    }
    // By the text's buffer: the kept records share one buffer per text (while the counting
    // pass's pools had room), and the buffers stay put while the tally runs. A text in two
    // buffers merely takes two entries.
    std::string_view key(const LogRecord &r, KeyScratch &scratch)
    {
        const char *text = (r.*m_def.text).data();
        uint64_t hash = reinterpret_cast<uintptr_t>(text) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
        if (const Memo *m = m_keys.find(hash, [text](const Memo &x) { return x.text == text; }))
            return m->key.view();
        std::string_view key = m_def.keyRule(m_context, r, scratch);
        if (m_keys.size() < kMaxEntries)
            m_keys.insert(hash, Memo{text, RcString(key)});
        return key;
    }

private:
    struct Memo
    {
        const char *text = nullptr;
        RcString key;
    };
    const DetailViewDef &m_def;
    const DetailKeyContext &m_context;
    FlatTable<Memo> m_keys;
};

uint64_t recordValue(ValueType type, const LogRecord &r)
{
    switch (type) {
    case ValueType::Accesses:
        return static_cast<uint64_t>(r.status);
    case ValueType::Bytes:
        return static_cast<uint64_t>(r.size);
    default:
        return 1;
    }
}

} // namespace

DetailTallies::DetailTallies(StatisticsEngine &engine)
    : m_engine(engine), m_self(std::make_shared<DetailTallies *>(this))
{
    std::weak_ptr<DetailTallies *> self = m_self;
    m_engine.addResetHook([self] {
        if (auto alive = self.lock())
            (*alive)->clearSelection();
    });
}

bool DetailTallies::setSelection(const std::vector<const ClassEntry *> &classes)
{
    std::vector<ClassKey> keys;
    keys.reserve(classes.size());
    for (const ClassEntry *c : classes)
        if (c)
            keys.push_back(ClassKey{c->server, c->key});
    return setSelectionKeys(std::move(keys));
}

bool DetailTallies::setSelectionKeys(std::vector<ClassKey> keys)
{
    m_selection = std::move(keys);
    m_selectionTab = m_engine.currentTab();
    return followSelection();
}

void DetailTallies::clearSelection()
{
    m_selection.clear();
    m_selectionTab = -1;
    m_tally.clear();
}

std::vector<const ClassEntry *> DetailTallies::selectedClasses() const
{
    std::vector<const ClassEntry *> out;
    if (m_selectionTab != m_engine.currentTab())
        return out;
    const ClassTable &table = m_engine.result(m_selectionTab).classes;
    out.reserve(m_selection.size());
    for (const ClassKey &k : m_selection) {
        auto it = table.find(k);
        if (it != table.end())
            out.push_back(&it->second);
    }
    return out;
}

bool DetailTallies::followSelection()
{
    int tab = m_engine.currentTab();
    if (tab != static_cast<int>(TargetTab::Total) || m_position != 0)
        return false;
    DetailView v = detailViewAt(tab, 0, volumeSelected());
    if (v == m_view)
        return false;
    m_view = v;
    m_tally.clear();
    return true;
}

DetailView DetailTallies::selectDetailView(int position)
{
    int tab = m_engine.currentTab();
    if (position >= 0 && position < detailTabCount(tab))
        m_position = position;
    else if (m_position >= detailTabCount(tab))
        m_position = 0;
    m_view = detailViewAt(tab, m_position, volumeSelected());
    m_tally.clear();
    return m_view;
}

bool DetailTallies::volumeSelected() const
{
    for (const ClassEntry *c : selectedClasses())
        if (c->valueType != ValueType::Count)
            return true;
    return false;
}

bool DetailTallies::viewDisabled() const
{
    return m_view != DetailView::Detail && !detailViewDef(m_view).volumeView && volumeSelected();
}

bool DetailTallies::countsBytes() const
{
    if (m_engine.currentTab() != static_cast<int>(TargetTab::Total))
        return false;
    std::vector<const ClassEntry *> classes = selectedClasses();
    return !classes.empty() && classes.front()->valueType == ValueType::Bytes;
}

void DetailTallies::seed(std::vector<TallyEntry> &out) const
{
    auto add = [&out](RcString key) { out.push_back(TallyEntry{std::move(key), 0}); };
    switch (detailViewDef(m_view).seeded) {
    case SeededKeys::Months:
    case SeededKeys::Days: {
        const LogSet *logs = m_engine.logSet();
        if (!logs)
            break;
        bool months = detailViewDef(m_view).seeded == SeededKeys::Months;
        for (const DayEntry &d : logs->days) {
            LogDateTime date;
            date.year = d.key.year;
            date.month = d.key.month;
            date.day = d.key.day;
            RcString day = dayKey(date);
            add(months ? RcString(day.view().substr(0, 7)) : day);
        }
        break;
    }
    case SeededKeys::Weekdays:
        for (int w = 0; w < 7; ++w)
            add(weekLabel(w));
        break;
    case SeededKeys::Hours:
        for (int h = 0; h < 24; ++h)
            add(timeLabel(h));
        break;
    case SeededKeys::Spans:
        for (int i = 0; i < kSpanLabelCount; ++i)
            add(spanLabelAt(i));
        break;
    case SeededKeys::None:
        break;
    }
}

void DetailTallies::tallyDetail()
{
    auto guard = m_engine.lock();
    try {
        m_tally.clear();
        std::vector<const ClassEntry *> classes = selectedClasses();
        if (classes.empty())
            return;
        const HostClass hostClass = m_engine.hostClass();
        const bool filterHosts = hostClass != HostClass::AllHosts;
        uint64_t total = 0;
        for (const ClassEntry *c : classes)
            total += classHitsUnder(*c, hostClass);
        if (total == 0)
            total = 1;

        if (m_view == DetailView::Detail) {
            std::vector<const LogRecord *> records;
            for (const ClassEntry *c : classes)
                for (const LogRecord *r : c->records)
                    if (!filterHosts || m_engine.passesHostClass(*r))
                        records.push_back(r);
            m_tally.assignRecords(std::move(records), total);
            return;
        }
        if (viewDisabled()) {
            m_tally.assign({}, total, 0);
            return;
        }

        // The rule and its options are fixed for the whole tally. A large selection is
        // tallied in consecutive parts on several threads, each into a counter of its own; the
        // counters then join shard by shard. The sums do not depend on the split.
        const DetailViewDef &def = detailViewDef(m_view);
        std::vector<size_t> starts{0}; // of each class in the selection's records
        for (const ClassEntry *c : classes)
            starts.push_back(starts.back() + c->records.size());
        const size_t recordCount = starts.back();
        const StatisticsEngine::WorkSplit &split = m_engine.workSplit();
        const size_t parts = std::max<size_t>(
            std::min<size_t>(static_cast<size_t>(split.threadCount()),
                             recordCount / std::max<size_t>(split.recordsPerThread, 1)),
            1);
        std::vector<Counter> counters(parts);
        std::vector<uint64_t> pendings(parts, 0);
        auto tallyPart = [&](size_t part) {
            const DetailKeyContext context{m_engine.options(), m_engine.targetSettings(),
                                           m_engine.analysis(), m_names, &pendings[part]};
            Counter &counter = counters[part];
            KeyScratch scratch;
            std::optional<KeyMemo> memo;
            if (def.memoized && def.text)
                memo.emplace(def, context);
            const size_t begin = recordCount * part / parts;
            const size_t end = recordCount * (part + 1) / parts;
            size_t c = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), begin) -
                                           starts.begin() - 1);
            for (; c < classes.size() && starts[c] < end; ++c) {
                const ValueType type = classes[c]->valueType;
                const std::vector<const LogRecord *> &records = classes[c]->records;
                const size_t from = std::max(begin, starts[c]) - starts[c];
                const size_t n = std::min(end, starts[c + 1]) - starts[c];
                for (size_t i = from; i < n; ++i) {
                    // Kept records and their texts are spread over the heap: fetch the records
                    // a few ahead of the rule, and the text the rule reads of those fetched.
                    if (i + 2 * kPrefetchDistance < n)
                        __builtin_prefetch(records[i + 2 * kPrefetchDistance]);
                    if (def.text && i + kPrefetchDistance < n)
                        __builtin_prefetch((records[i + kPrefetchDistance]->*def.text).data());
                    const LogRecord &r = *records[i];
                    if (filterHosts && !m_engine.passesHostClass(r))
                        continue;
                    counter.at(memo ? memo->key(r, scratch) : def.keyRule(context, r, scratch)) +=
                        recordValue(type, r);
                }
            }
        };
        runParts(static_cast<int>(parts),
                 [&tallyPart](int part) { tallyPart(static_cast<size_t>(part)); });
        Counter &counter = counters[0];
        if (parts > 1)
            runParts(static_cast<int>(Counter::kShards), [&counters](int shard) {
                for (size_t part = 1; part < counters.size(); ++part)
                    counters[0].join(static_cast<size_t>(shard), counters[part]);
            });
        counter.forgetLast();
        std::vector<TallyEntry> seeds;
        seed(seeds);
        for (const TallyEntry &e : seeds)
            counter.at(e.key.view());
        uint64_t pending = 0;
        for (uint64_t p : pendings)
            pending += p;
        m_tally.assign(counter.sorted(), total, pending);
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

} // namespace bv
