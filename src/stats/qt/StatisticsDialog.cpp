/*
 * Builds the statistics window from a dialog template and joins its widgets to a
 * StatisticsSession, which holds the counts, filters, columns and selections. User actions go
 * through Qt signals to the session, and changed() copies session state back into the widgets
 * according to a bit mask. The m_selecting flag marks those programmatic updates so that the
 * signals they raise are not taken for user choices. The m_built flag holds back mirroring and
 * layout until the constructor has made every part. Hiding and closing go through the session as
 * well, and the destructor detaches the view and the list models while the session still exists.
 */
#include "stats/qt/StatisticsDialog.h"

#include "hosts/HostNotifications.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "lists/qt/CellTipManager.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFiles.h"
#include "stats/qt/StatsListModels.h"
#include "stats/qt/StatsRowDelegate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

namespace bv {

namespace keys = settings::stats;

namespace {

constexpr int kBlinkMs = 500;

// Sets a combo box's items and selection without reporting them as the user's choice.
void fillCombo(QComboBox *box, const std::vector<RcString> &items, int current)
{
    QSignalBlocker block(box);
    box->clear();
    for (const RcString &item : items)
        box->addItem(toQt(item.view()));
    // An empty list must be handled before the clamp, because std::clamp with an upper bound of -1
    // below its lower bound of 0 is undefined. With three items, a current of 7 selects index 2
    // and a current of -1 selects index 0.
    box->setCurrentIndex(items.empty() ? -1 : std::clamp(current, 0, int(items.size()) - 1));
}

// The rows of a selection, as ranges.
QItemSelection rowSelection(const QAbstractItemModel *model, const std::vector<int> &rows)
{
    // Each range spans every column, so the views highlight whole rows. A model without columns
    // has no cell to anchor a range, and the selection stays empty.
    QItemSelection selection;
    const int last = model->columnCount() - 1;
    if (last < 0)
        return selection;
    // Adjacent rows are merged into one range: {2, 3, 4, 8} becomes 2 to 4 and 8 to 8. The rows
    // need not be sorted for a correct result, but unsorted ones yield more ranges.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(model->index(rows[i], 0), model->index(rows[j], last));
        i = j + 1;
    }
    return selection;
}

// Expands the view's ranges back into row numbers, the reverse of rowSelection(). The rows follow
// the order of the ranges and are not sorted here.
std::vector<int> selectedRows(const QTableView *view)
{
    std::vector<int> rows;
    for (const QItemSelectionRange &range : view->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    return rows;
}

} // namespace

// Look-up workers call these on their own threads; the window handles them on its thread.
class CStatisticsDialog::Notifications final : public HostNotifications
{
public:
    explicit Notifications(CStatisticsDialog &dialog) : m_dialog(dialog) {}
    void hostResolved(const HostResolved &note) override
    {
        // The address is copied into the lambda because the note is a reference that need not
        // outlive this call. The window is the context object, so Qt drops a queued call whose
        // window has been destroyed before delivery.
        CStatisticsDialog *window = &m_dialog;
        QMetaObject::invokeMethod(
            window, [window, address = note.address] { window->hostResolved(address); },
            Qt::QueuedConnection);
    }

private:
    CStatisticsDialog &m_dialog;
};

// The band between the target list and the detail tabs that the user drags.
class CStatisticsDialog::DividerBand final : public QWidget
{
public:
    // The band is a child of the dialog, which lets mapToParent() give positions in the same
    // coordinates as the layout's divider.
    explicit DividerBand(CStatisticsDialog &dialog) : QWidget(&dialog), m_dialog(dialog)
    {
        setCursor(Qt::SizeVerCursor);
        setObjectName(QStringLiteral("Divider"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Remembers how far below the band's top edge the pointer took hold, so the band does not
        // jump to the pointer on the first move.
        m_grab = int(event->position().y());
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The band moves under the pointer during the drag, so the position is converted to the
        // dialog's coordinates first. Held 3 pixels down with the pointer at y 203 in the dialog,
        // it asks for a divider of 200; setDivider() limits the result.
        if (m_dragging)
            m_dialog.setDivider(mapToParent(event->position().toPoint()).y() - m_grab);
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }

private:
    CStatisticsDialog &m_dialog;
    int m_grab = 0;
    bool m_dragging = false;
};

// Finds a child control by its numeric template id. The body is in a source file, so code in other
// source files can link only to the types instantiated explicitly, as QTableView is just below.
template <typename T> T *CStatisticsDialog::control(StatsControl id) const
{
    return bv::control<T>(this, int(id));
}
// The commands' source file reaches the lists through it.
template QTableView *CStatisticsDialog::control<QTableView>(StatsControl) const;

// The order matters. The dialog template comes first because later steps look controls up in it,
// then the services, the session that uses them, the commands that use the session, and last the
// widgets and connections that refer to all of these.
CStatisticsDialog::CStatisticsDialog(QWidget *owner, const Options &options)
    : QDialog(owner), m_options(options)
{
    if (m_options.settingsPath.empty())
        m_options.settingsPath = statisticsSettingsPath();
    if (m_options.viewerSettingsPath.empty())
        m_options.viewerSettingsPath = viewerSettingsPath();
    setModal(false);
    setObjectName(QStringLiteral("134"));
    buildDialog(this, statisticsDialogTemplate());

    // The settings are upgraded before the session gets them, so the session does not start from
    // the old form. The file object is shared with the session.
    auto settings = std::make_shared<ProfileFile>(m_options.settingsPath);
    upgradeStatisticsSettings(*settings);
    m_prompter = std::make_unique<QtPrompter>(this);
    m_progress = std::make_unique<QtProgressFactory>(this);
    m_notifications = std::make_unique<Notifications>(*this);
    // A name source given in the options wins. Otherwise one is made over the program's hosts and
    // owned by the dialog; with neither, the pointer handed to the session stays null. The
    // look-ups below follow the same rule.
    const HostNameSource *names = m_options.hostNames;
    if (!names && m_options.hosts) {
        m_programNames = std::make_unique<HostsNameSource>(*m_options.hosts);
        names = m_programNames.get();
    }
    StatsLookups *lookups = m_options.lookups;
    if (!lookups && m_options.hosts) {
        m_programLookups = std::make_unique<HostsLookups>(*m_options.hosts, m_notifications.get());
        lookups = m_programLookups.get();
    }
    // The path is copied into the rules lambda, which opens the viewer's settings anew at each
    // call. A change the viewer has stored is therefore seen by the next call without any notice
    // to this window.
    const std::string viewerPath = m_options.viewerSettingsPath;
    StatisticsSession::Services services{
        .progress = m_progress.get(),
        .prompter = m_prompter.get(),
        .hostNames = names,
        .lookups = lookups,
        // The viewer's session rules at the start of every counting pass.
        .sessionRules =
            [viewerPath] {
                const ProfileFile viewer(viewerPath);
                return SessionRules{viewer.get(settings::viewer::Session),
                                    uint32_t(viewer.get(settings::viewer::HostMask))};
            },
        .privateTest = {},
        // A snapshot of the private list for each pass: its threads need no lock.
        .privateTestSource =
            [] {
                // The returned test captures this one snapshot, so all addresses it judges are
                // compared with the same list even if the private list changes meanwhile.
                auto list = PrivateList::instance().snapshot();
                return [list](uint32_t address, const RcString &name) {
                    return list->isPrivateHost(address, name.view());
                };
            },
        .clockMs = {}};
    m_session = std::make_unique<StatisticsSession>(settings, std::move(services));
    // Must follow buildDialog() and precede the first changed(), which replaces the window title
    // with the one the session composes.
    m_session->setCaption(RcString(fromQt(windowTitle())));

    StatsCommands::Services commandServices;
    commandServices.prompter = m_prompter.get();
    commandServices.copyText = [](const RcString &text) {
        UiServices::instance().setClipboardText(text.str());
    };
    // The menu command and the Export button share exportStatistics(), and the settings command
    // shares openSettings() with the Setting button, so both ways in behave alike.
    commandServices.exportCommand = [this] { exportStatistics(); };
    commandServices.settingsCommand = [this](int page, bool ask) { openSettings(page, ask); };
    m_commands = std::make_unique<StatsCommands>(*m_session, std::move(commandServices));

    // buildWidgets() must run before connectControls(): setting a model gives a view a new
    // selection model, and the connections have to be made to that one.
    buildWidgets();
    connectControls();
    connectCommands();
    m_session->setView(this);
    // Below the template's size the layout would place controls past the window's edges.
    setMinimumSize(statisticsDialogTemplate().width, statisticsDialogTemplate().height);
    m_divider = m_layout.initialDivider();
    restorePlacement();
    // Up to here changed() and resizeEvent() return early, so the size and placement steps above
    // cause no layout. The full update and the layout that follow make up for everything held
    // back.
    m_built = true;
    changed(StatisticsView::Everything);
    layoutControls();
    control<QTableView>(StatsControl::TargetList)->setFocus();
}

// Member objects are destroyed before the QDialog base deletes its child widgets, so whatever
// reads the session has to be taken apart by hand here.
CStatisticsDialog::~CStatisticsDialog()
{
    m_session->setView(nullptr);
    // The lists read the session, which goes before the widgets do.
    m_blinkTimer->stop();
    for (StatsControl id : {StatsControl::TargetList, StatsControl::DetailList})
        control<QTableView>(id)->setModel(nullptr);
    // The models are children of the dialog. Deleting them here also removes them from its child
    // list, so Qt does not delete them a second time.
    delete m_targetModel;
    delete m_detailModel;
    // Override cursors form a stack for the whole application, so each one this window pushed and
    // has not yet popped must be restored, or the wait cursor would outlive the window.
    while (m_waitDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_waitDepth;
    }
}

void CStatisticsDialog::buildWidgets()
{
    auto *targets = control<QTableView>(StatsControl::TargetList);
    auto *detail = control<QTableView>(StatsControl::DetailList);
    m_targetModel = new StatsListModel(*m_session, StatsListModel::Which::Targets, this);
    m_detailModel = new StatsListModel(*m_session, StatsListModel::Which::Detail, this);
    targets->setModel(m_targetModel);
    detail->setModel(m_detailModel);
    const QFont listFont = reportListFont(font());
    for (QTableView *list : {targets, detail}) {
        list->setFont(listFont);
        // Rows are the font's height plus 4 pixels: a 14 pixel font gives rows of 18.
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
        // A view does not take ownership of its delegate. Making the list the parent ties the
        // delegate's life to it.
        list->setItemDelegate(new StatsRowDelegate(list));
        list->horizontalHeader()->setSectionsClickable(true);
        list->horizontalHeader()->setStretchLastSection(false);
        list->setAccessibleName(list == targets ? QStringLiteral("Targets")
                                                : QStringLiteral("Details"));
    }
    // Cut texts and the longer text forms (host names, status descriptions) in tips, measured
    // where the rows draw their texts.
    CellTipManager::attachTo(this, {targets, detail}, StatsCellTextRole, kStatsCellInsets);
    // The tabs are added before connectControls() runs. The first tab added to an empty bar
    // becomes current and raises currentChanged, which at this point reaches no handler.
    auto *tabs = control<QTabBar>(StatsControl::TargetTabs);
    for (int tab = 0; tab < kTargetTabCount; ++tab)
        tabs->addTab(toQt(m_session->engine().tabName(tab).view()));
    tabs->setExpanding(false);
    control<QTabBar>(StatsControl::DetailTabs)->setExpanding(false);
    control<QLabel>(StatsControl::LookupStatus)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control<QLabel>(StatsControl::StatusLine)->setText(QString());
    // The settings sheet belongs to a later window library; the button waits for its port.
    control<QPushButton>(StatsControl::Setting)->setEnabled(m_sheetPort != nullptr);
    // Push buttons in a QDialog are auto-default, so without this the Enter key in a list could
    // press one of them.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    m_band = new DividerBand(*this);
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(kBlinkMs);
}

void CStatisticsDialog::connectControls()
{
    auto *targets = control<QTableView>(StatsControl::TargetList);
    auto *detail = control<QTableView>(StatsControl::DetailList);
    connect(control<QTabBar>(StatsControl::TargetTabs), &QTabBar::currentChanged, this,
            [this](int tab) {
                if (!m_selecting && tab >= 0)
                    targetTabChosen(tab);
            });
    connect(control<QTabBar>(StatsControl::DetailTabs), &QTabBar::currentChanged, this,
            [this](int position) {
                if (!m_selecting && position >= 0)
                    m_session->selectDetailView(position);
            });
    // These connections belong to the present selection models. Giving a list another model later
    // would replace its selection model and leave these handlers silent.
    connect(targets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { userSelectedTargets(); });
    connect(detail->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { userSelectedDetail(); });
    // The modifier is read when the heading is clicked, because sectionClicked carries only the
    // column.
    const auto ctrlHeld = [] {
        return bool(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    };
    connect(targets->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, ctrlHeld](int column) { m_session->sortTargets(column, ctrlHeld()); });
    connect(detail->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, ctrlHeld](int column) { m_session->sortDetail(column, ctrlHeld()); });
    connect(targets->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (!m_selecting)
                    m_session->setTargetColumnWidth(column, width);
            });
    connect(detail->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (!m_selecting)
                    m_session->setDetailColumnWidth(column, width);
            });

