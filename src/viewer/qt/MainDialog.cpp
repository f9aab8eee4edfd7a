/*
 * Runs the viewer's main window as a mirror of ViewerModel. User input goes to the model or to
 * ViewerCommands; the model answers through Impl::changed, and modelChanged maps the change bits
 * to the show... methods that refill the controls. m_selecting and m_userSelecting stop the two
 * directions from feeding back into each other. Calls from look-up threads are queued to the
 * window's thread before they touch the model.
 */
#include "viewer/qt/MainDialog.h"

#include "foundation/Ipv4.h"
#include "hosts/HostNotifications.h"
#include "hosts/Hosts.h"
#include "lists/qt/CellTipManager.h"
#include "lists/qt/ReportRows.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"
#include "viewer/MainControls.h"
#include "viewer/MainLayout.h"
#include "viewer/ProgramViewerServices.h"
#include "viewer/SettingsPort.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/DividerStrip.h"
#include "viewer/qt/FindDialog.h"
#include "viewer/qt/ListRoles.h"
#include "viewer/qt/MainDialogImpl.h"
#include "viewer/qt/RecordListModel.h"
#include "viewer/qt/SessionListModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QTableView>

#include <cstring>
#include <stdexcept>

namespace bv {

// --- the window's side of the model and of the look-up threads ------------------------------

namespace {

// Reached only when the caller passed no services, since the constructor below evaluates it in
// that branch alone. Throwing here stops the construction before the window's own services are
// built on a null pointer.
Hosts &requiredHosts(const CMainDialog::Options &options)
{
    if (!options.hosts)
        throw std::invalid_argument("CMainDialog needs its services or the look-up service");
    return *options.hosts;
}

} // namespace

// The initialisers depend on one another: services refers to programServices, the model takes
// services, and search and commands take the model. C++ initialises members in the order of their
// declaration, so that order has to be kept in the class. d.m_settings is already constructed,
// because the dialog creates Impl in its constructor body.
CMainDialog::Impl::Impl(CMainDialog &d, const Options &options)
    : dialog(d), prompter(&d), progress(&d), hosts(options.hosts),
      programServices(options.services ? nullptr
                                       : std::make_unique<ProgramViewerServices>(
                                             requiredHosts(options), this, &d.m_settings)),
      services(options.services ? *options.services : *programServices),
      model(prompter, &progress, services, this), search(model, services, &progress),
      commands(model, search, *this, d.m_settings), layout(mainDialogTemplate()),
      sessionColumns(settings::viewer::SessionColumns),
      recordColumns(settings::viewer::RecordColumns)
{
    // The window's own key analysis exists only along with its own services;
    // setKeyAnalysis(nullptr) returns to it later.
    if (programServices) {
        keyAnalysis = std::make_unique<TableKeyAnalysis>(ProfileFile(statisticsSettingsPath()));
        programServices->setKeyAnalysis(keyAnalysis.get());
    }
}

void CMainDialog::Impl::changed(unsigned what)
{
    dialog.modelChanged(what);
}

void CMainDialog::Impl::scrollSessionIntoView(int row)
{
    QTableView *list = dialog.sessionList();
    list->scrollTo(list->model()->index(row, 0));
}

void CMainDialog::Impl::scrollRecordIntoView(int row)
{
    QTableView *list = dialog.recordList();
    list->scrollTo(list->model()->index(row, 0));
}

void CMainDialog::Impl::focusRecordList()
{
    dialog.recordList()->setFocus();
}

void CMainDialog::Impl::focusSessionList()
{
    dialog.sessionList()->setFocus();
}

// repaint() draws at once instead of waiting for the event loop, so the window is up to date even
// if the caller goes on working.
void CMainDialog::Impl::bringToFront()
{
    dialog.raise();
    dialog.activateWindow();
    dialog.repaint();
}

void CMainDialog::Impl::setClipboardText(const RcString &text)
{
    copyTextToClipboard(text.str());
}

// The bv:: prefix picks the free function; without it the name would find this method. A result of
// 0 counts as success and becomes true.
bool CMainDialog::Impl::openWithShell(const RcString &url)
{
    return bv::openWithShell(&dialog, url.str(), dialog.m_browseWait) == 0;
}

void CMainDialog::Impl::refresh()
{
    dialog.refresh();
}

void CMainDialog::Impl::openSettings(SettingsPage page, const RcString &server)
{
    Q_EMIT dialog.settingsRequested(page, server);
}

// The box lives only for this call, but the flow belongs to the caller, so the entered values can
// be read from it after a true result.
bool CMainDialog::Impl::runFindDialog(FindDialogFlow &flow)
{
    CFindDialog box(&dialog, flow);
    return box.exec() == QDialog::Accepted;
}

// Qt keeps override cursors on a stack, so each call with true needs exactly one with false. The
// WaitCursor guard gives that pairing, also when guards are nested or a scope is left early.
void CMainDialog::Impl::setWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CMainDialog::Impl::hostResolved(const HostResolved &note)
{
    // On a worker thread: hand the address and our own reference to the text to the window's
    // thread. A window that is gone by then drops the call.
    CMainDialog *window = &dialog;
    QMetaObject::invokeMethod(
        window,
        [window, address = note.address, text = note.text] { window->hostResolved(address, text); },
        Qt::QueuedConnection);
}

void CMainDialog::Impl::lookupWorkerFailed()
{
    // Queued like hostResolved, because the question needs the prompter and so has to be asked on
    // the window's thread. The window is also the context object, so the call is dropped if the
    // window is destroyed first.
    CMainDialog *window = &dialog;
    QMetaObject::invokeMethod(
        window,
        [window] {
            if (Hosts *service = window->m_impl->hosts)
                service->askAfterWorkerFailure(window->m_impl->prompter, window->m_settings);
        },
        Qt::QueuedConnection);
}

// --- construction ---------------------------------------------------------------------------

CMainDialog::CMainDialog(QWidget *parent, const Options &options)
    : QDialog(parent),
      m_settings(options.settingsPath.empty() ? viewerSettingsPath() : options.settingsPath)
{
    // Impl takes a reference to m_settings, which is why the path is set in the initialiser list
    // and Impl is created only here.
    m_impl = std::make_unique<Impl>(*this, options);
    setObjectName(QString::number(mainDialogTemplate().id));
    // Creates the template's controls; everything below that finds a control by its number depends
    // on this having run.
    buildDialog(this, mainDialogTemplate());
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_baseTitle = windowTitle();
    // QDialog lets Enter press an auto-default button. With that turned off, Enter is left to
    // pathBoxKey and keyPressEvent.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    giveMnemonics();

    buildLists();
    readSettings();
    readColumns();
    applyColumns();
    readPathHistory();

    auto *hostClass = control<QComboBox>(this, MainControl::HostClassSelector);
    // The entries have to be there before showFilters, which selects nothing when the model's
    // index lies beyond the box's count.
    hostClass->addItems(
        {QStringLiteral("All Hosts"), QStringLiteral("Global"), QStringLiteral("Private")});
    // Their windows are reached through ports; until one is installed the button stays off.
    control<QPushButton>(this, MainControl::StatisticsButton)->setEnabled(false);
    control<QPushButton>(this, MainControl::SettingButton)->setEnabled(false);
    showFilters();
    showCounters();
    showDetail();

    connectControls();
    // Below the template's size the layout would place controls past the window's edges.
    setMinimumSize(m_impl->layout.templateWidth(), m_impl->layout.templateHeight());
    // The start position is set before restorePlacement and layoutControls run, so neither finds
    // the divider unset.
    m_divider = m_impl->layout.startDivider();
    restorePlacement();
    layoutControls();
    setAcceptDrops(true);
}

namespace {

// The ampersand makes the next letter the button's access key, so the key changes with the
// caption: Alt+W for "www", Alt+L for "Lookup".
QString lookupCaption(bool browseMode)
{
    return browseMode ? QStringLiteral("&www") : QStringLiteral("&Lookup");
}

} // namespace

void CMainDialog::giveMnemonics()
{
    // The buttons' access keys are the template's; "..." has no letter to underline and takes
    // the desktop's Open key instead.
    control<QPushButton>(this, MainControl::OpenButton)->setShortcut(QKeySequence::Open);
}

CMainDialog::~CMainDialog()
{
    // Pending look-up notifications die with the window object; later ones are dropped.
    QApplication::removePostedEvents(this);
    // The lists read the model and the column tables until they are gone.
    hide();
    // As children the lists would otherwise be deleted by the base class destructor, which runs
    // after m_impl and the model inside it have been destroyed.
    delete sessionList();
    delete recordList();
}

// The port is kept as a plain pointer without ownership; null turns the button off again.
void CMainDialog::setSettingsPort(SettingsPort *port)
{
    m_settingsPort = port;
    control<QPushButton>(this, MainControl::SettingButton)->setEnabled(port != nullptr);
}

void CMainDialog::analyseDayAgain()
{
    m_impl->model.analyseDay();
}

// Only schedules a redraw of the visible cells. The rows are not reset, so selection and scroll
// position stay.
void CMainDialog::repaintLists()
{
    sessionList()->viewport()->update();
    recordList()->viewport()->update();
}

ViewerModel &CMainDialog::model()
{
    return m_impl->model;
}

ViewerServices &CMainDialog::services()
{
    return m_impl->services;
}

// Has no effect when the caller supplied the services. Null does not leave the services without an
// analysis but puts the window's own one back.
void CMainDialog::setKeyAnalysis(const KeyAnalysis *analysis)
{
    if (m_impl->programServices)
        m_impl->programServices->setKeyAnalysis(analysis ? analysis : m_impl->keyAnalysis.get());
}

HostNotifications *CMainDialog::hostNotifications()
{
    return m_impl.get();
}

QTableView *CMainDialog::sessionList() const
{
    return control<QTableView>(this, MainControl::SessionList);
}

QTableView *CMainDialog::recordList() const
{
    return control<QTableView>(this, MainControl::RecordList);
}

// Must run after buildDialog, which creates the tables, and before connectControls: setModel gives
// each table a new selection model, and connections made to an earlier one would miss the user's
// selections.
void CMainDialog::buildLists()
{
    Impl &d = *m_impl;
    QTableView *sessions = sessionList();
    QTableView *records = recordList();
    d.sessionModel = new SessionListModel(d.model, d.services, d.sessionColumns, this);
    d.recordModel = new RecordListModel(d.model, d.services, d.recordColumns, this);
    const QFont listFont = reportListFont(font());
    for (QTableView *list : {sessions, records}) {
        list->setFont(listFont);
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
        list->setItemDelegate(new ReportRowDelegate(list, CellColorRole));
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The table does not sort by itself. Header clicks go to sortSessionsBy and sortRecordsBy,
        // and ViewerModel reorders the rows.
        list->setSortingEnabled(false);
        list->horizontalHeader()->setSectionsClickable(true);
        list->horizontalHeader()->setStretchLastSection(false);
        list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->installEventFilter(this);
    }
    sessions->setModel(d.sessionModel);
    records->setModel(d.recordModel);
    // Cut texts, and the host names the session list draws only in the text form, in tips.
    CellTipManager::attachTo(this, {sessions, records}, CellTextRole);

    d.strip = new DividerStrip(this);
    // m_dragX holds the mouse x up to which the drag has been applied.
    d.strip->pressed = [this](int x) { m_dragX = x; };
    d.strip->dragged = [this](int x) {
        const MainLayout &layout = m_impl->layout;
        const int c0 = layout.startDivider();
        // With a start divider of 300, a template width of 600 and a window width of 700, x is
        // kept within 300 to 400. The std::max covers a window narrower than the template, where
        // the upper bound would fall below the lower one and std::clamp would be undefined.
        x = std::clamp(x, c0, std::max(c0, c0 + width() - layout.templateWidth()));
        // Works on the clamped x: with m_dragX at 350 and the mouse at 500 in that example, x is
        // 400 and the divider moves by 50. Going on to 520 gives 0, and the divider follows again
        // as soon as the mouse is back below 400.
        const int moved = x - m_dragX;
        m_dragX = x;
        if (moved != 0)
            setDivider(m_divider + moved);
    };
}

// selectionChanged also fires when the program changes a selection, so its two handlers test
// m_selecting. The activated signal of the boxes and clicked of the check box come from the user
// only, so those can go straight to the model.
void CMainDialog::connectControls()
{
    QTableView *sessions = sessionList();
    QTableView *records = recordList();
    connect(sessions->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { userSelectedSessions(); });
    connect(records->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { userSelectedRecord(); });
    connect(sessions->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortSessionsBy(column); });
    connect(records->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortRecordsBy(column); });
    // In browse mode the same command would open the browser, so a double click is limited to the
    // look-up; F2 follows the same rule.
    connect(sessions, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_impl->model.detail().browseMode)
            lookupOrBrowse();
    });
    connect(records, &QAbstractItemView::doubleClicked, this,
            [this] { m_impl->commands.browseSelectedRecord(); });
    for (QTableView *list : {sessions, records}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        const bool sessionMenu = list == sessions;
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, sessionMenu](const QPoint &pos) { showContextMenu(sessionMenu, pos); });
    }
    // The lists paint their selection by whether they hold the focus.
    connect(qApp, &QApplication::focusChanged, this, [sessions, records] {
        sessions->viewport()->update();
        records->viewport()->update();
    });

    ViewerModel &m = m_impl->model;
    connect(control<QComboBox>(this, MainControl::DaySelector), &QComboBox::activated, this,
            [&m](int index) { m.chooseDay(index); });
    connect(control<QComboBox>(this, MainControl::ServerSelector), &QComboBox::activated, this,
            [&m](int index) { m.chooseServer(index); });
    connect(control<QComboBox>(this, MainControl::UserSelector), &QComboBox::activated, this,
            [&m](int index) { m.chooseUser(index); });
    connect(control<QComboBox>(this, MainControl::HostClassSelector), &QComboBox::activated, this,
            [&m](int index) { m.chooseHostClass(index); });
    connect(control<QCheckBox>(this, MainControl::HideZeroBox), &QCheckBox::clicked, this,
            [&m](bool on) { m.chooseHide0(on); });

    connect(control<QPushButton>(this, MainControl::OpenButton), &QPushButton::clicked, this,
            [this] { openLogDialog(); });
    connect(control<QPushButton>(this, MainControl::RefreshButton), &QPushButton::clicked, this,
            [this] { refresh(); });
    connect(control<QPushButton>(this, MainControl::LookupButton), &QPushButton::clicked, this,
            [this] { lookupOrBrowse(); });
    connect(control<QPushButton>(this, MainControl::RefererButton), &QPushButton::clicked, this,
            [this] { openReferer(); });
    connect(control<QPushButton>(this, MainControl::StatisticsButton), &QPushButton::clicked, this,
            [this] { m_impl->commands.showStatistics(); });
    connect(control<QPushButton>(this, MainControl::SettingButton), &QPushButton::clicked, this,
            [this] { m_impl->commands.openSettings(); });

    auto *path = control<QComboBox>(this, MainControl::PathBox);
    connect(path, &QComboBox::activated, this, [this](int index) { pathEntryChosen(index); });
    // textEdited reports typing but not setText, so the flag tells the user's text from text the
    // program put in the box.
    connect(path->lineEdit(), &QLineEdit::textEdited, this, [this] { m_pathEdited = true; });
    // The box holds the focus and hands keys to its edit field, so both are watched.
    path->installEventFilter(this);
    path->lineEdit()->installEventFilter(this);
}

