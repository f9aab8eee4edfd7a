// The statistics window's commands through its widgets: a host tracked from the viewer lands
// on the Host tab selected, a Detail row goes back to the viewer's record, a target address
// added from the viewer counts after F5, and the menus carry their items by number.
#include "app/qt/MainDialogHost.h"
#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/SettingsFiles.h"
#include "stats/StatsCommands.h"
#include "stats/StatsLayout.h"
#include "stats/TargetTabs.h"
#include "stats/qt/StatisticsDialog.h"
#include "support/Recording.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/StatisticsWindowDoubles.h"
#include "viewer/MainControls.h"
#include "viewer/ViewerCommands.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/MainDialog.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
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

// Stands in for the viewer: each request to search or to show a record or session is kept as one
// line of text in calls, so a test compares strings rather than objects. Bringing the viewer to
// the front leaves no trace.
class RecordingViewer : public StatisticsViewerPort
{
public:
    void bringViewerToFront() override {}
    void searchLog(int kind, const RcString &, const RcString &text) override
    {
        calls.push_back("search " + std::to_string(kind) + " " + text.str());
    }
    void showRecord(const LogRecord &r, int kind) override
    {
        calls.push_back("record " + std::to_string(kind) + " " + r.request.str());
    }
    void showSession(const LogRecord &) override { calls.push_back("session"); }
    std::vector<std::string> calls;
};

std::string line(const char *host, int day, const char *request)
{
    return test::statsLogLine(host, "www.example.jp", day, request, 200);
}

std::string siteLog()
{
    return line("192.0.2.1", 10, "GET /index.html") + line("192.0.2.2", 10, "GET /docs/") +
           line("192.0.2.7", 11, "GET /about.html") + line("192.0.2.2", 12, "GET /data.bin");
}

} // namespace