    // QComboBox::activated is raised by the user's choice and not by setCurrentIndex(), so these
    // handlers need no m_selecting test. Choosing the entry already shown raises it too.
    const auto onChoice = [this](StatsControl id, auto choose) {
        connect(control<QComboBox>(id), &QComboBox::activated, this,
                [this, choose](int index) { (m_session.get()->*choose)(index); });
    };
    onChoice(StatsControl::Server, &StatisticsSession::chooseServer);
    onChoice(StatsControl::HostClass, &StatisticsSession::chooseHostClass);
    onChoice(StatsControl::Method, &StatisticsSession::chooseMethod);
    onChoice(StatsControl::Status, &StatisticsSession::chooseStatus);
    onChoice(StatsControl::StartDay, &StatisticsSession::choosePeriodStart);
    onChoice(StatsControl::EndDay, &StatisticsSession::choosePeriodEnd);

    connect(control<QPushButton>(StatsControl::Recount), &QPushButton::clicked, this,
            [this] { m_session->recount(); });
    connect(control<QPushButton>(StatsControl::Export), &QPushButton::clicked, this,
            [this] { exportStatistics(); });
    connect(control<QPushButton>(StatsControl::Setting), &QPushButton::clicked, this,
            [this] { openSettings(-1, true); });
    // The row is repainted only when blinkTick() reports something to redraw. The timer itself is
    // started and stopped through runBlinkTimer().
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        if (m_session->blinkTick())
            m_detailModel->repaintRows({m_session->blinkingRow()}, -1);
    });
}

