// The keyboard and the room of every settings page and dialog: the Tab key follows the layout,
// no two shown controls share an access key, Enter and Escape end a dialog, and no text is
// cut at the dialog font.

#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/TargetSheetDialogs.h"
#include "sheets/qt/EditSummaryGroup.h"
#include "sheets/qt/PastLogDialog.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/TargetSheet.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"
#include "support/qt/SettingSheetFixture.h"
#include "support/qt/WindowChecks.h"
#include "viewer/MainControls.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/FindDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>
#include <vector>

using namespace bv;

namespace {

// Where each window of the rows starts and what it is.
enum class Window
{
    SettingSheet, // page in the row
    TargetSheet,  // page in the row (a TargetPage number)
    LocalDomain,  // 175
    PastLog,      // 155
    Find,         // 157
    SummaryGroup, // 170
};

} // namespace

// addColumn() and QFETCH take only types known to Qt's meta-type system. The macro has to stand at
// global scope, so it comes after the unnamed namespace is closed and before the first use in a
// test.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(std::vector<int>)

class DialogKeyboardTest : public QObject, public test::SettingSheetFixture
{
    Q_OBJECT

    std::unique_ptr<ProfileFile> m_viewer;
    std::unique_ptr<ProfileFile> m_statistics;
    std::unique_ptr<test::IniCacheGuard> m_cache;
    // init() saves this page and the choice below, and cleanup() puts them back: both outlive a
    // window, so what one row leaves there would otherwise reach the next.
    int m_targetPage = 0;
    ConditionChoice m_choice;
    // What the find dialog works on.
    SearchState m_search;
    Selector m_servers{{RcString("All Servers"), RcString("www.example.jp")}, 0};
    // CFindDialog is given a reference to this flow, so it is a member and not a local of open().
    // The next open() of the find window replaces it: the window before must be destroyed by then.
    std::unique_ptr<FindDialogFlow> m_findFlow;

    // The window of a row, shown and active, on the row's page.
    std::unique_ptr<QDialog> open(Window which, int page)
    {
        // Each case builds its window and moves it into this base pointer, which the caller then
        // owns. Settings and hosts are handed over as pointers or references to members, so the
        // window has to be destroyed before cleanup() runs.
        std::unique_ptr<QDialog> w;
        switch (which) {
        case Window::SettingSheet: {
            ViewerSheetContext context;
            context.viewerSettings = m_viewer.get();
            context.statisticsSettings = m_statistics.get();
            context.viewerServers = {"www.example.jp"};
            context.hosts = m_hosts.get();
            context.hostDatabasePath = path("brisvane.nsdb");
            auto sheet = std::make_unique<CSettingSheet>(nullptr, context);
            sheet->start(page);
            w = std::move(sheet);
            break;
        }
        case Window::TargetSheet: {
            TargetSheetRequest request;
            request.settingsName = RcString("site.log");
            request.settings = loadTargetSettings(*m_statistics, request.settingsName, false);
            request.servers = {RcString("www.example.jp"), RcString("shop.example.jp")};
            auto sheet = std::make_unique<CTargetSheet>(nullptr, *m_statistics, request);
            // The row holds a TargetPage number, not a tab position; tabOf() turns the one into
            // the other. For "target 5", int(TargetPage::Filter) is cast back here and the sheet
            // looks up its tab.
            sheet->start(sheet->tabOf(TargetPage(page)));
            w = std::move(sheet);
            break;
        }
        case Window::LocalDomain:
            w = std::make_unique<CEditLocalDomain>(nullptr, RcString("*.example.jp"));
            break;
        case Window::PastLog:
            w = std::make_unique<CPastLogDialog>(nullptr, *m_viewer, nullptr, 0);
            break;
        case Window::Find:
            m_findFlow = std::make_unique<FindDialogFlow>(m_search, m_servers, true, nullptr);
            w = std::make_unique<CFindDialog>(nullptr, *m_findFlow);
            break;
        case Window::SummaryGroup: {
            SummaryGroup group;
            group.server = RcString("*");
            group.name = RcString("Docs");
            w = std::make_unique<CEditSummaryGroup>(nullptr, group,
                                                    std::vector<RcString>{RcString("www")});
            break;
        }
        }
        // The key presses need a focused widget, and that needs an active window. Running out of
        // time gives only a warning: the window is returned all the same and the caller's checks
        // decide.
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the window did not become active");
        return w;
    }