// --- mirroring the model --------------------------------------------------------------------

void CMainDialog::modelChanged(unsigned what)
{
    // The order matters: entries are filled before showFilters selects among them, and rows are
    // reset before the selections are shown. Several bits may arrive in one call, and each part is
    // then refreshed once.
    Impl &d = *m_impl;
    if (what & DaysChanged)
        showDays();
    if (what & SelectorsChanged)
        showSelectors();
    if (what & FiltersChanged)
        showFilters();
    if (what & SessionRowsChanged) {
        // Anything the table signals about its selection during the reset must not be taken for a
        // choice of the user.
        m_selecting = true;
        d.sessionModel->resetRows();
        m_selecting = false;
    }
    // Resetting the rows drops the table's selection, so it is set again from the model even if
    // the model's selection did not change.
    if (what & (SessionRowsChanged | SessionSelectionChanged))
        showSessionSelection();
    if (what & RecordRowsChanged) {
        // Every refill shows line order; the next click starts a new sort.
        if (!m_sortingRecords) {
            // Skipped while sortRecordsBy is running; its own refill would otherwise forget the
            // column just clicked, and a second click could not reverse the direction.
            m_recordSort = HeadingClicks();
        }
        m_selecting = true;
        d.recordModel->resetRows();
        m_selecting = false;
    }
    if (what & (RecordRowsChanged | RecordSelectionChanged))
        showRecordSelection();
    if (what & CountersChanged)
        showCounters();
    if (what & DetailChanged)
        showDetail();
}

