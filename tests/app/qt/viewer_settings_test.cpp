/*
 * Drives the viewer's settings commands through a real main window, with hooks in place of the
 * modal dialogs. init() writes a small settings file, builds window, sheet and commands in that
 * order and connects the window's two request signals to the commands. A test then plays the user
 * inside runSheet or runPastLogDialog, queues answers in m_ui, and checks the questions asked
 * through texts() along with the state of the window and model. cleanup() takes the objects down
 * so that nothing the window points to goes before it does.
 */
#include "app/qt/ViewerSettingsCommands.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "hosts/ScriptedResolver.h"
#include "lists/ListColors.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/SheetPages.h"
#include "sheets/qt/PastLogDialog.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/ViewerSettings.h"
#include "support/ProcessState.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/SettingSheetFixture.h"
#include "support/qt/WindowLookup.h"
#include "viewer/MainControls.h"
#include "viewer/ViewerModel.h"
#include "viewer/ViewerServices.h"
#include "viewer/qt/MainDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

using namespace bv;

namespace {

using test::cp;
using test::find;

} // namespace

// The viewer's side: the "Setting" button, the reaction after OK, past logs from the path box.
class ViewerSettingsTest : public QObject, public test::SettingSheetFixture
{
    Q_OBJECT

    ViewerServices m_services;
    std::unique_ptr<CMainDialog> m_window;
    std::unique_ptr<ViewerSettingsSheet> m_sheet;
    std::unique_ptr<ViewerSettingsCommands> m_commands;

    // One access log record in January 2026 with status 200 and 100 bytes: line(10, 8) is stamped
    // [10/Jan/2026:08:00:00 +0900]. Tests vary only the day and hour.
    static std::string line(int day, int hour)
    {
        char text[256];
        std::snprintf(text, sizeof text,
                      "192.0.2.1 www.example.jp - [%02d/Jan/2026:%02d:00:00 +0900] \"GET / "
                      "HTTP/1.1\" 200 100 \"-\" \"A\"\n",
                      day, hour);
        return text;
    }

private Q_SLOTS:
    void init()
    {
        // The fixture comes first, since the calls below take their files and m_hosts from it. The
        // settings file must exist before the window is given its path; its Session of 600 makes
        // the 30 typed by the tests a real change.
        openFixture();
        write("brisvane.ini", "[Setup]\nSession=600\n");
        m_window = std::make_unique<CMainDialog>(
            nullptr, CMainDialog::Options{&m_services, path("brisvane.ini")});
        // The sheet is handed the window's own settings and model, so the window has to exist
        // already. The path is passed as a callback, so a log that a test opens later is the one
        // the sheet sees.
        m_sheet = std::make_unique<ViewerSettingsSheet>(m_window.get(), m_window->settings(),
                                                        m_window->model(), *m_hosts,
                                                        [this] { return m_window->currentPath(); });
        m_sheet->statisticsSettingsPath = path("Quenmark.ini");
        m_sheet->hostDatabasePath = path("brisvane.nsdb");
        m_commands = std::make_unique<ViewerSettingsCommands>(*m_window, *m_sheet);
        // The window is also the context object, so Qt drops these connections when it is
        // destroyed and the lambdas cannot run afterwards.
        connect(m_window.get(), &CMainDialog::settingsRequested, m_window.get(),
                [this](SettingsPage page, const RcString &server) {
                    m_commands->openSettings(page, server);
                });
        connect(m_window.get(), &CMainDialog::pastLogsRequested, m_window.get(),
                [this] { m_commands->addPastLogs(); });
    }
    void cleanup()
    {
        // The window goes first: it may hold the sheet as its settings port, and its signals lead
        // to m_commands, so both must still exist while it is destroyed.
        m_window.reset();
        m_commands.reset();
        m_sheet.reset();
        closeFixture();
    }

    void settingButtonOpensTheSheet()
    {
        auto *button = control<QPushButton>(m_window.get(), MainControl::SettingButton);
        // Without a settings port there is nothing to open, so the button starts disabled; setting
        // the port enables it at once.
        QVERIFY(!button->isEnabled());
        m_window->setSettingsPort(m_sheet.get());
        QVERIFY(button->isEnabled());
        int opened = 0;
        // Replaces the modal run, which would wait for a user: the sheet is started on the
        // requested page and cancelled, and its result handed back.
        m_sheet->runSheet = [&opened](CSettingSheet &sheet, int page) {
            ++opened;
            sheet.start(page);
            sheet.reject();
            return sheet.result();
        };
        button->click();
        QCOMPARE(opened, 1);
    }

