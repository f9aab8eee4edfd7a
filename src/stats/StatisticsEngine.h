#pragma once

#include "foundation/RcString.h"
#include "logs/LogRecord.h"
#include "logs/SharedTexts.h"
#include "stats/EngineOptions.h"
#include "stats/KeyAnalysis.h"
#include "stats/RecordKind.h"
#include "stats/TargetSettings.h"
#include "stats/TargetTabs.h"
#include "stats/TotalCounting.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bv {

struct LogSet;
class ProfileFile;
class ProgressFactory;
class Prompter;

// A calendar day of the period filter.
struct StatsDate
{
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    friend auto operator<=>(const StatsDate &, const StatsDate &) = default;
    static StatsDate of(const LogDateTime &d) { return {d.year, d.month, d.day}; }
};

// The viewer's session rules, copied at the start of every counting pass.
struct SessionRules
{
    int continuation = 600;          // viewer setting Setup/Session
    uint32_t hostMask = 0xFFFFFFFFu; // viewer setting Setup/HostMask
};

// The statistics engine: the counting pass over the bound log set, the kept records, and the
// classes of the nine target tabs. Owned by the statistics window; everything runs on the
// window's thread under the engine lock, which the window also holds while refilling lists.
// The counting pass and the classification hand parts of their work to threads of their own
// (see WorkSplit) and return when those have ended.
class StatisticsEngine
{
public:
    // `settings` is the statistics settings file (Quenmark.ini).
    explicit StatisticsEngine(std::shared_ptr<ProfileFile> settings);
    ~StatisticsEngine();
    StatisticsEngine(const StatisticsEngine &) = delete;
    StatisticsEngine &operator=(const StatisticsEngine &) = delete;

    // ---- services ----
    void setProgressFactory(ProgressFactory *factory) { m_progress = factory; }
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The referer/keyword analyses; null restores the plain defaults. A classification calls
    // them from several threads at once.
    void setAnalysis(const KeyAnalysis *analysis);
    const KeyAnalysis &analysis() const { return *m_analysis; }
    // Where the viewer's session rules come from (default: 600 s, no mask).
    void setSessionRulesSource(std::function<SessionRules()> source);
    // The private client test (address host by address, named host by name). A
    // classification calls it from several threads at once.
    void setPrivateTest(std::function<bool(uint32_t address, const RcString &name)> test);
    // Gives the private test of each counting pass when it starts (a test over a snapshot of
    // the list, so the pass's threads need no lock); replaces setPrivateTest.
    void setPrivateTestSource(
        std::function<std::function<bool(uint32_t address, const RcString &name)>()> source);
    bool isPrivateClient(const LogRecord &record) const;
    // Called whenever the results are reset (the detail tallies empty themselves here).
    void addResetHook(std::function<void()> hook) { m_resetHooks.push_back(std::move(hook)); }

    ProfileFile &settingsFile() { return *m_settings; }

    // ---- log binding ----
    // Stores the binding, reads the log's target settings and sets the period to the first and
    // last day of the log set. The window then recounts when shown, else calls clearResults.
    void attachLogSet(const RcString &settingsName, const RcString &displayName, LogSet *logs);
    const RcString &settingsName() const { return m_settingsName; }
    const RcString &displayName() const { return m_displayName; }
    LogSet *logSet() const { return m_logs; }
    // "%s - %s" of the caption and the display name (the settings name when that is empty),
    // with " <ABORTED>" after an aborted counting pass.
    RcString titleText(const RcString &caption) const;

    // ---- settings ----
    TargetSettings &targetSettings() { return m_target; }
    const TargetSettings &targetSettings() const { return m_target; }
    void loadTargetSettings(bool ownSection);
    void saveTargetSettings() const;
    EngineOptions &options() { return m_options; }
    const EngineOptions &options() const { return m_options; }
    // Reads the engine options, the tab names and the method and status filter lists.
    void readEngineOptions();
    const FilterLists &filterLists() const { return m_lists; }
    const RcString &tabName(int tab) const { return m_tabNames[tab]; }

    // ---- counting pass ----
    // How the counting pass and the classification share their work among threads. The
    // results do not depend on it.
    struct WorkSplit
    {
        // The window's thread has little to do while they count, so the counting threads
        // take every processor.
        static constexpr int kMaxThreads = 32;
        // Threads besides the window's: 0 does everything on the window's thread; -1 takes
        // one per processor the process may use, up to kMaxThreads (none with one processor).
        int threads = -1;
        // Of log file, counted by one thread at a time; large enough that handing a batch over
        // (a thread's wake-up) costs little beside counting it.
        uint64_t chunkBytes = uint64_t(1) << 21;
        size_t recordsPerThread = 65536; // a classification takes no more threads
        int threadCount() const;
    };
    void setWorkSplit(const WorkSplit &split) { m_split = split; }
    const WorkSplit &workSplit() const { return m_split; }
    void recount();
    bool aborted() const { return m_aborted; }
    bool isTarget(const RcString &server, std::string_view path) const;
    const RecordList &targetRecords() const { return m_targetRecords; }
    const RecordList &totalRecords() const { return m_totalRecords; }
    // Target accesses per server.
    const std::map<RcString, uint64_t> &serverCounts() const { return m_serverCounts; }
    // "All Servers", then the servers in descending byte order.
    std::vector<RcString> serverList() const;
    int continuation() const { return m_rules.continuation; }

