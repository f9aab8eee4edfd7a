#include "stats/StatisticsEngine.h"

#include "foundation/FlatTable.h"

#include "foundation/FatalError.h"
#include "foundation/Ipv4.h"
#include "foundation/Parts.h"
#include "foundation/Tokenizer.h"
#include "foundation/Wildcard.h"
#include "logs/LineParser.h"
#include "logs/LogSet.h"
#include "logs/ParseSettings.h"
#include "platform/Processors.h"
#include "platform/Progress.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "stats/ChunkedCounting.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace bv {

namespace {

constexpr int64_t kProgressThreshold = 5242880;       // bytes of log files
constexpr size_t kClassifyProgressThreshold = 131072; // records
constexpr uint64_t kPumpInterval = 1024;              // lines or records

// Built-in private blocks (loopback and RFC 1918); 1.0.0.0 is never private.
bool builtinPrivate(uint32_t a, const RcString &)
{
    if (a == kNoAddress || a == kGlobalCellAddress)
        return false;
    return a == 0x7F000001u || (a & 0xFFFF0000u) == 0xC0A80000u ||
           (a & 0xFFF00000u) == 0xAC100000u || (a & 0xFF000000u) == 0x0A000000u;
}

} // namespace

// The progress window of one long loop, when the input is large enough to need one.
class StatisticsEngine::ProgressRun
{
public:
    ProgressRun(ProgressFactory *factory, bool needed, const char *caption, const RcString &text,
                int64_t range)
    {
        if (!factory || !needed)
            return;
        m_window = factory->create();
        if (!m_window)
            return;
        m_window->open(caption, text.str());
        m_window->setRange(0, range);
    }

    // Pumps the window; false when its abort button was pressed.
    bool pump(int64_t at)
    {
        if (!m_window)
            return true;
        m_window->pump();
        if (m_window->aborted())
            return false;
        m_window->setPosition(at);
        return true;
    }
    // Lets the window repaint while the pass waits for its counting threads; an abort is
    // noticed at the next line pump.
    bool keepResponsive()
    {
        if (m_window)
            m_window->pump();
        return true;
    }
    bool aborted() const { return m_window && m_window->aborted(); }
    // Closes the window and gives its abort state.
    bool finish()
    {
        bool a = aborted();
        if (m_window)
            m_window->close();
        m_window.reset();
        return a;
    }

    int64_t position = 0;

private:
    std::unique_ptr<ProgressWindow> m_window;
};

StatisticsEngine::StatisticsEngine(std::shared_ptr<ProfileFile> settings)
    : m_settings(std::move(settings)), m_rulesSource([] { return SessionRules(); }),
      m_privateTest(builtinPrivate)
{
    for (int i = 0; i < kTargetTabCount; ++i)
        m_tabNames[i] = targetTabDef(i).defaultName;
    if (m_settings)
        readEngineOptions();
}

StatisticsEngine::~StatisticsEngine() = default;

void StatisticsEngine::setAnalysis(const KeyAnalysis *analysis)
{
    m_analysis = analysis ? analysis : &m_plainAnalysis;
}

void StatisticsEngine::setSessionRulesSource(std::function<SessionRules()> source)
{
    m_rulesSource = source ? std::move(source) : [] { return SessionRules(); };
}

void StatisticsEngine::setPrivateTest(std::function<bool(uint32_t, const RcString &)> test)
{
    m_privateTestSource = nullptr;
    m_privateTest = test ? std::move(test) : builtinPrivate;
}

void StatisticsEngine::setPrivateTestSource(
    std::function<std::function<bool(uint32_t, const RcString &)>()> source)
{
    m_privateTestSource = std::move(source);
}

void StatisticsEngine::takePrivateTest()
{
    if (!m_privateTestSource)
        return;
    auto test = m_privateTestSource();
    m_privateTest = test ? std::move(test) : builtinPrivate;
}

bool StatisticsEngine::isPrivateClient(const LogRecord &r) const
{
    return m_privateTest(r.address, r.hostName);
}

void StatisticsEngine::warn(const char *utf8Text)
{
    if (m_prompter)
        m_prompter->warn("Quenmark", sj(utf8Text));
}

// ---- binding and settings ----

void StatisticsEngine::attachLogSet(const RcString &settingsName, const RcString &displayName,
                                    LogSet *logs)
{
    auto guard = lock();
    m_settingsName = settingsName;
    m_displayName = displayName;
    m_logs = logs;
    loadTargetSettings(false);
    if (logs && !logs->days.empty()) {
        const DayKey &first = logs->days.front().key;
        const DayKey &last = logs->days.back().key;
        setPeriod({first.year, first.month, first.day}, {last.year, last.month, last.day});
    } else {
        setPeriod({0, 0, 0}, {0xFFFF, 0xFF, 0xFF});
    }
}

