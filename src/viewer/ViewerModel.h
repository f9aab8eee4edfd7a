#pragma once

#include "foundation/RcString.h"
#include "logs/DayRecordReader.h"
#include "logs/LogRecord.h"
#include "logs/LogSet.h"
#include "platform/Progress.h"
#include "platform/Prompter.h"
#include "viewer/DayAnalysis.h"
#include "viewer/LogSearch.h"
#include "viewer/MainControls.h"
#include "viewer/Session.h"
#include "viewer/ViewerCells.h"
#include "viewer/ViewerServices.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bv {

// The same text but for the case of the ASCII letters (how the window matches typed paths and
// selector entries).
bool equalIgnoringAsciiCase(const RcString &a, const RcString &b);

// One drop-down list of the window: its entries and the selected one (-1 for none).
struct Selector
{
    std::vector<RcString> items;
    int selected = -1;

    // The selected entry's text; empty for entry 0 ("All ...") and for no selection.
    RcString filterText() const;
    // The platform's exact-text search: the first entry equal to the text, ASCII case ignored.
    int find(const RcString &text) const;
};

// The right-hand side of the window: host, server and user, the record list's totals and the
// selected record's referer, keyword and agent (controls 1015 to 1018, 1021 to 1023).
struct DetailPane
{
    RcString host;               // 1015
    RcString serverUser;         // 1016
    RcString recordCount;        // 1017
    RcString recordBytes;        // 1018
    RcString referer;            // 1021, decoded
    RcString keyword;            // 1022
    RcString agent;              // 1023
    bool browseMode = false;     // button 1014 reads "www" when on, "Lookup" when off
    bool refererEnabled = false; // button 1020
};

// What changed in the model, for the window to repaint (bits of ViewerView::changed).
enum ViewerChange : unsigned
{
    DaysChanged = 1u << 0,             // day selection (1002)
    SelectorsChanged = 1u << 1,        // server and user entries (1003, 1004)
    FiltersChanged = 1u << 2,          // selections of 1003, 1004, 1010 and "Hide 0" (1011)
    SessionRowsChanged = 1u << 3,      // shownSessions replaced or reordered
    SessionSelectionChanged = 1u << 4, // selected rows of the session list
    RecordRowsChanged = 1u << 5,       // detailRecords replaced or reordered
    RecordSelectionChanged = 1u << 6,  // selected row of the record list
    CountersChanged = 1u << 7,         // 1006, 1007, 1008
    DetailChanged = 1u << 8,           // the DetailPane
};

// The window as the model sees it. Every call comes from the model while it changes itself;
// the window mirrors the model's state (the model holds the selections and texts).
class ViewerView
{
public:
    virtual ~ViewerView() = default;
    virtual void changed(unsigned /*ViewerChange bits*/) {}
    virtual void scrollSessionIntoView(int /*row*/) {}
    virtual void scrollRecordIntoView(int /*row*/) {}
    virtual void focusRecordList() {}
    virtual void focusSessionList() {}
    virtual void bringToFront() {}
    virtual void setWaitCursor(bool /*on*/) {}
};

// Shows the view's wait cursor for the lifetime of the guard.
class WaitCursor
{
public:
    explicit WaitCursor(ViewerView &view) : m_view(view) { m_view.setWaitCursor(true); }
    ~WaitCursor() { m_view.setWaitCursor(false); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    ViewerView &m_view;
};

// The viewer's day: the records and sessions of the shown day, the selectors and check box
// that filter them, the three counters, the selections of both lists and the right-hand side.
// Everything the main window shows is read from here; the window only displays it and reports
// the user's changes through the choose... and ...Changed calls.
class ViewerModel
{
public:
    static constexpr uint32_t kNothingExpanded = 0xFFFFFFFFu;
    // Days of more text than this get a progress window while they are read.
    static constexpr int64_t kProgressThreshold = 5242880;
    // Up to this many selected sessions are selected again after a refresh.
    static constexpr size_t kMaxKeptSelection = 255;

    ViewerModel(Prompter &prompter, ProgressFactory *progress, ViewerServices &services,
                ViewerView *view = nullptr);

    void setView(ViewerView *view) { m_view = view ? view : &m_noView; }

    // --- settings ---------------------------------------------------------------------------
    void setSessionSeconds(int32_t seconds) { m_sessionSeconds = seconds; }
    int32_t sessionSeconds() const { return m_sessionSeconds; }
    // The address mask as stored: a signed number of the 32-bit mask (-256 is 255.255.255.0).
    void setHostMask(uint32_t mask) { m_hostMask = mask; }
    uint32_t hostMask() const { return m_hostMask; }
    // `Access` and `Hide0` as read when the window is created (nothing is re-analysed).
    void setInitialFilters(int hostClass, bool hide0);

    // --- the log and the day selector (1002) -------------------------------------------------
    // The set whose days are shown; the caller keeps it alive. Forgets the shown day.
    void setLogSet(const LogSet *logSet);
    const LogSet *logSet() const { return m_logSet; }
    int dayCount() const;
    RcString dayText(int index) const; // "%4d/%02d/%02d"
    int selectedDay() const { return m_selectedDay; }
    void selectDay(int index); // only selects; see chooseDay
    // After a successful load: selects the newest day and analyses it.
    void showNewestDay();