// ---- the settings sheet ----

void CStatisticsDialog::setTargetSheetPort(TargetSheetPort *port)
{
    // Null is allowed: it disables the Setting button and makes openSettings() return an empty
    // result. Before the widgets are complete only the pointer is stored here, and buildWidgets()
    // sets the button from it.
    m_sheetPort = port;
    m_commands->setSheet(port);
    if (m_built)
        control<QPushButton>(StatsControl::Setting)->setEnabled(port != nullptr);
}

// Runs the sheet and, if its settings were taken over, refreshes what depends on them. A result
// that was not taken over leaves the window untouched.
SettingsCommandResult CStatisticsDialog::openSettings(int page, bool askRecount)
{
    if (!m_sheetPort)
        return {};
    const SettingsCommandResult r = runSettingsCommand(
        m_session->engine(), *m_sheetPort, *m_prompter, page, askRecount, m_session->shown());
    if (!r.tookOver)
        return r;
    changed(StatisticsView::Filters | StatisticsView::TargetColumns | StatisticsView::Title);
    // Either the logs are counted again or the existing counts are regrouped, not both. A hidden
    // window without a recount request does neither.
    if (r.recount)
        m_session->recount();
    else if (m_session->shown())
        m_session->reclassify(); // the summary groups and names may have changed
    return r;
}

