#include "lists/qt/CellTipManager.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

namespace bv {

namespace {

// Longest text a tip shows, as the row painter draws at most this much of a cell.
constexpr int kMaxTipText = 1023;

// The tip's frame: a one-pixel line, and two pixels more to its text on either side.
constexpr TipFrame kTipFrame{3, 3, 1};

constexpr int kPointerWatchMs = 100;

bool isFirstShownColumn(const QTableView *list, int column)
{
    const QHeaderView *header = list->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical) && header->sectionSize(logical) > 0)
            return logical == column;
    }
    return false;
}

QString cellString(const QModelIndex &cell, int role)
{
    QString text = cell.data(role).toString();
    if (text.size() > kMaxTipText)
        text.truncate(kMaxTipText);
    return text;
}

// The tip: the text in the list's font on the tool-tip colours, framed by a one-pixel line,
// drawn by hand so that the text stands exactly where the frame says (a styled frame may add
// margins of its own). It is a label for the accessibility tools.
class CellTipWindow : public QLabel
{
public:
    explicit CellTipWindow(QTableView *list)
        : QLabel(list, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus)
    {
        // A window of its own over the cell that takes no input where the window system
        // allows it; what still reaches it goes on to the list.
        setObjectName(QStringLiteral("cellTip"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setTextFormat(Qt::PlainText);
        setPalette(QToolTip::palette());
        setWordWrap(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPalette &colors = palette();
        painter.fillRect(rect(), colors.color(QPalette::Inactive, QPalette::ToolTipBase));
        painter.setPen(colors.color(QPalette::Inactive, QPalette::ToolTipText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setFont(font());
        const QRect textRect =
            rect().adjusted(kTipFrame.left, kTipFrame.border, -kTipFrame.right, -kTipFrame.border);
        painter.drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                         text());
    }
};

} // namespace

QTableView *CellTipManager::Entry::list() const
{
    return qobject_cast<QTableView *>(listWidget.data());
}

QLabel *CellTipManager::Entry::tip() const
{
    return qobject_cast<QLabel *>(tipWidget.data());
}

CellTipManager::CellTipManager(QWidget *owner) : QObject(owner), m_owner(owner)
{
    // Crossing events do not always come while a window lies under the pointer (X reports the
    // list left when the tip appears, and then nothing when the pointer really leaves), so the
    // pointer is also followed while a tip shows.
    m_pointerWatch.setInterval(kPointerWatchMs);
    connect(&m_pointerWatch, &QTimer::timeout, this, [this] { followPointer(); });
    if (owner)
        owner->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (m_shown && !(m_owner && m_owner->isActiveWindow()))
            hideTip();
    });
}

CellTipManager::~CellTipManager()
{
    // The tip windows are children of their lists; a list that outlives us loses its tip.
    for (Entry &entry : m_entries)
        delete entry.tipWidget.data();
}

CellTipManager *CellTipManager::attachTo(QWidget *owner, std::initializer_list<QTableView *> lists,
                                         int tipTextRole, const CellTextInsets &insets)
{
    auto *manager = new CellTipManager(owner);
    for (QTableView *list : lists)
        manager->registerList(list, tipTextRole, insets);
    return manager;
}

void CellTipManager::registerList(QTableView *list, int tipTextRole, const CellTextInsets &insets)
{
    if (!list)
        return;
    Entry entry;
    entry.listWidget = list;
    entry.viewport = list->viewport();
    entry.tipTextRole = tipTextRole;
    entry.insets = insets;
    entry.tipWidget = new CellTipWindow(list);
    entry.tipWidget->installEventFilter(this);
    m_entries.push_back(entry);

    const int index = int(m_entries.size()) - 1;
    connect(list, &QObject::destroyed, this, [this, index] {
        if (m_current == index)
            hideTip();
    });
    // Mouse moves without a button reach the viewport only with tracking on.
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    for (QScrollBar *bar : {list->horizontalScrollBar(), list->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this, list] { hideTipOf(list); });
    QHeaderView *header = list->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this, list] { hideTipOf(list); });
    connect(header, &QHeaderView::sectionMoved, this, [this, list] { hideTipOf(list); });
    if (QAbstractItemModel *model = list->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, [this, list] { hideTipOf(list); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this, list] { hideTipOf(list); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this, list] { hideTipOf(list); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this, list] { hideTipOf(list); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, list](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    cellsChanged(list, topLeft, bottomRight);
                });
    }
}

