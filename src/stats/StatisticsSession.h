#pragma once

#include "foundation/RcString.h"
#include "hosts/HostKey.h"
#include "stats/CsvExport.h"
#include "stats/DetailTally.h"
#include "stats/DomainRefresh.h"
#include "stats/StatisticsEngine.h"
#include "stats/StatsCells.h"
#include "stats/StatsColumns.h"
#include "stats/TableKeyAnalysis.h"
#include "stats/TallyText.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv {

class ProfileFile;
class ProgressFactory;
class Prompter;
struct LogSet;

// What the statistics window asks of the host look-up service.
class StatsLookups
{
public:
    virtual ~StatsLookups() = default;
    virtual bool hasThreads() const = 0;
    virtual int pendingCount() const = 0;
    virtual void clearQueue() = 0;
    // Queues the hosts in the given order (addresses only; the known ones are left out).
    virtual void queueHosts(const std::vector<HostKey> &hosts) = 0;
};

// The viewer as the statistics window reaches it.
// The search kinds are the viewer's: 0 all, 1 URL, 2 Host, 3 User, 4 Request, 5 Referer,
// 6 Keyword, 7 Agent.
class StatisticsViewerPort
{
public:
    virtual ~StatisticsViewerPort() = default;
    virtual void bringViewerToFront() = 0;
    // The viewer searches its log forward from its position for `text` of the kind (on
    // `server` when its Server setting is on).
    virtual void searchLog(int /*kind*/, const RcString & /*server*/, const RcString & /*text*/) {}
    // An access: the viewer shows its day and brings it into view by the search of `kind`.
    virtual void showRecord(const LogRecord & /*record*/, int /*kind*/) {}
    // A Total session record (first access's date, host, server, user).
    virtual void showSession(const LogRecord & /*session*/) {}
    // Opens a path of a server, a host or a referer in the browser (the viewer's server URLs).
    virtual void browseUrl(const RcString & /*server*/, const RcString & /*path*/) {}
    virtual void browseHost(const RcString & /*host*/, const RcString & /*knownName*/) {}
    virtual void openReferer(const RcString & /*referer*/) {}
};

// What the session tells the window: which parts to show again.
class StatisticsView
{
public:
    enum Change : unsigned
    {
        Title = 1u << 0,
        TargetTabs = 1u << 1,      // the current target tab
        TargetColumns = 1u << 2,   // captions and widths of the target list
        TargetRows = 1u << 3,      // the rows were replaced or reordered
        TargetSelection = 1u << 4, // the program changed the selection
        DetailTabs = 1u << 5,      // the detail tab set was rebuilt or its selection moved
        DetailColumns = 1u << 6,
        DetailRows = 1u << 7,
        DetailSelection = 1u << 8,
        StatusLine = 1u << 9,
        LookupStatus = 1u << 10,
        Filters = 1u << 11,  // server, method, status and host class lists and their states
        Periods = 1u << 12,  // both period lists
        Enabling = 1u << 13, // Export and the detail list's enabled states
        Blink = 1u << 14,    // the blinking row's phase
        Everything = ~0u,
    };
    virtual ~StatisticsView() = default;
    virtual void changed(unsigned what) = 0;
    virtual void setWaitCursor(bool) {}
    // The blink timer of the "- (Querying)" row runs or stops.
    virtual void runBlinkTimer(bool) {}
    // Show and raise the window, or hide it.
    virtual void showWindow(bool) {}
    // A tracked target was found: the target list takes the focus.
    virtual void focusTargetList() {}
};