// ---- life with the viewer ----

void CStatisticsDialog::attachLogSet(const RcString &settingsName, const RcString &displayName,
                                     LogSet *logs)
{
    m_session->attachLogSet(settingsName, displayName, logs);
}

void CStatisticsDialog::showStatistics()
{
    m_session->showStatistics();
}

void CStatisticsDialog::hideStatistics()
{
    // The test keeps a second request, such as Escape after the window has gone, from hiding the
    // statistics twice.
    if (m_session->shown())
        m_session->hideStatistics();
}

void CStatisticsDialog::showWindow(bool visible)
{
    if (visible) {
        // Showing alone would not bring a window that is already open but covered to the front,
        // hence the raise and the activation. User input is left out of the event processing below
        // so that a click cannot start another action in the middle of this call.
        show();
        raise();
        activateWindow();
        // The window is on the screen before a long count starts.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        hide();
    }
}

// Ignoring the event stops Qt from closing the window itself. The session then does the hiding, so
// its own state stays in step with the window.
void CStatisticsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hideStatistics();
}

// Escape arrives here rather than in closeEvent(). QDialog's own reject() would hide the window
// without telling the session.
void CStatisticsDialog::reject()
{
    hideStatistics();
}

void CStatisticsDialog::writeState()
{
    // geometry() leaves out the window frame, as setGeometry() in restorePlacement() does, so the
    // position does not drift by the frame's size with each save and restore. The flag passed
    // along says whether this is the rectangle of a normal window, neither minimized nor
    // maximized.
    const QRect rect = geometry();
    writeWindowPlacement(m_session->settings(), {rect.x(), rect.y(), rect.width(), rect.height()},
                         !isMinimized() && !isMaximized(), m_divider);
    m_session->writeClosingState();
}