    void reactionAfterOkAnalysesThenAsksToRecount()
    {
        write("a.log", line(10, 8) + line(10, 8) + line(11, 9));
        QVERIFY(m_window->openPath(RcString(path("a.log"))));
        std::vector<std::string> steps;
        // Results on hand are what make a recount worth asking about. No answer is queued in this
        // test, yet the recount runs, so the recorder's default answer agrees to it.
        m_commands->statisticsHoldResults = [] { return true; };
        m_commands->recountStatistics = [&steps] { steps.push_back("recount"); };
        m_sheet->runSheet = [](CSettingSheet &sheet, int page) {
            sheet.start(page);
            find<QLineEdit>(sheet.page(0), BaseControl::Session)->setText(QStringLiteral("30"));
            sheet.accept();
            return sheet.result();
        };
        QVERIFY(m_commands->openSettings(SettingsPage::Basic));
        QCOMPARE(texts(), QStringList{cp("アクセス統計を再集計しますか？")});
        QCOMPARE(steps, std::vector<std::string>{"recount"});
        QCOMPARE(m_window->model().sessionSeconds(), 30);
    }

    void latestLogQuestionLoadsTheNewestLog()
    {
        // Under the rule access-YYMMDD.log these names stand for 10 and 11 January 2026, so the
        // second is the newest.
        write("access-260110.log", line(10, 8));
        write("access-260111.log", line(11, 8));
        m_commands->statisticsHoldResults = [] { return true; };
        m_sheet->runSheet = [this](CSettingSheet &sheet, int page) {
            sheet.start(page);
            sheet.showPage(4);
            QWidget *p = sheet.page(4);
            find<QRadioButton>(p, ManageControl::LatestLog)->setChecked(true);
            find<QLineEdit>(p, ManageControl::Folder)->setText(m_dir->path());
            find<QLineEdit>(p, ManageControl::Rule)->setText(QStringLiteral("access-YYMMDD.log"));
            // The session time changes here too, which led to the recount question in the test
            // above. The single question expected below therefore shows that loading the log
            // replaces it.
            find<QLineEdit>(sheet.page(0), BaseControl::Session)->setText(QStringLiteral("30"));
            sheet.accept();
            return sheet.result();
        };
        m_ui->answers = {PromptAnswer::Yes};
        QVERIFY(m_commands->openSettings(SettingsPage::Basic));
        // A load recounts by itself: no recount question.
        QCOMPARE(texts(), QStringList{cp("最新ログを読み込みますか？")});
        QVERIFY(m_window->openRoute() == OpenRoute::LatestLog);
        QCOMPARE(QString::fromStdString(m_window->currentPath().str()),
                 m_dir->filePath("access-260111.log"));
    }

    void pastLogsWithoutAFolderAskFirst()
    {
        // Refusing the offer to set up past logs must end the command there: the dialog counter
        // stays at 0.
        m_ui->answers = {PromptAnswer::No};
        int dialogs = 0;
        m_commands->runPastLogDialog = [&dialogs](CPastLogDialog &) { return ++dialogs, 0; };
        m_commands->addPastLogs();
        QCOMPARE(texts(),
                 QStringList{cp("過去ログの情報設定が行われていません。設定を行いますか？")});
        QCOMPARE(dialogs, 0);
    }

    void pastLogsAreAddedAndTitled()
    {
        write("cur.log", line(12, 8));
        write("access-260110.log", line(10, 8));
        write("access-260111.log", line(11, 8));
        QVERIFY(m_window->openPath(RcString(path("cur.log"))));
        // With a folder and a naming rule stored, the command goes straight to the dialog instead
        // of asking for setup.
        m_window->settings().putString("OldLog", "Dir", m_dir->path().toStdString());
        m_window->settings().putString("OldLog", "Name", "access-YYMMDD.log");
        m_commands->runPastLogDialog = [](CPastLogDialog &dialog) {
            // click() also emits clicked(), as a user's press does; setChecked() would not.
            find<QRadioButton>(&dialog, PastLogControl::Recent)->click();
            find<QSpinBox>(&dialog, PastLogControl::FileCount)->setValue(2);
            dialog.accept();
            return dialog.result();
        };
        m_window->setSettingsPort(m_sheet.get());
        auto *box = control<QComboBox>(m_window.get(), MainControl::PathBox);
        // The last entry of the path box asks for past logs. activated is emitted by hand because
        // Qt sends it only for a user's choice, not for an index set by code.
        Q_EMIT box->activated(box->count() - 1);
        // Three files are the open cur.log plus the two past logs; the title counts just the two
        // that were added.
        QCOMPARE(m_window->logSet().fileNames.size(), size_t(3));
        QVERIFY(m_window->windowTitle().endsWith(cp("＋過去ログ(2)")));
    }
};

QTEST_MAIN(ViewerSettingsTest)
#include "viewer_settings_test.moc"
