/*
 * Starts and closes the program through CMainApp and MainDialogHost and checks what shows in the
 * windows and what is left in the settings files. Two helpers carry each run: the request for an
 * open-file dialog is the cue, a zero timer then runs the test's lambda on the live window and
 * closes it, and InitInstance() returns. init() points BRISVANE_HOME at a new folder for each
 * test, so two runs within one test share their settings.
 */
#include "app/AboutTemplate.h"
#include "app/qt/Application.h"
#include "app/qt/MainApp.h"
#include "app/qt/MainDialogHost.h"
#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "support/ScratchFolder.h"
#include "support/qt/RecordingUiServices.h"
#include "viewer/MainControls.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace bv;
using test::ScratchFolder;

namespace {

// Runs a script when the open-file dialog is asked for, after recording it.
class WatchingUiServices : public test::RecordingUiServices
{
public:
    std::function<void()> onOpenDialog;
    QStringList openFileNames(QWidget *owner, const QString &caption, const QString &folder,
                              const QString &filter) override
    {
        // The answer is fetched first, so the hook cannot change it for this request.
        QStringList answer = RecordingUiServices::openFileNames(owner, caption, folder, filter);
        if (onOpenDialog)
            onOpenDialog();
        return answer;
    }
};

} // namespace

// The program's start and end with the real viewer window, in a scratch program folder. The
// look-up service that CMainApp starts and the window queues to has a scripted resolver:
// nothing reaches DNS.
class StartupWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder;
    test::ScriptedResolver resolver;

    std::string ini() const { return folder->file("brisvane.ini"); }

    // One run of the program; `whileOpen` runs once the first dialog was asked for, and the
    // window is closed after it.
    void runProgram(WatchingUiServices &services,
                    const std::function<void(CMainDialog &)> &whileOpen)
    {
        runProgramWithHost(services, [&](MainDialogHost &host) {
            if (whileOpen)
                whileOpen(host.window());
        });
    }

    void runProgramWithHost(WatchingUiServices &services,
                            const std::function<void(MainDialogHost &)> &whileOpen)
    {
        // Each run has a Hosts of its own, declared before the app so that it outlives it; the
        // resolver serves all runs.
        Hosts hosts(resolver);
        MainDialogHost *host = nullptr;
        CMainApp app(hosts, ProgramFiles::inProgramFolder(), [&] {
            auto made = std::make_unique<MainDialogHost>(hosts);
            host = made.get();
            return made;
        });
        services.onOpenDialog = [&] {
            // Runs once openFileNames() has returned and control is back in an event loop, so that
            // a chosen log can be loaded by then. With the window as context, the timer is dropped
            // if the window goes first.
            QTimer::singleShot(0, &host->window(), [&] {
                if (whileOpen)
                    whileOpen(*host);
                host->window().close();
            });
        };
        // A failed check here leaves only this helper; the calling test goes on to its own checks.
        QVERIFY(!app.InitInstance());
        QVERIFY(!hosts.hasWorkers());
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<ScratchFolder>();
        qputenv("BRISVANE_HOME", QByteArray::fromStdString(folder->path()));
    }
    void cleanup()
    {
        qunsetenv("BRISVANE_HOME");
        folder.reset();
    }

    void firstStartCreatesBothFilesAndShowsTheOpenDialogOverThePaintedWindow()
    {
        WatchingUiServices services;
        bool visible = false, filesThere = false;
        runProgram(services, [&](CMainDialog &window) {
            visible = window.isVisible();
            filesThere =
                ScratchFolder::exists(ini()) && ScratchFolder::exists(folder->file("Quenmark.ini"));
        });
        QCOMPARE(services.fileDialogCaptions.size(), size_t(1));
        QVERIFY(visible);
        QVERIFY(filesThere);
        QVERIFY(services.messages.empty());
        ProfileFile viewer(ini());
        QVERIFY(viewer.hasKey("Window", "CX"));
        QVERIFY(viewer.hasKey("Session", "1"));
        // With -1 as the default, 0 proves that the key was written.
        QCOMPARE(viewer.getInt("Setup", "OldLog", -1), 0);
    }

    void placementAndColumnsAreKeptForTheNextStart()
    {
        {
            // The size here differs from the one set below, so 720 by 540 in the file can only
            // come from the window that was resized.
            ScratchFolder::write(ini(), "[Setup]\nVersion=2.9.5\nnThread=0\nNewLog=-1\n"
                                        "[Window]\nX=20\nY=30\nCX=700\nCY=520\n");
        }
        WatchingUiServices first;
        first.openAnswers.push_back({QStringLiteral(BRISVANE_SAMPLES "/access.log")});
        QString title;
        int sessionRows = 0;
        runProgram(first, [&](CMainDialog &window) {
            title = window.windowTitle();
            window.resize(720, 540);
            auto *sessions = control<QTableView>(&window, MainControl::SessionList);
            QVERIFY(sessions);
            sessionRows = sessions->model()->rowCount();
            sessions->horizontalHeader()->resizeSection(0, 123);
        });
        QVERIFY2(title.endsWith(QStringLiteral("access.log")), qPrintable(title));
        QVERIFY(sessionRows > 0);
        ProfileFile viewer(ini());
        QCOMPARE(viewer.getInt("Window", "CX", 0), 720);
        QCOMPARE(viewer.getInt("Window", "CY", 0), 540);
        // rfind() from position 0 is a prefix test: column 0 was set to 123, so the value has to
        // begin with "123,".
        QVERIFY(std::string(viewer.getString("Session", "1").c_str()).rfind("123,", 0) == 0);

        // This run changes nothing: the size and the width it finds have to come from the file
        // that the first run wrote.
        WatchingUiServices second;
        QSize size;
        int width = 0;
        runProgram(second, [&](CMainDialog &window) {
            size = window.size();
            width = control<QTableView>(&window, MainControl::SessionList)
                        ->horizontalHeader()
                        ->sectionSize(0);
        });
        QCOMPARE(size, QSize(720, 540));
        QCOMPARE(width, 123);
    }

    // Linux desktops show no system menu: F1 and the window's context menu open the about box
    // in the statistics window as in the viewer.
    void statisticsWindowOpensTheAboutBoxOnF1()
    {
        WatchingUiServices services;
        QString shownBox;
        bool inMenu = false;
        runProgramWithHost(services, [&](MainDialogHost &host) {
            CStatisticsDialog &statistics = host.statistics();
            statistics.show();
            auto *about = statistics.findChild<QAction *>(QStringLiteral("16"));
            // Kept in a flag and checked after the run, since QVERIFY inside the lambda would
            // leave just the lambda.
            inMenu = about && statistics.actions().contains(about) &&
                     statistics.contextMenuPolicy() == Qt::ActionsContextMenu;
            // Set before the key, as the modal box holds keyClick() until it is closed.
            QTimer::singleShot(0, [&] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    shownBox = box->objectName();
                    box->close();
                }
            });
            QTest::keyClick(&statistics, Qt::Key_F1);
        });
        QVERIFY(inMenu);
        QCOMPARE(shownBox, QString::number(aboutDialogTemplate().id));
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before any widget is made, and it lives until the tests
    // are done.
    BrisvaneApplication app(argc, argv);
    StartupWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_window_test.moc"