void CellTipManager::hideTip()
{
    if (m_current >= 0) {
        if (QWidget *tip = m_entries[size_t(m_current)].tipWidget)
            tip->hide();
    }
    m_current = -1;
    m_row = -1;
    m_column = -1;
    m_shown = false;
    m_pointerWatch.stop();
}

void CellTipManager::followPointer()
{
    if (!m_shown)
        return;
    const QTableView *list = m_entries[size_t(m_current)].list();
    if (!list) {
        hideTip();
        return;
    }
    const QWidget *port = list->viewport();
    const QPoint pos = port->mapFromGlobal(QCursor::pos());
    if (port->rect().contains(pos))
        mouseMoved(m_current, pos);
    else
        hideTip();
}

void CellTipManager::hideTipOf(const QTableView *list)
{
    if (m_current >= 0 && m_entries[size_t(m_current)].listWidget == list)
        hideTip();
}

QTableView *CellTipManager::tipList() const
{
    return m_shown ? m_entries[size_t(m_current)].list() : nullptr;
}

QModelIndex CellTipManager::tipCell() const
{
    QTableView *list = tipList();
    return list && list->model() ? list->model()->index(m_row, m_column) : QModelIndex();
}

QWidget *CellTipManager::tipWindow() const
{
    return m_shown ? m_entries[size_t(m_current)].tipWidget.data() : nullptr;
}

QString CellTipManager::tipText() const
{
    const QLabel *tip = m_shown ? m_entries[size_t(m_current)].tip() : nullptr;
    return tip ? tip->text() : QString();
}

int CellTipManager::entryOf(const QObject *object) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.listWidget && (object == entry.listWidget || object == entry.viewport))
            return int(i);
    }
    return -1;
}

bool CellTipManager::eventFilter(QObject *watched, QEvent *event)
{
    if (m_current >= 0 && watched == m_entries[size_t(m_current)].tipWidget)
        return forwardFromTip(m_entries[size_t(m_current)], event);
    if (watched == m_owner) {
        if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
            hideTip();
        return false;
    }
    const int entry = entryOf(watched);
    if (entry < 0)
        return false;
    QTableView *list = m_entries[size_t(entry)].list();
    if (!list) // being destroyed
        return false;
    const bool viewport = watched != list;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (viewport)
            mouseMoved(entry, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave: {
        // A tip shown under the pointer makes the window system report a leave of the list
        // although the pointer stays in the cell (the tip takes no input): only a pointer that
        // is really outside hides it.
        const QWidget *port = list->viewport();
        if (entry == m_current && !port->rect().contains(port->mapFromGlobal(QCursor::pos())))
            hideTip();
        break;
    }
    case QEvent::Hide:
    case QEvent::Wheel:
        if (entry == m_current)
            hideTip();
        break;
    default:
        break;
    }
    // The list handles every event as usual (selecting by dragging needs the moves).
    return false;
}

bool CellTipManager::forwardFromTip(Entry &entry, QEvent *event)
{
    // Not every window system lets the pointer through a window: what the tip gets belongs
    // to the list under it.
    QTableView *list = entry.list();
    if (!list)
        return false;
    QWidget *port = list->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF global = mouse->globalPosition();
        QMouseEvent moved(mouse->type(), port->mapFromGlobal(global), global, mouse->button(),
                          mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(port, &moved);
        return true;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF global = wheel->globalPosition();
        QWheelEvent moved(port->mapFromGlobal(global), global, wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                          wheel->inverted(), wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(port, &moved);
        return true;
    }
    case QEvent::ContextMenu: {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        QContextMenuEvent moved(menu->reason(), port->mapFromGlobal(menu->globalPos()),
                                menu->globalPos(), menu->modifiers());
        QCoreApplication::sendEvent(port, &moved);
        return true;
    }
    default:
        return false;
    }
}

