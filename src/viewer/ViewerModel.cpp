/*
 * Turns one day of a log set into the lists, counters and detail texts that the viewer shows. Data
 * runs one way: analyseDay() reads the day's records and builds sessions from them,
 * refreshSessions() marks and lists those that pass the filters, and the selection then fills the
 * record list and the detail pane. The steps share vectors of positions: a selected row indexes
 * m_shown, whose entries index m_sessions, and both a session's firstRecord and the entries of
 * m_detailRecords index m_dayRecords. Each stage must therefore be rebuilt when the one before it
 * changes. The view learns of changes through notify() with flags naming the parts to repaint.
 */
#include "viewer/ViewerModel.h"

#include "foundation/FatalError.h"
#include "foundation/Saturating.h"
#include "foundation/TextFormat.h"
#include "foundation/UrlDecode.h"
#include "logs/DayRecordReader.h"
#include "logs/LineParser.h"
#include "logs/LogReaders.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "viewer/DayAnalysis.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string_view>
#include <unordered_set>

namespace bv {

namespace {

const char *kCaption = "Brisvane";

bool startsWith(const RcString &text, const RcString &prefix)
{
    // An empty prefix matches every text, which is how an unset filter lets all sessions through.
    return text.size() >= prefix.size() &&
           std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

HostKey hostOf(const Session &s)
{
    return HostKey(s.address, s.hostName);
}

} // namespace

bool equalIgnoringAsciiCase(const RcString &a, const RcString &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z')
            y = y - 'A' + 'a';
        if (x != y)
            return false;
    }
    return true;
}

RcString Selector::filterText() const
{
    // Entry 0 is the "All ..." line, so it gives the empty text just as an index outside the list
    // does.
    if (selected <= 0 || size_t(selected) >= items.size())
        return RcString();
    return items[selected];
}

int Selector::find(const RcString &text) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (equalIgnoringAsciiCase(items[i], text))
            return int(i);
    return -1;
}

// A null view is replaced by m_noView, so m_view is used without a test. A null progress factory
// is kept as it is, and analyseDay() tests for it.
ViewerModel::ViewerModel(Prompter &prompter, ProgressFactory *progress, ViewerServices &services,
                         ViewerView *view)
    : m_prompter(prompter), m_progress(progress), m_services(services),
      m_view(view ? view : &m_noView)
{
    m_server.items = {RcString("All Servers")};
    m_server.selected = 0;
    m_user.items = {RcString("All Users")};
    m_user.selected = 0;
    m_counters[1] = RcString("0");
}

// Takes the starting values without writing them to the settings and without filtering the
// sessions again, unlike chooseHostClass() and chooseHide0(). A class outside 0 to 2, such as 3,
// becomes 0.
void ViewerModel::setInitialFilters(int hostClass, bool hide0)
{
    m_hostClass = hostClass >= 0 && hostClass <= 2 ? hostClass : 0;
    m_hide0 = hide0;
    notify(FiltersChanged);
}

// Keeps the pointer, so the log set has to stay alive while the model uses it. The sessions and
// records already held stay until analyseDay() runs.
void ViewerModel::setLogSet(const LogSet *logSet)
{
    m_logSet = logSet;
    m_selectedDay = -1;
    m_search.position = 0;
    notify(DaysChanged);
}

int ViewerModel::dayCount() const
{
    return m_logSet ? int(m_logSet->days.size()) : 0;
}

RcString ViewerModel::dayText(int index) const
{
    if (index < 0 || index >= dayCount())
        return RcString();
    const DayKey &k = m_logSet->days[index].key;
    return RcString::format("%4d/%02d/%02d", k.year, k.month, k.day);
}

// Moves the selection only; the day's content changes when analyseDay() follows. An index outside
// the list is stored as -1.
void ViewerModel::selectDay(int index)
{
    m_selectedDay = index >= 0 && index < dayCount() ? index : -1;
    notify(DaysChanged);
}

void ViewerModel::showNewestDay()
{
    // Without days this passes -1, and analyseDay() then takes its branch for an empty log set and
    // clears the lists.
    selectDay(dayCount() - 1);
    analyseDay(kNothingExpanded);
}

void ViewerModel::chooseDay(int index)
{
    selectDay(index);
    analyseDay(kNothingExpanded);
}