namespace {

// Leaves the entries alone when the texts are equal and then only moves the selection. Signals are
// blocked because clear and addItem change the current index on the way. A differing count fails
// the comparison before any text is read.
void fillCombo(QComboBox *box, const std::vector<RcString> &items, int selected)
{
    QSignalBlocker block(box);
    bool same = box->count() == int(items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == toQt(items[size_t(i)].view());
    if (!same) {
        box->clear();
        for (const RcString &item : items)
            box->addItem(toQt(item.view()));
    }
    box->setCurrentIndex(selected);
}

// Expects ascending rows and joins neighbours into one range, which keeps large selections cheap.
// For {2, 3, 4, 7} the inner loop stops at 4, giving the range 2 to 4, and the next pass gives 7
// alone.
QItemSelection rowSelection(const QAbstractItemModel *model, const std::vector<int> &rows)
{
    QItemSelection selection;
    const int lastColumn = model->columnCount() - 1;
    size_t i = 0;
    while (i < rows.size()) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(model->index(rows[i], 0), model->index(rows[j], lastColumn));
        i = j + 1;
    }
    return selection;
}

} // namespace

// The day texts are made afresh from the model each time; fillCombo decides whether the box needs
// them.
void CMainDialog::showDays()
{
    const ViewerModel &m = m_impl->model;
    std::vector<RcString> days;
    for (int i = 0; i < m.dayCount(); ++i)
        days.push_back(m.dayText(i));
    fillCombo(control<QComboBox>(this, MainControl::DaySelector), days, m.selectedDay());
}