// The statistics window without its widgets: the engine and its detail stage, the lists as
// the window shows them (rows in display order, selections, columns), the filters and period
// lists, the per-tab view states, the status texts, the look-up refresh and the export. The
// window only mirrors it and reports the user's actions; brisvane-cli stats drives it the same
// way. Everything runs on the window's thread under the engine lock.
class StatisticsSession
{
public:
    struct Services
    {
        ProgressFactory *progress = nullptr;
        Prompter *prompter = nullptr;
        const HostNameSource *hostNames = nullptr; // null: no address has been looked up
        StatsLookups *lookups = nullptr;           // null: nothing is queued
        std::function<SessionRules()> sessionRules;
        std::function<bool(uint32_t, const RcString &)> privateTest;
        // Gives the test of each counting pass (a snapshot of the list); replaces privateTest.
        std::function<std::function<bool(uint32_t, const RcString &)>()> privateTestSource;
        std::function<int64_t()> clockMs; // steady milliseconds; default the steady clock
    };

    StatisticsSession(std::shared_ptr<ProfileFile> settings, Services services);
    ~StatisticsSession();
    StatisticsSession(const StatisticsSession &) = delete;
    StatisticsSession &operator=(const StatisticsSession &) = delete;

    void setView(StatisticsView *view) { m_view = view; }
    void setViewerPort(StatisticsViewerPort *port) { m_viewer = port; }
    void setWorkSplit(const StatisticsEngine::WorkSplit &split) { m_engine.setWorkSplit(split); }

    StatisticsEngine &engine() { return m_engine; }
    const StatisticsEngine &engine() const { return m_engine; }
    const DetailTallies &tallies() const { return m_tallies; }
    const StatsTexts &texts() const { return m_texts; }
    const KeyAnalysis &analysis() const { return m_analysis; }
    ProfileFile &settings() { return *m_settings; }

    // ---- opening and closing of the window ----
    // The window's opening steps that are no widgets: the options, the filter lists and their
    // stored selections, the target columns, the view states with their stored detail tab
    // positions. The constructor runs it once.
    void readOpeningState();
    // What the window writes when it is destroyed: the filter selections, the target columns,
    // the current view's columns and every tab's detail tab position.
    void writeClosingState();

    // ---- binding and visibility ----
    void attachLogSet(const RcString &settingsName, const RcString &displayName, LogSet *logs);
    bool shown() const { return m_shown; }
    // Shows the window; when it was hidden, counts and takes the open-time selection first.
    void showStatistics();
    // The close box: results freed, per-log settings saved, the viewer brought to the front.
    void hideStatistics();
    // The window's own caption: "Quenmark".
    void setCaption(const RcString &caption) { m_caption = caption; }
    RcString title() const;

    // ---- the window's operations ----
    void recount();
    void reclassify();
    void selectTargetTab(int tab);
    void selectDetailView(int position);
    void rebuildDetail();
    void refilterTargets();
    // The Detail-view position a tab opens with (before the tab is selected).
    void setDetailPosition(int tab, int position);

    // While a hold lives, rebuildDetail only notes that it is due; the last hold to end runs it
    // once (several changes in a row tally once).
    class DetailHold
    {
    public:
        explicit DetailHold(StatisticsSession &s) : m_session(s) { ++s.m_holds; }
        ~DetailHold();
        DetailHold(const DetailHold &) = delete;
        DetailHold &operator=(const DetailHold &) = delete;

    private:
        StatisticsSession &m_session;
    };

    int currentTab() const { return m_engine.currentTab(); }
    int detailPosition() const { return m_tallies.position(); }
    DetailView detailView() const { return m_tallies.view(); }
    TargetViewState &viewState(int tab) { return m_states[size_t(tab)]; }
    const TargetViewState &viewState(int tab) const { return m_states[size_t(tab)]; }

    // ---- filters ----
    // Server list: "All Servers", then the servers of the last counting pass.
    const std::vector<RcString> &serverItems() const { return m_serverItems; }
    int serverIndex() const { return m_serverIndex; }
    bool serverFilterEnabled() const { return m_serverItems.size() > 2; }
    void chooseServer(int index);
    // "All Method", the Method list, "Others".
    std::vector<RcString> methodItems() const;
    void chooseMethod(int index);
    bool methodFilterEnabled() const;
    // "All Status", the Status list as "%03d", "Errors".
    std::vector<RcString> statusItems() const;
    void chooseStatus(int index);
    bool statusFilterEnabled() const;
    static std::vector<RcString> hostClassItems();
    void chooseHostClass(int index);
    int hostClassIndex() const { return int(m_engine.hostClass()); }