    // The controls of the page shown now (the dialog itself for a dialog).
    static QWidget *shownPage(QDialog *w)
    {
        // Both sheets share this base, so just the page in front is taken, without the frame and
        // its buttons; a window that fails the cast is taken whole.
        if (auto *sheet = qobject_cast<CSettingsSheetBase *>(w))
            return sheet->page(sheet->currentPage());
        return w;
    }

private Q_SLOTS:
    void init()
    {
        // The fixture opens before anything else, since path() and write() work in what it sets
        // up; cleanup() closes it last.
        openFixture();
        m_cache = std::make_unique<test::IniCacheGuard>();
        m_targetPage = CTargetSheet::lastPage();
        m_choice = SummaryGroupEditor::rememberedChoice();
        // Disabled fields drop out of the Tab walk, and settings can decide which fields are
        // disabled. A change to these values may therefore need a change to the orders in
        // everyPage_data().
        write("brisvane.ini", "[Setup]\nSession=600\n[OldLog]\nDir=/logs\nName=access-YYMMDD.log\n"
                              "Method=0\nType=4\n[Path]\nnPath=1\n1=/logs/access.log\n");
        test::ScratchFolder::write(
            path("Quenmark.ini"),
            test::ScratchFolder::read(std::string(BRISVANE_TEST_DATA) + "/stats/Quenmark.ini"));
        m_viewer = std::make_unique<ProfileFile>(path("brisvane.ini"));
        m_statistics = std::make_unique<ProfileFile>(path("Quenmark.ini"));
    }
    void cleanup()
    {
        // The profiles are dropped while the cache guard and the fixture that gave their paths
        // still exist.
        m_findFlow.reset();
        m_viewer.reset();
        m_statistics.reset();
        CTargetSheet::lastPage() = m_targetPage;
        SummaryGroupEditor::rememberedChoice() = m_choice;
        m_cache.reset();
        closeFixture();
    }