void ViewerModel::chooseServer(int index)
{
    // The index is stored unchecked, because filterText() reads one outside the list as "no
    // filter". The day is not read again: the sessions in memory are only filtered anew.
    m_server.selected = index;
    notify(FiltersChanged);
    refreshSessions(true);
}

void ViewerModel::chooseUser(int index)
{
    m_user.selected = index;
    notify(FiltersChanged);
    refreshSessions(true);
}

void ViewerModel::chooseHostClass(int hostClass)
{
    m_hostClass = hostClass >= 0 && hostClass <= 2 ? hostClass : 0;
    m_services.writeFilterSettings(m_hostClass, m_hide0);
    notify(FiltersChanged);
    refreshSessions(true);
}

void ViewerModel::chooseHide0(bool on)
{
    m_hide0 = on;
    m_services.writeFilterSettings(m_hostClass, m_hide0);
    notify(FiltersChanged);
    refreshSessions(true);
}

// Saves and announces the defaults but leaves the session list as it was; a caller that wants it
// to follow must call refreshSessions(), as widenFilters() does.
void ViewerModel::resetFilters()
{
    m_server.selected = 0;
    m_user.selected = 0;
    m_hostClass = 0;
    m_hide0 = false;
    m_services.writeFilterSettings(m_hostClass, m_hide0);
    notify(FiltersChanged);
}

void ViewerModel::widenFilters()
{
    resetFilters();
    refreshSessions(false);
}

const RcString &ViewerModel::counterText(MainControl control) const
{
    // The method returns a reference, so the empty text for other controls has to outlive the
    // call.
    static const RcString none;
    switch (control) {
    case MainControl::AccessCounter:
        return m_counters[0];
    case MainControl::SessionCounter:
        return m_counters[1];
    case MainControl::ByteCounter:
        return m_counters[2];
    default:
        return none;
    }
}

std::vector<int32_t> ViewerModel::sessionRecords(const Session &session) const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return bv::sessionRecords(session, m_dayRecords, hostRule());
}

void ViewerModel::showWarning(const RcString &text)
{
    m_prompter.warn(kCaption, text.str());
}

bool ViewerModel::askYesNo(const RcString &text)
{
    return m_prompter.askYesNo(kCaption, text.str());
}

// --- day analysis ---------------------------------------------------------------------------

void ViewerModel::clearDay()
{
    // Everything below holds positions in the records or sessions, or rows built on them, so it is
    // all emptied together.
    m_dayRecords.clear();
    m_sessions.clear();
    m_shown.clear();
    m_rowsByAddressValid = false;
    m_detailRecords.clear();
    m_selectedRows.clear();
    m_current = -1;
    m_selectedRecordRow = -1;
}