    // ---- period lists ----
    // The viewer's days "%4d/%02d/%02d", the same in both lists.
    const std::vector<RcString> &periodDays() const { return m_days; }
    int periodStartIndex() const { return m_startIndex; }
    int periodEndIndex() const { return m_endIndex; }
    // A start after the end moves the end to it, an end before the start moves the start; then
    // the current tab is classified again.
    void choosePeriodStart(int index);
    void choosePeriodEnd(int index);

    // ---- the target list ----
    const std::vector<const ClassEntry *> &targetRows() const { return m_targetRows; }
    const TargetColumns &targetColumns() const { return m_targetColumns; }
    void setTargetColumnWidth(int column, int width) { m_targetColumns.setWidth(column, width); }
    RcString targetCell(int row, int column, CellForm form) const;
    // The selected rows, ascending.
    const std::vector<int> &targetSelection() const { return m_targetSelection; }
    // The user's selection (rows ascending); the detail list is rebuilt.
    void selectTargets(std::vector<int> rows);
    int currentTarget() const { return m_targetSelection.empty() ? -1 : m_targetSelection[0]; }
    void sortTargets(int column, bool ctrl);
    // The program's selection of target rows (scrolled into view by the window), remembered
    // as the tab's selected target.
    void selectTargetsByProgram(std::vector<int> rows);
    // Removes the rows' classes from the current classification and from the list.
    void removeTargetRows(const std::vector<int> &rows);
    // Appends a class of the current tab to the list (a target added while shown).
    void appendTargetClass(const RcString &server, const RcString &key);
    // A row that left its source: it leaves the list (the detail list empties when it was
    // the current target).
    void dropTargetRow(int row);
    // The status colour of an Error row, and the host-name state of a Host row (-1: none).
    int targetRowStatus(int row) const;
    int targetHostState(int row) const;

    // ---- the detail list ----
    bool tallyView() const { return detailView() != DetailView::Detail; }
    size_t detailRowCount() const;
    const std::vector<const LogRecord *> &detailRecords() const { return m_records; }
    const std::vector<TallyEntry> &tallyRows() const { return m_entries; }
    const ViewColumns &detailColumns() const { return *m_detailColumns; }
    ViewColumns &detailColumns() { return *m_detailColumns; }
    // The histogram column follows the data columns in tally views.
    int detailColumnCount() const;
    void setDetailColumnWidth(int column, int width);
    RcString detailCell(int row, int column, CellForm form) const;
    const TallyTextContext &tallyContext() const { return m_tallyContext; }
    const std::vector<int> &detailSelection() const { return m_detailSelection; }
    void selectDetailRows(std::vector<int> rows);
    void sortDetail(int column, bool ctrl);
    bool detailEnabled() const { return m_detailEnabled; }
    bool exportEnabled() const { return m_exportEnabled; }
    // The status of a Detail record (-1 for sessions: the default colour), the host-name state
    // of a row's host cell (-1: none).
    int detailRowStatus(int row) const;
    int detailHostState(int row) const;

    // ---- status texts ----
    RcString statusLine() const;
    RcString lookupStatus() const;