    void everyPage_data()
    {
        QTest::addColumn<Window>("which");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::vector<int>>("order");
        // A sheet's walk begins at its tabs and goes through the page to OK, Cancel and "情報";
        // a dialog's at Cancel, on to its first control. Radio buttons are one stop, at the
        // chosen one; disabled controls other than buttons are passed.
        const int tabs = ctl(SheetControl::Pages);
        // Puts the tabs before the page's controls and the frame's stops after them. The tabs come
        // again at the end, so the walk is checked to close its circle: {a, b} becomes {tabs, a,
        // b, OK, Cancel, Help, tabs}.
        const auto sheet = [tabs](std::vector<int> page) {
            page.insert(page.begin(), tabs);
            for (int frame :
                 {ctl(SheetControl::Ok), ctl(SheetControl::Cancel), ctl(SheetControl::Help), tabs})
                page.push_back(frame);
            return page;
        };
        // The same circle for a dialog, starting and ending at control 2, which is Cancel. Row
        // "175" with its one control Pattern gives {2, Pattern, 1, 2}; control 1 has to be the
        // last stop before Cancel.
        const auto dialog = [](std::vector<int> controls) {
            controls.insert(controls.begin(), 2);
            controls.push_back(1);
            controls.push_back(2);
            return controls;
        };
        using B = BaseControl;
        QTest::addRow("setting 0") << Window::SettingSheet << 0
                                   << sheet({ctl(B::ServerName), ctl(B::TimeZone), ctl(B::Ignore),
                                             ctl(B::Session), ctl(B::HostMask)});
        using S = ServerControl;
        // Push buttons are listed whatever state the page starts them in, because everyPage()
        // enables them before it walks.
        QTest::addRow("setting 1") << Window::SettingSheet << 1
                                   << sheet({ctl(S::Server), ctl(S::Url), ctl(S::List), ctl(S::Add),
                                             ctl(S::Change), ctl(S::Remove)});
        using L = LocalControl;
        QTest::addRow("setting 2")
            << Window::SettingSheet << 2
            << sheet({ctl(L::Address), ctl(L::Mask), ctl(L::List), ctl(L::Add), ctl(L::Change),
                      ctl(L::Tidy), ctl(L::Remove), ctl(L::AddName)});
        using Co = ColorControl;
        QTest::addRow("setting 3") << Window::SettingSheet << 3
                                   << sheet({ctl(Co::Target), ctl(Co::List), ctl(Co::Change),
                                             ctl(Co::Standard), ctl(Co::Reset), ctl(Co::ResetAll)});
        using M = ManageControl;
        // The last log is opened at start-up: the folder and its rule wait.
        QTest::addRow("setting 4")
            << Window::SettingSheet << 4 << sheet({ctl(M::LastLog), ctl(M::Browse)});
        QTest::addRow("setting 5")
            << Window::SettingSheet << 5
            << sheet({ctl(M::Folder), ctl(M::Browse), ctl(M::ByName), ctl(M::Rule)});
        using H = HistoryControl;
        QTest::addRow("setting 6")
            << Window::SettingSheet << 6
            << sheet({ctl(H::Field), ctl(H::List), ctl(H::Add), ctl(H::Clear), ctl(H::Remove)});
        using Sy = SystemControl;
        QTest::addRow("setting 7")
            << Window::SettingSheet << 7
            << sheet({ctl(Sy::LockQuery), ctl(Sy::ThreadCount), ctl(Sy::NSDB)});

        using TB = TargetBaseControl;
        QTest::addRow("target 0") << Window::TargetSheet << int(TargetPage::Base)
                                  << sheet({ctl(TB::CommonSettings), ctl(TB::Register),
                                            ctl(TB::CopyCommon), ctl(TB::All), ctl(TB::Dir),
                                            ctl(TB::NoExt), ctl(TB::Type), ctl(TB::TypeList),
                                            ctl(TB::Add), ctl(TB::Change), ctl(TB::Remove)});
        using TU = TargetUrlControl;
        QTest::addRow("target 1") << Window::TargetSheet << int(TargetPage::Addresses)
                                  << sheet({ctl(TU::Server), ctl(TU::Url), ctl(TU::List),
                                            ctl(TU::Add), ctl(TU::Change), ctl(TU::Remove)});
        using TS = TargetSummaryControl;
        QTest::addRow("target 2") << Window::TargetSheet << int(TargetPage::Summary)
                                  << sheet({ctl(TS::List), ctl(TS::New), ctl(TS::Edit),
                                            ctl(TS::Copy), ctl(TS::Up), ctl(TS::Down),
                                            ctl(TS::Remove)});
        using TD = TargetDomainControl;
        QTest::addRow("target 3") << Window::TargetSheet << int(TargetPage::Domains)
                                  << sheet({ctl(TD::Domain), ctl(TD::List), ctl(TD::Add),
                                            ctl(TD::Change), ctl(TD::Remove)});
        // Total counting is off: its names wait.
        QTest::addRow("target 4") << Window::TargetSheet << int(TargetPage::Total)
                                  << sheet({ctl(TargetTotalControl::Total)});
        using TF = TargetFilterControl;
        QTest::addRow("target 5") << Window::TargetSheet << int(TargetPage::Filter)
                                  << sheet({ctl(TF::Methods), ctl(TF::Statuses)});
        using TE = TargetEtcControl;
        QTest::addRow("target 6")
            << Window::TargetSheet << int(TargetPage::Etc)
            << sheet({ctl(TE::TargetDirectoryLevel), ctl(TE::DetailDirectoryLevel),
                      ctl(TE::DetailDomainLevel), ctl(TE::OmitRequestQuery),
                      ctl(TE::OmitRefererQuery), ctl(TE::OmitLocal), ctl(TE::OmitSearch),
                      ctl(TE::OmitNonSearch), ctl(TE::GatherLocal), ctl(TE::GatherSearch),
                      ctl(TE::GatherNonSearch), ctl(TE::CaseKeyword), ctl(TE::SplitKeyword)});

        QTest::addRow("175") << Window::LocalDomain << 0
                             << dialog({ctl(LocalDomainControl::Pattern)});
        // The last few files are chosen: their number, not the date, is open.
        using P = PastLogControl;
        QTest::addRow("155") << Window::PastLog << 0
                             << dialog({ctl(P::Recent), ctl(P::FileCount), ctl(P::Settings)});
        using F = FindControl;
        QTest::addRow("157") << Window::Find << 0
                             << dialog({controlId(F::ServerSelector), controlId(F::Text),
                                        controlId(F::TargetSelector), controlId(F::CopyFromLog)});
        using E = SummaryEditControl;
        QTest::addRow("170") << Window::SummaryGroup << 0
                             << dialog({ctl(E::Server), ctl(E::Name), ctl(E::Field),
                                        ctl(E::Pattern), ctl(E::Mode), ctl(E::List), ctl(E::Add),
                                        ctl(E::Change), ctl(E::Remove)});
    }

