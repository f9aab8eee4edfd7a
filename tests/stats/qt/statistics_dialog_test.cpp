/*
 * Checks the statistics window as a user meets it: captions, tips, keyboard order, smallest size,
 * tabs, counts, export, and what is kept from one start to the next. init() gives each case a
 * fresh temporary folder with default files and a four-line log. Two cases open the log through
 * MainDialogHost, with the viewer; the others make the window alone with window(), and those that
 * need counts call loadInto() and then showStatistics(). Saved state passes through files in that
 * folder: writeState() writes them, and the test or a second window reads them back.
 */
#include "app/qt/MainDialogHost.h"
#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "stats/StatsLayout.h"
#include "stats/qt/StatisticsDialog.h"
#include "stats/qt/StatsListModels.h"
#include "support/Recording.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/StatisticsWindowDoubles.h"
#include "support/qt/WindowChecks.h"
#include "support/qt/WindowLookup.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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

std::string line(const char *host, const char *server, int day, const char *request, int status)
{
    return test::statsLogLine(host, server, day, request, status);
}

// Four accesses over days 10, 11 and 12, two on each server, one of them a 404. The counts in the
// cases follow from this: three days, and the folders / and /docs/ on both servers.
std::string siteLog()
{
    return line("192.0.2.1", "www.example.jp", 10, "GET /index.html", 200) +
           line("192.0.2.2", "www.example.jp", 10, "GET /docs/", 200) +
           line("192.0.2.2", "shop.example.jp", 11, "GET /docs/a.html", 404) +
           line("10.0.0.1", "shop.example.jp", 12, "GET /index.html", 200);
}

} // namespace

class StatisticsDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingUiServices> m_ui;
    NoLookups m_lookups;
    NoNames m_names;
    test::RecordingPrompter m_prompter;
    // The window is handed the address of this set, so the set has to outlive it; the windows are
    // locals of the cases.
    LogSet m_set;

    std::string path(const char *name) const
    {
        return m_dir->filePath(QString::fromUtf8(name)).toStdString();
    }
    // Makes a hidden window with no log. The options carry the temporary folder, so a second
    // window made in the same case starts from the files the first one wrote.
    std::unique_ptr<CStatisticsDialog> window()
    {
        const CStatisticsDialog::Options o =
            test::statsWindowOptions(m_dir->path().toStdString(), m_names, m_lookups);
        return std::make_unique<CStatisticsDialog>(nullptr, o);
    }
    // m_set is replaced first, so that nothing loaded by an earlier case is counted, and attached
    // only once it is filled.
    void loadInto(CStatisticsDialog &w)
    {
        m_set = LogSet();
        LoadContext context{m_prompter, nullptr, false};
        QVERIFY(loadLogFiles(m_set, {RcString(path("access.log"))}, RcString(), context));
        w.attachLogSet(RcString(path("access.log")), RcString(), &m_set);
    }
    static QString cell(QTableView *list, int row, int column)
    {
        return list->model()->index(row, column).data(Qt::DisplayRole).toString();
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
        m_ui = std::make_unique<test::RecordingUiServices>();
    }
    void cleanup()
    {
        m_ui.reset();
        m_dir.reset();
    }

    void controlsAndTips_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // The row is named by the control number, so a failure names its control. The text column
        // is compared for push buttons alone; for the other controls it is left empty.
        const auto row = [](StatsControl id, const char *text, const char *tip) {
            QTest::newRow(QByteArray::number(int(id)).constData())
                << int(id) << QString::fromUtf8(text) << QString::fromUtf8(tip);
        };
        row(StatsControl::StartDay, "", "集計期間の開始日の選択");
        row(StatsControl::EndDay, "", "集計期間の終了日の選択");
        row(StatsControl::Server, "", "集計するサーバーの選択");
        row(StatsControl::HostClass, "", "アクセス元により集計対象を限定");
        row(StatsControl::Method, "", "アクセス方法により集計対象を限定");
        row(StatsControl::Status, "", "アクセス結果により集計対象を限定");
        row(StatsControl::Recount, "Re-count", "ログの再集計");
        row(StatsControl::Setting, "Setting", "集計対象の設定");
        row(StatsControl::Export, "Export", "表示中の集計結果をCSVファイルに保存");
        row(StatsControl::TargetTabs, "", "分類タブ");
        row(StatsControl::TargetList, "", "");
        row(StatsControl::DetailTabs, "", "集計タブ");
        row(StatsControl::DetailList, "", "");
        row(StatsControl::StatusLine, "",
            "選択中の分類数 / 総分類数、選択中の集計数 / 総集計数、選択中の集計のヒット数 / "
            "選択中の分類のヒット数 、選択中の集計のヒット数の平均");
        row(StatsControl::LookupStatus, "", "");
    }
    void controlsAndTips()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        auto w = window();
        QWidget *c = control<QWidget>(w.get(), id);
        QVERIFY(c);
        QCOMPARE(c->toolTip(), tip);
        if (auto *button = qobject_cast<QPushButton *>(c))
            QCOMPARE(test::plainCaption(button->text()), text);
        // No log is attached yet, so the title is the bare name; with one it goes on after a dash,
        // as countsShownAfterTheViewersButton() checks.
        QCOMPARE(w->windowTitle(), QStringLiteral("Quenmark"));
        QVERIFY(!w->isModal());
        QVERIFY(w->isHidden());
    }

    void keyboardFollowsTheLayoutWithOneKeyPerButton()
    {
        HomeGuard home(m_dir->path());
        test::ScriptedResolver resolver;
        Hosts hosts(resolver);
        MainDialogHost host(hosts);
        // Tab skips disabled controls, so the ring is complete only while all filters are enabled.
        // That needs a log with two servers, as a single one disables the Server filter, and a tab
        // other than Total, which disables Method and Status.
        QVERIFY(host.window().openPath(RcString(path("access.log"))));
        CStatisticsDialog &stats = host.statistics();
        stats.showStatistics();
        QVERIFY(QTest::qWaitForWindowActive(&stats));
        // The filters row by row, the buttons at the right, then the tabs and lists from the
        // top; around again.
        using C = StatsControl;
        const std::vector<int> expected = {
            int(C::StartDay),   int(C::EndDay),     int(C::Server),     int(C::HostClass),
            int(C::Method),     int(C::Status),     int(C::Recount),    int(C::Setting),
            int(C::Export),     int(C::TargetTabs), int(C::TargetList), int(C::DetailTabs),
            int(C::DetailList), int(C::StartDay)};
        control<QWidget>(&stats, int(C::StartDay))->setFocus();
        // Fourteen numbers for thirteen controls: the start, then one for each of 13 steps, the
        // last of which must come back to StartDay.
        QCOMPARE(test::tabOrder(int(expected.size()) - 1), expected);

        // An access key used twice is ambiguous: Alt with it would move the focus instead of
        // pressing a button.
        const QStringList shared = test::sharedAccessKeys(&stats);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
        for (C id : {C::Recount, C::Setting, C::Export})
            QVERIFY(
                !QKeySequence::mnemonic(control<QPushButton>(&stats, int(id))->text()).isEmpty());
        QTest::keyClick(&stats, Qt::Key_E, Qt::AltModifier); // an animated click
        // The press takes effect after the animation, so the caption is waited for. No name is
        // queued in saveAnswers, so the dialog counts as cancelled and opens once.
        QTRY_COMPARE(m_ui->fileDialogCaptions,
                     std::vector<QString>{QStringLiteral("Quenmark - Export")});
        QCOMPARE(m_ui->fileDialogOwners.back(), &stats);
    }

    void windowNeverShrinksBelowWhereControlsClip()
    {
        auto w = window();
        loadInto(*w);
        w->showStatistics();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(300, 200);
        // 300 by 200 is below the minimum, so the request is held at the minimum size, which
        // equals the template's own size.
        QTRY_COMPARE(w->size(), w->minimumSize());
        const DialogTemplate &t = statisticsDialogTemplate();
        QCOMPARE(w->minimumSize(), QSize(t.width, t.height));
        for (int i = 0; i < t.controlCount; ++i) {
            const QWidget *c = control<QWidget>(w.get(), t.controls[i].id);
            QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
        // The status line shows its whole text while nothing is looked up.
        QVERIFY(!control<QLabel>(w.get(), int(StatsControl::StatusLine))->text().isEmpty());
        const QStringList cut = test::cutTexts(w.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void tabNames()
    {
        auto w = window();
        auto *tabs = control<QTabBar>(w.get(), int(StatsControl::TargetTabs));
        const QStringList names{"Summary", "Directory", "URL",   "Host", "User",
                                "Referer", "Keyword",   "Error", "Total"};
        QCOMPARE(tabs->count(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(tabs->tabText(i), names[i]);
        auto *detail = control<QTabBar>(w.get(), int(StatsControl::DetailTabs));
        // Total adds one detail tab to these 16, and the texts checked after the switch are read
        // at the positions they have among 17.
        QCOMPARE(detail->count(), 16);
        QCOMPARE(detail->tabText(15), QStringLiteral("OS"));
        // With Total counting on: otherwise the tab asks for it first.
        w->session().engine().options().total = true;
        tabs->setCurrentIndex(8);
        QCOMPARE(detail->count(), 17);
        QCOMPARE(detail->tabText(5), QStringLiteral("Span"));
        QCOMPARE(detail->tabText(9), QStringLiteral("Entrance"));
        QVERIFY(!control<QComboBox>(w.get(), int(StatsControl::Method))->isEnabled());
        QVERIFY(!control<QComboBox>(w.get(), int(StatsControl::Status))->isEnabled());
    }

    void countsShownAfterTheViewersButton()
    {
        HomeGuard home(m_dir->path());
        test::ScriptedResolver resolver;
        Hosts hosts(resolver);
        MainDialogHost host(hosts);
        QVERIFY(host.window().openPath(RcString(path("access.log"))));
        CStatisticsDialog &stats = host.statistics();
        QVERIFY(stats.isHidden());
        auto *button = control<QPushButton>(&host.window(), 1012);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(stats.isVisible());
        auto *targets = control<QTableView>(&stats, int(StatsControl::TargetList));
        // The open-time tab, Directory: "/" and "/docs/" of both servers.
        QCOMPARE(control<QTabBar>(&stats, int(StatsControl::TargetTabs))->currentIndex(), 1);
        QCOMPARE(targets->model()->rowCount(), 4);
        QCOMPARE(cell(targets, 0, 0), QStringLiteral("shop.example.jp"));
        QCOMPARE(cell(targets, 0, 1), QStringLiteral("/"));
        QCOMPARE(cell(targets, 0, 2), QStringLiteral("1"));
        QVERIFY(control<QComboBox>(&stats, int(StatsControl::Server))->isEnabled());
        // One entry for each day with accesses: 10, 11 and 12.
        QCOMPARE(control<QComboBox>(&stats, int(StatsControl::StartDay))->count(), 3);
        QVERIFY(control<QLabel>(&stats, int(StatsControl::StatusLine))
                    ->text()
                    .startsWith(QStringLiteral("Directories: 1 / 4")));
        QVERIFY(control<QPushButton>(&stats, int(StatsControl::Export))->isEnabled());
        QVERIFY(stats.windowTitle().startsWith(QStringLiteral("Quenmark - ")));
        stats.close();
        QVERIFY(stats.isHidden());
        // Closing hides the window object, which lives on in the host, but empties its list.
        QCOMPARE(targets->model()->rowCount(), 0);

        // At shutdown the window is hidden as by its close box and writes what it keeps.
        QTest::mouseClick(button, Qt::LeftButton);
        host.writeState();
        QVERIFY(stats.isHidden());
        const ProfileFile settings(path("Quenmark.ini"));
        // The fallback -1 differs from the expected 1, so a missing key fails the check.
        QCOMPARE(settings.getInt("DetailView", "1", -1), 1);
        QVERIFY(settings.hasKey("Window", "Center"));
        QVERIFY(settings.hasKey("Window", "CX"));
    }

    void exportAsksBeforeOverwriting()
    {
        auto w = window();
        loadInto(*w);
        w->showStatistics();
        auto *exportButton = control<QPushButton>(w.get(), int(StatsControl::Export));
        const QString file = m_dir->filePath(QStringLiteral("out"));
        // A new name takes the default extension.
        m_ui->saveAnswers.push_back(file);
        // Each save dialog takes the next name from saveAnswers; with none left it is cancelled.
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(QFile::exists(file + QStringLiteral(".csv")));
        QCOMPARE(m_ui->fileDialogCaptions.back(), QStringLiteral("Quenmark - Export"));
        QVERIFY(m_ui->messages.empty());

        // The existing file: No goes back to the dialog (cancelled there), Yes writes.
        QFile::resize(file + QStringLiteral(".csv"), 0);
        // With the file emptied, its size tells whether an export wrote: 0 after No, above 0 after
        // Yes.
        m_ui->saveAnswers.push_back(file + QStringLiteral(".csv"));
        m_ui->answers.push_back(PromptAnswer::No);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QCOMPARE(QFileInfo(file + QStringLiteral(".csv")).size(), 0);
        // One dialog for the first export and two for this one, since No opens the dialog again: 1
        // + 2 = 3.
        QCOMPARE(m_ui->fileDialogCaptions.size(), 3);

        m_ui->saveAnswers.push_back(file + QStringLiteral(".csv"));
        m_ui->answers.push_back(PromptAnswer::Yes);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(QFileInfo(file + QStringLiteral(".csv")).size() > 0);
        QVERIFY(exportButton->isEnabled());
    }

    void placementRestoredOnTheNextStart()
    {
        {
            // This window is destroyed before the second is made, so the values can only have come
            // through the saved file.
            auto w = window();
            w->setGeometry(40, 50, 700, 560);
            w->setDivider(300);
            w->writeState();
        }
        auto w = window();
        QCOMPARE(w->geometry(), QRect(40, 50, 700, 560));
        QCOMPARE(w->divider(), 300);
        auto *list = control<QTableView>(w.get(), int(StatsControl::TargetList));
        // QRect::bottom() is top plus height minus 1, so a list that ends at divider 300 has
        // bottom 299.
        QCOMPARE(list->geometry().bottom() + 1, 300);
    }

    void aSingleServerHidesTheServerColumnAndFilter()
    {
        // Replaces the log of init() before it is loaded. Both lines give - as the server, which
        // leaves no second server to choose.
        std::ofstream(path("access.log"), std::ios::binary | std::ios::trunc)
            << line("192.0.2.1", "-", 10, "GET /index.html", 200)
            << line("192.0.2.2", "-", 11, "GET /docs/", 200);
        auto w = window();
        loadInto(*w);
        w->showStatistics();
        auto *targets = control<QTableView>(w.get(), int(StatsControl::TargetList));
        // A hidden section reports size 0, so this stands for a Server column that is not shown.
        QCOMPARE(targets->horizontalHeader()->sectionSize(0), 0);
        QCOMPARE(targets->horizontalHeader()->sectionSize(1), 300);
        QVERIFY(!control<QComboBox>(w.get(), int(StatsControl::Server))->isEnabled());
    }

    void columnWidthsTheUserDragsAreKept()
    {
        {
            auto w = window();
            loadInto(*w);
            w->showStatistics();
            auto *targets = control<QTableView>(w.get(), int(StatsControl::TargetList));
            auto *detail = control<QTableView>(w.get(), int(StatsControl::DetailList));
            // The widths are set through the header, as a drag does, and must survive the recount,
            // which fills the lists again.
            targets->horizontalHeader()->resizeSection(1, 222);
            detail->horizontalHeader()->resizeSection(0, 77); // Month
            w->session().recount();
            QCOMPARE(targets->horizontalHeader()->sectionSize(1), 222);
            w->writeState();
        }
        const ProfileFile settings(path("Quenmark.ini"));
        // The file counts columns from 1, so column 1 is stored under 2 and column 0 under 1. The
        // value is the width, a comma and the column title. The detail list uses the name of its
        // view, Month, as the section.
        QCOMPARE(settings.getString("Target", "2", "").str(), std::string("222,URL"));
        QCOMPARE(settings.getString("Month", "1", "").str(), std::string("77,Month"));
    }

    void theRowsAreReachableAsText()
    {
        auto w = window();
        loadInto(*w);
        w->showStatistics();
        auto *detail = control<QTableView>(w.get(), int(StatsControl::DetailList));
        // Month view: the histogram cell has no drawn text but an accessible one.
        const QModelIndex bar = detail->model()->index(0, 3);
        QVERIFY(bar.data(Qt::DisplayRole).toString().isEmpty());
        // The log lines differ in day but not in month, so the one month row has every hit of the
        // selected target: 1 of 1 is 100.0%.
        QCOMPARE(bar.data(Qt::AccessibleTextRole).toString(), QStringLiteral("100.0%"));
        QVERIFY(bar.data(StatsHistogramRole).isValid());
    }
};

QTEST_MAIN(StatisticsDialogTest)
#include "statistics_dialog_test.moc"