void CStatisticsDialog::restorePlacement()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen a square of 65536 pixels stands in for the screen size handed to
    // storedWindowRect().
    const QSize size = screen ? screen->geometry().size() : QSize(1 << 16, 1 << 16);
    if (const auto rect = storedWindowRect(m_session->settings(), size.width(), size.height()))
        setGeometry(rect->x, rect->y, rect->width, rect->height);
    // The divider is read after the rectangle is applied because it is judged against the window's
    // new height.
    m_divider = storedDivider(m_session->settings(), m_layout, height());
}

// ---- layout ----

void CStatisticsDialog::setDivider(int divider)
{
    m_divider = m_layout.clampDivider(divider, height());
    layoutControls();
}

// Places every control from the window's size, the divider and the look-up text. The clamped
// divider is stored back, so one pushed up by a shrinking window does not return by itself when
// the window grows.
void CStatisticsDialog::layoutControls()
{
    m_divider = m_layout.clampDivider(m_divider, height());
    const QLabel *lookup = control<QLabel>(StatsControl::LookupStatus);
    // Text 60 pixels wide reserves 64, while empty text reserves nothing, not even the 4 pixels of
    // margin.
    const int lookupText =
        lookup->text().isEmpty() ? 0 : lookup->fontMetrics().horizontalAdvance(lookup->text()) + 4;
    for (const auto &[id, r] : m_layout.place(width(), height(), m_divider, lookupText))
        if (QWidget *w = control<QWidget>(id))
            w->setGeometry(r.x, r.y, r.width, r.height);
    const StatsRect band = m_layout.dividerBand(width(), m_divider);
    m_band->setGeometry(band.x, band.y, band.width, band.height);
}

void CStatisticsDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_built)
        layoutControls();
}

// ---- mirroring the session ----

void CStatisticsDialog::setWaitCursor(bool on)
{
    // Calls may nest, and m_waitDepth counts the cursors this window has pushed. An "off" without
    // a matching "on" is ignored, so it cannot pop a cursor set by other code.
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waitDepth;
    } else if (m_waitDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_waitDepth;
    }
}