void CMainDialog::showSelectors()
{
    const ViewerModel &m = m_impl->model;
    fillCombo(control<QComboBox>(this, MainControl::ServerSelector), m.serverSelector().items,
              m.serverSelector().selected);
    fillCombo(control<QComboBox>(this, MainControl::UserSelector), m.userSelector().items,
              m.userSelector().selected);
}

// Changes selections only, not entries. An index the box has no entry for becomes -1: in the
// constructor the server and user boxes may still be empty, and even entry 0 does not exist then.
void CMainDialog::showFilters()
{
    const ViewerModel &m = m_impl->model;
    for (auto [id, index] : {std::pair{MainControl::ServerSelector, m.serverSelector().selected},
                             std::pair{MainControl::UserSelector, m.userSelector().selected},
                             std::pair{MainControl::HostClassSelector, m.hostClass()}}) {
        auto *box = control<QComboBox>(this, id);
        QSignalBlocker block(box);
        box->setCurrentIndex(index < box->count() ? index : -1);
    }
    auto *hide0 = control<QCheckBox>(this, MainControl::HideZeroBox);
    QSignalBlocker block(hide0);
    hide0->setChecked(m.hide0());
}

void CMainDialog::showSessionSelection()
{
    if (m_userSelecting)
        return; // the list shows the user's selection already
    const ViewerModel &m = m_impl->model;
    QTableView *list = sessionList();
    const std::vector<int> &rows = m.selectedSessionRows();
    // The user's handler ignores what the next calls signal; without this the model would get its
    // own selection back as a new change.
    m_selecting = true;
    QItemSelectionModel *selection = list->selectionModel();
    selection->select(rowSelection(list->model(), rows),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty()) {
        // Keyboard movement starts at the table's current row, so that row is moved into the
        // selection when it lies outside. With no current index, current is -1 and the first
        // selected row is taken. The binary search relies on the model keeping the rows ascending,
        // and NoUpdate leaves the selection just made as it is.
        const int current = list->currentIndex().row();
        if (!std::binary_search(rows.begin(), rows.end(), current))
            selection->setCurrentIndex(list->model()->index(rows.front(), 0),
                                       QItemSelectionModel::NoUpdate);
    }
    m_selecting = false;
}

