/*
 * Drives the statistics window's state: it asks the engine to count and classify, turns the
 * classes into a sorted target list, and turns the selected targets into a detail list. A filter,
 * tab or selection change runs down that chain from the step it affects and ends in rebuildDetail,
 * which a DetailHold can postpone so that several steps share one tally. The target rows and
 * detail records are pointers into the engine's results, so they are dropped before a pass that
 * replaces those results. Selections are row indexes and are carried across a refill by copied
 * keys. Host names arriving from look-ups come in through hostResolved, which reports the rows to
 * repaint and may rebuild the Domain view.
 */
#include "stats/StatisticsSession.h"

#include "foundation/StringPool.h"
#include "foundation/Tokenizer.h"
#include "hosts/Hosts.h"
#include "logs/LogSet.h"
#include "platform/Inet.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "stats/StatsSort.h"
#include "stats/TallySort.h"
#include "stats/TallyText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace bv {

namespace keys = settings::stats;

namespace {

constexpr int kTotalTab = int(TargetTab::Total);
constexpr int kHostTab = int(TargetTab::Host);
constexpr int kErrorTab = int(TargetTab::Error);
// Rows kept selected across a refill or sort by their keys; more are not looked for.
constexpr size_t kKeptSelectionLimit = 255;

// An empty list gives 0, so a caller must still check for emptiness before using the result as a
// subscript. With 4 items, 9 becomes 3 and -1 becomes 0.
int clampIndex(int index, size_t count)
{
    // std::clamp needs its lower bound not to exceed the upper one, and with no items the upper
    // bound would be -1.
    if (count == 0)
        return 0;
    return std::clamp(index, 0, int(count) - 1);
}

// Reads back the text that attachLogSet formats, so "2024/03/09" gives {2024, 3, 9}. The date is
// left untouched when three numbers are not found; the numbers themselves are not range-checked.
bool parsePeriodDay(const RcString &text, StatsDate &date)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &y, &m, &d) != 3)
        return false;
    date = {uint16_t(y), uint8_t(m), uint8_t(d)};
    return true;
}

// The LookupState a host key is drawn in.
int hostState(const HostKey &host, const HostNameSource *names)
{
    // A host that has a name already, or has no address, leaves nothing to look up.
    if (host.isNamed() || host.address == kNoAddress)
        return int(LookupState::NotAsked);
    if (!names)
        return int(LookupState::Pending);
    // A known name that merely repeats the address text does not count as resolved; it falls
    // through to Failed or Pending depending on whether the look-up has run.
    const KnownHostName known = names->nameOf(host.address);
    if (!known.name.empty() && !(known.name == host.text()))
        return int(LookupState::Resolved);
    return int(known.lookedUp ? LookupState::Failed : LookupState::Pending);
}

// Counts the passes in progress: names that arrive while a pass pumps the progress window wait.
struct BusyGuard
{
    // A counter rather than a flag, so that nested passes stay busy until the outermost guard
    // ends. hostResolved and blinkTick do nothing while it is above zero.
    explicit BusyGuard(int &count) : m_count(count) { ++m_count; }
    ~BusyGuard() { --m_count; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
    int &m_count;
};

} // namespace

// Only the outermost hold rebuilds, and only if rebuildDetail was asked for meanwhile. In
// showStatistics the holds of selectTargetTab and reclassifyKeeping nest inside its own, so the
// detail list is tallied once at the end. A hold must be declared after the engine lock guard, so
// that it is destroyed first and the rebuild still runs under the lock.
StatisticsSession::DetailHold::~DetailHold()
{
    if (--m_session.m_holds == 0 && m_session.m_detailDue) {
        m_session.m_detailDue = false;
        m_session.rebuildDetail();
    }
}

// The parameter is moved into m_settings, so the later initialisers read the member instead; that
// requires m_settings to be declared ahead of them in the class.
StatisticsSession::StatisticsSession(std::shared_ptr<ProfileFile> settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services)), m_analysis(*m_settings),
      m_engine(m_settings), m_tallies(m_engine),
      m_texts(m_engine, *m_settings, m_services.hostNames)
{
    m_engine.setProgressFactory(m_services.progress);
    m_engine.setPrompter(m_services.prompter);
    m_engine.setAnalysis(&m_analysis);
    if (m_services.sessionRules)
        m_engine.setSessionRulesSource(m_services.sessionRules);
    // A source of tests takes precedence over a fixed test, because with a source the engine
    // fetches a fresh test for each counting pass.
    if (m_services.privateTestSource)
        m_engine.setPrivateTestSource(m_services.privateTestSource);
    else if (m_services.privateTest)
        m_engine.setPrivateTest(m_services.privateTest);
    m_tallies.setHostNames(m_services.hostNames);
    // Comes last because it reads options through the engine and builds the detail columns from
    // the settings, which need the members and services set up above.
    readOpeningState();
}

StatisticsSession::~StatisticsSession() = default;

// Takes StatisticsView flags joined with |. Without a view the state still changes and the notice
// is simply dropped, so the session can run with no window attached.
void StatisticsSession::changed(unsigned what)
{
    if (m_view)
        m_view->changed(what);
}