bool CellTipManager::mouseMoved(int entry, const QPoint &pos)
{
    if (!m_owner || !m_owner->isActiveWindow()) {
        hideTip();
        return false;
    }
    Entry &e = m_entries[size_t(entry)];
    const QTableView *list = e.list();
    const QModelIndex cell = list ? list->indexAt(pos) : QModelIndex();
    if (!cell.isValid() || !list->viewport()->rect().contains(pos)) {
        hideTip();
        return false;
    }
    // Still the same cell: the tip, or its absence, stays as it is.
    if (entry == m_current && cell.row() == m_row && cell.column() == m_column)
        return false;
    hideTip();
    m_current = entry;
    m_row = cell.row();
    m_column = cell.column();
    return showTip(e, cell);
}

bool CellTipManager::showTip(Entry &entry, const QModelIndex &cell)
{
    QTableView *list = entry.list();
    QLabel *tip = entry.tip();
    if (!list || !tip)
        return false;
    // A cell that draws no text (a histogram bar) has nothing cut.
    if (!cell.data(Qt::DisplayRole).isValid())
        return false;
    const QString drawn = cellString(cell, Qt::DisplayRole);
    const QVariant full = cell.data(entry.tipTextRole);
    const QString text = full.isValid() ? cellString(cell, entry.tipTextRole) : drawn;
    if (text.isEmpty())
        return false;

    const QRect rect = list->visualRect(cell);
    const QFontMetrics metrics(list->font());
    CellTipQuery query;
    query.cell = CellBox{rect.left(),
                         rect.top(),
                         rect.width(),
                         rect.height(),
                         isFirstShownColumn(list, cell.column()),
                         bool(cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)};
    query.clientWidth = list->viewport()->width();
    query.drawnTextWidth = metrics.horizontalAdvance(drawn);
    query.tipTextWidth = metrics.horizontalAdvance(text);
    query.tipSaysMore = text != drawn;
    query.force = m_force;
    if (!cellNeedsTip(query, entry.insets))
        return false;

    const QPoint origin = list->viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint atCell = origin + rect.topLeft();
    QScreen *screen = QGuiApplication::screenAt(atCell);
    if (!screen)
        screen = list->screen();
    const QRect area = screen->availableGeometry();
    const ScreenRect place =
        placeCellTip(query, entry.insets, kTipFrame, origin.x(), origin.y(),
                     ScreenRect{area.left(), area.top(), area.width(), area.height()});

    tip->setFont(list->font());
    tip->setText(text);
    tip->setGeometry(place.left, place.top, place.width, place.height);
    tip->show();
    m_shown = true;
    m_force = false;
    m_pointerWatch.start();
    return true;
}

void CellTipManager::cellsChanged(const QTableView *list, const QModelIndex &topLeft,
                                  const QModelIndex &bottomRight)
{
    const QTableView *current = m_current >= 0 ? m_entries[size_t(m_current)].list() : nullptr;
    if (!current || current != list || !current->model())
        return;
    if (m_row < topLeft.row() || m_row > bottomRight.row() || m_column < topLeft.column() ||
        m_column > bottomRight.column())
        return;
    // The cell under the mouse shows another text now (a host name arrived): judge it again.
    const int entry = m_current;
    const QModelIndex cell = current->model()->index(m_row, m_column);
    const int row = m_row, column = m_column;
    hideTip();
    m_current = entry;
    m_row = row;
    m_column = column;
    showTip(m_entries[size_t(entry)], cell);
}

} // namespace bv