void CMainDialog::showRecordSelection()
{
    const ViewerModel &m = m_impl->model;
    QTableView *list = recordList();
    const int row = m.selectedRecordRow();
    m_selecting = true;
    QItemSelectionModel *selection = list->selectionModel();
    // Row -1, or one past the table's rows, clears the selection instead of making an invalid
    // index current.
    if (row >= 0 && row < list->model()->rowCount()) {
        const QModelIndex index = list->model()->index(row, 0);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->clearSelection();
    }
    m_selecting = false;
}

void CMainDialog::showCounters()
{
    const ViewerModel &m = m_impl->model;
    for (MainControl id :
         {MainControl::AccessCounter, MainControl::SessionCounter, MainControl::ByteCounter}) {
        auto *edit = control<QLineEdit>(this, id);
        edit->setText(toQt(m.counterText(id).view()));
        // setText leaves the cursor at the end, which would scroll a long text so that its
        // beginning is cut off.
        edit->setCursorPosition(0);
    }
}

void CMainDialog::showDetail()
{
    const DetailPane &d = m_impl->model.detail();
    control<QPushButton>(this, MainControl::LookupButton)->setText(lookupCaption(d.browseMode));
    control<QPushButton>(this, MainControl::RefererButton)->setEnabled(d.refererEnabled);
    const std::pair<MainControl, const RcString *> texts[] = {
        {MainControl::HostText, &d.host},
        {MainControl::ServerUserText, &d.serverUser},
        {MainControl::RecordCountText, &d.recordCount},
        {MainControl::RecordBytesText, &d.recordBytes},
        {MainControl::RefererText, &d.referer},
        {MainControl::KeywordText, &d.keyword},
        {MainControl::AgentText, &d.agent}};
    for (const auto &[id, text] : texts) {
        auto *edit = control<QLineEdit>(this, id);
        edit->setText(toQt(text->view()));
        edit->setCursorPosition(0);
    }
}