void CStatisticsDialog::runBlinkTimer(bool run)
{
    if (run)
        m_blinkTimer->start();
    else
        m_blinkTimer->stop();
}

// Several bits may be set in one call. Tabs, rows and columns are handled before the filters and
// status texts, and calls made before m_built is set are dropped because the constructor ends with
// a full update.
void CStatisticsDialog::changed(unsigned what)
{
    if (!m_built)
        return;
    using V = StatisticsView;
    if (what & V::Title)
        setWindowTitle(toQt(m_session->title().view()));
    if (what & V::TargetTabs)
        showTargetTabs();
    // A model reset drops the view's selection, so widths and selection are put back after it. The
    // else branch avoids doing the selection twice when both the rows and the selection have
    // changed.
    if (what & (V::TargetRows | V::TargetColumns)) {
        // A reset sizes the headings anew; those are no widths the user chose.
        m_selecting = true;
        m_targetModel->resetRows();
        m_selecting = false;
        showTargetColumns();
        showTargetSelection();
    } else if (what & V::TargetSelection) {
        showTargetSelection();
    }
    if (what & V::DetailTabs)
        showDetailTabs();
    if (what & (V::DetailRows | V::DetailColumns)) {
        m_selecting = true;
        m_detailModel->resetRows();
        m_selecting = false;
        showDetailColumns();
        showDetailSelection();
    } else if (what & V::DetailSelection) {
        showDetailSelection();
    }
    if (what & V::Filters)
        showFilters();
    if (what & V::Periods)
        showPeriods();
    if (what & V::Enabling) {
        control<QPushButton>(StatsControl::Export)->setEnabled(m_session->exportEnabled());
        control<QTableView>(StatsControl::DetailList)->setEnabled(m_session->detailEnabled());
    }
    if (what &
        (V::StatusLine | V::TargetRows | V::DetailRows | V::TargetSelection | V::DetailSelection))
        control<QLabel>(StatsControl::StatusLine)->setText(toQt(m_session->statusLine().view()));
    if (what & V::LookupStatus) {
        control<QLabel>(StatsControl::LookupStatus)
            ->setText(toQt(m_session->lookupStatus().view()));
        layoutControls(); // the status line takes what the look-up status leaves
    }
    // A negative blinking row means that no row is blinking, and there is nothing to repaint.
    if ((what & V::Blink) && m_session->blinkingRow() >= 0)
        m_detailModel->repaintRows({m_session->blinkingRow()}, -1);
}

// Without the guard, setCurrentIndex() would raise currentChanged and the session's own tab would
// come back as a choice by the user.
void CStatisticsDialog::showTargetTabs()
{
    auto *tabs = control<QTabBar>(StatsControl::TargetTabs);
    m_selecting = true;
    tabs->setCurrentIndex(m_session->currentTab());
    m_selecting = false;
}

// Reuses the tabs already there, removing surplus ones from the end and adding missing ones.
// Removing or adding tabs can change the current one, so the guard covers the whole rebuild and
// the position is set last.
void CStatisticsDialog::showDetailTabs()
{
    auto *tabs = control<QTabBar>(StatsControl::DetailTabs);
    const int tab = m_session->currentTab();
    const ProfileFile &file = m_session->settings();
    m_selecting = true;
    const int count = detailTabCount(tab);
    while (tabs->count() > count)
        tabs->removeTab(tabs->count() - 1);
    for (int position = 0; position < count; ++position) {
        // Positive keys count from 1: key 1 reads the setting named "1" and passes
        // DetailTabNames[0] with it. A key of 0 or less takes the caption from the engine's
        // options instead.
        const int key = detailTabCaptionKey(tab, position);
        const RcString caption = key > 0
                                     ? file.getString(keys::DetailTabSection, std::to_string(key),
                                                      keys::DetailTabNames[size_t(key - 1)])
                                     : m_session->engine().options().urlName;
        if (position < tabs->count())
            tabs->setTabText(position, toQt(caption.view()));
        else
            tabs->addTab(toQt(caption.view()));
    }
    tabs->setCurrentIndex(m_session->detailPosition());
    m_selecting = false;
}