RcString StatisticsEngine::titleText(const RcString &caption) const
{
    const RcString &name = m_displayName.empty() ? m_settingsName : m_displayName;
    RcString title = RcString::format("%s - %s", caption.c_str(), name.c_str());
    if (m_aborted)
        title.append(" <ABORTED>");
    return title;
}

void StatisticsEngine::loadTargetSettings(bool ownSection)
{
    if (m_settings)
        m_target = bv::loadTargetSettings(*m_settings, m_settingsName, ownSection);
}

void StatisticsEngine::saveTargetSettings() const
{
    if (m_settings)
        bv::saveTargetSettings(*m_settings, m_settingsName, m_target);
}

void StatisticsEngine::readEngineOptions()
{
    m_options = bv::readEngineOptions(*m_settings);
    m_lists = readFilterLists(*m_settings);
    for (int i = 0; i < kTargetTabCount; ++i)
        m_tabNames[i] = m_settings->getStringAt("TargetTab", i + 1, targetTabDef(i).defaultName);
}

// ---- counting pass ----

bool StatisticsEngine::isTarget(const RcString &server, std::string_view path) const
{
    return isTargetPath(m_target, server.view(), path);
}

void StatisticsEngine::resetResults()
{
    for (TargetResult &r : m_results)
        r.reset();
    for (auto &hook : m_resetHooks)
        hook();
}

void StatisticsEngine::clearResults()
{
    auto guard = lock();
    resetResults();
    m_targetRecords.clear();
    m_totalRecords.clear();
    m_serverCounts.clear();
}

void StatisticsEngine::markAllNeedClassification()
{
    for (TargetResult &r : m_results)
        r.needsClassification = true;
}

// One counting pass: the chunks of the files are counted on other threads (their texts shared
// through the pools there) and taken here in file order, where the Total records are built and
// the kept records appended.
class StatisticsEngine::CountingPass
{
public:
    CountingPass(StatisticsEngine &engine, ProgressRun &progress)
        : m_engine(engine), m_progress(progress)
    {
        m_rules.parse = parseSettings();
        m_rules.target = engine.m_target;
        m_rules.total = engine.m_options.total;
        m_rules.full = m_rules.total || m_rules.target.all;
    }

    void run()
    {
        const LogFileList &files = m_engine.m_logs->files;
        std::vector<int64_t> sizes(files.size(), -1);
        for (size_t i = 0; i < files.size(); ++i) {
            LogFile *file = files[i];
            if (!file)
                continue;
            if (!file->seek(0)) {
                m_engine.warn(
                    "ログファイルのシークエラーが発生しました。このファイルを無視します。");
                continue;
            }
            sizes[i] = std::max<int64_t>(file->fileSize(), 0);
        }
        ChunkedCounting counting(
            m_rules, [&files](size_t i) { return files[i]; }, m_engine.m_texts,
            [this](CountedBatch &batch) { summarise(batch); });
        counting.run(
            planChunks(sizes, m_engine.m_split.chunkBytes), m_engine.m_split.threadCount(),
            [this](const CountingChunk &chunk, CountedBatch &batch) { return take(chunk, batch); },
            [this] { return m_progress.keepResponsive(); });
        finishFile();
        m_grid.appendRecords(m_engine.m_totalRecords);
    }

private:
    // Takes a batch in file order: only what depends on order is done per record here (the
    // Total sessions); the kept records are appended as they are.
    bool take(const CountingChunk &chunk, CountedBatch &batch)
    {
        if (chunk.file != m_file) {
            finishFile();
            m_file = chunk.file;
            m_readFailed = false;
            m_lines = 0;
            m_pumped = 0;
            if (m_rules.total)
                m_sessions.emplace(m_engine.m_rules.continuation, m_engine.m_rules.hostMask);
        }
        // A file that failed to read is not read further, as a plain read would stop there.
        if (m_readFailed)
            return true;

        StatisticsEngine &e = m_engine;
        const int64_t startPosition = m_progress.position;
        const std::optional<uint64_t> abortedAt = pumpThrough(batch, startPosition);
        if (abortedAt)
            keepLinesBefore(*abortedAt, batch);
        if (m_sessions) {
            addSessions(batch);
            m_grid.merge(batch.grid);
        }
        for (const auto &[server, count] : batch.servers)
            e.m_serverCounts[server] += count;
        e.m_targetRecords.append(std::move(batch.records));
        if (abortedAt)
            return false;
        m_lines += batch.lines;
        m_progress.position = startPosition + static_cast<int64_t>(batch.lineBytes);
        m_readFailed = batch.readFailed;
        return true;
    }