// Collects whole rows from Qt's ranges, in the order of the ranges and not sorted: ranges 5 to 6
// and then 1 give {5, 6, 1}.
void CMainDialog::userSelectedSessions()
{
    if (m_selecting)
        return;
    QTableView *list = sessionList();
    std::vector<int> rows;
    for (const QItemSelectionRange &range : list->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    const QModelIndex current = list->currentIndex();
    // The current row stands for the one whose state changed, even if it was just deselected.
    // Without a current row the first collected one is used, or -1 for an empty selection. It is
    // computed before rows is moved away.
    const int changed = current.isValid() ? current.row() : (rows.empty() ? -1 : rows.front());
    // The model calls changed() from inside the next call; the flag keeps showSessionSelection
    // from rewriting the selection that the table is still reporting.
    m_userSelecting = true;
    m_impl->model.sessionSelectionChanged(std::move(rows), changed);
    m_userSelecting = false;
}

void CMainDialog::userSelectedRecord()
{
    if (m_selecting)
        return;
    const QModelIndexList rows = recordList()->selectionModel()->selectedRows();
    m_impl->model.recordSelectionChanged(rows.isEmpty() ? -1 : rows.front().row());
}

// Goes through the model so that the whole list makes one notification. The two -1 arguments leave
// the scroll position and the session counter as they are. An empty list returns before anything
// is sent.
void CMainDialog::selectAllSessions()
{
    const int count = int(m_impl->model.shownSessions().size());
    if (count == 0)
        return;
    std::vector<int> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[size_t(i)] = i;
    m_impl->model.selectSessionRows(std::move(rows), -1, -1);
}

// --- sorting --------------------------------------------------------------------------------

void CMainDialog::sortSessionsBy(int column)
{
    // Checked before the cast, since SessionColumn should only take numbers of existing columns.
    if (column < 0 || column >= kSessionColumnCount)
        return;
    m_impl->model.sortSessions(SessionColumn(column), m_sessionSort.click(column));
    scrollSelectedSessions();
}

void CMainDialog::scrollSelectedSessions()
{
    const std::vector<int> &rows = m_impl->model.selectedSessionRows();
    if (rows.empty())
        return;
    QTableView *list = sessionList();
    // Each scrollTo moves just far enough to show its row, so the last selected row ends up
    // visible with as many above it as fit. From 256 rows on only the first is brought into view,
    // which avoids a long run of scrolling after "select all".
    if (rows.size() < 256) {
        for (int row : rows)
            list->scrollTo(list->model()->index(row, 0));
    } else {
        list->scrollTo(list->model()->index(rows.front(), 0));
    }
}

void CMainDialog::sortRecordsBy(int column)
{
    if (column < 0 || column >= kRecordColumnCount)
        return;
    const bool descending = m_recordSort.click(column);
    // sortRecords reports RecordRowsChanged before it returns; the flag tells modelChanged that
    // this refill comes from a sort, so the heading state survives.
    m_sortingRecords = true;
    m_impl->model.sortRecords(column, descending);
    m_sortingRecords = false;
    const int row = m_impl->model.selectedRecordRow();
    if (row >= 0)
        recordList()->scrollTo(recordList()->model()->index(row, 0));
}

// --- host names -----------------------------------------------------------------------------

void CMainDialog::hostResolved(uint32_t address, const RcString &text)
{
    // Runs on the window's thread, through the queued call from Impl. Only the cells of the rows
    // the model returns are repainted, so a name arriving does not disturb selection or scrolling.
    const std::vector<int> rows = m_impl->model.hostResolved(address, text);
    m_impl->sessionModel->repaintCells(rows, int(SessionColumn::RemoteIP));
}

void CMainDialog::lookupOrBrowse()
{
    m_impl->commands.lookupOrBrowse();
}

void CMainDialog::openReferer()
{
    m_impl->commands.openReferer();
}

void CMainDialog::setStatisticsPort(StatisticsPort *port)
{
    m_impl->commands.setStatisticsPort(port);
    control<QPushButton>(this, MainControl::StatisticsButton)->setEnabled(port != nullptr);
}

LogSearch &CMainDialog::logSearch()
{
    return m_impl->search;
}

ViewerCommands &CMainDialog::commands()
{
    return m_impl->commands;
}

// --- context menus --------------------------------------------------------------------------

namespace {

// Builds the menu of the entries; each action is named by its command number.
void addEntries(QMenu *menu, const std::vector<MenuEntry> &entries, QAction **chosenDefault)
{
    // Calls itself for nested entries with a null chosenDefault, so only an entry of the top level
    // can become the default; if several are marked, the last one wins.
    for (const MenuEntry &e : entries) {
        if (e.separator()) {
            menu->addSeparator();
            continue;
        }
        if (!e.submenu.empty()) {
            QMenu *sub = menu->addMenu(toQt(e.text.view()));
            sub->setObjectName(QString::number(static_cast<int>(e.command)));
            sub->setEnabled(e.enabled);
            addEntries(sub, e.submenu, nullptr);
            continue;
        }
        QAction *action = menu->addAction(toQt(e.text.view()));
        action->setObjectName(QString::number(static_cast<int>(e.command)));
        action->setEnabled(e.enabled);
        action->setData(e.index);
        // TogglePrivate stays checkable even when off, so that it shows as an unticked choice;
        // other entries become checkable only when they are ticked.
        if (e.checked || e.command == ViewerCommand::TogglePrivate) {
            action->setCheckable(true);
            action->setChecked(e.checked);
        }
        if (e.isDefault && chosenDefault)
            *chosenDefault = action;
    }
}

} // namespace

// Reads the commands' current state, so a menu is built anew for each use. The bv:: prefix is
// needed because the parameter sessionMenu hides the function of that name.
std::unique_ptr<QMenu> CMainDialog::buildMenu(bool sessionMenu)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(sessionMenu ? QStringLiteral("sessionMenu") : QStringLiteral("recordMenu"));
    QAction *defaultAction = nullptr;
    ViewerCommands &c = m_impl->commands;
    addEntries(menu.get(),
               sessionMenu ? bv::sessionMenu(c.sessionMenuState())
                           : bv::recordMenu(c.recordMenuState()),
               &defaultAction);
    if (defaultAction)
        menu->setDefaultAction(defaultAction);
    return menu;
}