    // --- the user's changes -----------------------------------------------------------------
    void chooseDay(int index);
    void chooseServer(int index);
    void chooseUser(int index);
    void chooseHostClass(int hostClass);
    void chooseHide0(bool on);
    // The session list's selection as the user left it; `changedRow` is the row whose state
    // changed (1007 shows its position).
    void sessionSelectionChanged(std::vector<int> rows, int changedRow);
    void recordSelectionChanged(int row);
    // The program's own selection of session rows: one notification for the whole change,
    // `scrollRow` brought into view, 1007 set from `changedRow` (-1: unchanged).
    void selectSessionRows(std::vector<int> rows, int scrollRow, int changedRow);
    // A name arrived for an address: fills 1015 when the current session has that address and
    // returns the shown rows whose RemoteIP cell shows it (to be repainted).
    std::vector<int> hostResolved(uint32_t address, const RcString &text);
    // The "Lookup" button's result: 1015 shows the name and the button turns to "www".
    void showLookedUpName(const RcString &name);

    // --- day analysis -----------------------------------------------------------------------
    void analyseDay(uint32_t expandedNetwork = kNothingExpanded);
    void fillServerUserSelectors();
    void refreshSessions(bool keepSelection);
    void rebuildShownList();

    // --- navigation -------------------------------------------------------------------------
    enum class Located
    {
        Shown,     // the record is in view and selected
        NotShown,  // the user declined, or its session cannot be shown
        NoSession, // no session of the day holds it
    };
    // Brings the record at position p of dayRecords into view.
    Located locateRecord(int32_t position, bool quiet);
    // Server, user and host-class selectors to entry 0 and "Hide 0" off (both settings
    // written), then one refresh: the navigation's way to show a filtered session.
    void widenFilters();
    // Shows the day of r and brings r into view; the shown record, or null.
    const LogRecord *showRecord(const LogRecord &r, bool sameFile);

    // --- sorting (the window keeps the column and the direction) ---------------------------
    void sortSessions(SessionColumn column, bool descending);
    // column < 0: line order.
    void sortRecords(int column, bool descending);

    // --- message boxes of the viewer ---------------------------------------------------------
    void showWarning(const RcString &text);
    bool askYesNo(const RcString &text);

    // --- state ------------------------------------------------------------------------------
    const std::vector<LogRecord> &dayRecords() const { return m_dayRecords; }
    const std::vector<Session> &sessions() const { return m_sessions; }
    // Positions in sessions(), in display order.
    const std::vector<int32_t> &shownSessions() const { return m_shown; }
    const Session &shownSession(int row) const { return m_sessions[m_shown[row]]; }
    uint32_t expandedNetwork() const { return m_expanded; }
    HostRule hostRule() const { return {m_hostMask, m_expanded}; }
    std::vector<int32_t> sessionRecords(const Session &session) const;

    const Selector &serverSelector() const { return m_server; }
    const Selector &userSelector() const { return m_user; }
    int hostClass() const { return m_hostClass; }
    bool hide0() const { return m_hide0; }
    // Texts of the counters AccessCounter, SessionCounter and ByteCounter.
    const RcString &counterText(MainControl control) const;

    // Selected rows of the session list, ascending; the current session (position in
    // sessions(), -1 for none) is the first of them.
    const std::vector<int> &selectedSessionRows() const { return m_selectedRows; }
    int32_t currentSession() const { return m_current; }
    // Positions in dayRecords(), in the record list's order.
    const std::vector<int32_t> &detailRecords() const { return m_detailRecords; }
    const LogRecord &detailRecord(int row) const { return m_dayRecords[m_detailRecords[row]]; }
    int selectedRecordRow() const { return m_selectedRecordRow; }
    const DetailPane &detail() const { return m_detail; }
    // The record selected in the record list, or null.
    const LogRecord *selectedRecord() const
    {
        return m_selectedRecordRow >= 0 && size_t(m_selectedRecordRow) < m_detailRecords.size()
                   ? &detailRecord(m_selectedRecordRow)
                   : nullptr;
    }
    // The search (its position follows the record selected in the record list; a new log set
    // sets it to 0).
    SearchState &search() { return m_search; }
    const SearchState &search() const { return m_search; }
    int32_t searchPosition() const { return m_search.position; }
    void setSearchPosition(int32_t position) { m_search.position = position; }

    ViewerView &view() { return *m_view; }
    ViewerServices &services() { return m_services; }
    Prompter &prompter() { return m_prompter; }

private:
    void clearDay();
    // Reads the day into `records` (the day before's, whose memory it reuses), then makes them
    // the model's.
    void readDay(const DayEntry &entry, std::vector<LogRecord> &records, ProgressWindow *progress);
    void applySessionSelection(std::vector<int> rows, int changedRow);
    void showSessionDetail();
    void orderRecords(int column, bool descending);
    void showRecordDetail(int32_t position);
    void resetFilters();
    void notify(unsigned what) { m_view->changed(what); }

    Prompter &m_prompter;
    ProgressFactory *m_progress;
    ViewerServices &m_services;
    ViewerView m_noView;
    ViewerView *m_view;

    const LogSet *m_logSet = nullptr;
    int32_t m_sessionSeconds = 600;
    uint32_t m_hostMask = 0xFFFFFFFFu;
    uint32_t m_expanded = kNothingExpanded;

    int m_selectedDay = -1;
    Selector m_server, m_user;
    int m_hostClass = 0;
    bool m_hide0 = false;
    std::array<RcString, 3> m_counters;

    std::vector<LogRecord> m_dayRecords;
    DayRecordReader m_dayReader;
    DaySessionBuilder m_sessionBuilder;
    std::vector<Session> m_sessions;
    std::vector<int32_t> m_shown;
    // Rows of m_shown by the address of their address hosts, built when a name arrives and
    // forgotten whenever m_shown changes (a busy day has many notifications and many rows).
    std::unordered_map<uint32_t, std::vector<int>> m_rowsByAddress;
    bool m_rowsByAddressValid = false;

    std::vector<int> m_selectedRows;
    int32_t m_current = -1;
    std::vector<int32_t> m_detailRecords;
    int m_selectedRecordRow = -1;
    DetailPane m_detail;
    SearchState m_search;
};

} // namespace bv
