/*
 * Runs CMainApp from start to end with a fake window in place of the real one and checks what a
 * run leaves behind: settings files, host database, workers, messages and signal handlers. Each
 * test gives the app a factory that makes a FakeMainWindow and sets its hooks. InitInstance()
 * holds the whole run: it calls the factory, and the hooks then close the window, raise a signal
 * or fail from within. As the app owns the window, the hooks copy what they see into the test's
 * locals, which are checked after the run.
 */
#include "app/AboutTemplate.h"
#include "app/qt/Application.h"
#include "app/qt/MainApp.h"
#include "foundation/FatalError.h"
#include "foundation/Ipv4.h"
#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include "support/qt/RecordingUiServices.h"

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <new>

using namespace bv;
using test::ScratchFolder;

namespace {

// The recording window with a real dialog, so that a test's script can close the window, open
// a dialog over it or fail; notes whether the window was shown when the open dialog came.
class FakeMainWindow : public test::RecordingWindow<MainWindowHost>
{
public:
    QDialog window;
    bool visibleWhenDialogOpened = false;

    QDialog *dialog() override { return &window; }
    void openLogDialog() override
    {
        // Noted before the base call, because that call runs the hook in which the first test
        // already reads the flag.
        visibleWhenDialogOpened = window.isVisible();
        RecordingWindow::openLogDialog();
    }
};

// Closes the fake's window after 20 s. The loop must end by itself; this only keeps a failing
// test from hanging. `fake` is read when the time is up (null: nothing to close).
class HangGuard
{
public:
    // Takes a reference to the pointer and not its value: the guard is set up before
    // InitInstance(), when the factory has not yet made the window and the pointer is still null.
    explicit HangGuard(FakeMainWindow *const &fake)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [&fake] {
            if (fake)
                fake->window.QDialog::done(QDialog::Rejected);
        });
        m_timer.start(20000);
    }
    // False once the time was up.
    bool active() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

const char *outOfMemoryText()
{
    return sj("メモリ不足のため処理を続行できません。プログラムを中断します。");
}

} // namespace

class MainAppTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<test::ScriptedResolver> resolver;
    std::unique_ptr<Hosts> hosts;

    ProgramFiles files() const
    {
        // Only names the paths in the current scratch folder; a test that needs a file there
        // writes it before the run.
        return {folder->file("brisvane.ini"), folder->file("Quenmark.ini"),
                folder->file("brisvane.nsdb")};
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<ScratchFolder>();
        resolver = std::make_unique<test::ScriptedResolver>();
        hosts = std::make_unique<Hosts>(*resolver);
    }
    void cleanup()
    {
        // The workers are stopped before anything goes, then Hosts is destroyed before the
        // resolver it was built on. The folder goes last.
        hosts->stop();
        hosts.reset();
        resolver.reset();
        folder.reset();
    }

    void firstStartCreatesBothFilesThenShowsTheOpenDialogOverTheWindow()
    {
        test::RecordingUiServices services;
        bool filesBeforeWindow = false, visibleAtDialog = false;
        std::vector<std::string> calls;
        CMainApp app(*hosts, files(), [&] {
            // The factory runs before there is a window, so files found here were written earlier
            // in the start and not by the window.
            filesBeforeWindow = ScratchFolder::exists(folder->file("brisvane.ini")) &&
                                ScratchFolder::exists(folder->file("Quenmark.ini"));
            auto window = std::make_unique<FakeMainWindow>();
            FakeMainWindow *fake = window.get();
            // `fake` is captured by value, since it is a local of the factory and gone when the
            // hook runs. The locals of the test are taken by reference and live until the run is
            // over.
            fake->onOpenLogDialog = [&, fake] {
                visibleAtDialog = fake->visibleWhenDialogOpened;
                fake->window.reject();
            };
            fake->onWriteState = [&, fake] { calls = fake->calls; };
            return window;
        });
        QVERIFY(!app.InitInstance());
        QVERIFY(filesBeforeWindow);
        QVERIFY(visibleAtDialog);
        QCOMPARE(calls, (std::vector<std::string>{"route names", "dialog", "writeState"}));
        QVERIFY(services.messages.empty());
    }

    void firstLogIsTheNamedOneAndClosingWritesStateAndDatabaseInOrder()
    {
        ProfileFile viewer(files().viewerSettings);
        ScratchFolder::write(files().viewerSettings,
                             "[Setup]\nVersion=2.9.5\nNSDB=1\nnThread=2\nNewLog=-1\n");
        ScratchFolder::write(files().hostDatabase, "192.0.2.7\tseven.example\n");
        test::RecordingUiServices services;
        std::vector<std::string> calls;
        bool databaseBeforeState = false, workersDuringState = false, workersInLoop = false;
        CMainApp app(*hosts, files(), [&] {
            auto window = std::make_unique<FakeMainWindow>();
            FakeMainWindow *fake = window.get();
            fake->onOpenPath = [&, fake] {
                workersInLoop = hosts->hasWorkers();
                hosts->nameCache().store(HostKey(parseDottedQuad("192.0.2.9")), "nine.example");
                fake->window.reject();
            };
            fake->onWriteState = [&, fake] {
                databaseBeforeState = ScratchFolder::read(files().hostDatabase) ==
                                      "192.0.2.7\tseven.example\n192.0.2.9\tnine.example\n";
                // The workers still exist while the state is written and are gone once
                // InitInstance() has returned.
                workersDuringState = hosts->hasWorkers();
                calls = fake->calls;
            };
            return window;
        });
        // A log named before the run takes the place of the open dialog: the calls below hold
        // "openPath" and no "dialog".
        app.setCommandLineLog("/var/log/httpd/access_log");
        QVERIFY(!app.InitInstance());
        QCOMPARE(calls, (std::vector<std::string>{
                            "route none", "openPath /var/log/httpd/access_log", "writeState"}));
        QVERIFY(workersInLoop);
        QVERIFY(databaseBeforeState);
        QVERIFY(workersDuringState);
        QVERIFY(!hosts->hasWorkers());
        QVERIFY(!app.ranOutOfMemory());
        QVERIFY(services.messages.empty());
    }

    void outOfMemoryShowsOneMessageEndsEveryLoopAndWritesNothing_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("standardLibrary");
        QTest::newRow("in the window") << false << false;
        QTest::newRow("in a dialog over it, then again") << true << false;
        QTest::newRow("std::bad_alloc") << false << true;
    }
    void outOfMemoryShowsOneMessageEndsEveryLoopAndWritesNothing()
    {
        QFETCH(bool, nested);
        QFETCH(bool, standardLibrary);
        // With these settings an ordinary close writes the host database, as in the test above.
        // Its absence at the end therefore shows that the failure kept it from being written.
        ScratchFolder::write(files().viewerSettings,
                             "[Setup]\nVersion=2.9.5\nNSDB=1\nnThread=2\nNewLog=-1\n");
        test::RecordingUiServices services;
        FakeMainWindow *fake = nullptr;
        bool innerLoopEnded = false;
        std::string settingsBefore;
        CMainApp app(*hosts, files(), [&] {
            auto window = std::make_unique<FakeMainWindow>();
            fake = window.get();
            // Both kinds of exception have to lead to the same message and the same ending.
            auto fail = [standardLibrary] {
                if (standardLibrary)
                    throw std::bad_alloc();
                throw FatalError::OutOfMemory;
            };
            fake->onOpenLogDialog = [&, fail] {
                // The file is read while the window is up and compared after the run; the name
                // stored next is there to be lost.
                settingsBefore = ScratchFolder::read(files().viewerSettings);
                hosts->nameCache().store(HostKey(parseDottedQuad("192.0.2.9")), "nine.example");
                if (!nested)
                    fail();
                QDialog inner(&fake->window);
                // The zero timer fires inside inner.exec(), so the exception starts in the nested
                // loop. exec() has to return normally for the flag to be set; without nesting, the
                // throw above leaves the hook first and the flag stays false.
                QTimer::singleShot(0, &inner, fail);
                inner.exec();
                innerLoopEnded = true;
                // The work that opened the dialog goes on and fails again: no second message.
                fail();
            };
            return window;
        });
        HangGuard guard(fake);
        QVERIFY(!app.InitInstance());
        // A timer still running shows that the loop ended by itself and not through the guard
        // closing the window.
        QVERIFY(guard.active());
        QVERIFY(app.ranOutOfMemory());
        QCOMPARE(innerLoopEnded, nested);
        QCOMPARE(services.messages.size(), size_t(1));
        QCOMPARE(services.messages[0].caption, std::string("Brisvane"));
        QCOMPARE(services.messages[0].icon, PromptIcon::Error);
        QCOMPARE(services.messages[0].buttons, PromptButtons::Ok);
        QCOMPARE(services.messages[0].text, std::string(outOfMemoryText()));
        QVERIFY(!hosts->hasWorkers());
        QVERIFY(!ScratchFolder::exists(files().hostDatabase));
        QCOMPARE(ScratchFolder::read(files().viewerSettings), settingsBefore);
    }

    // SIGTERM or SIGHUP, also while a dialog is open over the window, ends the program as a
    // closed window does: the host database and the window's state are written, the workers
    // stopped, and the signal is not caught again during the closing steps' wait.
    void endSignalClosesTheWindowAndWritesWhatACloseWrites_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("nested");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP in a dialog over the window") << SIGHUP << true;
    }
    void endSignalClosesTheWindowAndWritesWhatACloseWrites()
    {
        QFETCH(int, signal);
        QFETCH(bool, nested);
        ScratchFolder::write(files().viewerSettings,
                             "[Setup]\nVersion=2.9.5\nNSDB=1\nnThread=2\nNewLog=-1\n");
        test::RecordingUiServices services;
        FakeMainWindow *fake = nullptr;
        std::vector<std::string> calls;
        bool innerLoopEnded = false;
        CMainApp app(*hosts, files(), [&] {
            auto window = std::make_unique<FakeMainWindow>();
            fake = window.get();
            fake->onOpenLogDialog = [&, signal, nested] {
                hosts->nameCache().store(HostKey(parseDottedQuad("192.0.2.9")), "nine.example");
                // Both signals end a process by default, so raise() comes back here only because
                // the app handles them during the run. The hook simply returns, and the window has
                // to be closed from the loop.
                if (!nested) {
                    ::raise(signal);
                    return;
                }
                QDialog inner(&fake->window);
                inner.setModal(true);
                QTimer::singleShot(0, &inner, [signal] { ::raise(signal); });
                // Nothing in this hook closes the inner dialog; exec() returns only if the signal
                // ends this loop too.
                inner.exec();
                innerLoopEnded = true;
            };
            fake->onWriteState = [&] { calls = fake->calls; };
            return window;
        });
        HangGuard guard(fake);
        struct sigaction before = {};
        ::sigaction(signal, nullptr, &before);
        QVERIFY(!app.InitInstance());
        QVERIFY(guard.active());
        QCOMPARE(innerLoopEnded, nested);
        QCOMPARE(calls, (std::vector<std::string>{"route none", "dialog", "writeState"}));
        // No database existed before this run, so the one name stored in the hook is the whole
        // file.
        QCOMPARE(ScratchFolder::read(files().hostDatabase),
                 std::string("192.0.2.9\tnine.example\n"));
        QVERIFY(!hosts->hasWorkers());
        QVERIFY(!app.ranOutOfMemory());
        QVERIFY(services.messages.empty());
        // The handler the run found is back.
        struct sigaction now = {};
        ::sigaction(signal, nullptr, &now);
        QVERIFY(now.sa_handler == before.sa_handler);
    }

    void aboutBoxFromTheWindowsMenuAndF1()
    {
        test::RecordingUiServices services;
        QString shownBox;
        CMainApp app(*hosts, files(), [&] {
            auto window = std::make_unique<FakeMainWindow>();
            FakeMainWindow *fake = window.get();
            fake->onOpenLogDialog = [&, fake] {
                auto *about = fake->window.findChild<QAction *>(QStringLiteral("16"));
                QVERIFY(about);
                QCOMPARE(about->text(), QString::fromUtf8("Brisvane のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
                QVERIFY(fake->window.actions().contains(about));
                QCOMPARE(fake->window.contextMenuPolicy(), Qt::ActionsContextMenu);
                QVERIFY(!fake->window.windowIcon().isNull());
                // Queued before the key is sent, because F1 opens a modal box and keyClick() does
                // not return until it is closed. The timer fires in the box's own loop, notes its
                // name and closes it. With no box the name stays empty and the last check fails.
                QTimer::singleShot(0, [&] {
                    if (QWidget *box = QApplication::activeModalWidget()) {
                        shownBox = box->objectName();
                        box->close();
                    }
                });
                QTest::keyClick(&fake->window, Qt::Key_F1);
                fake->window.reject();
            };
            return window;
        });
        app.InitInstance();
        QCOMPARE(shownBox, QString::number(aboutDialogTemplate().id));
    }
};

int main(int argc, char **argv)
{
    // The tests run under the program's own application class, so main() is written out;
    // QTEST_MAIN would make a plain QApplication.
    BrisvaneApplication app(argc, argv);
    MainAppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_app_test.moc"