// Reverses what addEntries stored: the object name gives the command number and the data gives the
// index. A dismissed menu yields a null action, and an action whose name is not a number is
// ignored.
void CMainDialog::runMenuAction(bool sessionMenu, QAction *action)
{
    if (!action)
        return;
    bool ok = false;
    const int id = action->objectName().toInt(&ok);
    if (!ok)
        return;
    const int index = action->data().isValid() ? action->data().toInt() : -1;
    if (sessionMenu)
        m_impl->commands.runSessionCommand(ViewerCommand(id), index);
    else
        m_impl->commands.runRecordCommand(ViewerCommand(id), index);
}

void CMainDialog::showContextMenu(bool sessionMenu, const QPoint &viewportPos)
{
    QTableView *list = sessionMenu ? sessionList() : recordList();
    QPoint at = viewportPos;
    if (!list->viewport()->rect().contains(at)) {
        // The keyboard's menu key: under the current row.
        const QRect row = list->visualRect(list->currentIndex());
        at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
    }
    // The chosen action belongs to the menu, so the menu has to stay alive until runMenuAction has
    // read it.
    std::unique_ptr<QMenu> menu = buildMenu(sessionMenu);
    QAction *chosen = menu->exec(list->viewport()->mapToGlobal(at));
    // The command runs after the menu has closed.
    runMenuAction(sessionMenu, chosen);
}

// --- keys and events ------------------------------------------------------------------------

