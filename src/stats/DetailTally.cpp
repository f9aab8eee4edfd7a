#include "stats/DetailTally.h"

#include "foundation/FatalError.h"
#include "logs/LogSet.h"
#include "stats/StatisticsEngine.h"
#include "stats/StatsCells.h"

#include <algorithm>
#include <new>
#include <optional>
#include <unordered_map>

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

struct ViewHash
{
    using is_transparent = void;
    size_t operator()(std::string_view v) const noexcept
    {
        return std::hash<std::string_view>()(v);
    }
    size_t operator()(const RcString &s) const noexcept { return (*this)(s.view()); }
};
struct ViewEqual
{
    using is_transparent = void;
    template <class A, class B> bool operator()(const A &a, const B &b) const noexcept
    {
        return std::string_view(a) == std::string_view(b);
    }
};

// The counts of one tally while it is built. Records come in runs of one key (a day, a
// host), so the last key's counter is kept at hand.
class Counter
{
public:
    uint64_t &at(std::string_view key)
    {
        if (m_last && m_lastKey == key)
            return *m_last;
        auto it = m_counts.find(key);
        if (it == m_counts.end())
            it = m_counts.emplace(RcString(key), 0).first;
        m_lastKey = it->first.view();
        m_last = &it->second;
        return *m_last;
    }

    std::vector<TallyEntry> sorted()
    {
        std::vector<TallyEntry> out;
        out.reserve(m_counts.size());
        for (auto &[key, count] : m_counts)
            out.push_back(TallyEntry{key, count});
        std::sort(out.begin(), out.end(), [](const TallyEntry &a, const TallyEntry &b) {
            return RcString::compare(a.key, b.key) < 0;
        });
        return out;
    }

private:
    std::unordered_map<RcString, uint64_t, ViewHash, ViewEqual> m_counts;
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
    std::string_view key(const LogRecord &r, KeyScratch &scratch)
    {
        std::string_view text = (r.*m_def.text).view();
        auto it = m_keys.find(text);
        if (it != m_keys.end())
            return it->second.view();
        std::string_view key = m_def.keyRule(m_context, r, scratch);
        if (m_keys.size() < kMaxEntries)
            m_keys.emplace(text, RcString(key));
        return key;
    }

private:
    const DetailViewDef &m_def;
    const DetailKeyContext &m_context;
    // Views into the records' texts, which stay put while the tally runs.
    std::unordered_map<std::string_view, RcString> m_keys;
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

        // The rule and its options are fixed for the whole tally.
        const DetailViewDef &def = detailViewDef(m_view);
        uint64_t pending = 0;
        const DetailKeyContext context{m_engine.options(), m_engine.targetSettings(),
                                       m_engine.analysis(), m_names, &pending};
        Counter counter;
        std::vector<TallyEntry> seeds;
        seed(seeds);
        for (const TallyEntry &e : seeds)
            counter.at(e.key.view());
        KeyScratch scratch;
        std::optional<KeyMemo> memo;
        if (def.memoized && def.text)
            memo.emplace(def, context);
        for (const ClassEntry *c : classes) {
            const ValueType type = c->valueType;
            const std::vector<const LogRecord *> &records = c->records;
            const size_t n = records.size();
            for (size_t i = 0; i < n; ++i) {
                // Kept records and their texts are spread over the heap: fetch the records a
                // few ahead of the rule, and the text the rule reads of those fetched already.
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
        m_tally.assign(counter.sorted(), total, pending);
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

} // namespace bv
