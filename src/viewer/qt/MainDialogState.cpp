// What the main window reads at creation and writes at the end: the viewer settings kept in
// memory, the column tables, the path history, the placement and the divider; and the layout
// that follows the window's size and the divider.

#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "viewer/qt/DividerStrip.h"
#include "viewer/qt/MainDialog.h"
#include "viewer/qt/MainDialogImpl.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

#include <algorithm>

namespace bv {

namespace {

// Serves both as a section of the list's header and as an index into the column table, so both
// must keep the order of SessionColumn.
constexpr int kServerColumn = int(SessionColumn::Server);

} // namespace

void CMainDialog::readSettings()
{
    namespace k = settings::viewer;
    m_serverColumn = m_settings.get(k::Server) != 0;
    setParseSettings(m_serverColumn, m_settings.get(k::TimeZone) != 0);
    ViewerModel &m = m_impl->model;
    m.setSessionSeconds(m_settings.get(k::Session));
    // The cast gives back the bits of a mask read as a negative number: -256 becomes 0xFFFFFF00.
    m.setHostMask(uint32_t(m_settings.get(k::HostMask)));
    m.setInitialFilters(m_settings.get(k::Access), m_settings.get(k::Hide0) != 0);
    m_browseWait = m_settings.get(k::BrowseWait);
    control<QComboBox>(this, MainControl::ServerSelector)->setEnabled(m_serverColumn);
    m_impl->commands.readServerUrls();
}

// Takes over changed settings while the window is open. Unlike readSettings it does not call
// setInitialFilters, so the filters in use are not set back.
void CMainDialog::reloadSettings()
{
    namespace k = settings::viewer;
    const bool serverColumn = m_settings.get(k::Server) != 0;
    setParseSettings(serverColumn, m_settings.get(k::TimeZone) != 0);
    ViewerModel &m = m_impl->model;
    m.setSessionSeconds(m_settings.get(k::Session));
    m.setHostMask(uint32_t(m_settings.get(k::HostMask)));
    m_browseWait = m_settings.get(k::BrowseWait);
    if (m_impl->keyAnalysis)
        m_impl->keyAnalysis->reload();
    m_impl->services.readPrivateList();
    m_impl->commands.readServerUrls();
    // m_serverColumn still holds the old value up to here, which is how a switch is noticed.
    if (serverColumn != m_serverColumn) {
        QHeaderView *header = sessionList()->horizontalHeader();
        // The width is read before the section is hidden, because a hidden section reports a size
        // of 0.
        if (!serverColumn) // keep the width the user gave it for the next switch
            m_impl->sessionColumns.columns[size_t(kServerColumn)].width =
                header->sectionSize(kServerColumn);
        m_serverColumn = serverColumn;
        header->setSectionHidden(kServerColumn, !serverColumn);
        if (serverColumn)
            header->resizeSection(kServerColumn,
                                  m_impl->sessionColumns.columns[size_t(kServerColumn)].width);
        control<QComboBox>(this, MainControl::ServerSelector)->setEnabled(serverColumn);
    }
    // readPathHistory replaces m_currentPath with the stored path, so the path in use is kept
    // aside and put back before the box is updated.
    const RcString path = m_currentPath;
    readPathHistory();
    m_currentPath = path;
    updatePathHistory();
}

void CMainDialog::readColumns()
{
    m_impl->sessionColumns.load(m_settings, settings::viewer::SessionColumnsSection);
    m_impl->recordColumns.load(m_settings, settings::viewer::RecordColumnsSection);
}

void CMainDialog::applyColumns()
{
    const std::pair<QTableView *, const ColumnTable *> lists[] = {
        {sessionList(), &m_impl->sessionColumns}, {recordList(), &m_impl->recordColumns}};
    for (const auto &[list, table] : lists) {
        QHeaderView *header = list->horizontalHeader();
        // The headings come from the table by reference, so the view has to be told when they
        // change. The lists must have their models by now.
        Q_EMIT list->model()->headerDataChanged(Qt::Horizontal, 0, int(table->columns.size()) - 1);
        for (size_t i = 0; i < table->columns.size(); ++i)
            header->resizeSection(int(i), table->columns[i].width);
    }
    // Without the Server setting the column is not shown (and keeps its stored width).
    sessionList()->horizontalHeader()->setSectionHidden(kServerColumn, !m_serverColumn);
}

// Fills the box but selects nothing: its text stays blank until updatePathHistory shows a path.
// Empty entries are dropped.
void CMainDialog::readPathHistory()
{
    m_history.clear();
    for (const RcString &entry : m_settings.readList(settings::viewer::PathHistory))
        if (!entry.empty())
            m_history.push_back(entry);
    m_currentPath = m_settings.get(settings::viewer::Path);
    auto *box = control<QComboBox>(this, MainControl::PathBox);
    QSignalBlocker block(box);
    box->clear();
    for (const RcString &entry : m_history)
        box->addItem(toQt(entry.view()));
    box->addItem(toQt(sj("過去ログの追加表示...")));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    m_pathEdited = false;
}

void CMainDialog::restorePlacement()
{
    const MainLayout &layout = m_impl->layout;
    const int c0 = layout.startDivider();
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->virtualGeometry()
                             : QRect(0, 0, 1024, 768);
    int x = 0, y = 0, cx = 0, cy = 0;
    if (m_settings.getWindowRect(x, y, cx, cy)) {
        const int center =
            m_settings.getInt(settings::viewer::WindowSection, settings::viewer::CenterKey, c0);
        // Set before the geometry, since a resize lays the controls out from m_divider, and
        // clamped to the stored width, as the window does not have that width yet.
        m_divider = layout.clampDivider(center, cx);
        // On a desktop 1920 wide, x = -100 with a width of 800 passes (700 >= 0 and -100 < 1920),
        // but x = 2000 or a width of 1920 does not. A refused rectangle leaves the window's size
        // and position alone.
        const bool fits = x + cx >= 0 && x < screen.width() && cx >= 0 && cx < screen.width() &&
                          y + cy >= 0 && y < screen.height() && cy >= 0 && cy < screen.height();
        if (fits)
            setGeometry(x, y, cx, cy);
        return;
    }
    const int w0 = layout.templateWidth(), h0 = layout.templateHeight();
    int left = pos().x(), top = pos().y();
    // Centred when it fits: a width of 800 on 1920 puts the left edge 560 in from the desktop's.
    if (w0 < screen.width())
        left = screen.x() + (screen.width() - w0) / 2;
    if (h0 < screen.height())
        top = screen.y() + (screen.height() - h0) / 2;
    move(left, top);
    resize(w0 + 1, h0);
}

void CMainDialog::writeState()
{
    namespace k = settings::viewer;
    auto batch = m_settings.batch();
    m_settings.putInt(k::WindowSection, k::CenterKey, m_divider);
    // A minimised or maximised window keeps the rectangle stored before, so the next start does
    // not take over its temporary size.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        // The right edge is computed because QRect::right() is one less: x = 100 and a width of
        // 800 give 900, not 899.
        const QRect g = geometry();
        // Collected by the batch, like the other keys of the window's state.
        (void)m_settings.putWindowRect({g.x(), g.y(), g.x() + g.width(), g.y() + g.height()});
    }
    const std::pair<QTableView *, ColumnTable *> lists[] = {
        {sessionList(), &m_impl->sessionColumns}, {recordList(), &m_impl->recordColumns}};
    for (const auto &[list, table] : lists) {
        QHeaderView *header = list->horizontalHeader();
        // A hidden section reports a size of 0, which would overwrite the width kept in the table.
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (!header->isSectionHidden(int(i)))
                table->columns[i].width = header->sectionSize(int(i));
    }
    m_impl->sessionColumns.save(m_settings, k::SessionColumnsSection,
                                m_serverColumn ? -1 : kServerColumn);
    m_impl->recordColumns.save(m_settings, k::RecordColumnsSection);
    m_settings.put(k::OldLogAdded, m_logSet.pastLogMark ? 1 : 0);
}

void CMainDialog::setDivider(int c)
{
    m_divider = m_impl->layout.clampDivider(c, width());
    layoutControls();
}

void CMainDialog::layoutControls()
{
    const MainLayout &layout = m_impl->layout;
    const auto placed = layout.place(width(), height(), m_divider);
    for (const MainLayout::Control &c : placed)
        if (QWidget *w = control<QWidget>(this, c.id))
            w->setGeometry(c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    // The strip is worked out from the controls' new rectangles and raised, so that no control
    // covers it.
    const Rect strip = MainLayout::dividerStrip(placed, height());
    m_impl->strip->setGeometry(strip.x, strip.y, strip.width, strip.height);
    m_impl->strip->raise();
    update();
}

// The strip must exist before the first resize event, because layoutControls moves it too.
void CMainDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

} // namespace bv