void CStatisticsDialog::showTargetColumns()
{
    auto *header = control<QTableView>(StatsControl::TargetList)->horizontalHeader();
    m_selecting = true;
    for (int c = 0; c < kTargetColumnCount && c < header->count(); ++c)
        header->resizeSection(c, m_session->targetColumns().width(c));
    m_selecting = false;
}

void CStatisticsDialog::showDetailColumns()
{
    auto *list = control<QTableView>(StatsControl::DetailList);
    QHeaderView *header = list->horizontalHeader();
    const ViewColumns &columns = m_session->detailColumns();
    m_selecting = true;
    for (int c = 0; c < columns.count() && c < header->count(); ++c)
        header->resizeSection(c, columns.width(c));
    // The tally view has one column more than the session keeps widths for. It is made wide enough
    // for a hundred '|' characters plus 20 pixels: 220 pixels if the character is 2 wide.
    if (m_session->tallyView() && header->count() > columns.count())
        header->resizeSection(columns.count(),
                              100 * list->fontMetrics().horizontalAdvance(QLatin1Char('|')) + 20);
    // Sections left of the current position are already in their final place, so each move takes
    // one from further right. For the order {2, 0, 1} over a header still in its natural order,
    // moving section 2 to the front is enough, and the other two then match.
    const std::vector<int> order = columns.displayOrder();
    for (int visual = 0; visual < int(order.size()) && visual < header->count(); ++visual) {
        const int from = header->visualIndex(order[size_t(visual)]);
        if (from != visual)
            header->moveSection(from, visual);
    }
    m_selecting = false;
}

// Copies the session's rows into the list. An empty selection clears the highlight but leaves the
// current row and the scroll position alone.
void CStatisticsDialog::showTargetSelection()
{
    auto *list = control<QTableView>(StatsControl::TargetList);
    const std::vector<int> &rows = m_session->targetSelection();
    m_selecting = true;
    QItemSelectionModel *model = list->selectionModel();
    model->select(rowSelection(m_targetModel, rows),
                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty()) {
        const QModelIndex first = m_targetModel->index(rows.front(), 0);
        // NoUpdate moves the keyboard's starting point to the first selected row without
        // collapsing a selection of several rows to that one.
        model->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        list->scrollTo(first);
    }
    m_selecting = false;
}

void CStatisticsDialog::showDetailSelection()
{
    auto *list = control<QTableView>(StatsControl::DetailList);
    const std::vector<int> &rows = m_session->detailSelection();
    m_selecting = true;
    QItemSelectionModel *model = list->selectionModel();
    // Whatever was selected before is replaced, not added to, so the list shows exactly the
    // session's rows.
    model->select(rowSelection(m_detailModel, rows),
                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty()) {
        const QModelIndex first = m_detailModel->index(rows.front(), 0);
        model->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        list->scrollTo(first);
    }
    m_selecting = false;
}

// Items are filled in before the enabled state is set, so a disabled filter still shows its
// current choice.
void CStatisticsDialog::showFilters()
{
    StatisticsSession &s = *m_session;
    fillCombo(control<QComboBox>(StatsControl::Server), s.serverItems(), s.serverIndex());
    control<QComboBox>(StatsControl::Server)->setEnabled(s.serverFilterEnabled());
    fillCombo(control<QComboBox>(StatsControl::HostClass), StatisticsSession::hostClassItems(),
              s.hostClassIndex());
    fillCombo(control<QComboBox>(StatsControl::Method), s.methodItems(),
              s.engine().methodSelection());
    control<QComboBox>(StatsControl::Method)->setEnabled(s.methodFilterEnabled());
    fillCombo(control<QComboBox>(StatsControl::Status), s.statusItems(),
              s.engine().statusSelection());
    control<QComboBox>(StatsControl::Status)->setEnabled(s.statusFilterEnabled());
}