// QTest runs every case on this one object, so init() has to reset what the cases share. Four
// cases drive the window alone, with m_viewer as its viewer; the one through MainDialogHost has
// the real viewer on the other side.
class StatisticsCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingUiServices> m_ui;
    NoLookups m_lookups;
    NoNames m_names;
    RecordingViewer m_viewer;
    test::RecordingPrompter m_prompter;
    LogSet m_set;

    std::string path(const char *name) const
    {
        return m_dir->filePath(QString::fromUtf8(name)).toStdString();
    }
    // QVERIFY does a bare return and so doesn't fit a function with a result: a failed load comes
    // back as null, and the caller's QVERIFY(w) ends the test. The window gets a pointer to m_set,
    // which outlives it because the window is a local of the test. Keep to one window at a time,
    // since another call replaces the set under the first.
    std::unique_ptr<CStatisticsDialog> window()
    {
        const CStatisticsDialog::Options o =
            test::statsWindowOptions(m_dir->path().toStdString(), m_names, m_lookups);
        auto w = std::make_unique<CStatisticsDialog>(nullptr, o);
        w->setViewerPort(&m_viewer);
        m_set = LogSet();
        LoadContext context{m_prompter, nullptr, false};
        if (!loadLogFiles(m_set, {RcString(path("access.log"))}, RcString(), context))
            return nullptr;
        w->attachLogSet(RcString(path("access.log")), RcString(), &m_set);
        return w;
    }
    static QTableView *list(CStatisticsDialog &w, StatsControl id)
    {
        return control<QTableView>(&w, int(id));
    }
    static QString cell(QTableView *view, int row, int column)
    {
        return view->model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    // selectedRows(1) gives a row only when it is selected across all its columns, and gives it as
    // the index in column 1, where the keys are.
    static QStringList selectedKeys(QTableView *view)
    {
        QStringList keys;
        for (const QModelIndex &i : view->selectionModel()->selectedRows(1))
            keys << i.data(Qt::DisplayRole).toString();
        return keys;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        {
            HomeGuard home(m_dir->path());
            ensureDefaultFiles();
        }
        std::ofstream(path("access.log"), std::ios::binary) << siteLog();
        // The cases read messages and clipboard back from this object, so a new one for each case
        // lets the counts start at zero.
        m_ui = std::make_unique<test::RecordingUiServices>();
        m_viewer.calls.clear();
    }
    void cleanup()
    {
        m_ui.reset();
        m_dir.reset();
    }

    void trackingAHostFromTheViewer()
    {
        auto w = window();
        QVERIFY(w);
        QVERIFY(w->isHidden());
        QVERIFY(w->commands().trackFromViewer(int(TargetTab::Host), RcString("www.example.jp"),
                                              RcString("192.0.2.7")));
        QVERIFY(w->isVisible());
        QCOMPARE(control<QTabBar>(w.get(), int(StatsControl::TargetTabs))->currentIndex(),
                 int(TargetTab::Host));
        QTableView *targets = list(*w, StatsControl::TargetList);
        QCOMPARE(selectedKeys(targets), QStringList{QStringLiteral("192.0.2.7")});
        QVERIFY(m_ui->messages.empty());
    }

    void aDetailRowGoesBackToTheViewersRecord()
    {
        auto w = window();
        QVERIFY(w);
        w->commands().trackFromViewer(int(TargetTab::URL), RcString("www.example.jp"),
                                      RcString("/about.html"));
        QCOMPARE(w->session().currentTab(), int(TargetTab::URL));
        // The Detail view is the first detail tab.
        control<QTabBar>(w.get(), int(StatsControl::DetailTabs))->setCurrentIndex(0);
        QTableView *detail = list(*w, StatsControl::DetailList);
        QCOMPARE(detail->model()->rowCount(), 1);
        detail->selectRow(0);
        detail->setFocus();
        QTest::keyClick(detail, Qt::Key_F3);
        QCOMPARE(m_viewer.calls, std::vector<std::string>{"record 1 GET /about.html"});

        // The context menu holds Copy; Ctrl+C puts the CSV row on the clipboard.
        std::unique_ptr<QMenu> menu = w->buildMenu(true);
        // Menu actions carry the command number as their object name, so the lookup doesn't depend
        // on the caption.
        QAction *copy = menu->findChild<QAction *>(QString::number(int(StatsCommand::Copy)));
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        QTest::keyClick(detail, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m_ui->clipboard.size(), size_t(1));
        // The copied row must name the host, which the tracked URL alone would not give.
        QVERIFY(QByteArray::fromStdString(m_ui->clipboard[0]).contains("192.0.2.7"));
    }

    void addingATargetAddressFromTheViewerAndRecounting()
    {
        auto w = window();
        QVERIFY(w);
        w->commands().trackFromViewer(int(TargetTab::URL), RcString(), RcString());
        QTabBar *tabs = control<QTabBar>(w.get(), int(StatsControl::TargetTabs));
        tabs->setCurrentIndex(int(TargetTab::URL));
        QTableView *targets = list(*w, StatsControl::TargetList);
        // Reads the model anew at each call, so the same lambda shows the list before and after a
        // change.
        const auto keys = [&] {
            QStringList k;
            for (int row = 0; row < targets->model()->rowCount(); ++row)
                k << cell(targets, row, 1);
            return k;
        };
        // The log has an access to /data.bin, yet it is not a row until its address is a target.
        QVERIFY(!keys().contains(QStringLiteral("/data.bin")));
        w->commands().addTargetAddress(RcString("www.example.jp"), RcString("/data.bin"));
        QVERIFY(keys().contains(QStringLiteral("/data.bin"))); // listed at once
        targets->setFocus();
        QTest::keyClick(targets, Qt::Key_F5);
        QVERIFY(keys().contains(QStringLiteral("/data.bin"))); // and counted
        QTest::keyClick(targets, Qt::Key_Return);              // nothing happens, the window stays
        QVERIFY(w->isVisible());
    }

    void theViewersRecordMenuAddsATargetAndRecounts()
    {
        // Held for the whole case because the host is given no folder and finds its files through
        // the home folder. Locals go in reverse order, so host is destroyed before hosts and
        // resolver, and the guard last.
        HomeGuard home(m_dir->path());
        test::ScriptedResolver resolver;
        Hosts hosts(resolver);
        MainDialogHost host(hosts);
        QVERIFY(host.window().openPath(RcString(path("access.log"))));
        CStatisticsDialog &stats = host.statistics();
        stats.commands().trackFromViewer(int(TargetTab::URL), RcString(), RcString());
        control<QTabBar>(&stats, int(StatsControl::TargetTabs))
            ->setCurrentIndex(int(TargetTab::URL));
        QTableView *targets = list(stats, StatsControl::TargetList);
        const auto keys = [&] {
            QStringList k;
            for (int row = 0; row < targets->model()->rowCount(); ++row)
                k << cell(targets, row, 1);
            return k;
        };
        QVERIFY(!keys().contains(QStringLiteral("/data.bin")));
        // The newest day's only access is /data.bin: no target until the viewer adds it.
        ViewerModel &model = host.window().model();
        // Day 12 has one line in siteLog(), so the viewer's list has one record, at row 0.
        QCOMPARE(model.detailRecords().size(), size_t(1));
        model.recordSelectionChanged(0);
        QCOMPARE(model.selectedRecord()->path().str(), std::string("/data.bin"));
        // Drops any message that came up while the windows were opened, so that the size below
        // counts the command's own question.
        m_ui->messages.clear();
        host.window().commands().runRecordCommand(ViewerCommand::AddStatisticsTarget);
        QCOMPARE(m_ui->messages.size(), size_t(1)); // "アクセス統計を再集計しますか？", Yes
        QCOMPARE(m_ui->messages[0].text, std::string(sj("アクセス統計を再集計しますか？")));
        QVERIFY(keys().contains(QStringLiteral("/data.bin")));
        // The new address is appended, so it is the last of the engine's target addresses.
        QCOMPARE(stats.session().engine().targetSettings().addresses.back().pattern.str(),
                 std::string("/data.bin"));
        stats.close();
    }

    void targetMenuItemsByNumber()
    {
        auto w = window();
        QVERIFY(w);
        // Tracking a host that is in the log leaves one row selected, and the state of the menu
        // items below rests on that.
        w->commands().trackFromViewer(int(TargetTab::Host), RcString(), RcString("192.0.2.1"));
        std::unique_ptr<QMenu> menu = w->buildMenu(false);
        QAction *lookUp = menu->findChild<QAction *>(QString::number(int(StatsCommand::LookUp)));
        QVERIFY(lookUp);
        QCOMPARE(menu->defaultAction(), lookUp);
        // The text after the tab is the shortcut shown at the right of the item; the ampersand
        // marks the access key.
        QCOMPARE(lookUp->text(), QString::fromUtf8("ホスト名の照会(&L)\tF2"));
        QAction *group = menu->findChild<QAction *>(QString::number(int(StatsCommand::Group)));
        QVERIFY(group);
        QVERIFY(!group->isEnabled()); // one row
    }
};

QTEST_MAIN(StatisticsCommandsTest)
#include "statistics_commands_test.moc"
