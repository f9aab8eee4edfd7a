/*
 * Drives the statistics window with a simulated mouse and checks when a tip label appears over a
 * table cell and what it says. init() builds a real window on a three-line log in a temporary
 * folder, shows it and parks the cursor outside. The test then narrows or widens columns, points
 * at cells through pointAt() and reads the result through shownTip(). The window is given a
 * pointer to m_set, so cleanup() destroys the window before it replaces the set.
 */
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/SettingsFiles.h"
#include "stats/StatsLayout.h"
#include "stats/qt/StatisticsDialog.h"
#include "stats/qt/StatsListModels.h"
#include "support/Recording.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/StatisticsWindowDoubles.h"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

using namespace bv;

namespace {

using test::HomeGuard;
using test::NoLookups;
using test::NoNames;

std::string line(const char *host, const char *server, int day, const char *request, int status)
{
    return test::statsLogLine(host, server, day, request, status);
}

} // namespace

// The tips over the statistics window's two lists: the same manager as the viewer's, measured
// by where the statistics rows draw their text.
class StatisticsCellTipsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingUiServices> m_ui;
    NoLookups m_lookups;
    NoNames m_names;
    test::RecordingPrompter m_prompter;
    LogSet m_set;
    std::unique_ptr<CStatisticsDialog> m_window;

    std::string path(const char *name) const
    {
        return m_dir->filePath(QString::fromUtf8(name)).toStdString();
    }
    QTableView *list(StatsControl id) const { return control<QTableView>(m_window.get(), int(id)); }
    // Searches the target list first, then the detail list, and gives the first visible label
    // named cellTip, or null when neither has one. The labels are looked up as children of each
    // table, and a hidden label counts as no tip.
    QLabel *shownTip() const
    {
        for (StatsControl id : {StatsControl::TargetList, StatsControl::DetailList})
            for (QLabel *tip : list(id)->findChildren<QLabel *>(QStringLiteral("cellTip")))
                if (tip->isVisible())
                    return tip;
        return nullptr;
    }
    // visualRect() is in viewport coordinates, so the move has to go to the viewport and not to
    // the table, whose own origin lies before the headers. The cell must be scrolled into view.
    void pointAt(QTableView *view, int row, int column)
    {
        QTest::mouseMove(view->viewport(),
                         view->visualRect(view->model()->index(row, column)).center());
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        {
            // ensureDefaultFiles() takes no path; the guard points it at the temporary folder and
            // ends with this block.
            HomeGuard home(m_dir->path());
            ensureDefaultFiles();
        }
        std::ofstream(path("access.log"), std::ios::binary)
            << line("192.0.2.1", "www.example.jp", 10, "GET /products/tea/index.html", 200)
            << line("192.0.2.2", "www.example.jp", 10, "GET /documents/manuals/", 200)
            << line("192.0.2.2", "shop.example.jp", 11, "GET /documents/a.html", 404);
        m_ui = std::make_unique<test::RecordingUiServices>();

        const CStatisticsDialog::Options o =
            test::statsWindowOptions(m_dir->path().toStdString(), m_names, m_lookups);
        m_window = std::make_unique<CStatisticsDialog>(nullptr, o);
        LoadContext context{m_prompter, nullptr, false};
        QVERIFY(loadLogFiles(m_set, {RcString(path("access.log"))}, RcString(), context));
        m_window->attachLogSet(RcString(path("access.log")), RcString(), &m_set);
        m_window->showStatistics();
        m_window->move(60, 40);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Starts the cursor 50 pixels beyond the bottom right corner, so that the first pointAt()
        // is a real move into a cell.
        QCursor::setPos(m_window->geometry().bottomRight() + QPoint(50, 50));
    }
    void cleanup()
    {
        m_window.reset();
        m_set = LogSet();
        m_ui.reset();
        m_dir.reset();
    }

    void tipsOverBothLists()
    {
        QTableView *targets = list(StatsControl::TargetList);
        QVERIFY(targets->model()->rowCount() >= 2);
        const int key = 1;
        // Narrowed until the keys are cut: the tip holds the key's text form.
        targets->setColumnWidth(key, 30);
        pointAt(targets, 0, key);
        QVERIFY(shownTip());
        QCOMPARE(shownTip()->text(),
                 targets->model()->index(0, key).data(StatsCellTextRole).toString());
        // Straight from one cut cell to the next in the same column: the text must change with the
        // row.
        pointAt(targets, 1, key);
        QVERIFY(shownTip());
        QCOMPARE(shownTip()->text(),
                 targets->model()->index(1, key).data(StatsCellTextRole).toString());
        // Wide enough: nothing to show.
        targets->setColumnWidth(key, 400);
        pointAt(targets, 0, key);
        QVERIFY(!shownTip());

        // The histogram of the tally view draws a bar, not a text: no tip however narrow.
        QTableView *detail = list(StatsControl::DetailList);
        QVERIFY(detail->model()->index(0, 3).data(StatsHistogramRole).isValid());
        detail->setColumnWidth(3, 20);
        pointAt(detail, 0, 3);
        QVERIFY(!shownTip());
        // Column 0 draws text, so 12 pixels cut it and a tip comes back. This shows that the
        // missing tip before was due to the histogram and not to the list.
        detail->setColumnWidth(0, 12);
        pointAt(detail, 0, 0);
        QVERIFY(shownTip());

        // Leaving both lists takes the tip away, though perhaps not at once, hence the retrying
        // check.
        QTest::mouseMove(control<QWidget>(m_window.get(), int(StatsControl::Recount)));
        QTRY_VERIFY(!shownTip());
    }
};

QTEST_MAIN(StatisticsCellTipsTest)
#include "statistics_cell_tips_test.moc"