void CStatisticsDialog::showPeriods()
{
    // Both boxes are filled from the same list of days, so an index means the same day in either
    // of them.
    fillCombo(control<QComboBox>(StatsControl::StartDay), m_session->periodDays(),
              m_session->periodStartIndex());
    fillCombo(control<QComboBox>(StatsControl::EndDay), m_session->periodDays(),
              m_session->periodEndIndex());
}

// Hands over the full set of selected rows rather than the change, so the session does not have to
// track differences.
void CStatisticsDialog::userSelectedTargets()
{
    if (m_selecting)
        return;
    m_session->selectTargets(selectedRows(control<QTableView>(StatsControl::TargetList)));
}

void CStatisticsDialog::userSelectedDetail()
{
    if (m_selecting)
        return;
    m_session->selectDetailRows(selectedRows(control<QTableView>(StatsControl::DetailList)));
}

// ---- host names ----

void CStatisticsDialog::hostResolved(uint32_t address)
{
    auto *detail = control<QTableView>(StatsControl::DetailList);
    // rowAt() returns -1 where there is no row. At the top that becomes row 0; at the bottom it
    // means the rows end above the edge, so the last row is used. Five rows in a tall list give 0
    // to 4, and an empty list gives 0 to -1, a range without rows.
    const int first = std::max(0, detail->rowAt(0));
    int last = detail->rowAt(detail->viewport()->height() - 1);
    if (last < 0)
        last = m_detailModel->rowCount() - 1;
    const StatisticsSession::Repaint repaint = m_session->hostResolved(address, first, last);
    // A negative target row means the target list does not show this host. Otherwise only column 1
    // of that row is redrawn.
    if (repaint.targetRow >= 0)
        m_targetModel->repaintRows({repaint.targetRow}, 1);
    // Redraws as little as possible: the whole row (-1) if the session asks for it, else column 0
    // in the tally view or the Host column in the other views.
    if (!repaint.detailRows.empty())
        m_detailModel->repaintRows(repaint.detailRows, repaint.wholeRows ? -1
                                                       : m_session->tallyView()
                                                           ? 0
                                                           : int(DetailColumn::Host));
}

// ---- export ----

void CStatisticsDialog::exportStatistics()
{
    // The session calls the lambda with a proposed file name and gets back a path, or nothing if
    // the user cancels. A refused name leads back to the file dialog, which opens with that name.
    UiServices &ui = UiServices::instance();
    const std::string caption = sj("Quenmark - Export");
    // Records that the lambda switched the wait cursor on. After a cancel it stays false, and no
    // cursor is restored that was not set.
    bool writing = false;
    m_session->exportStatistics([&](const RcString &proposed) -> std::optional<std::string> {
        QString start = QDir::current().filePath(toQt(proposed.view()));
        for (;;) {
            QString chosen =
                ui.saveFileName(this, toQt(caption), start, QStringLiteral("CSV File (*.CSV)"));
            if (chosen.isEmpty())
                return std::nullopt;
            // The default extension for a name given without one.
            if (QFileInfo(chosen).suffix().isEmpty())
                chosen += QStringLiteral(".csv");
            // Checked after the extension is added, as is the overwrite question below: typing
            // "report" asks about an existing "report.csv", while "report.txt" keeps its own
            // extension.
            if (!QFileInfo(chosen).dir().exists()) {
                ui.messageBox(this, caption, PromptIcon::Warning, PromptButtons::Ok,
                              fromQt(chosen) + sj("\nフォルダーが存在しません。"));
                start = chosen;
                continue;
            }
            if (QFileInfo::exists(chosen) &&
                ui.messageBox(this, caption, PromptIcon::Warning, PromptButtons::YesNo,
                              fromQt(chosen) + sj(" は既に存在します。\n上書きしますか？")) !=
                    PromptAnswer::Yes) {
                start = chosen;
                continue;
            }
            // The file is written under the wait cursor.
            setWaitCursor(true);
            writing = true;
            // The name is returned in the encoding the system uses for file names. The cursor
            // stays on past this return, while the session goes on with the export, and is
            // restored after exportStatistics() on the session comes back.
            return QFile::encodeName(chosen).toStdString();
        }
    });
    if (writing)
        setWaitCursor(false);
}

} // namespace bv