    // Checks the Tab walk, the access keys, the cut texts and the smallest size of the row's
    // window. The resize comes last because the checks before it are meant for the size the window
    // opens in.
    void everyPage()
    {
        QFETCH(Window, which);
        QFETCH(int, page);
        QFETCH(std::vector<int>, order);
        const std::unique_ptr<QDialog> w = open(which, page);
        QWidget *controls = shownPage(w.get());
        // Tab passes a disabled button, so all of them are enabled to have their places in the
        // order tested too. Fields keep their state.
        for (QPushButton *b : controls->findChildren<QPushButton *>())
            b->setEnabled(true);
        control<QWidget>(w.get(), order.front())->setFocus();
        // The focused control is the first entry, so a row of n entries takes n - 1 steps: for
        // "175", {2, Pattern, 1, 2}, that is three. A control that is missing, extra or out of
        // place makes the lists differ.
        QCOMPARE(test::tabOrder(int(order.size()) - 1), order);
        const QStringList shared = test::sharedAccessKeys(w.get());
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
        const QStringList cut = test::cutTexts(w.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // Made as small as it lets itself be, the window still holds every control whole.
        w->resize(50, 50);
        // Pending layout events have to be handled before the geometry below is read, or it could
        // still be that of the old size.
        QCoreApplication::processEvents();
        QVERIFY(w->width() >= controls->width() && w->height() >= controls->height());
        // The page's corner is carried over to window coordinates, as the window's rect() starts
        // at (0, 0). For a plain dialog, page and window are the same widget, so this check and
        // the one before it hold by themselves; they matter for the sheets.
        const QRect pageRect(controls->mapTo(w.get(), QPoint(0, 0)), controls->size());
        QVERIFY(w->rect().contains(pageRect));
        // geometry() is relative to the parent, so only direct children can be held against the
        // page's own rectangle. Hidden ones are left out. A failure names the control by its
        // object name.
        for (QWidget *c : controls->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(controls))
                QVERIFY2(controls->rect().contains(c->geometry()), qPrintable(c->objectName()));
    }

    void enterConfirmsAndEscapeCancels_data()
    {
        QTest::addColumn<Window>("which");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("field"); // where Enter is pressed
        // The key goes to a field of the page and not to OK or Cancel, so the window itself has to
        // act on it.
        QTest::addRow("setting") << Window::SettingSheet << 0 << ctl(BaseControl::Session);
        QTest::addRow("target") << Window::TargetSheet << int(TargetPage::Filter)
                                << ctl(TargetFilterControl::Methods);
        QTest::addRow("175") << Window::LocalDomain << 0 << ctl(LocalDomainControl::Pattern);
        QTest::addRow("155") << Window::PastLog << 0 << ctl(PastLogControl::FileCount);
        QTest::addRow("157") << Window::Find << 0 << controlId(FindControl::Text);
        QTest::addRow("170") << Window::SummaryGroup << 0 << ctl(SummaryEditControl::Name);
    }

    void enterConfirmsAndEscapeCancels()
    {
        QFETCH(Window, which);
        QFETCH(int, page);
        QFETCH(int, field);
        // The key ends the window, so each round opens a new one, Escape first and Enter second.
        // It is a local of the loop body and so is destroyed before the next open() replaces the
        // find flow it was built on.
        for (const bool enter : {false, true}) {
            const std::unique_ptr<QDialog> w = open(which, page);
            QWidget *input = control<QWidget>(shownPage(w.get()), field);
            input->setFocus();
            // The key goes to the widget that really holds the focus, which can be another than
            // `input` when that one hands its focus on, as with a focus proxy.
            QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
            // Closing may take some turns of the event loop, so this polls; result() is read after
            // the window is hidden.
            QTRY_VERIFY(!w->isVisible());
            QCOMPARE(w->result(), int(enter ? QDialog::Accepted : QDialog::Rejected));
        }
    }
};

// QTEST_MAIN makes the application object and runs the private slots, each with its _data partner.
// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(DialogKeyboardTest)
#include "dialog_keyboard_test.moc"