int64_t StatisticsSession::now() const
{
    // The supplied clock replaces the steady clock for the refresh timing. The fallback counts
    // from an arbitrary start, so its values are good only for differences, not as times of day.
    if (m_services.clockMs)
        return m_services.clockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- opening and closing ----

void StatisticsSession::readOpeningState()
{
    auto guard = m_engine.lock();
    // The filter lists have to be read before the stored method and status positions can be
    // checked against them.
    m_engine.readEngineOptions();
    const ProfileFile &file = *m_settings;
    m_engine.setHostClass(HostClass(std::clamp(file.get(keys::Access), 0, 2)));
    // A stored selection that is no item any more falls back to the first.
    const int methods = int(m_engine.filterLists().methods.size()) + 2;
    // The two extra positions are the leading "All" item and the trailing "Others" or "Errors".
    // With 5 status codes there are 7 positions, so 0 to 6 are accepted.
    const int statuses = int(m_engine.filterLists().statuses.size()) + 2;
    const int method = file.get(keys::Method), status = file.get(keys::Status);
    m_engine.setMethodSelection(method >= 0 && method < methods ? method : 0);
    m_engine.setStatusSelection(status >= 0 && status < statuses ? status : 0);
    m_targetColumns.load(file, m_engine.serverCounts().size() > 1);
    m_targetColumns.setTab(currentTab(), m_engine.tabName(currentTab()), m_engine.options());
    // Each target tab remembers its own detail position, checked against the number of detail tabs
    // that this target tab has; a position outside that range becomes 0.
    for (int tab = 0; tab < kTargetTabCount; ++tab) {
        m_states[size_t(tab)] = defaultTargetViewState(tab);
        const int position = file.getInt("DetailView", std::to_string(tab), 0);
        m_states[size_t(tab)].detailPosition =
            position >= 0 && position < detailTabCount(tab) ? position : 0;
    }
    // Creates m_detailColumns, which saveDetailColumns, detailColumnCount and exportSource
    // dereference without a null check.
    loadDetailColumns();
}

void StatisticsSession::writeClosingState()
{
    // Writes the values that readOpeningState reads, under the same keys, so the two have to be
    // changed together. The detail columns are those of the view that is open now.
    auto guard = m_engine.lock();
    ProfileFile &file = *m_settings;
    file.put(keys::Access, hostClassIndex());
    file.put(keys::Method, m_engine.methodSelection());
    file.put(keys::Status, m_engine.statusSelection());
    m_targetColumns.save(file);
    saveDetailColumns();
    for (int tab = 0; tab < kTargetTabCount; ++tab)
        file.putInt("DetailView", std::to_string(tab), m_states[size_t(tab)].detailPosition);
}

// ---- binding and visibility ----

void StatisticsSession::attachLogSet(const RcString &settingsName, const RcString &displayName,
                                     LogSet *logs)
{
    auto guard = m_engine.lock();
    m_engine.attachLogSet(settingsName, displayName, logs);
    m_days.clear();
    if (logs) {
        for (const DayEntry &entry : logs->days) {
            RcString text =
                RcString::format("%4d/%02d/%02d", entry.key.year, entry.key.month, entry.key.day);
            // Compares with the last text only, so neighbouring entries of one day give one item.
            // This relies on the log set keeping entries of the same day next to each other.
            if (m_days.empty() || !(m_days.back() == text))
                m_days.push_back(std::move(text));
        }
    }
    // Selects the first and last day, matching the period the engine sets for itself when a log
    // set is attached.
    m_startIndex = 0;
    m_endIndex = m_days.empty() ? 0 : int(m_days.size()) - 1;
    changed(StatisticsView::Title | StatisticsView::Periods);
    // A hidden window does no counting; showStatistics counts when it opens. Until then the old
    // results go, together with the lists that point into them.
    if (m_shown) {
        recount();
    } else {
        m_engine.clearResults();
        m_targetRows.clear();
        m_targetSelection.clear();
        m_records.clear();
        m_entries.clear();
        m_detailSelection.clear();
        changed(StatisticsView::TargetRows | StatisticsView::DetailRows);
    }
}

// With nothing bound, the caption stands alone; otherwise the engine adds the log's name and the
// mark of an aborted pass.
RcString StatisticsSession::title() const
{
    if (m_engine.settingsName().empty() && m_engine.displayName().empty())
        return m_caption;
    return m_engine.titleText(m_caption);
}

// Only the change from hidden to shown counts the logs. Calling it on a window that is already
// shown does not recount or disturb the selection.
void StatisticsSession::showStatistics()
{
    const bool wasHidden = !m_shown;
    m_shown = true;
    if (m_view)
        m_view->showWindow(true);
    if (!wasHidden)
        return;
    auto guard = m_engine.lock();
    // Selecting the tab, recounting and selecting the stored target each ask for the detail list;
    // the hold reduces these to one rebuild when the function ends.
    DetailHold hold(*this);
    // The open-time tab is chosen before counting, so that only it is classified.
    const int tab = openTimeTab();
    // Must precede selectTargetTab, which opens the detail view at the position remembered in the
    // tab's state.
    setDetailPosition(tab, m_engine.targetSettings().open.detailTab);
    selectTargetTab(tab);
    recount();
    // Needs the rows that recount has just filled.
    selectOpenTimeTarget();
}

void StatisticsSession::hideStatistics()
{
    auto guard = m_engine.lock();
    // From here on hostResolved ignores names still arriving from earlier look-ups.
    m_lookupsRequested = false;
    changed(StatisticsView::LookupStatus);
    m_engine.clearResults();
    m_targetRows.clear();
    m_targetSelection.clear();
    m_records.clear();
    m_entries.clear();
    m_detailSelection.clear();
    // Stops the timer while m_blinkRunning still tells whether it runs; the flag is reset just
    // below.
    if (m_blinkRunning && m_view)
        m_view->runBlinkTimer(false);
    m_blinkRunning = false;
    m_blinkRow = -1;
    m_exportEnabled = false;
    m_shown = false;
    changed(StatisticsView::TargetRows | StatisticsView::DetailRows | StatisticsView::StatusLine);
    if (m_view)
        m_view->showWindow(false);
    m_engine.saveTargetSettings();
    if (m_viewer)
        m_viewer->bringViewerToFront();
}

// A stored tab outside the valid range also falls back to 0, so the result can be used as a
// subscript.
int StatisticsSession::openTimeTab() const
{
    const OpenSelection &open = m_engine.targetSettings().open;
    const int tab = open.targetTab >= 0 && open.targetTab < kTargetTabCount ? open.targetTab : 0;
    // The Total tab has no classes while Total counting is off.
    return tab == kTotalTab && !m_engine.options().total ? 0 : tab;
}

// The stored class of the log: server and key ("- 0" by default); the row stays selected
// by its index when no row has that key.
void StatisticsSession::selectOpenTimeTarget()
{
    const OpenSelection &open = m_engine.targetSettings().open;
    const std::string_view text = open.target.view();
    // Only the first blank separates server from key, so "- 0" gives server "-" and key "0", while
    // any later blanks remain part of the key. Text without a blank selects nothing.
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return;
    const RcString server(text.substr(0, blank));
    const RcString key(text.substr(blank + 1));
    if (key.empty())
        return;
    for (size_t row = 0; row < m_targetRows.size(); ++row) {
        const ClassEntry &entry = *m_targetRows[row];
        // A server of "-" or an empty one matches any server. While the filter is on all servers
        // the key alone decides, and the first such row in the list's sort order wins.
        if (entry.key == key && (server == "-" || server.empty() || entry.server == server ||
                                 m_engine.serverFilter().empty())) {
            selectTargets({int(row)});
            changed(StatisticsView::TargetSelection);
            return;
        }
    }
}

// ---- operations ----

void StatisticsSession::rebuildServerItems()
{
    // Another count may find other servers, so an old index could mean a different one. The choice
    // goes back to "All Servers", which the engine knows as an empty filter.
    m_serverItems = m_engine.serverList();
    m_serverIndex = 0;
    m_engine.setServerFilter(RcString());
    m_targetColumns.setMultiServer(m_engine.serverCounts().size() > 1);
}

// Empties the row lists and the selections together, because selection indexes are used on the
// rows without a range check. The lists must be empty before the engine frees or erases the
// classes and records they point to.
void StatisticsSession::dropRows()
{
    m_targetRows.clear();
    m_targetSelection.clear();
    m_records.clear();
    m_entries.clear();
    m_detailSelection.clear();
    m_blinkRow = -1;
    m_exportEnabled = false; // until the detail list is complete again
    changed(StatisticsView::TargetRows | StatisticsView::DetailRows | StatisticsView::Enabling);
}

void StatisticsSession::recount()
{
    auto guard = m_engine.lock();
    if (!m_engine.logSet())
        return;
    if (m_view)
        m_view->setWaitCursor(true);
    // The lists let go of the classes and records before the pass frees them: the progress
    // window lets them repaint meanwhile.
    const std::vector<ClassKey> kept = selectedTargetKeys();
    dropRows();
    {
        // The progress window may let host names and timer ticks in during the pass; the guard
        // makes hostResolved and blinkTick ignore them.
        BusyGuard busy(m_busy);
        m_engine.recount();
    }
    // Must run before the target list is filled, as this resets the server filter that the filling
    // applies.
    rebuildServerItems();
    changed(StatisticsView::Title | StatisticsView::Filters | StatisticsView::TargetColumns |
            StatisticsView::LookupStatus);
    reclassifyKeeping(kept);
    if (m_view)
        m_view->setWaitCursor(false);
}

// For the method, status and period filters, which decide what is counted into the classes. The
// server and host class filters only choose among finished classes and use the cheaper
// refilterTargets.
void StatisticsSession::reclassify()
{
    auto guard = m_engine.lock();
    reclassifyKeeping(selectedTargetKeys());
}

// `kept` holds copied keys, so it stays valid while the classes are replaced. If none of those
// keys is listed afterwards, the tab's remembered row is selected instead.
void StatisticsSession::reclassifyKeeping(const std::vector<ClassKey> &kept)
{
    m_engine.markAllNeedClassification();
    DetailHold hold(*this);
    const int tab = currentTab();
    // Has to come before the engine classifies, as the rows point to the classes about to be
    // replaced.
    dropRows();
    {
        BusyGuard busy(m_busy);
        m_engine.selectTargetTab(tab);
    }
    m_targetColumns.setTab(tab, m_engine.tabName(tab), m_engine.options());
    fillTargetList();
    restoreTargetSelection(kept, m_states[size_t(tab)].selectedTarget);
    // The hold is still active, so this and the call inside restoreTargetSelection only mark the
    // rebuild as due.
    rebuildDetail();
}

// Only records the position; it shows when selectTargetTab next opens the tab. Invalid tabs or
// positions are ignored, which leaves the earlier value in place.
void StatisticsSession::setDetailPosition(int tab, int position)
{
    if (tab >= 0 && tab < kTargetTabCount && position >= 0 && position < detailTabCount(tab))
        m_states[size_t(tab)].detailPosition = position;
}

void StatisticsSession::selectTargetTab(int tab)
{
    if (tab < 0 || tab >= kTargetTabCount)
        return;
    auto guard = m_engine.lock();
    if (m_view)
        m_view->setWaitCursor(true);
    m_lookupsRequested = false;
    // Stores the column layout of the view being left. The flag then keeps selectDetailView from
    // saving it a second time, and loadDetailColumns clears the flag for the new layout.
    saveDetailColumns();
    m_columnsSaved = true;
    m_exportEnabled = false;
    changed(StatisticsView::LookupStatus | StatisticsView::Enabling);

    DetailHold hold(*this);
    dropRows();
    {
        BusyGuard busy(m_busy);
        m_engine.selectTargetTab(tab);
    }
    // The tally's selection consists of classes of the tab being left.
    m_tallies.clearSelection();
    m_targetColumns.setTab(tab, m_engine.tabName(tab), m_engine.options());
    changed(StatisticsView::TargetTabs | StatisticsView::TargetColumns | StatisticsView::Filters);
    fillTargetList();
    // Keys from the previous tab mean nothing here, so the selection goes by the row index this
    // tab remembers.
    restoreTargetSelection({}, m_states[size_t(tab)].selectedTarget);
    selectDetailView(m_states[size_t(tab)].detailPosition);
    if (m_view)
        m_view->setWaitCursor(false);
}

void StatisticsSession::selectDetailView(int position)
{
    auto guard = m_engine.lock();
    const int tab = currentTab();
    if (position < 0 || position >= detailTabCount(tab))
        position = 0;
    m_exportEnabled = false;
    if (!m_columnsSaved)
        saveDetailColumns();
    m_tallies.selectDetailView(position);
    // Position 0 of the Total tab follows the selected items.
    std::vector<const ClassEntry *> selected;
    for (int row : m_targetSelection)
        selected.push_back(m_targetRows[size_t(row)]);
    // The selection must be known before loadDetailColumns runs, because it can decide which view
    // position 0 of the Total tab is, and with it which columns are loaded.
    m_tallies.setSelection(selected);
    m_states[size_t(tab)].detailPosition = position;
    m_records.clear();
    m_entries.clear();
    m_detailSelection.clear();
    loadDetailColumns();
    m_blinkRow = -1;
    m_blinkPhase = false;
    // A pause applies to the view in which it was set; a newly opened view starts with updating
    // on.
    m_refresh.setPaused(false);
    changed(StatisticsView::DetailTabs | StatisticsView::DetailColumns |
            StatisticsView::DetailRows | StatisticsView::Enabling);
    rebuildDetail();
}

// Builds the columns for the current pair of tab and view, so it must follow any change of either.
// Unsaved widths of the previous object are lost unless saveDetailColumns ran first.
void StatisticsSession::loadDetailColumns()
{
    m_detailColumns = std::make_unique<ViewColumns>(currentTab(), detailView());
    m_detailColumns->load(*m_settings, m_engine.options());
    m_columnsSaved = false;
}

void StatisticsSession::saveDetailColumns()
{
    m_detailColumns->save(*m_settings);
}

// Tallies the selected targets again and replaces the detail rows, their sort order and selection.
// While a hold exists it only notes that a rebuild is due, so a caller inside a hold still sees
// the old or emptied list afterwards.
void StatisticsSession::rebuildDetail()
{
    if (m_holds > 0) {
        m_detailDue = true;
        return;
    }
    auto guard = m_engine.lock();
    m_detailEnabled = true;
    m_records.clear();
    m_entries.clear();
    m_detailSelection.clear();
    // Without a selection or a log set there is nothing to tally; the emptied list is shown and
    // export stays disabled.
    if (m_targetSelection.empty() || !m_engine.logSet()) {
        m_tallies.clearSelection();
        m_exportEnabled = false;
        changed(StatisticsView::DetailRows | StatisticsView::Enabling | StatisticsView::StatusLine);
        return;
    }
    std::vector<const ClassEntry *> selected;
    selected.reserve(m_targetSelection.size());
    for (int row : m_targetSelection)
        selected.push_back(m_targetRows[size_t(row)]);
    // True means that the view itself changed with the selection, so the old view's columns are
    // stored before those of the new one replace them.
    if (m_tallies.setSelection(selected)) {
        // The Total tab's position 0 turned between Detail and Term.
        saveDetailColumns();
        loadDetailColumns();
        changed(StatisticsView::DetailColumns);
    }
    if (m_view)
        m_view->setWaitCursor(true);
    {
        BusyGuard busy(m_busy);
        m_tallies.tallyDetail();
    }
    // Only one of the two row lists is filled; the other stays empty. detailRowCount and
    // statusLine count on this.
    if (detailView() == DetailView::Detail)
        m_records = m_tallies.tally().records();
    else if (m_tallies.viewDisabled())
        m_detailEnabled = false;
    else
        m_entries = m_tallies.tally().entries();
    // The texts of tally cells are made from this context, so it is taken anew after each tally.
    m_tallyContext = tallyTextContext(m_tallies, &m_analysis);
    sortDetailRows();
    // Remembered as an index for each tab and view, not as a key, so after a different tally it
    // may select another item. An index beyond the new list selects nothing.
    const int remembered = m_states[size_t(currentTab())].views[size_t(detailView())].selectedRow;
    if (remembered >= 0 && size_t(remembered) < detailRowCount())
        m_detailSelection = {remembered};
    m_exportEnabled = true;
    const DetailView view = detailView();
    if (view == DetailView::Detail || view == DetailView::Host || view == DetailView::Domain)
        queueListedHosts();
    if (m_view)
        m_view->setWaitCursor(false);
    changed(StatisticsView::DetailRows | StatisticsView::DetailSelection |
            StatisticsView::Enabling | StatisticsView::StatusLine | StatisticsView::LookupStatus);
}

void StatisticsSession::sortDetailRows()
{
    const ListSortState &sort = m_states[size_t(currentTab())].views[size_t(detailView())].sort;
    if (detailView() == DetailView::Detail)
        sortDetailRecords(m_records, sort, m_texts);
    else
        sortTallyEntries(m_entries, detailView(), sort, m_services.hostNames);
    // Sorting moves the row that blinks, so its index has to be found again.
    updateBlinkRow();
}

// Shows another subset of the classes without classifying again. The -1 means no fallback: if the
// filter hides all selected classes, nothing is selected.
void StatisticsSession::refilterTargets()
{
    auto guard = m_engine.lock();
    const std::vector<ClassKey> kept = selectedTargetKeys();
    DetailHold hold(*this);
    fillTargetList();
    restoreTargetSelection(kept, -1);
    rebuildDetail();
}

// ---- the target list ----

void StatisticsSession::fillTargetList()
{
    const int tab = currentTab();
    TargetResult &result = m_engine.result(tab);
    const HostClass hostClass = m_engine.hostClass();
    m_targetRows.clear();
    m_targetSelection.clear();
    for (const auto &[key, entry] : result.classes)
        if (m_engine.classHits(entry, m_engine.serverFilter(), hostClass))
            m_targetRows.push_back(&entry);
    sortTargetRows(m_targetRows, m_states[size_t(tab)].sort, tab, hostClass, m_texts);
    // The engine's result keeps its own copy of the shown order, so whatever changes m_targetRows
    // by filling, sorting, adding or dropping must store it again.
    result.visible = m_targetRows;
    changed(StatisticsView::TargetRows | StatisticsView::StatusLine);
    // The hosts are queued in the sorted order of the list.
    if (tab == kHostTab) {
        std::vector<HostKey> hosts;
        hosts.reserve(m_targetRows.size());
        for (const ClassEntry *entry : m_targetRows)
            hosts.push_back(HostKey::fromText(entry->key.view()));
        requestLookups(hosts);
    }
}

std::vector<ClassKey> StatisticsSession::selectedTargetKeys() const
{
    std::vector<ClassKey> keys;
    // With 256 or more selected rows the result is empty, which callers cannot tell from no
    // selection; they then use their fallback row or select nothing.
    if (m_targetSelection.size() > kKeptSelectionLimit)
        return keys;
    for (int row : m_targetSelection)
        keys.push_back({m_targetRows[size_t(row)]->server, m_targetRows[size_t(row)]->key});
    return keys;
}

// Collects matching rows in list order, so the selection comes out ascending. The fallback row
// counts only if no key matched and it is within the list; -1 turns it off. The tab's remembered
// row is not changed here.
void StatisticsSession::restoreTargetSelection(const std::vector<ClassKey> &keys, int fallbackRow)
{
    std::vector<int> rows;
    if (!keys.empty()) {
        const std::set<ClassKey> wanted(keys.begin(), keys.end());
        for (size_t row = 0; row < m_targetRows.size(); ++row)
            if (wanted.count({m_targetRows[row]->server, m_targetRows[row]->key}))
                rows.push_back(int(row));
    }
    if (rows.empty() && fallbackRow >= 0 && size_t(fallbackRow) < m_targetRows.size())
        rows.push_back(fallbackRow);
    m_targetSelection = std::move(rows);
    changed(StatisticsView::TargetSelection | StatisticsView::StatusLine);
    rebuildDetail();
}

void StatisticsSession::selectTargets(std::vector<int> rows)
{
    auto guard = m_engine.lock();
    // Brings the rows into the form the other methods expect: valid, ascending and without
    // duplicates. In a list of 10 rows, {5, 2, 2, -1} becomes {2, 5}.
    std::erase_if(rows, [this](int r) { return r < 0 || size_t(r) >= m_targetRows.size(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Repeated notices of the same selection must not cause another tally.
    if (rows == m_targetSelection)
        return;
    m_targetSelection = std::move(rows);
    // Clearing the selection leaves the remembered row alone, so a later visit to the tab can
    // still return to it.
    if (!m_targetSelection.empty())
        m_states[size_t(currentTab())].selectedTarget = m_targetSelection.front();
    changed(StatisticsView::StatusLine);
    rebuildDetail();
}

void StatisticsSession::sortTargets(int column, bool ctrl)
{
    auto guard = m_engine.lock();
    TargetViewState &state = m_states[size_t(currentTab())];
    state.sort.click(column, ctrl);
    // Pointers to the classes are collected before sorting, since afterwards the old indexes stand
    // for other rows.
    std::vector<const ClassEntry *> selected;
    for (int row : m_targetSelection)
        selected.push_back(m_targetRows[size_t(row)]);
    sortTargetRows(m_targetRows, state.sort, currentTab(), m_engine.hostClass(), m_texts);
    m_engine.result(currentTab()).visible = m_targetRows;
    // The same classes stay selected; the detail list does not change.
    std::unordered_set<const ClassEntry *> wanted(selected.begin(), selected.end());
    m_targetSelection.clear();
    for (size_t row = 0; row < m_targetRows.size(); ++row)
        if (wanted.count(m_targetRows[row]))
            m_targetSelection.push_back(int(row));
    if (!m_targetSelection.empty())
        state.selectedTarget = m_targetSelection.front();
    changed(StatisticsView::TargetRows | StatisticsView::TargetSelection);
}

RcString StatisticsSession::targetCell(int row, int column, CellForm form) const
{
    // The list may already be empty when the view repaints during a pass, so an outdated row
    // number gets an empty text.
    if (row < 0 || size_t(row) >= m_targetRows.size())
        return RcString();
    return targetCellText(m_texts, currentTab(), *m_targetRows[size_t(row)], column, form,
                          m_engine.hostClass());
}

int StatisticsSession::targetRowStatus(int row) const
{
    if (currentTab() != kErrorTab || row < 0 || size_t(row) >= m_targetRows.size())
        return -1;
    // atoi reads the leading digits of the key, so "404" gives 404. A key that does not begin with
    // a number gives 0, not the -1 that stands for no status.
    return std::atoi(m_targetRows[size_t(row)]->key.c_str());
}

int StatisticsSession::targetHostState(int row) const
{
    if (currentTab() != kHostTab || row < 0 || size_t(row) >= m_targetRows.size())
        return -1;
    return hostState(HostKey::fromText(m_targetRows[size_t(row)]->key.view()),
                     m_services.hostNames);
}

uint64_t StatisticsSession::selectedTargetHits() const
{
    uint64_t hits = 0;
    for (int row : m_targetSelection)
        hits += classHitsUnder(*m_targetRows[size_t(row)], m_engine.hostClass());
    return hits;
}

// ---- filters ----

void StatisticsSession::chooseServer(int index)
{
    auto guard = m_engine.lock();
    m_serverIndex = clampIndex(index, m_serverItems.size());
    // Item 0 is "All Servers", a caption and not a server name, so it is passed on as an empty
    // filter.
    m_engine.setServerFilter(m_serverIndex == 0 ? RcString()
                                                : m_serverItems[size_t(m_serverIndex)]);
    refilterTargets();
}

// The order is fixed by the engine's selection numbers: 0 for all, 1 to n for the listed methods,
// n+1 for the rest. With 3 methods "Others" is position 4.
std::vector<RcString> StatisticsSession::methodItems() const
{
    std::vector<RcString> items{RcString("All Method")};
    for (const RcString &m : m_engine.filterLists().methods)
        items.push_back(m);
    items.push_back(RcString("Others"));
    return items;
}

void StatisticsSession::chooseMethod(int index)
{
    m_engine.setMethodSelection(clampIndex(index, m_engine.filterLists().methods.size() + 2));
    reclassify();
}

bool StatisticsSession::methodFilterEnabled() const
{
    return currentTab() != kTotalTab;
}

std::vector<RcString> StatisticsSession::statusItems() const
{
    std::vector<RcString> items{RcString("All Status")};
    for (int s : m_engine.filterLists().statuses)
        items.push_back(RcString::format("%03d", s));
    items.push_back(RcString("Errors"));
    return items;
}

void StatisticsSession::chooseStatus(int index)
{
    m_engine.setStatusSelection(clampIndex(index, m_engine.filterLists().statuses.size() + 2));
    reclassify();
}

bool StatisticsSession::statusFilterEnabled() const
{
    return currentTab() != kTotalTab && currentTab() != kErrorTab;
}

// The position of an item is cast directly to HostClass, so this order must match the values of
// that enumeration.
std::vector<RcString> StatisticsSession::hostClassItems()
{
    return {RcString("All Hosts"), RcString("Global"), RcString("Private")};
}

void StatisticsSession::chooseHostClass(int index)
{
    m_engine.setHostClass(HostClass(std::clamp(index, 0, 2)));
    refilterTargets();
}

// ---- period ----

void StatisticsSession::choosePeriodStart(int index)
{
    if (m_days.empty())
        return;
    m_startIndex = clampIndex(index, m_days.size());
    // Keeps the start from passing the end by moving the other bound along: with days 2 to 3
    // chosen, a new start of 5 gives 5 to 5.
    if (m_startIndex > m_endIndex)
        m_endIndex = m_startIndex;
    StatsDate start, end;
    // The engine's period changes only if both days can be read, so it never receives half of a
    // new period.
    if (parsePeriodDay(m_days[size_t(m_startIndex)], start) &&
        parsePeriodDay(m_days[size_t(m_endIndex)], end))
        m_engine.setPeriod(start, end);
    changed(StatisticsView::Periods);
    reclassify();
}

void StatisticsSession::choosePeriodEnd(int index)
{
    if (m_days.empty())
        return;
    m_endIndex = clampIndex(index, m_days.size());
    // The mirror case: with days 4 to 6 chosen, a new end of 1 pulls the start back and gives 1 to
    // 1.
    if (m_endIndex < m_startIndex)
        m_startIndex = m_endIndex;
    StatsDate start, end;
    if (parsePeriodDay(m_days[size_t(m_startIndex)], start) &&
        parsePeriodDay(m_days[size_t(m_endIndex)], end))
        m_engine.setPeriod(start, end);
    changed(StatisticsView::Periods);
    reclassify();
}

// ---- the detail list ----

size_t StatisticsSession::detailRowCount() const
{
    return detailView() == DetailView::Detail ? m_records.size() : m_entries.size();
}

// Tally views have one column more than m_detailColumns stores. With 4 stored columns, index 4
// exists in such a view, but setDetailColumnWidth ignores it.
int StatisticsSession::detailColumnCount() const
{
    return m_detailColumns->count() + (tallyView() ? 1 : 0);
}

void StatisticsSession::setDetailColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_detailColumns->count())
        m_detailColumns->setWidth(column, width);
}

RcString StatisticsSession::detailCell(int row, int column, CellForm form) const
{
    if (row < 0 || size_t(row) >= detailRowCount())
        return RcString();
    if (detailView() == DetailView::Detail) {
        if (column < 0 || column >= kDetailColumnCount)
            return RcString();
        return detailCellText(m_texts, currentTab(), *m_records[size_t(row)], DetailColumn(column),
                              form);
    }
    // In the off phase of the blinking the cell is blank only when drawn; other forms of the cell
    // still get the real text.
    if (row == m_blinkRow && m_blinkPhase && form == CellForm::Drawn)
        return RcString();
    return tallyCellText(m_entries[size_t(row)], column, form, m_tallyContext);
}

void StatisticsSession::selectDetailRows(std::vector<int> rows)
{
    auto guard = m_engine.lock();
    std::erase_if(rows, [this](int r) { return r < 0 || size_t(r) >= detailRowCount(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_detailSelection = std::move(rows);
    // Unlike the target list, an empty selection is remembered too, as -1, so the next rebuild
    // selects nothing.
    m_states[size_t(currentTab())].views[size_t(detailView())].selectedRow =
        m_detailSelection.empty() ? -1 : m_detailSelection.front();
    changed(StatisticsView::StatusLine);
}

void StatisticsSession::sortDetail(int column, bool ctrl)
{
    auto guard = m_engine.lock();
    DetailViewState &state = m_states[size_t(currentTab())].views[size_t(detailView())];
    state.sort.click(column, ctrl);
    if (detailView() == DetailView::Detail) {
        // Records can be recognised by address, because sorting moves only the pointers to them.
        std::unordered_set<const LogRecord *> wanted;
        for (int row : m_detailSelection)
            wanted.insert(m_records[size_t(row)]);
        sortDetailRows();
        m_detailSelection.clear();
        if (!wanted.empty())
            for (size_t row = 0; row < m_records.size(); ++row)
                if (wanted.count(m_records[row]))
                    m_detailSelection.push_back(int(row));
    } else {
        // Tally entries are stored by value and move when sorted, so an address would name a
        // position; the key identifies the entry instead.
        std::unordered_set<RcString> wanted;
        for (int row : m_detailSelection)
            wanted.insert(m_entries[size_t(row)].key);
        sortDetailRows();
        m_detailSelection.clear();
        if (!wanted.empty())
            for (size_t row = 0; row < m_entries.size(); ++row)
                if (wanted.count(m_entries[row].key))
                    m_detailSelection.push_back(int(row));
    }
    state.selectedRow = m_detailSelection.empty() ? -1 : m_detailSelection.front();
    changed(StatisticsView::DetailRows | StatisticsView::DetailSelection |
            StatisticsView::StatusLine);
}

int StatisticsSession::detailRowStatus(int row) const
{
    if (detailView() != DetailView::Detail || row < 0 || size_t(row) >= m_records.size())
        return -1;
    const LogRecord &r = *m_records[size_t(row)];
    // Session rows stand among the records of the Detail view but are reported as having no
    // status.
    return isSessionRow(r) ? -1 : r.status;
}

std::optional<RcString> StatisticsSession::hostOfDetailRow(int row) const
{
    if (row < 0 || size_t(row) >= detailRowCount())
        return std::nullopt;
    if (detailView() == DetailView::Detail)
        return recordHostText(*m_records[size_t(row)]);
    if (detailView() == DetailView::Host)
        return m_entries[size_t(row)].key;
    return std::nullopt;
}

int StatisticsSession::detailHostState(int row) const
{
    if (detailView() == DetailView::Detail && currentTab() == kHostTab)
        return -1; // the Host column is hidden
    const std::optional<RcString> host = hostOfDetailRow(row);
    if (!host)
        return -1;
    if (detailView() == DetailView::Detail) {
        const LogRecord &r = *m_records[size_t(row)];
        // The key is built from the record and not from its host text, so a logged host name and a
        // bare address remain distinct.
        return hostState(r.hostName.empty() ? HostKey(r.address) : HostKey(r.address, r.hostName),
                         m_services.hostNames);
    }
    return hostState(HostKey::fromText(host->view()), m_services.hostNames);
}

// ---- status texts ----

RcString StatisticsSession::statusLine() const
{
    StatusLineCounts c;
    c.targetTab = currentTab();
    c.selectedTargets = int(m_targetSelection.size());
    c.targetRows = int(m_targetRows.size());
    c.selectedRows = int(m_detailSelection.size());
    c.detailRows = int(detailRowCount());
    c.tallyView = tallyView();
    c.targetHits = selectedTargetHits();
    for (const TallyEntry &e : m_entries)
        c.allSum += e.count;
    // In the Detail view the selected rows index m_records while m_entries is empty, so the check
    // skips them and the sum stays 0.
    for (int row : m_detailSelection)
        if (size_t(row) < m_entries.size())
            c.selectedSum += m_entries[size_t(row)].count;
    return statusLineText(c);
}

RcString StatisticsSession::lookupStatus() const
{
    StatsLookups *lookups = m_services.lookups;
    return lookupStatusText(lookups && lookups->hasThreads(),
                            lookups ? lookups->pendingCount() : 0);
}

// ---- host look-ups ----

void StatisticsSession::requestLookups(const std::vector<HostKey> &hosts)
{
    StatsLookups *lookups = m_services.lookups;
    if (!lookups || !m_shown)
        return;
    // A new request replaces what was still queued instead of adding to it. On the Host tab the
    // detail list's hosts can therefore displace those queued by fillTargetList.
    lookups->clearQueue();
    lookups->queueHosts(hosts);
    // Opens the way for hostResolved, which ignores names until a request has been made.
    m_lookupsRequested = true;
    changed(StatisticsView::LookupStatus);
}

void StatisticsSession::queueListedHosts()
{
    if (!m_services.lookups || !m_shown)
        return;
    std::vector<HostKey> hosts;
    if (detailView() == DetailView::Detail) {
        std::unordered_set<uint32_t> seen;
        for (const LogRecord *r : m_records)
            if (r->hostName.empty() && seen.insert(r->address).second)
                hosts.emplace_back(r->address);
    } else if (detailView() == DetailView::Host) {
        for (const TallyEntry &e : m_entries)
            hosts.push_back(HostKey::fromText(e.key.view()));
    } else {
        // The Domain view: the clients of the selected targets.
        std::unordered_set<uint32_t> seen;
        for (const ClassEntry *entry : m_tallies.selectedClasses())
            for (const LogRecord *r : entry->records)
                if (r->hostName.empty() && seen.insert(r->address).second)
                    hosts.emplace_back(r->address);
    }
    requestLookups(hosts);
}

// Tells the view which rows show the address that was just resolved. In the Detail view only rows
// firstRow to lastRow, both included, are searched, so a name costs little in a long list.
StatisticsSession::Repaint StatisticsSession::hostResolved(Ipv4Address address, int firstRow,
                                                           int lastRow)
{
    Repaint repaint;
    // The engine lock is recursive and would let a call from the pass's own thread through, so
    // m_busy has to keep it out while the lists are being rebuilt.
    if (!m_shown || !m_lookupsRequested || m_busy)
        return repaint;
    auto guard = m_engine.lock();
    changed(StatisticsView::LookupStatus);
    const RcString text = dottedQuad(address);
    if (currentTab() == kHostTab)
        for (size_t row = 0; row < m_targetRows.size(); ++row)
            if (m_targetRows[row]->key == text) {
                repaint.targetRow = int(row);
                break;
            }
    if (detailView() == DetailView::Detail) {
        repaint.wholeRows = currentTab() == kTotalTab;
        // Turns the inclusive lastRow into an exclusive end: with 6 records, 9 gives 6, and -1
        // gives 0, so no row is searched.
        const size_t end = std::min(m_records.size(), size_t(std::max(lastRow, -1) + 1));
        for (size_t row = size_t(std::max(firstRow, 0)); row < end; ++row)
            if (m_records[row]->address == address && m_records[row]->hostName.empty())
                repaint.detailRows.push_back(int(row));
    } else if (detailView() == DetailView::Host) {
        for (size_t row = 0; row < m_entries.size(); ++row)
            if (m_entries[row].key == text) {
                repaint.detailRows.push_back(int(row));
                break;
            }
    } else if (detailView() == DetailView::Domain && !m_refresh.paused()) {
        const int pending = m_services.lookups ? m_services.lookups->pendingCount() : 0;
        // The timer can still be off here if updateBlinkRow last ran while the look-up service had
        // no threads.
        if (pending > 0 && m_blinkRow >= 0 && !m_blinkRunning && m_services.lookups &&
            m_services.lookups->hasThreads()) {
            m_blinkRunning = true;
            if (m_view)
                m_view->runBlinkTimer(true);
        }
        // One new name can move counts between domains, so the view needs a new tally and not a
        // repaint. m_refresh decides from the pending count and the time whether to do it now,
        // which spares a tally for each name.
        if (m_refresh.nameArrived(pending, m_blinkRow >= 0, now()))
            rebuildDomain();
    }
    return repaint;
}

// Refreshes the entries in place, keeping the selection by key. A selected domain that has
// disappeared is dropped from the selection, but the remembered row stays as it was.
void StatisticsSession::rebuildDomain()
{
    std::unordered_set<RcString> wanted;
    for (int row : m_detailSelection)
        wanted.insert(m_entries[size_t(row)].key);
    m_tallies.tallyDetail();
    m_entries = m_tallies.tally().entries();
    m_tallyContext = tallyTextContext(m_tallies, &m_analysis);
    sortDetailRows();
    m_detailSelection.clear();
    for (size_t row = 0; row < m_entries.size(); ++row)
        if (wanted.count(m_entries[row].key))
            m_detailSelection.push_back(int(row));
    // Gives m_refresh the time at which the rebuild ended, for its next decision.
    m_refresh.rebuilt(now());
    changed(StatisticsView::DetailRows | StatisticsView::DetailSelection |
            StatisticsView::StatusLine);
}

void StatisticsSession::updateBlinkRow()
{
    m_blinkRow = tallyView() ? queryingRow(m_entries) : -1;
    // Blinking needs a row to blink, updating not paused, look-up threads and a visible window.
    const bool run = m_blinkRow >= 0 && !m_refresh.paused() && m_services.lookups &&
                     m_services.lookups->hasThreads() && m_shown;
    // Otherwise a stop in the off phase would leave the row drawn blank.
    if (!run)
        m_blinkPhase = false;
    // The view is told only when the state changes, so repeated calls do not restart a running
    // timer.
    if (run != m_blinkRunning) {
        m_blinkRunning = run;
        if (m_view)
            m_view->runBlinkTimer(run);
    }
}

// Returns true only if the phase was flipped and the row needs drawing. A tick that finds no
// blinking row stops the timer itself.
bool StatisticsSession::blinkTick()
{
    if (m_busy)
        return false;
    if (m_blinkRow < 0) {
        if (m_blinkRunning && m_view)
            m_view->runBlinkTimer(false);
        m_blinkRunning = false;
        m_blinkPhase = false;
        return false;
    }
    if (m_refresh.paused())
        return false;
    m_blinkPhase = !m_blinkPhase;
    changed(StatisticsView::Blink);
    return true;
}

void StatisticsSession::setUpdatePaused(bool paused)
{
    m_refresh.setPaused(paused);
    if (paused) {
        m_blinkPhase = false;
        updateBlinkRow();
        changed(StatisticsView::Blink);
    } else if (detailView() == DetailView::Domain && !m_targetSelection.empty()) {
        // Names that arrived during the pause did not rebuild the view, so it catches up at once.
        // The sorting inside rebuildDomain also restarts the blinking if it is still needed.
        rebuildDomain();
    } else {
        updateBlinkRow();
    }
}

// ---- export ----

CsvExportSource StatisticsSession::exportSource() const
{
    // The selected classes are passed in list order, as the selection is kept ascending.
    std::vector<const ClassEntry *> selected;
    for (int row : m_targetSelection)
        selected.push_back(m_targetRows[size_t(row)]);
    return CsvExportSource{.texts = m_texts,
                           .targetTab = currentTab(),
                           .view = detailView(),
                           .selectedTargets = selected,
                           .serverColumnName = m_targetColumns.storedName(0),
                           .targetColumnName = m_targetColumns.caption(1),
                           .columns = *m_detailColumns,
                           .records = m_records,
                           .tallyRows = m_entries,
                           .percentageBase = m_tallies.tally().selectionTotal()};
}

bool StatisticsSession::exportStatistics(
    const std::function<std::optional<std::string>(const RcString &)> &chooseFile)
{
    auto guard = m_engine.lock();
    if (!m_services.prompter)
        return false;
    // Export is switched off for the view while the file is chosen and written, and switched on
    // again whether or not it succeeded.
    m_exportEnabled = false;
    changed(StatisticsView::Enabling);
    // The qualification is needed: inside this method the plain name would find the member
    // function, not the free one.
    const bool written = bv::exportStatistics(exportSource(), chooseFile, *m_services.prompter);
    m_exportEnabled = true;
    changed(StatisticsView::Enabling);
    return written;
}

// ---- the program's look-up service ----

bool HostsLookups::hasThreads() const
{
    // HostsLookups offers the calls the session makes on its look-up service and forwards them to
    // m_hosts, so the session does not depend on that class.
    return m_hosts.hasWorkers();
}

int HostsLookups::pendingCount() const
{
    return m_hosts.pendingCount();
}

void HostsLookups::clearQueue()
{
    m_hosts.clearQueue();
}

void HostsLookups::queueHosts(const std::vector<HostKey> &hosts)
{
    // m_sink goes along with the hosts, so the caller of queueHosts need not supply it.
    m_hosts.queueHosts(m_sink, hosts);
}

} // namespace bv

namespace bv {

// For selections not made in the list itself: unlike selectTargets, it also tells the view to show
// the new selection.
void StatisticsSession::selectTargetsByProgram(std::vector<int> rows)
{
    auto guard = m_engine.lock();
    selectTargets(std::move(rows));
    // Repeated here because selectTargets returns early for an unchanged selection, for instance
    // one set by restoreTargetSelection, which does not record the remembered row.
    if (!m_targetSelection.empty())
        m_states[size_t(currentTab())].selectedTarget = m_targetSelection[0];
    changed(StatisticsView::TargetSelection);
}

void StatisticsSession::removeTargetRows(const std::vector<int> &rows)
{
    auto guard = m_engine.lock();
    // The keys are copied first, since dropRows empties the list that the row numbers refer to and
    // the classes are then erased. Row numbers outside the list are ignored.
    std::vector<ClassKey> keys;
    for (int row : rows)
        if (row >= 0 && size_t(row) < m_targetRows.size())
            keys.push_back({m_targetRows[size_t(row)]->server, m_targetRows[size_t(row)]->key});
    DetailHold hold(*this);
    dropRows();
    TargetResult &result = m_engine.result(currentTab());
    for (const ClassKey &key : keys)
        result.classes.erase(key);
    fillTargetList();
    restoreTargetSelection({}, -1);
}

void StatisticsSession::appendTargetClass(const RcString &server, const RcString &key)
{
    auto guard = m_engine.lock();
    const std::vector<ClassKey> kept = selectedTargetKeys();
    ClassEntry &entry = m_engine.findOrAddClass(server, key);
    // An already listed class is left as it is, so it never appears twice; finding or adding the
    // class in the engine has no further effect then.
    for (const ClassEntry *row : m_targetRows)
        if (row == &entry)
            return;
    // The new row goes to the end regardless of the sort order and stays there until the list is
    // next sorted or filled.
    m_targetRows.push_back(&entry);
    m_engine.result(currentTab()).visible = m_targetRows;
    changed(StatisticsView::TargetRows | StatisticsView::StatusLine);
    DetailHold hold(*this);
    restoreTargetSelection(kept, -1);
}

// Takes the row out of the list only. The class remains in the engine's result, so the next
// fillTargetList can bring it back.
void StatisticsSession::dropTargetRow(int row)
{
    auto guard = m_engine.lock();
    if (row < 0 || size_t(row) >= m_targetRows.size())
        return;
    const bool wasCurrent = currentTarget() == row;
    std::vector<ClassKey> kept = selectedTargetKeys();
    const ClassKey gone{m_targetRows[size_t(row)]->server, m_targetRows[size_t(row)]->key};
    // ClassKey is compared by its ordering: two keys are equal when neither is less than the
    // other.
    std::erase_if(kept, [&](const ClassKey &k) { return !(k < gone) && !(gone < k); });
    DetailHold hold(*this);
    m_targetRows.erase(m_targetRows.begin() + row);
    m_engine.result(currentTab()).visible = m_targetRows;
    changed(StatisticsView::TargetRows | StatisticsView::StatusLine);
    // The rows below move up, so the selection is restored by key: with rows 2 and 5 selected,
    // dropping row 3 leaves 2 and 4. Dropping the current row clears the whole selection.
    restoreTargetSelection(wasCurrent ? std::vector<ClassKey>{} : kept, -1);
}

} // namespace bv
