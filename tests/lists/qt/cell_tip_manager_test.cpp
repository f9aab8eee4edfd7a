/*
 * Drives the tip manager with real widgets and a simulated pointer. Before each test init builds a
 * fresh window, fills the list's model and attaches the manager; a test then points at a cell and
 * asks the manager for its tip window, cell and text. tipWindow() gives null while no tip shows,
 * so most checks are made on it. Many of them come straight after the mouse move without a wait,
 * so the manager has to act while the event is handled. The tests need a window system that lets
 * the window become active.
 */
#include "lists/qt/CellTipManager.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace bv;

namespace {

// The model's items and attachTo have to use the same role, or the manager would not find the full
// texts.
constexpr int kFullTextRole = Qt::UserRole + 1;

// Counts how often a window is shown and hidden, so a test can tell a steady tip from one that
// flickers.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        // False lets the event go on to the tip; true would swallow it and change what is being
        // watched.
        return false;
    }
};

} // namespace

// A window with one list of three columns (the last right-aligned) and an edit beside it.
class CellTipManagerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    QTableView *m_list = nullptr;
    QLineEdit *m_edit = nullptr;
    QStandardItemModel *m_model = nullptr;
    CellTipManager *m_tips = nullptr;

    void setCell(int row, int column, const QString &drawn, const QString &full = {})
    {
        // The model takes ownership in setItem and deletes the item that was in the cell, so tests
        // may call this again for a cell already filled.
        auto *item = new QStandardItem(drawn);
        if (!full.isEmpty())
            item->setData(full, kFullTextRole);
        if (column == 2)
            item->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m_model->setItem(row, column, item);
    }
    QPoint cellCentre(int row, int column) const
    {
        // In viewport coordinates, and right after any scrolling or resizing, since visualRect
        // reflects both.
        return m_list->visualRect(m_model->index(row, column)).center();
    }
    void pointAt(int row, int column, QPoint offset = {})
    {
        QTest::mouseMove(m_list->viewport(), cellCentre(row, column) + offset);
    }
    int textWidth(const QString &text) const
    {
        return QFontMetrics(m_list->font()).horizontalAdvance(text);
    }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_list = new QTableView;
        m_edit = new QLineEdit;
        layout->addWidget(m_list);
        layout->addWidget(m_edit);
        QFont font = m_list->font();
        font.setPixelSize(11);
        m_list->setFont(font);
        m_list->verticalHeader()->hide();
        // Lets a test narrow a column to 20 pixels without the header enforcing a larger minimum.
        m_list->horizontalHeader()->setMinimumSectionSize(1);
        // Makes one step of the scroll bar one pixel, which the scroll tests count on.
        m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The list is the model's parent, so deleting the list also deletes the model.
        m_model = new QStandardItemModel(4, 3, m_list);
        m_list->setModel(m_model);
        for (int row = 0; row < 4; ++row) {
            setCell(row, 0, QStringLiteral("row %1").arg(row));
            setCell(row, 1, QStringLiteral("/a/rather/long/request/path/number/%1.html").arg(row));
            setCell(row, 2, QStringLiteral("404"), QStringLiteral("404: Not Found"));
        }
        setCell(3, 1, QStringLiteral("/"));
        // This item has a full text but no display text, like a cell that paints a bar.
        auto *bar = new QStandardItem;
        bar->setData(QStringLiteral("||||||||||||||||||||||||||||||||||||||||"), kFullTextRole);
        m_model->setItem(2, 2, bar);
        m_list->setColumnWidth(0, 40);
        m_list->setColumnWidth(1, 90);
        m_list->setColumnWidth(2, 120);
        m_tips = CellTipManager::attachTo(m_window.get(), {m_list}, kFullTextRole);
        m_window->setGeometry(100, 100, 320, 240);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Away from every cell: the pointer moves only when it goes somewhere else.
        QCursor::setPos(m_window->geometry().bottomRight() + QPoint(50, 50));
    }

    void cleanup()
    {
        // Deletes the list and the edit along with the window, so the raw pointers to them are
        // stale until init sets them again.
        m_window.reset();
        m_tips = nullptr;
    }

    void tipOverACutCellOnly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tip");
        // The values are row, column, column width and whether a tip is expected. The width is set
        // before pointing, so the same cell can be tested both fitting and cut: row 1 fits at 40
        // pixels and is cut at 20.
        QTest::newRow("cut request") << 0 << 1 << 90 << true;
        QTest::newRow("short request") << 3 << 1 << 90 << false;
        QTest::newRow("first column") << 1 << 0 << 40 << false;
        QTest::newRow("first column, narrowed") << 1 << 0 << 20 << true;
        QTest::newRow("request, widened") << 0 << 1 << 400 << false;
        // Draws the number, says more in its full form.
        QTest::newRow("status with its description") << 0 << 2 << 120 << true;
        // Draws no text at all (a bar), whatever its full form says.
        QTest::newRow("bar") << 2 << 2 << 120 << false;
    }

    void tipOverACutCellOnly()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(bool, tip);
        m_list->setColumnWidth(column, width);
        pointAt(row, column);
        QCOMPARE(m_tips->tipWindow() != nullptr, tip);
        if (!tip)
            return;
        QVERIFY(m_tips->tipWindow()->isVisible());
        QCOMPARE(m_tips->tipCell(), m_model->index(row, column));
        const QVariant full = m_model->index(row, column).data(kFullTextRole);
        // A cell without a full text shows its drawn text in the tip.
        QCOMPARE(m_tips->tipText(),
                 full.isValid() ? full.toString() : m_model->index(row, column).data().toString());
        // The tip covers the cell's row.
        const QRect cell = m_list->visualRect(m_model->index(row, column));
        const QRect onScreen(m_list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        // Strict comparisons, since the tip's frame reaches one pixel beyond the cell above and
        // below.
        QVERIFY(m_tips->tipWindow()->geometry().top() < onScreen.top());
        QVERIFY(m_tips->tipWindow()->geometry().bottom() > onScreen.bottom());
    }

    void tipStaysStillWithinTheCellAndFollowsToTheNext()
    {
        pointAt(0, 1);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        // Installed once the tip is up, so its first appearance is not counted.
        ShowCounter counter;
        tip->installEventFilter(&counter);
        const QRect first = tip->geometry();
        pointAt(0, 1, QPoint(3, 1));
        pointAt(0, 1, QPoint(-5, -1));
        QCOMPARE(counter.hides, 0);
        QCOMPARE(tip->geometry(), first);
        QVERIFY(tip->isVisible());

        pointAt(1, 1);
        QCOMPARE(m_tips->tipCell(), m_model->index(1, 1));
        QCOMPARE(m_tips->tipText(), m_model->index(1, 1).data().toString());
        // Both cells are left-aligned in the same column, so the tip moves down by one row height
        // and not sideways.
        QCOMPARE(m_tips->tipWindow()->geometry().left(), first.left());
        QCOMPARE(m_tips->tipWindow()->geometry().top(), first.top() + m_list->rowHeight(0));

        // Onto a cell that fits: no tip there.
        pointAt(3, 1);
        QVERIFY(!m_tips->tipWindow());
        // Reading the old pointer relies on the manager hiding its tip window here rather than
        // deleting it.
        QVERIFY(!tip->isVisible());
    }

    void tipHidesWhenThePointerLeavesTheList()
    {
        pointAt(0, 1);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        QTest::mouseMove(m_edit, m_edit->rect().center());
        // Waits, because the list learns that the pointer has left through an event of its own.
        QTRY_VERIFY(!tip->isVisible());
        QVERIFY(!m_tips->tipWindow());
    }

    void tipHidesWhenTheListScrolls()
    {
        // Brings the columns to 40 + 90 + 400 = 530 pixels, wider than the window of 320, so that
        // the scroll bar has somewhere to go.
        m_list->setColumnWidth(2, 400);
        pointAt(0, 1);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        m_list->horizontalScrollBar()->setValue(10);
        QVERIFY(!tip->isVisible());
        QVERIFY(!m_tips->tipWindow());
    }

    void tipHidesWhenAnotherWindowIsActive()
    {
        pointAt(0, 1);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The change of activation comes from the window system, so the tip may go a little later.
        QTRY_VERIFY(!tip->isVisible());
        // While the window is not the active one, pointing shows nothing.
        pointAt(1, 1);
        QVERIFY(!m_tips->tipWindow());
    }

    void cellScrolledPartlyOutShowsItsTip()
    {
        setCell(1, 1, QStringLiteral("short"));
        m_list->setColumnWidth(1, 200);
        m_list->setColumnWidth(2, 300);
        pointAt(1, 1);
        // The text fits its 200 pixels, so the tip further down is due to scrolling alone.
        QVERIFY(!m_tips->tipWindow());
        // The column now starts 20 pixels left of the view, and its text 14 pixels.
        m_list->horizontalScrollBar()->setValue(60);
        QCOMPARE(m_list->visualRect(m_model->index(1, 1)).left(), -20);
        pointAt(1, 1);
        QVERIFY(m_tips->tipWindow());
        QCOMPARE(m_tips->tipText(), QStringLiteral("short"));
        // The tip shows the text where the cell would draw it, out of the list to the left.
        QCOMPARE(m_tips->tipWindow()->geometry().left(),
                 m_list->viewport()->mapToGlobal(QPoint(-14 - 3, 0)).x());
    }

    void rightAlignedTipEndsWhereTheTextEnds()
    {
        pointAt(0, 2);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        const QRect cell = m_list->visualRect(m_model->index(0, 2));
        // Left plus width is the edge just past the cell; QRect::right() would be one pixel less.
        // The tip's edge is worked out the same way below.
        const int cellRight = m_list->viewport()->mapToGlobal(cell.topLeft()).x() + cell.width();
        // The full text fits the 120-pixel column: it ends at the right inset of 6 pixels, and
        // the tip 3 pixels after its text.
        QVERIFY(textWidth(QStringLiteral("404: Not Found")) + 12 <= 120);
        QCOMPARE(tip->geometry().left() + tip->width(), cellRight - 6 + 3);
    }

    void clicksOnTheTipReachTheList()
    {
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        pointAt(2, 1);
        QWidget *tip = m_tips->tipWindow();
        QVERIFY(tip);
        // The tip lies over the cell, so the point is taken through global coordinates into the
        // tip's own.
        const QPoint inTip = tip->mapFromGlobal(m_list->viewport()->mapToGlobal(cellCentre(2, 1)));
        QTest::mouseClick(tip, Qt::LeftButton, {}, inTip);
        QCOMPARE(m_list->currentIndex().row(), 2);
        QVERIFY(m_list->selectionModel()->isRowSelected(2, {}));
    }

    void changedTextIsShownAgain()
    {
        pointAt(0, 2);
        QVERIFY(m_tips->tipWindow());
        // The pointer stays where it is; the change in the model alone has to refresh the tip.
        m_model->item(0, 2)->setData(QStringLiteral("404: Gone Elsewhere"), kFullTextRole);
        QVERIFY(m_tips->tipWindow());
        QCOMPARE(m_tips->tipText(), QStringLiteral("404: Gone Elsewhere"));
        // The full text now says no more than the drawn one, so the reason for the tip is gone.
        m_model->item(0, 2)->setData(QStringLiteral("404"), kFullTextRole);
        QVERIFY(!m_tips->tipWindow());
    }

    void forcedTipOverAFittingCell()
    {
        // The text fits and has no fuller form, so without this call no tip would appear. The
        // request is used up by the tip it brings.
        m_tips->forceNextTip();
        pointAt(3, 1);
        QVERIFY(m_tips->tipWindow());
        QCOMPARE(m_tips->tipText(), QStringLiteral("/"));
        // Only the next one.
        pointAt(3, 0);
        QVERIFY(!m_tips->tipWindow());
    }

    void listDestroyedWhileItsTipShows()
    {
        pointAt(0, 1);
        // A QPointer, because here the tip window itself is destroyed and a raw pointer could not
        // tell.
        QPointer<QWidget> tip = m_tips->tipWindow();
        QVERIFY(tip);
        delete m_list;
        // The manager outlives the list and has to forget it: the window, list and text it reports
        // must all be empty.
        m_list = nullptr;
        QVERIFY(!tip);
        QVERIFY(!m_tips->tipWindow());
        QVERIFY(!m_tips->tipList());
        QCOMPARE(m_tips->tipText(), QString());
        // One more pointer move after the list is gone, to catch a manager that still reaches for
        // it.
        QTest::mouseMove(m_edit, m_edit->rect().center());
    }
};

QTEST_MAIN(CellTipManagerTest)
#include "cell_tip_manager_test.moc"