    // ---- host names arriving ----
    // What a resolved name repaints: the target row of the Host tab, the Detail rows of the
    // host (whole rows for sessions) or the Host view's row.
    struct Repaint
    {
        int targetRow = -1;
        std::vector<int> detailRows;
        bool wholeRows = false;
    };
    // Handled only while shown and look-ups are requested; the Domain view may be rebuilt.
    // The Detail view is searched between the given rows only (those on the screen).
    Repaint hostResolved(Ipv4Address address, int firstRow = 0, int lastRow = INT32_MAX);
    bool lookupsRequested() const { return m_lookupsRequested; }
    int blinkingRow() const { return m_blinkRow; }
    // The row is drawn blank in this phase.
    bool blinkBlank() const { return m_blinkPhase; }
    // A tick of the 500 ms timer; true when the blinking row is to be repainted.
    bool blinkTick();
    void setUpdatePaused(bool paused);
    bool updatePaused() const { return m_refresh.paused(); }
    StatisticsViewerPort *viewerPort() const { return m_viewer; }
    StatsLookups *lookups() const { return m_services.lookups; }
    Prompter *prompter() const { return m_services.prompter; }
    void notifyChanged(unsigned what) { changed(what); }
    void focusTargetList()
    {
        if (m_view)
            m_view->focusTargetList();
    }

    // ---- export ----
    CsvExportSource exportSource() const;
    // The Export command: `chooseFile` gets the proposed name and gives the path (none:
    // cancelled). True when a file was written.
    bool
    exportStatistics(const std::function<std::optional<std::string>(const RcString &)> &chooseFile);

private:
    void changed(unsigned what);
    void dropRows();
    void reclassifyKeeping(const std::vector<ClassKey> &kept);
    void fillTargetList();
    void restoreTargetSelection(const std::vector<ClassKey> &keys, int fallbackRow);
    std::vector<ClassKey> selectedTargetKeys() const;
    void sortDetailRows();
    void loadDetailColumns();
    void saveDetailColumns();
    void requestLookups(const std::vector<HostKey> &hosts);
    void queueListedHosts();
    void updateBlinkRow();
    void rebuildDomain();
    int openTimeTab() const;
    void selectOpenTimeTarget();
    void rebuildServerItems();
    uint64_t selectedTargetHits() const;
    int64_t now() const;
    std::optional<RcString> hostOfDetailRow(int row) const;

    std::shared_ptr<ProfileFile> m_settings;
    Services m_services;
    StatisticsView *m_view = nullptr;
    StatisticsViewerPort *m_viewer = nullptr;
    TableKeyAnalysis m_analysis;
    StatisticsEngine m_engine;
    DetailTallies m_tallies;
    StatsTexts m_texts;
    RcString m_caption{"Quenmark"};

    bool m_shown = false;
    int m_holds = 0;
    int m_busy = 0; // passes that pump the progress window
    bool m_detailDue = false;

    std::vector<RcString> m_serverItems{RcString("All Servers")};
    int m_serverIndex = 0;
    std::vector<RcString> m_days;
    int m_startIndex = 0, m_endIndex = 0;

    std::array<TargetViewState, kTargetTabCount> m_states;
    TargetColumns m_targetColumns;
    std::unique_ptr<ViewColumns> m_detailColumns; // the current view's, always present
    bool m_columnsSaved = false;                  // written since the user last saw them
    std::vector<const ClassEntry *> m_targetRows;
    std::vector<int> m_targetSelection;
    std::vector<const LogRecord *> m_records;
    std::vector<TallyEntry> m_entries;
    std::vector<int> m_detailSelection;
    TallyTextContext m_tallyContext;
    bool m_detailEnabled = true;
    bool m_exportEnabled = false;

    bool m_lookupsRequested = false;
    int m_blinkRow = -1;
    bool m_blinkPhase = false;
    bool m_blinkRunning = false;
    DomainRefresh m_refresh;
};

// The look-up service of the program (over Hosts), telling `sink` of each resolved name.
class Hosts;
class HostNotifications;
class HostsLookups final : public StatsLookups
{
public:
    HostsLookups(Hosts &hosts, HostNotifications *sink) : m_hosts(hosts), m_sink(sink) {}
    bool hasThreads() const override;
    int pendingCount() const override;
    void clearQueue() override;
    void queueHosts(const std::vector<HostKey> &hosts) override;

private:
    Hosts &m_hosts;
    HostNotifications *m_sink;
};

} // namespace bv