void ViewerModel::analyseDay(uint32_t expandedNetwork)
{
    try {
        m_expanded = expandedNetwork;
        // The same steps run on empty vectors: the selectors shrink to their "All ..." entries and
        // refreshSessions() writes the counters.
        if (!m_logSet || m_logSet->days.empty()) {
            clearDay();
            notify(RecordRowsChanged | SessionRowsChanged);
            fillServerUserSelectors();
            refreshSessions(false);
            return;
        }
        // The log set has days but none is selected: the content shown before stays untouched.
        if (m_selectedDay < 0 || size_t(m_selectedDay) >= m_logSet->days.size())
            return;

        WaitCursor wait(*m_view);
        const DayEntry &entry = m_logSet->days[m_selectedDay];
        DayReader reader(*m_logSet, entry);
        // Tested before anything is given up, so a day that can't be opened leaves the previous
        // one on display. Only a failed seek is reported.
        if (!reader.valid()) {
            if (reader.seekFailed())
                showWarning(RcString("Intenal error"));
            return;
        }

        m_counters[0] = RcString();
        notify(CountersChanged);
        // The records of the day before lend their memory to the day's: the reading threads
        // give back their texts as they overwrite them. Meanwhile the model holds no records.
        std::vector<LogRecord> records = std::move(m_dayRecords);
        m_dayRecords.clear();
        m_detailRecords.clear();
        m_selectedRecordRow = -1;
        notify(RecordRowsChanged);

        std::unique_ptr<ProgressWindow> progress;
        const int64_t distance = reader.endOffset() > reader.startOffset()
                                     ? int64_t(reader.endOffset() - reader.startOffset())
                                     : 0;
        // A twentieth of the distance, despite the name. For 100,000,000 bytes it is 5,000,000:
        // the range is 110,000,000, reading moves the bar up to 100,000,000, and the two steps
        // after it go to 105,000,000 and 110,000,000.
        const int64_t third = distance / 20;
        // The window is made only for a day above the threshold and when a factory was given; the
        // null pointer otherwise is tested at each use below.
        if (distance > kProgressThreshold && m_progress) {
            progress = m_progress->create();
            const DayKey &k = entry.key;
            progress->open(sj("ログデータの分析中..."),
                           RcString::format(sj("%4d/%02d/%02dのログデータを分析しています..."),
                                            k.year, k.month, k.day)
                               .str());
            progress->setRange(0, distance + 2 * third);
        }

        // Has to come before the build, as it puts the records that the sessions are made from
        // into m_dayRecords.
        readDay(entry, records, progress.get());
        // The bar steps by a twentieth of the day's bytes for the runs, and again for the merge.
        m_sessionBuilder.build(m_dayRecords, m_sessionSeconds, hostRule(), m_sessions, [&] {
            if (progress)
                progress->setPosition(distance + third);
        });
        if (progress)
            progress->setPosition(distance + 2 * third);

        // The selectors come first: they move the selected index to the same name in the new list,
        // and refreshSessions() reads its filter texts through that index.
        fillServerUserSelectors();
        refreshSessions(false);
        if (progress)
            progress->close();
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

void ViewerModel::readDay(const DayEntry &entry, std::vector<LogRecord> &records,
                          ProgressWindow *progress)
{
    DayRecordReader::Progress step;
    // Without a progress window the callback stays empty and the read can't be aborted from here.
    if (progress) {
        step = [progress](FileOffset done) {
            // Pumping comes before the test, so an abort taken in by the window counts in this
            // same step. Returning false asks the reader to stop.
            progress->pump();
            if (progress->aborted())
                return false;
            progress->setPosition(int64_t(done));
            return true;
        };
    }
    const DayRecordReader::Result result =
        m_dayReader.read(*m_logSet, entry, parseSettings(), records, step);
    // Done after a failed or aborted read as well: the sessions are then built from whatever
    // records the reader left.
    m_dayRecords = std::move(records);
    // An abort was the user's own choice, so it brings no warning even if a read failed too.
    if (result.readFailed && !result.aborted)
        showWarning(RcString(sj("ログファイルの読み込みエラーが発生しました。"
                                "ログデータを正しく読み込めません。")));
}

void ViewerModel::fillServerUserSelectors()
{
    // The selected name is copied, not its index: the list is about to be replaced, and the same
    // server may stand at another place in the new one.
    const RcString server =
        m_server.selected >= 0 && size_t(m_server.selected) < m_server.items.size()
            ? m_server.items[m_server.selected]
            : RcString();
    const RcString user = m_user.selected >= 0 && size_t(m_user.selected) < m_user.items.size()
                              ? m_user.items[m_user.selected]
                              : RcString();
    // Sessions in a row mostly share their server and user: those are not looked up again.
    std::set<RcString> servers, users;
    const RcString *lastServer = nullptr, *lastUser = nullptr;
    // Sessions with a count of 0 are skipped here, as they are in the filtering, the shown list
    // and the search for a record's session.
    for (const Session &s : m_sessions) {
        if (s.count == 0)
            continue;
        if (!lastServer || !(s.server == *lastServer))
            servers.insert(s.server);
        if (!lastUser || !(s.user == *lastUser))
            users.insert(s.user);
        lastServer = &s.server;
        lastUser = &s.user;
    }
    m_server.items.assign(1, RcString("All Servers"));
    m_server.items.insert(m_server.items.end(), servers.begin(), servers.end());
    m_user.items.assign(1, RcString("All Users"));
    m_user.items.insert(m_user.items.end(), users.begin(), users.end());
    // find() gives -1 for a name the new day doesn't have, and max() turns that into 0, the "All
    // Servers" entry. A server at index 3 that is now at 1 gets 1.
    m_server.selected = std::max(0, m_server.find(server));
    m_user.selected = std::max(0, m_user.find(user));
    notify(SelectorsChanged | FiltersChanged);
}

// Applies the filters to the sessions in memory and selects something in the new list. With
// keepSelection the sessions selected before are found again by their first records; if none is
// left, or nothing was to be kept, the last row is selected.
void ViewerModel::refreshSessions(bool keepSelection)
{
    std::vector<LogRecord> remembered;
    // The first records are copied because rebuildShownList() clears the rows. Each shown session
    // is later compared with each remembered record, so a selection above the limit is dropped
    // rather than searched for.
    if (keepSelection && m_current >= 0 && m_selectedRows.size() <= kMaxKeptSelection) {
        for (int row : m_selectedRows)
            remembered.push_back(m_dayRecords[m_sessions[m_shown[row]].firstRecord]);
    }

    const RcString server = m_server.filterText();
    const RcString user = m_user.filterText();
    for (Session &s : m_sessions) {
        if (s.count == 0)
            continue;
        // The filters match the beginning of the name, not the whole: "www" also shows sessions of
        // a server "www2".
        bool visible = startsWith(s.server, server) && startsWith(s.user, user);
        // Class 2 keeps private hosts, 1 keeps the others, and 0 skips the question to the
        // services altogether.
        if (visible && m_hostClass != 0) {
            const bool isPrivate = m_services.isPrivateHost(hostOf(s));
            visible = m_hostClass == 2 ? isPrivate : !isPrivate;
        }
        s.visible = visible;
    }

    rebuildShownList();

    std::vector<int> found;
    if (!remembered.empty()) {
        // The rows are walked upwards, so found is in ascending order, with the topmost row at its
        // front and the lowest at its back.
        for (size_t row = 0; row < m_shown.size(); ++row) {
            const LogRecord &first = m_dayRecords[m_sessions[m_shown[row]].firstRecord];
            for (const LogRecord &r : remembered)
                if (first == r) {
                    found.push_back(int(row));
                    break;
                }
        }
    }
    if (!found.empty()) {
        // Both ends are read before the vector is moved away on the next line.
        const int scrollRow = found.front(), lastRow = found.back();
        selectSessionRows(std::move(found), scrollRow, lastRow);
    } else if (!m_shown.empty()) {
        const int last = int(m_shown.size()) - 1;
        selectSessionRows({last}, last, last);
    }
}

// Lists the sessions that pass the filters in their order in m_sessions, which undoes any sorting,
// and drops the selection. Callers have to set the visible marks first and select rows afterwards.
void ViewerModel::rebuildShownList()
{
    m_shown.clear();
    m_rowsByAddressValid = false;
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        const Session &s = m_sessions[i];
        // "Hide 0" is tested here and not folded into s.visible, so that locateRecord() can tell
        // which of the two hides a session.
        if (s.count != 0 && s.visible && (!m_hide0 || s.bytes != 0))
            m_shown.push_back(int32_t(i));
    }
    m_selectedRows.clear();
    m_current = -1;
    unsigned what = SessionRowsChanged | SessionSelectionChanged | CountersChanged | DetailChanged;
    // Only an empty list clears the records here. Otherwise refreshSessions() selects a row next,
    // and showing that session replaces them.
    if (m_shown.empty()) {
        m_detailRecords.clear();
        m_selectedRecordRow = -1;
        what |= RecordRowsChanged | RecordSelectionChanged;
    }

    int64_t accesses = 0, bytes = 0;
    for (int32_t i : m_shown) {
        accesses += m_sessions[i].count;
        bytes = saturatingAdd(bytes, m_sessions[i].bytes);
    }
    const int32_t recordCount = m_logSet ? m_logSet->recordCount : 0;
    const int64_t byteTotal = m_logSet ? m_logSet->byteTotal : 0;
    // Shown against total: 1,234 accesses in the listed sessions out of 56,789 in the log set give
    // "1,234 / 56,789". The second number covers all days, not just the selected one.
    m_counters[0] = RcString::format("%s / %s", formatGrouped64(accesses).c_str(),
                                     formatGrouped(recordCount).c_str());
    m_counters[1] = formatGrouped(int32_t(m_shown.size()));
    m_counters[2] = RcString::format("%s / %s", formatBytesShort(bytes).c_str(),
                                     formatBytesShort(byteTotal).c_str());

    m_detail = DetailPane();
    notify(what);

    // Each host once, at its latest shown session: a busy day shows one host in many.
    std::vector<HostKey> hosts;
    std::unordered_set<uint32_t> addresses;
    std::unordered_set<std::string_view> names;
    // Walked from the end, so each host is queued from its last listed session and the hosts of
    // the last rows come first. A session with a host name is told apart by that name, one without
    // by its address. The name views point into m_sessions, which doesn't change here.
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        const Session &s = m_sessions[*it];
        if (s.hostName.empty() ? addresses.insert(s.address).second
                               : names.insert(s.hostName.view()).second)
            hosts.push_back(hostOf(s));
    }
    m_services.queueHosts(hosts);
}