bool CMainDialog::sessionListKey(QKeyEvent *event)
{
    // Returns true when the key is used up; false lets the table handle it. Select all and copy
    // are matched first because the test for Ctrl and Alt below would turn them away.
    ViewerModel &m = m_impl->model;
    const std::vector<int> &rows = m.selectedSessionRows();
    const int shown = int(m.shownSessions().size());
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllSessions();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        m_impl->commands.copySelectedSessions();
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Up on the first row goes to the day before in the selector. The key is used up even at the
    // first day, so the table does not act on it. Without a selected row both arrow keys are left
    // to the table.
    if (event->key() == Qt::Key_Up && !rows.empty() && rows.front() == 0) {
        if (m.selectedDay() > 0)
            m.chooseDay(m.selectedDay() - 1);
        return true;
    }
    // The rows are ascending, so a first row equal to the last shown one means that it alone is
    // selected. With 10 sessions {9} moves on a day, while {8, 9} leaves the key to the table.
    if (event->key() == Qt::Key_Down && !rows.empty() && rows.front() == shown - 1) {
        if (m.selectedDay() >= 0 && m.selectedDay() + 1 < m.dayCount()) {
            m.chooseDay(m.selectedDay() + 1);
            // Selecting the top row lets a further Down walk on through the new day; a day without
            // shown sessions has no row 0 to select.
            if (!m.shownSessions().empty())
                m.selectSessionRows({0}, 0, 0);
        }
        return true;
    }
    return false;
}

bool CMainDialog::recordListKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        m_impl->commands.copySelectedRecord();
        return true;
    }
    return false;
}

bool CMainDialog::commandKey(QKeyEvent *event)
{
    // Masks out other modifiers such as the keypad's and then compares exactly, so Ctrl+Shift+F is
    // not taken for Ctrl+F.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ViewerCommands &c = m_impl->commands;
    if (event->key() == Qt::Key_F && mods == Qt::ControlModifier) {
        c.runRecordCommand(ViewerCommand::Find);
        return true;
    }
    if (event->key() == Qt::Key_F3 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        c.runRecordCommand(mods == Qt::ShiftModifier ? ViewerCommand::FindPrevious
                                                     : ViewerCommand::FindNext);
        return true;
    }
    return false;
}

// Enter opens a path only after typing. The flag is cleared first, so a second Enter on the same
// text does nothing but is still used up.
bool CMainDialog::pathBoxKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (m_pathEdited) {
        m_pathEdited = false;
        std::string text =
            fileNameFromQt(control<QComboBox>(this, MainControl::PathBox)->currentText());
        // The length is counted in bytes of the converted name, not in characters; a 300-byte text
        // keeps its first 259.
        if (text.size() > 259)
            text.resize(259);
        openPath(RcString(text));
    }
    return true; // Enter never closes the window
}

void CMainDialog::pathEntryChosen(int index)
{
    if (index < 0)
        return;
    // Entries past the history are not paths: with 3 remembered paths, indexes 0 to 2 open one and
    // index 3 asks for the past logs.
    if (size_t(index) >= m_history.size()) {
        updatePathHistory();
        Q_EMIT pastLogsRequested();
        return;
    }
    m_pathEdited = false;
    // A copy rather than a reference, so the path stays valid even if the history changes while it
    // is being opened.
    const RcString path = m_history[size_t(index)];
    openPath(path);
}

// Sees the keys of both lists and the path box before they do. The list's own keys come first,
// then the shared commands, then Enter in the path box. A key used up here never reaches
// keyPressEvent, so a command runs once.
bool CMainDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *path = control<QComboBox>(this, MainControl::PathBox);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == sessionList() && sessionListKey(key))
            return true;
        if (watched == recordList() && recordListKey(key))
            return true;
        if (commandKey(key))
            return true;
        if ((watched == path || watched == path->lineEdit()) && pathBoxKey(key))
            return true;
    } else if (event->type() == QEvent::FocusOut &&
               (watched == path || watched == path->lineEdit())) {
        auto *focus = static_cast<QFocusEvent *>(event);
        // Opening the drop-down also takes the focus away; the history must not be updated while
        // the user is choosing from it.
        if (focus->reason() != Qt::PopupFocusReason)
            updatePathHistory();
    }
    return QDialog::eventFilter(watched, event);
}

// Gets the keys that the focused control did not use. Escape and Enter return without QDialog's
// handler, which would reject the dialog or press a default button.
void CMainDialog::keyPressEvent(QKeyEvent *event)
{
    if (commandKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        return; // Escape never closes the viewer: closing is the frame's (and Alt+F4)
    case Qt::Key_F2:
        if (!m_impl->model.detail().browseMode)
            lookupOrBrowse();
        return;
    case Qt::Key_F5:
        refresh();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-default is off for the buttons, so Enter on a focused button is turned into a click
        // here; with any other focus it does nothing.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return; // Enter never closes the window
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace bv