    // The window is pumped after every 1,024th line of the file, as a pass on one thread
    // would, and the bar moves by the batch's share of bytes. When the abort button was
    // pressed: the lines of the batch before that pump, which are all the pass keeps of it.
    std::optional<uint64_t> pumpThrough(const CountedBatch &batch, int64_t startPosition)
    {
        while (m_pumped + kPumpInterval <= m_lines + batch.lines) {
            m_pumped += kPumpInterval;
            const uint64_t done = m_pumped - m_lines;
            const int64_t share =
                batch.lines ? static_cast<int64_t>(batch.lineBytes * done / batch.lines) : 0;
            if (!m_progress.pump(startPosition + share))
                return done;
        }
        return std::nullopt;
    }

    // Drops the records of the batch's lines from `lines` on, and summarises it again.
    void keepLinesBefore(uint64_t lines, CountedBatch &batch) const
    {
        auto cut = [lines](std::vector<LogRecord> &records, std::vector<uint32_t> &numbers) {
            const auto end = std::find_if(numbers.begin(), numbers.end(),
                                          [lines](uint32_t n) { return n >= lines; });
            records.resize(static_cast<size_t>(end - numbers.begin()));
            numbers.erase(end, numbers.end());
        };
        cut(batch.records, batch.lineNumbers);
        cut(batch.others, batch.otherLines);
        summarise(batch);
    }

    // The Total sessions take every access of the batch in line order; a session that begins
    // with an access not kept takes its texts. The visitors are fetched from the builder's
    // table a few accesses ahead.
    void addSessions(CountedBatch &batch)
    {
        m_order.clear();
        size_t kept = 0, other = 0;
        while (kept < batch.records.size() || other < batch.others.size()) {
            if (other == batch.others.size() ||
                (kept < batch.records.size() &&
                 batch.lineNumbers[kept] < batch.otherLines[other])) {
                m_order.push_back({&batch.records[kept], batch.visitors[kept], true});
                ++kept;
            } else {
                m_order.push_back({&batch.others[other], batch.otherVisitors[other], false});
                ++other;
            }
        }
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < m_order.size(); ++i) {
            if (i + kAhead < m_order.size())
                m_sessions->prefetchVisitor(m_order[i + kAhead].visitor);
            const Access &a = m_order[i];
            if (a.kept)
                m_sessions->add(*a.record, a.visitor, m_engine.m_totalRecords);
            else
                m_sessions->add(std::move(*a.record), a.visitor, m_engine.m_totalRecords);
        }
    }

    // What the taking adds up per batch, made on the counting thread: the target accesses per
    // server and, with the Total statistics, the hourly grid of every access. A server is
    // mostly found by its pooled buffer among the last few, without comparing texts.
    void summarise(CountedBatch &batch) const
    {
        batch.servers.clear();
        struct Slot
        {
            const char *buffer = nullptr; // held by the batch's records meanwhile
            size_t index = 0;
        };
        std::array<Slot, 64> slots{};
        std::map<std::string_view, size_t> found;
        for (const LogRecord &r : batch.records) {
            if (r.tag == static_cast<int32_t>(RecordKind::Error))
                continue;
            Slot &slot = slots[(reinterpret_cast<uintptr_t>(r.server.data()) >> 4) % slots.size()];
            if (slot.buffer != r.server.data()) {
                const auto [it, isNew] = found.try_emplace(r.server.view(), batch.servers.size());
                if (isNew)
                    batch.servers.emplace_back(r.server, 0);
                slot = {r.server.data(), it->second};
            }
            ++batch.servers[slot.index].second;
        }
        batch.grid = HourlyGrid();
        batch.visitors.clear();
        batch.otherVisitors.clear();
        if (!m_rules.total)
            return;
        const uint32_t hostMask = m_engine.m_rules.hostMask;
        for (const LogRecord &r : batch.records) {
            batch.grid.add(r, m_engine.isPrivateClient(r));
            batch.visitors.push_back(SessionBuilder::visitorHash(r, hostMask));
        }
        for (const LogRecord &r : batch.others) {
            batch.grid.add(r, m_engine.isPrivateClient(r));
            batch.otherVisitors.push_back(SessionBuilder::visitorHash(r, hostMask));
        }
    }

    void finishFile()
    {
        if (m_file == SIZE_MAX)
            return;
        if (m_sessions)
            m_sessions->finishFile(m_engine.m_totalRecords);
        m_sessions.reset();
        if (m_readFailed)
            m_engine.warn(
                "ログファイルの読み込みエラーが発生しました。ログデータを最後まで読み込めま"
                "せん。");
        m_file = SIZE_MAX;
    }

    StatisticsEngine &m_engine;
    ProgressRun &m_progress;
    LineRules m_rules;
    size_t m_file = SIZE_MAX;
    bool m_readFailed = false;
    uint64_t m_lines = 0;  // of the file, before the batch being taken
    uint64_t m_pumped = 0; // the lines of the file at the last pump
    std::optional<SessionBuilder> m_sessions;
    struct Access
    {
        LogRecord *record;
        uint64_t visitor;
        bool kept;
    };
    std::vector<Access> m_order; // a batch's accesses in line order
    HourlyGrid m_grid;
};