// --- selections -----------------------------------------------------------------------------

void ViewerModel::sessionSelectionChanged(std::vector<int> rows, int changedRow)
{
    applySessionSelection(std::move(rows), changedRow);
}

// For selections made by the model rather than by the user: it also scrolls the list, unless
// scrollRow is negative.
void ViewerModel::selectSessionRows(std::vector<int> rows, int scrollRow, int changedRow)
{
    applySessionSelection(std::move(rows), changedRow);
    if (scrollRow >= 0)
        m_view->scrollSessionIntoView(scrollRow);
}

void ViewerModel::applySessionSelection(std::vector<int> rows, int changedRow)
{
    const int shown = int(m_shown.size());
    // The rows end up in range, ascending and unique, which the binary search in locateRecord()
    // needs. With 10 rows shown, {5, 2, 99, 5} becomes {2, 5}.
    std::erase_if(rows, [shown](int r) { return r < 0 || r >= shown; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selectedRows = std::move(rows);
    unsigned what = SessionSelectionChanged;
    // Row numbers start at 0 and the counter at 1: row 4 of 120 gives "5 / 120". A negative row
    // leaves the counter alone.
    if (changedRow >= 0) {
        m_counters[1] = RcString::format("%s / %s", formatGrouped(changedRow + 1).c_str(),
                                         formatGrouped(shown).c_str());
        what |= CountersChanged;
    }
    notify(what);
    if (m_selectedRows.empty())
        return; // the right-hand side keeps its content
    // Holds the position in m_sessions, not the row, so it stays right when the list is sorted.
    m_current = m_shown[m_selectedRows.front()];
    showSessionDetail();
}

// Lists the records of all selected sessions together, while the host, server and user come from
// the topmost one alone. Needs at least one selected row and m_current set, as
// applySessionSelection() ensures.
void ViewerModel::showSessionDetail()
{
    WaitCursor wait(*m_view);
    const Session &current = m_sessions[m_current];
    const LogRecord &f = m_dayRecords[current.firstRecord];
    m_detail.host = hostText(f.address, f.hostName);
    m_detail.serverUser = serverUserText(f.server, f.user);

    m_detailRecords.clear();
    int64_t bytes = 0;
    for (int row : m_selectedRows) {
        for (int32_t p : sessionRecords(m_sessions[m_shown[row]])) {
            m_detailRecords.push_back(p);
            bytes = saturatingAdd(bytes, m_dayRecords[p].size);
        }
    }
    // Cleared before the ordering, which would otherwise try to keep a row of the previous list
    // selected.
    m_selectedRecordRow = -1;
    if (m_detailRecords.empty()) {
        notify(RecordRowsChanged | RecordSelectionChanged | DetailChanged);
        return;
    }
    // Line order; the one notification below repaints the list.
    orderRecords(-1, false);

    m_detail.recordCount = RcString::fromInt(int64_t(m_detailRecords.size()));
    // Up to 1073741824 the sum fits an int32_t and is written in the long form; a sum of
    // 3,000,000,000 would not fit and takes the short form.
    m_detail.recordBytes = bytes < 0 || bytes <= 1073741824 ? formatBytesLong(int32_t(bytes))
                                                            : formatBytesShort(bytes);
    const HostKey host = hostOf(current);
    const RcString known = m_services.knownName(host);
    if (!known.empty()) {
        m_detail.host = known;
        m_detail.browseMode = true;
    } else {
        // The text shown for now; when the name arrives later, hostResolved() replaces it and
        // turns browse mode on.
        m_detail.host = m_services.nameOrQueue(host);
        m_detail.browseMode = false;
    }
    m_selectedRecordRow = 0;
    showRecordDetail(m_detailRecords[0]);
    notify(RecordRowsChanged | RecordSelectionChanged | DetailChanged);
}

// Takes a name found for an address: updates the detail pane if the current session has that
// address and no host name, and returns the rows of all such sessions.
std::vector<int> ViewerModel::hostResolved(uint32_t address, const RcString &text)
{
    if (m_current >= 0) {
        const Session &s = m_sessions[m_current];
        if (s.hostName.empty() && s.address == address) {
            m_detail.host = text;
            m_detail.browseMode = true;
            notify(DetailChanged);
        }
    }
    // The map is built at the first answer after the shown list changed and then serves the
    // following ones, so many answers don't each walk the list. Whatever changes m_shown must
    // reset the flag.
    if (!m_rowsByAddressValid) {
        m_rowsByAddress.clear();
        for (size_t row = 0; row < m_shown.size(); ++row) {
            const Session &s = m_sessions[m_shown[row]];
            if (s.hostName.empty())
                m_rowsByAddress[s.address].push_back(int(row));
        }
        m_rowsByAddressValid = true;
    }
    const auto it = m_rowsByAddress.find(address);
    return it != m_rowsByAddress.end() ? it->second : std::vector<int>();
}

// Unlike hostResolved(), this doesn't check which session is current, so the caller must know that
// the name belongs to it.
void ViewerModel::showLookedUpName(const RcString &name)
{
    m_detail.host = name;
    m_detail.browseMode = true;
    notify(DetailChanged);
}

void ViewerModel::recordSelectionChanged(int row)
{
    // Losing the selection leaves the detail pane as it is and sends no notification.
    if (row < 0 || size_t(row) >= m_detailRecords.size()) {
        m_selectedRecordRow = -1;
        return;
    }
    m_selectedRecordRow = row;
    showRecordDetail(m_detailRecords[row]);
    notify(DetailChanged);
}

// Fills the pane without notifying, so that callers can join this with their other changes. It
// also moves the search position to this record's line.
void ViewerModel::showRecordDetail(int32_t position)
{
    const LogRecord &r = m_dayRecords[position];
    if (r.referer.empty() || r.referer == DashValue()) {
        m_detail.referer = RcString();
        m_detail.refererEnabled = false;
    } else {
        m_detail.referer = decodeUrlText(r.referer);
        m_detail.refererEnabled = true;
    }
    m_detail.keyword = m_services.extractKeyword(r.referer);
    m_detail.agent = r.agent;
    m_search.position = r.tag;
}

// --- navigation -----------------------------------------------------------------------------

ViewerModel::Located ViewerModel::locateRecord(int32_t p, bool quiet)
{
    if (p < 0 || size_t(p) >= m_dayRecords.size())
        return Located::NoSession;
    // A second pass happens only after "Hide 0" was switched off below, which rebuilds the list.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const LogRecord &record = m_dayRecords[p];
        const HostRule rule = hostRule();
        int32_t index = -1;
        // A session's range also spans records of other visitors, so the visitor is compared as
        // well. With firstRecord 100 and extent 20 the range is 100 to 119; the sum is made in 64
        // bits so that it can't overflow.
        for (size_t i = 0; i < m_sessions.size(); ++i) {
            const Session &s = m_sessions[i];
            if (s.count != 0 && s.firstRecord <= p && p < int64_t(s.firstRecord) + s.extent &&
                isSameVisitor(s, record, rule)) {
                index = int32_t(i);
                break;
            }
        }
        if (index < 0)
            return Located::NoSession;

        // Widening filters the sessions again but doesn't build them anew, so index and p stay
        // valid. In quiet mode nothing is asked and the filters stay.
        if (!m_sessions[index].visible && !quiet) {
            if (!askYesNo(RcString::format(
                    sj("%sは非表示になっています。表示条件を広げて表示しますか？"), sj("ログ"))))
                return Located::NotShown;
            widenFilters();
        }

        // Searched from end to end, because sorting may have put m_shown in any order.
        const auto it = std::find(m_shown.begin(), m_shown.end(), index);
        if (it != m_shown.end()) {
            const int row = int(it - m_shown.begin());
            // A session that is already selected keeps its whole selection, along with the current
            // order of the record list.
            if (!std::binary_search(m_selectedRows.begin(), m_selectedRows.end(), row))
                selectSessionRows({row}, row, row);
            const auto r = std::find(m_detailRecords.begin(), m_detailRecords.end(), p);
            if (r == m_detailRecords.end())
                return Located::NoSession;
            const int recordRow = int(r - m_detailRecords.begin());
            m_selectedRecordRow = recordRow;
            showRecordDetail(p);
            notify(RecordSelectionChanged | DetailChanged);
            m_view->scrollRecordIntoView(recordRow);
            m_view->focusRecordList();
            return Located::Shown;
        }

        // Only a session that passes the filters but is hidden by "Hide 0" goes on from here. The
        // switch is then turned off for good, saved settings included.
        if (quiet || attempt == 1 || !m_sessions[index].visible || !m_hide0)
            return Located::NotShown;
        showWarning(
            RcString(sj("セッションが非表示なっているので、「Hide 0」のチェックを外します。")));
        m_hide0 = false;
        m_services.writeFilterSettings(m_hostClass, m_hide0);
        notify(FiltersChanged);
        refreshSessions(false);
    }
    return Located::NotShown;
}

// Finds the record by its content, since analysing a day reads its records anew. The result points
// into m_dayRecords and holds until the next analysis; it is null when the record isn't found or
// ends up not shown, for instance because the user declined to widen the filters.
const LogRecord *ViewerModel::showRecord(const LogRecord &r, bool sameFile)
{
    m_view->bringToFront();
    if (!m_logSet)
        return nullptr;
    const LineIndex &index = m_logSet->lineIndex;
    // A tag is a position in the line index, which tells the file of the line; -1 stands for a tag
    // outside the index.
    const FileIndex recordFile = index.contains(r.tag) ? index[size_t(r.tag)].file() : -1;
    // The loop goes on after a day without a match, since more than one entry can bear the same
    // date.
    for (size_t i = 0; i < m_logSet->days.size(); ++i) {
        const DayEntry &entry = m_logSet->days[i];
        if (entry.key.year != r.dateTime.year || entry.key.month != r.dateTime.month ||
            entry.key.day != r.dateTime.day)
            continue;
        if (sameFile &&
            (!index.contains(entry.first) || index[size_t(entry.first)].file() != recordFile))
            continue;
        // The day already on display isn't analysed again, which keeps its filters, order and
        // expanded network.
        if (int(i) != m_selectedDay) {
            WaitCursor wait(*m_view);
            selectDay(int(i));
            analyseDay(kNothingExpanded);
        }
        for (size_t p = 0; p < m_dayRecords.size(); ++p) {
            const LogRecord &candidate = m_dayRecords[p];
            // Equal lines can occur more than once. With sameFile the tag picks the very line;
            // without it the first equal record is taken.
            if (candidate == r && (!sameFile || candidate.tag == r.tag))
                return locateRecord(int32_t(p), false) == Located::Shown ? &m_dayRecords[p]
                                                                         : nullptr;
        }
    }
    return nullptr;
}

// --- sorting --------------------------------------------------------------------------------

namespace {

int compareTime(const LogDateTime &a, const LogDateTime &b)
{
    // Compares the time of day and ignores the date; 10:00:05 against 10:00:00 gives 5.
    return secondOfDay(a) - secondOfDay(b);
}

template <class T> int compareNumbers(T a, T b)
{
    // Compares instead of subtracting, as a difference could overflow or, for unsigned addresses,
    // wrap around.
    return a < b ? -1 : a > b ? 1 : 0;
}

int compareSessions(const Session &a, const Session &b, SessionColumn column)
{
    int c = 0;
    switch (column) {
    case SessionColumn::Time:
        c = compareTime(a.start, b.start);
        if (c == 0)
            c = compareNumbers(a.span, b.span);
        break;
    case SessionColumn::Span:
        c = compareNumbers(a.span, b.span);
        break;
    case SessionColumn::RemoteIP:
        c = compareNumbers(a.address, b.address);
        if (c == 0)
            c = RcString::compare(a.hostName, b.hostName);
        break;
    case SessionColumn::Server:
        c = RcString::compare(a.server, b.server);
        break;
    case SessionColumn::User:
        c = RcString::compare(a.user, b.user);
        break;
    case SessionColumn::Size:
        c = compareNumbers(a.bytes, b.bytes);
        break;
    }
    // Equal values fall back to the start time; for the Time column the span has already been
    // compared by then.
    return c != 0 ? c : compareTime(a.start, b.start);
}

int compareRecords(const LogRecord &a, const LogRecord &b, RecordColumn column)
{
    switch (column) {
    case RecordColumn::Time:
        return compareTime(a.dateTime, b.dateTime);
    case RecordColumn::Request:
        return RcString::compare(a.request, b.request);
    case RecordColumn::Http:
        return RcString::compare(a.protocol, b.protocol);
    case RecordColumn::Status:
        return compareNumbers(a.status, b.status);
    case RecordColumn::Size:
        return compareNumbers(int64_t(a.size), int64_t(b.size));
    case RecordColumn::Referer:
        return RcString::compare(a.referer, b.referer);
    case RecordColumn::Agent:
        return RcString::compare(a.agent, b.agent);
    }
    return 0;
}

} // namespace

// Sorts the shown list and carries the selection along by session. If m_shown is {4, 7, 9} with
// row 0 selected and the order is reversed, session 4 is found again at row 2. m_current and the
// detail pane need no change.
void ViewerModel::sortSessions(SessionColumn column, bool descending)
{
    // Marks by position in sessions: a sort of every row selected stays linear.
    std::vector<char> selected(m_sessions.size(), 0);
    for (int row : m_selectedRows)
        selected[size_t(m_shown[row])] = 1;
    m_rowsByAddressValid = false;
    // Every order ends with the position in sessions, so descending is the exact reverse.
    std::sort(m_shown.begin(), m_shown.end(), [&](int32_t x, int32_t y) {
        int c = compareSessions(m_sessions[x], m_sessions[y], column);
        if (c == 0)
            c = compareNumbers(x, y);
        return descending ? c > 0 : c < 0;
    });
    std::vector<int> rows;
    // Collected in row order, so m_selectedRows stays ascending.
    for (size_t row = 0; row < m_shown.size(); ++row)
        if (selected[size_t(m_shown[row])])
            rows.push_back(int(row));
    m_selectedRows = std::move(rows);
    notify(SessionRowsChanged | SessionSelectionChanged);
}

void ViewerModel::sortRecords(int column, bool descending)
{
    orderRecords(column, descending);
    notify(RecordRowsChanged | RecordSelectionChanged);
}

// Orders the record list without notifying; sortRecords() adds the notification. A negative column
// means the order of the lines in the log.
void ViewerModel::orderRecords(int column, bool descending)
{
    // Remembers which record is selected by its position in m_dayRecords, since its row is about
    // to change.
    const int32_t selected =
        m_selectedRecordRow >= 0 && size_t(m_selectedRecordRow) < m_detailRecords.size()
            ? m_detailRecords[m_selectedRecordRow]
            : -1;
    std::sort(m_detailRecords.begin(), m_detailRecords.end(), [&](int32_t x, int32_t y) {
        const LogRecord &a = m_dayRecords[x];
        const LogRecord &b = m_dayRecords[y];
        int c = column < 0 ? 0 : compareRecords(a, b, RecordColumn(column));
        // Equal values keep the order of the lines, and the position settles equal tags, so no two
        // entries compare as equal and the result is the same each time.
        if (c == 0)
            c = compareNumbers(a.tag, b.tag);
        if (c == 0)
            c = compareNumbers(x, y);
        return descending ? c > 0 : c < 0;
    });
    if (selected >= 0) {
        // Sorting only rearranges the entries, so the remembered one is still there to be found.
        const auto it = std::find(m_detailRecords.begin(), m_detailRecords.end(), selected);
        m_selectedRecordRow = int(it - m_detailRecords.begin());
    }
}

} // namespace bv