    // Empties every result and record list (the window was hidden).
    void clearResults();
    // Every tab needs classifying again (filters changed, a target address was added).
    void markAllNeedClassification();

    // ---- filters ----
    void setPeriod(StatsDate start, StatsDate end);
    StatsDate periodStart() const { return m_periodStart; }
    StatsDate periodEnd() const { return m_periodEnd; }
    // Positions in the window's lists: 0 "All Method", 1..n the Method list, n+1 "Others".
    void setMethodSelection(int index) { m_methodSelection = index; }
    int methodSelection() const { return m_methodSelection; }
    // 0 "All Status", 1..n the Status list, n+1 "Errors".
    void setStatusSelection(int index) { m_statusSelection = index; }
    int statusSelection() const { return m_statusSelection; }
    // Empty for "All Servers".
    void setServerFilter(const RcString &server) { m_serverFilter = server; }
    const RcString &serverFilter() const { return m_serverFilter; }
    void setHostClass(HostClass c) { m_hostClass = c; }
    HostClass hostClass() const { return m_hostClass; }
    bool inPeriod(const LogRecord &r) const;
    bool passesMethod(const LogRecord &r) const;
    bool passesStatus(const LogRecord &r) const;
    // The host class filter on one record (detail tallies, Detail view).
    bool passesHostClass(const LogRecord &r) const;

    // ---- classification ----
    void classify();
    void selectTargetTab(int tab);
    int currentTab() const { return m_currentTab; }
    TargetResult &result(int tab) { return m_results[tab]; }
    const TargetResult &result(int tab) const { return m_results[tab]; }
    // The class (server, key) of the current tab, inserted empty when missing.
    ClassEntry &findOrAddClass(const RcString &server, const RcString &key);
    // The value the target list shows for a class, or none when the class is hidden.
    std::optional<uint64_t> classHits(const ClassEntry &entry, const RcString &serverFilter,
                                      HostClass hostClass) const;
    RcString classLabel(int tab, const RcString &key) const;

    // ---- lock ----
    std::unique_lock<std::recursive_mutex> lock() const
    {
        return std::unique_lock<std::recursive_mutex>(m_lock);
    }

private:
    class ProgressRun;
    class CountingPass;
    void resetResults();
    bool classifyInParts(const TargetTabDef &def, const KeyRuleContext &ctx, unsigned inputs,
                         const RecordList &list, int parts, ClassTable &out,
                         ProgressRun &progress) const;
    void warn(const char *utf8Text);

    std::shared_ptr<ProfileFile> m_settings;
    ProgressFactory *m_progress = nullptr;
    Prompter *m_prompter = nullptr;
    KeyAnalysis m_plainAnalysis;
    const KeyAnalysis *m_analysis = &m_plainAnalysis;
    std::function<SessionRules()> m_rulesSource;
    std::function<bool(uint32_t, const RcString &)> m_privateTest;
    std::function<std::function<bool(uint32_t, const RcString &)>()> m_privateTestSource;
    // The test of the pass that starts, from the source when there is one.
    void takePrivateTest();
    std::vector<std::function<void()>> m_resetHooks;

    RcString m_settingsName, m_displayName;
    LogSet *m_logs = nullptr;

    TargetSettings m_target;
    EngineOptions m_options;
    FilterLists m_lists;
    std::array<RcString, kTargetTabCount> m_tabNames;

    RecordList m_targetRecords;
    RecordList m_totalRecords;
    // Texts shared by the kept records of one counting pass.
    SharedTexts m_texts;
    std::map<RcString, uint64_t> m_serverCounts;
    SessionRules m_rules;
    WorkSplit m_split;
    bool m_aborted = false;

    std::array<TargetResult, kTargetTabCount> m_results;
    int m_currentTab = 0;

    StatsDate m_periodStart{0, 0, 0};
    StatsDate m_periodEnd{0xFFFF, 0xFF, 0xFF};
    int m_methodSelection = 0;
    int m_statusSelection = 0;
    RcString m_serverFilter;
    HostClass m_hostClass = HostClass::AllHosts;

    mutable std::recursive_mutex m_lock;
};

} // namespace bv