int StatisticsEngine::WorkSplit::threadCount() const
{
    if (threads >= 0)
        return std::min(threads, kMaxThreads);
    const int usable = usableProcessorCount();
    return usable > 1 ? std::min(usable, kMaxThreads) : 0;
}

void StatisticsEngine::recount()
{
    if (!m_logs)
        return;
    auto guard = lock();
    takePrivateTest();
    try {
        resetResults();
        m_targetRecords.clear();
        m_totalRecords.clear();
        m_aborted = false;

        int64_t total = 0;
        for (size_t i = 0; i < m_logs->files.size(); ++i)
            if (LogFile *f = m_logs->files[i])
                total += std::max<int64_t>(f->fileSize(), 0);
        ProgressRun progress(m_progress, total > kProgressThreshold, sj("ログファイルの集計中..."),
                             RcString(sj("ログファイルを集計しています...")), total);

        m_rules = m_rulesSource();
        m_serverCounts.clear();
        CountingPass pass(*this, progress);
        pass.run();
        m_texts.clear();
        m_aborted = progress.finish();
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

std::vector<RcString> StatisticsEngine::serverList() const
{
    std::vector<RcString> list{RcString("All Servers")};
    for (auto it = m_serverCounts.rbegin(); it != m_serverCounts.rend(); ++it)
        list.push_back(it->first);
    return list;
}

// ---- filters ----

void StatisticsEngine::setPeriod(StatsDate start, StatsDate end)
{
    m_periodStart = start;
    m_periodEnd = end;
}

bool StatisticsEngine::inPeriod(const LogRecord &r) const
{
    StatsDate d = StatsDate::of(r.dateTime);
    return d >= m_periodStart && d <= m_periodEnd;
}

bool StatisticsEngine::passesMethod(const LogRecord &r) const
{
    const auto &methods = m_lists.methods;
    int sel = m_methodSelection;
    if (sel <= 0 || sel > static_cast<int>(methods.size()) + 1)
        return true;
    std::string_view method = requestWord(r.request.view(), 0);
    if (sel <= static_cast<int>(methods.size()))
        return method == methods[sel - 1].view();
    for (const RcString &m : methods)
        if (method == m.view())
            return false;
    return true;
}

bool StatisticsEngine::passesStatus(const LogRecord &r) const
{
    const auto &statuses = m_lists.statuses;
    int sel = m_statusSelection;
    if (sel <= 0 || sel > static_cast<int>(statuses.size()) + 1)
        return true;
    if (sel <= static_cast<int>(statuses.size()))
        return r.status == statuses[sel - 1];
    return r.status > 399;
}

bool StatisticsEngine::passesHostClass(const LogRecord &r) const
{
    switch (m_hostClass) {
    case HostClass::Global:
        return !isPrivateClient(r);
    case HostClass::Private:
        return isPrivateClient(r);
    default:
        return true;
    }
}

// ---- classification ----

namespace {

// Adds one record to classes of a table, counting its hits by host class.
class TableSink : public ClassSink
{
public:
    TableSink(ClassTable &table, const StatisticsEngine &engine) : m_table(table), m_engine(engine)
    {
    }
    void setRecord(const LogRecord *r)
    {
        m_record = r;
        m_privateKnown = false;
    }
    void add(const RcString &key, KindMask mask, uint64_t amount) override
    {
        if (!kindMatches(m_record->tag, mask))
            return;
        addTo(findOrInsert(m_record->server, key), amount);
    }
    ClassEntry &findOrInsert(const RcString &server, const RcString &key)
    {
        // Keys repeat (a Summary group's, a text a rule passes on): classes found lately are
        // kept by the buffers of their texts, which a class holds, so equal buffers are equal
        // texts; that saves the tree's comparisons and the counts of a ClassKey's copies.
        const uint64_t h = (reinterpret_cast<uintptr_t>(server.data()) ^
                            reinterpret_cast<uintptr_t>(key.data()) * 0x9E3779B97F4A7C15ull) >>
                           56;
        ClassEntry *&recent = m_recent[h % m_recent.size()];
        if (recent && recent->server.sharesBufferWith(server) && recent->key.sharesBufferWith(key))
            return *recent;
        ClassKey k{server, key};
        auto it = m_table.find(k);
        if (it == m_table.end()) {
            ClassEntry e;
            e.server = k.server;
            e.key = k.key;
            it = m_table.emplace(std::move(k), std::move(e)).first;
        }
        recent = &it->second;
        return it->second;
    }
    void addTo(ClassEntry &entry, uint64_t amount)
    {
        entry.records.push_back(m_record);
        if (!m_privateKnown) {
            m_private = m_engine.isPrivateClient(*m_record);
            m_privateKnown = true;
        }
        (m_private ? entry.privateHits : entry.globalHits) += amount;
    }
    const LogRecord &record() const { return *m_record; }

private:
    ClassTable &m_table;
    const StatisticsEngine &m_engine;
    const LogRecord *m_record = nullptr;
    bool m_private = false;
    bool m_privateKnown = false;
    std::array<ClassEntry *, 64> m_recent{};
};

// The record fields a rule's keys depend on, as the buffers of the record's texts. The counting
// pass gives equal texts one buffer (while its pools have room), so a buffer stands for its
// text: equal buffers give equal keys. Equal texts in different buffers merely get entries of
// their own, with the same keys. N is the number of texts: the server and those the rule reads.
template <size_t N> struct RuleInputs
{
    std::array<const char *, N> texts{};
    uint64_t number = 0; // address or status
    friend bool operator==(const RuleInputs &, const RuleInputs &) = default;

    uint64_t hash() const noexcept
    {
        uint64_t h = (number + 1) * 0x9E3779B97F4A7C15ull;
        for (const char *t : texts) {
            h = (h ^ reinterpret_cast<uintptr_t>(t)) * 0xD6E8FEB86659FD93ull;
            h ^= h >> 32;
        }
        return h;
    }
};

// The texts a rule reads, in a fixed order: request, referer, user, agent, host name.
int textInputCount(unsigned inputs)
{
    return __builtin_popcount(inputs &
                              (InputRequest | InputReferer | InputUser | InputAgent | InputHost));
}

template <size_t N> RuleInputs<N> inputsOf(const LogRecord &r, unsigned inputs)
{
    RuleInputs<N> in;
    size_t n = 0;
    in.texts[n++] = r.server.data();
    if (inputs & InputRequest)
        in.texts[n++] = r.request.data();
    if (inputs & InputReferer)
        in.texts[n++] = r.referer.data();
    if (inputs & InputUser)
        in.texts[n++] = r.user.data();
    if (inputs & InputAgent)
        in.texts[n++] = r.agent.data();
    if (inputs & InputHost) {
        in.texts[n++] = r.hostName.data();
        in.number = r.address;
    }
    if (inputs & InputStatus)
        in.number = static_cast<uint32_t>(r.status);
    return in;
}

// The keys of a rule, computed once per distinct inputs in one classification pass: most
// records repeat the URL, host, referer or status of many others, so a record costs one look-up
// by buffer addresses instead of building key texts and searching the class tree. A key's
// class is found when the first record of a matching kind takes it, so no class is made that
// the plain rule would not make.
class CachedKeysBase : public ClassSink
{
public:
    CachedKeysBase(TableSink &table, const KeyRuleContext &ctx, KeyRule rule)
        : m_table(table), m_ctx(ctx), m_rule(rule)
    {
    }
    virtual ~CachedKeysBase() = default;
    virtual void classify(const LogRecord &r) = 0;

    void add(const RcString &key, KindMask mask, uint64_t amount) override
    {
        m_keys.push_back(Key{key, mask, amount, nullptr});
    }

protected:
    // Past this many distinct inputs the keys are computed for every record.
    static constexpr size_t kMaxEntries = size_t(1) << 20;

    struct Key
    {
        RcString text;
        KindMask mask;
        uint64_t amount;
        ClassEntry *entry; // found when first used
    };
    // The keys of one set of inputs: m_keys[first, first + count). A single key that found its
    // class is kept here too, so that the common case reads nothing else.
    struct Span
    {
        ClassEntry *only = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
        KindMask onlyMask = 0;
    };

    // Runs the rule for a record whose inputs are not cached: its keys are appended to m_keys.
    Span computeKeys(const LogRecord &r)
    {
        Span span;
        span.first = static_cast<uint32_t>(m_keys.size());
        m_rule(m_ctx, r, *this);
        span.count = static_cast<uint32_t>(m_keys.size()) - span.first;
        return span;
    }

    void apply(const LogRecord &r, Span &span)
    {
        if (span.only) {
            if (kindMatches(r.tag, span.onlyMask))
                m_table.addTo(*span.only, 1);
            return;
        }
        for (uint32_t i = span.first; i < span.first + span.count; ++i) {
            Key &k = m_keys[i];
            if (!kindMatches(r.tag, k.mask))
                continue;
            if (!k.entry)
                k.entry = &m_table.findOrInsert(r.server, k.text);
            m_table.addTo(*k.entry, k.amount);
        }
        if (span.count == 1 && m_keys[span.first].entry && m_keys[span.first].amount == 1) {
            span.only = m_keys[span.first].entry;
            span.onlyMask = m_keys[span.first].mask;
        }
    }

    TableSink &m_table;
    const KeyRuleContext &m_ctx;
    KeyRule m_rule;
    std::vector<Key> m_keys;
};

template <size_t N> class CachedKeys : public CachedKeysBase
{
public:
    CachedKeys(TableSink &table, const KeyRuleContext &ctx, KeyRule rule, unsigned inputs)
        : CachedKeysBase(table, ctx, rule), m_inputs(inputs)
    {
    }

    void classify(const LogRecord &r) override
    {
        m_table.setRecord(&r);
        const RuleInputs<N> in = inputsOf<N>(r, m_inputs);
        const uint64_t hash = in.hash();
        Cached *cached = m_spans.find(hash, [&](const Cached &c) { return c.inputs == in; });
        if (!cached) {
            Span span = computeKeys(r);
            if (m_spans.size() >= kMaxEntries) {
                apply(r, span);
                m_keys.resize(span.first);
                return;
            }
            cached = &m_spans.insert(hash, Cached{in, span});
        }
        apply(r, cached->span);
    }

private:
    struct Cached
    {
        RuleInputs<N> inputs;
        Span span;
    };
    unsigned m_inputs;
    FlatTable<Cached> m_spans;
};

std::unique_ptr<CachedKeysBase> cachedKeys(TableSink &table, const KeyRuleContext &ctx,
                                           KeyRule rule, unsigned inputs)
{
    switch (textInputCount(inputs)) {
    case 0:
        return std::make_unique<CachedKeys<1>>(table, ctx, rule, inputs);
    case 1:
        return std::make_unique<CachedKeys<2>>(table, ctx, rule, inputs);
    case 2:
        return std::make_unique<CachedKeys<3>>(table, ctx, rule, inputs);
    default:
        return std::make_unique<CachedKeys<6>>(table, ctx, rule, inputs);
    }
}

} // namespace

namespace {

// Classifies the records [begin, end) of a list into `table`. `tick` is called with the count
// done after every 1,024th record; false stops.
template <class Tick>
bool classifyRange(const StatisticsEngine &engine, const TargetTabDef &def,
                   const KeyRuleContext &ctx, unsigned inputs, const RecordList &list, size_t begin,
                   size_t end, ClassTable &table, Tick &&tick)
{
    TableSink sink(table, engine);
    std::unique_ptr<CachedKeysBase> cached;
    if (def.keyMask != 0)
        cached = cachedKeys(sink, ctx, def.keyRule, inputs);
    return list.forEachIn(begin, end, [&](const LogRecord &r, size_t i) {
        // A record of another kind gets no key of a rule with one mask.
        if ((def.keyMask == 0 || kindMatches(r.tag, def.keyMask)) && engine.inPeriod(r) &&
            (!def.methodFilter || engine.passesMethod(r)) &&
            (!def.statusFilter || engine.passesStatus(r))) {
            if (cached) {
                cached->classify(r);
            } else {
                sink.setRecord(&r);
                def.keyRule(ctx, r, sink);
            }
        }
        const uint64_t done = i + 1 - begin;
        return done % kPumpInterval != 0 || tick(done);
    });
}

// The classes of the keys [from, to) of every part's table (null: no bound), joined in key
// order: a class of several parts gets their records one part after another, so every class
// lists its records in list order. The tables' keys are only read, the entries moved out.
std::vector<std::pair<ClassKey, ClassEntry>> joinRange(std::vector<ClassTable> &tables,
                                                       const ClassKey *from, const ClassKey *to)
{
    using Iterator = ClassTable::iterator;
    const auto less = tables.front().key_comp();
    std::vector<Iterator> at, end;
    for (ClassTable &t : tables) {
        at.push_back(from ? t.lower_bound(*from) : t.begin());
        end.push_back(to ? t.lower_bound(*to) : t.end());
    }
    std::vector<std::pair<ClassKey, ClassEntry>> joined;
    std::vector<size_t> holding; // the parts whose next class is the smallest key
    for (;;) {
        holding.clear();
        for (size_t p = 0; p < tables.size(); ++p) {
            if (at[p] == end[p])
                continue;
            if (!holding.empty()) {
                const ClassKey &least = at[holding.front()]->first;
                if (less(least, at[p]->first))
                    continue;
                if (less(at[p]->first, least))
                    holding.clear();
            }
            holding.push_back(p);
        }
        if (holding.empty())
            return joined;
        size_t records = 0;
        for (size_t p : holding)
            records += at[p]->second.records.size();
        ClassEntry entry = std::move(at[holding.front()]->second);
        entry.records.reserve(records);
        for (size_t i = 1; i < holding.size(); ++i) {
            const ClassEntry &later = at[holding[i]]->second;
            entry.globalHits += later.globalHits;
            entry.privateHits += later.privateHits;
            entry.records.insert(entry.records.end(), later.records.begin(), later.records.end());
        }
        joined.emplace_back(at[holding.front()]->first, std::move(entry));
        for (size_t p : holding)
            ++at[p];
    }
}

// Joins the parts' class tables into `out` as one pass over the whole list would have made it.
// The keys are cut into ranges at keys of the largest table, so that each holds about as many
// of its classes and records as the others, and the ranges are joined on several threads; the
// classes then go into `out` in key order, each at its end.
void joinParts(std::vector<ClassTable> &tables, ClassTable &out)
{
    size_t largest = 0;
    for (size_t t = 1; t < tables.size(); ++t)
        if (tables[t].size() > tables[largest].size())
            largest = t;
    // A class weighs its records and a little more; a range weighs enough that a thread costs
    // little beside joining it.
    constexpr size_t kClassWeight = 64, kRangeWeight = size_t(1) << 18;
    auto weight = [](const ClassEntry &e) { return kClassWeight + e.records.size(); };
    size_t total = 0;
    for (const auto &[key, entry] : tables[largest])
        total += weight(entry);
    const size_t ranges =
        std::clamp<size_t>(total * tables.size() / kRangeWeight, 1, tables.size());
    std::vector<ClassKey> cuts;
    size_t sum = 0;
    for (const auto &[key, entry] : tables[largest]) {
        if (cuts.size() + 1 == ranges)
            break;
        if (sum >= total * (cuts.size() + 1) / ranges)
            cuts.push_back(key);
        sum += weight(entry);
    }
    std::vector<std::vector<std::pair<ClassKey, ClassEntry>>> joined(cuts.size() + 1);
    runParts(static_cast<int>(joined.size()), [&](int part) {
        const size_t r = static_cast<size_t>(part);
        joined[r] =
            joinRange(tables, r > 0 ? &cuts[r - 1] : nullptr, r < cuts.size() ? &cuts[r] : nullptr);
    });
    out.clear();
    for (auto &range : joined)
        for (auto &[key, entry] : range)
            out.emplace_hint(out.end(), std::move(key), std::move(entry));
    runParts(static_cast<int>(tables.size()),
             [&tables](int t) { tables[static_cast<size_t>(t)].clear(); });
}

} // namespace

// Classifies the list in consecutive parts on several threads, then joins the parts' classes
// in list order, so the result is that of one pass. The window's thread pumps the progress
// window meanwhile. False when its abort button was pressed.
bool StatisticsEngine::classifyInParts(const TargetTabDef &def, const KeyRuleContext &ctx,
                                       unsigned inputs, const RecordList &list, int parts,
                                       ClassTable &out, ProgressRun &progress) const
{
    std::vector<ClassTable> tables(static_cast<size_t>(parts));
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    std::vector<std::atomic<uint64_t>> done(static_cast<size_t>(parts));
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable ended;
    int running = parts;

    std::vector<std::thread> workers;
    struct Joiner
    {
        std::atomic<bool> &stop;
        std::vector<std::thread> &workers;
        ~Joiner()
        {
            stop.store(true);
            for (std::thread &t : workers)
                t.join();
        }
    } joiner{stop, workers};
    const size_t n = list.size();
    for (int t = 0; t < parts; ++t) {
        const size_t begin = n * static_cast<size_t>(t) / static_cast<size_t>(parts);
        const size_t end = n * static_cast<size_t>(t + 1) / static_cast<size_t>(parts);
        auto part = [&, t, begin, end] {
            try {
                classifyRange(*this, def, ctx, inputs, list, begin, end, tables[t],
                              [&](uint64_t count) {
                                  done[t].store(count, std::memory_order_relaxed);
                                  return !stop.load(std::memory_order_relaxed);
                              });
            } catch (...) {
                errors[t] = std::current_exception();
            }
            std::lock_guard<std::mutex> guard(lock);
            --running;
            ended.notify_one();
        };
        try {
            workers.emplace_back(part);
        } catch (const std::system_error &) {
            part(); // no thread to be had: this part on the window's thread
        }
    }
    bool aborted = false;
    {
        std::unique_lock<std::mutex> guard(lock);
        while (running > 0) {
            if (ended.wait_for(guard, std::chrono::milliseconds(20)) != std::cv_status::timeout)
                continue;
            guard.unlock();
            uint64_t sum = 0;
            for (const auto &d : done)
                sum += d.load(std::memory_order_relaxed);
            if (!aborted && !progress.pump(static_cast<int64_t>(sum))) {
                aborted = true;
                stop.store(true);
            }
            guard.lock();
        }
    }
    for (std::thread &t : workers)
        t.join();
    workers.clear();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
    joinParts(tables, out);
    return !aborted;
}

void StatisticsEngine::classify()
{
    auto guard = lock();
    takePrivateTest();
    try {
        const TargetTabDef &def = targetTabDef(m_currentTab);
        const RecordList &list = def.usesTotalRecords ? m_totalRecords : m_targetRecords;
        TargetResult &result = m_results[m_currentTab];
        result.reset();

        RcString text =
            RcString::format(sj("%sを分類しています..."), m_tabNames[m_currentTab].c_str());
        ProgressRun progress(m_progress, list.size() > kClassifyProgressThreshold,
                             sj("ログデータの分類中..."), text, static_cast<int64_t>(list.size()));

        KeyRuleContext ctx{m_options, m_target, *m_analysis};
        const unsigned inputs = def.keyMask == 0                    ? 0u
                                : def.inputs == kInputsOfConditions ? summaryInputs(m_target)
                                                                    : def.inputs;
        const size_t perThread = std::max<size_t>(m_split.recordsPerThread, 1);
        const int parts = static_cast<int>(
            std::min<size_t>(static_cast<size_t>(m_split.threadCount()), list.size() / perThread));
        bool aborted;
        if (parts >= 2) {
            aborted = !classifyInParts(def, ctx, inputs, list, parts, result.classes, progress);
        } else {
            aborted = !classifyRange(
                *this, def, ctx, inputs, list, 0, list.size(), result.classes,
                [&](uint64_t done) { return progress.pump(static_cast<int64_t>(done)); });
        }
        if (def.tab == TargetTab::Total) {
            for (auto &[key, entry] : result.classes) {
                if (entry.key == "1")
                    entry.valueType = ValueType::Accesses;
                else if (entry.key == "2")
                    entry.valueType = ValueType::Bytes;
            }
        }
        aborted = progress.finish() || aborted;
        result.needsClassification = aborted;
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

void StatisticsEngine::selectTargetTab(int tab)
{
    if (tab < 0 || tab >= kTargetTabCount)
        return;
    auto guard = lock();
    m_currentTab = tab;
    if (m_results[tab].needsClassification)
        classify();
}

ClassEntry &StatisticsEngine::findOrAddClass(const RcString &server, const RcString &key)
{
    ClassTable &table = m_results[m_currentTab].classes;
    ClassKey k{server, key};
    auto it = table.find(k);
    if (it == table.end()) {
        ClassEntry e;
        e.server = server;
        e.key = key;
        it = table.emplace(std::move(k), std::move(e)).first;
    }
    return it->second;
}

std::optional<uint64_t> StatisticsEngine::classHits(const ClassEntry &entry,
                                                    const RcString &serverFilter,
                                                    HostClass hostClass) const
{
    if (!serverFilter.empty() && !(serverFilter == entry.server))
        return std::nullopt;
    if (m_currentTab == static_cast<int>(TargetTab::Host) && hostClass != HostClass::AllHosts) {
        // A key that is a host name never counts as private here.
        uint32_t address = parseDottedQuad(entry.key.view());
        bool isPrivate = address != kNoAddress && m_privateTest(address, RcString());
        if ((hostClass == HostClass::Global) == isPrivate)
            return std::nullopt;
    }
    uint64_t value = hostClass == HostClass::Global    ? entry.globalHits
                     : hostClass == HostClass::Private ? entry.privateHits
                                                       : entry.globalHits + entry.privateHits;
    if (value == 0)
        return std::nullopt;
    return value;
}

RcString StatisticsEngine::classLabel(int tab, const RcString &key) const
{
    switch (static_cast<TargetTab>(tab)) {
    case TargetTab::Summary: {
        char *end = nullptr;
        long g = std::strtol(key.c_str(), &end, 10);
        if (!key.empty() && end && *end == 0 && g >= 0 &&
            g < static_cast<long>(m_target.groups.size()))
            return m_target.groups[static_cast<size_t>(g)].name;
        return RcString("Others");
    }
    case TargetTab::Error:
        return m_analysis->responseLabel(std::atoi(key.c_str()), true);
    case TargetTab::Total: {
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '4')
            return m_options.totalNames[key[0] - '1'];
        return key;
    }
    default:
        return key;
    }
}

} // namespace bv
