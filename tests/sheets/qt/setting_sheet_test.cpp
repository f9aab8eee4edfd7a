/*
 * Drives the viewer's settings sheet and two smaller dialogs the way a user would, and checks the
 * widgets, the prompts and the keys that end up in a scratch INI file. Before each test a fixture
 * and a settings file are opened; the test then builds a sheet on a given page, looks widgets up
 * by control id and mostly ends with accept() or reject(). Answers to prompts, file dialogs and
 * colour dialogs are queued in m_ui before the action that needs them, and m_ui keeps what was
 * asked, so the order of those two steps matters. The sheets only borrow the settings and hosts,
 * which must outlive them.
 */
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
#include "support/ProcessState.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/SettingSheetFixture.h"
#include "support/qt/WindowLookup.h"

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

// Opens in binary mode so that line ends are not translated and two reads can be compared byte for
// byte. A file that cannot be opened reads as an empty string, not as an error.
std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// QtTest runs init() before and cleanup() after each test slot, so no test sees another's INI
// file. QObject has to stay the first base class, because moc requires that of a class with
// several bases.
class SettingSheetTest : public QObject, public test::SettingSheetFixture
{
    Q_OBJECT

    std::unique_ptr<ProfileFile> m_settings;

    // Builds a sheet over the settings file and starts it on the given page; -1 asks for the page
    // remembered from the sheet before. The context holds raw pointers into m_settings and
    // m_hosts, so the returned sheet must be gone before cleanup() resets them. As a local of the
    // test slot it is.
    std::unique_ptr<CSettingSheet> sheet(int page)
    {
        ViewerSheetContext context;
        context.viewerSettings = m_settings.get();
        context.viewerServers = {"www.example.jp", "shop.example.jp"};
        // The same path as entry 1 of the INI file written in init(). The history test relies on
        // this match: it is what makes that row impossible to remove.
        context.currentLog = "/logs/current.log";
        context.hosts = m_hosts.get();
        context.hostDatabasePath = path("brisvane.nsdb");
        auto s = std::make_unique<CSettingSheet>(nullptr, context);
        s->start(page);
        return s;
    }

private Q_SLOTS:
    void init()
    {
        openFixture();
        // Later checks count on this text. The history page starts with two paths, so one more
        // makes three, and there is no [Server] section, so a missing nServer key proves that the
        // server page wrote nothing.
        write("brisvane.ini", "[Setup]\nSession=600\n[Path]\nnPath=2\n1=/logs/current.log\n"
                              "2=/logs/older.log\n");
        m_settings = std::make_unique<ProfileFile>(path("brisvane.ini"));
    }
    void cleanup()
    {
        // The settings object goes before the fixture that holds its file, the reverse of the
        // order in init().
        m_settings.reset();
        closeFixture();
    }

    void pagesInOrderWithTheirCaptions()
    {
        auto s = sheet(-1);
        QCOMPARE(s->windowTitle(), QString::fromUtf8("Brisvaneの設定"));
        auto *tabs = find<QTabWidget>(s.get(), SheetControl::Pages);
        QVERIFY(tabs);
        const QStringList captions{"基本設定",
                                   "サーバーのURL",
                                   "プライベートとみなすIPアドレス",
                                   "ログの表示色",
                                   "起動時のログファイル",
                                   "過去ログの選択方法",
                                   "参照履歴の整理",
                                   "高度"};
        // The counts are compared first because a failed QCOMPARE leaves the function. The loop
        // below therefore can't index captions past its end.
        QCOMPARE(tabs->count(), captions.size());
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(find<QPushButton>(s.get(), SheetControl::Help)->text(), QString::fromUtf8("情報"));
        QVERIFY(find<QPushButton>(s.get(), SheetControl::Ok));
        QVERIFY(find<QPushButton>(s.get(), SheetControl::Cancel));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // The button and the F1 key must both reach the handler, which makes two calls. The sheet is
    // then destroyed without OK or Cancel, and the next one started with -1 must still open on
    // page 6.
    void helpOpensTheAboutBoxAndThePageIsRemembered()
    {
        int helps = 0;
        // The handler is set on the class, not on one sheet, and it holds a reference to the local
        // helps. It therefore has to be in place before the first sheet is used and be taken out
        // before helps goes out of scope.
        CSettingsSheetBase::setHelpHandler([&helps](QWidget *) { ++helps; });
        {
            auto s = sheet(-1);
            find<QPushButton>(s.get(), SheetControl::Help)->click();
            s->show();
            // F1 is sent to the window, so the window must be shown and active first. The click on
            // the button above works without that.
            QVERIFY(QTest::qWaitForWindowActive(s.get()));
            QTest::keyClick(s.get(), Qt::Key_F1);
            find<QTabWidget>(s.get(), SheetControl::Pages)->setCurrentIndex(6);
        }
        CSettingsSheetBase::setHelpHandler(nullptr);
        QCOMPARE(helps, 2);
        auto again = sheet(-1);
        QCOMPARE(find<QTabWidget>(again.get(), SheetControl::Pages)->currentIndex(), 6);
    }

    // The same edit is made twice, once ended with reject() and once with accept(). After Cancel
    // the file must be unchanged to the byte; after OK the session time goes from 600 to 1800.
    void okWritesAndCancelWritesNothing()
    {
        const std::string before = readAll(path("brisvane.ini"));
        {
            auto s = sheet(0);
            find<QLineEdit>(s->page(0), BaseControl::Session)->setText(QStringLiteral("1800"));
            s->reject();
        }
        QCOMPARE(readAll(path("brisvane.ini")), before);

        auto s = sheet(0);
        find<QLineEdit>(s->page(0), BaseControl::Session)->setText(QStringLiteral("1800"));
        find<QCheckBox>(s->page(0), BaseControl::TimeZone)->setChecked(true);
        s->accept();
        QCOMPARE(s->result(), int(QDialog::Accepted));
        QCOMPARE(m_settings->getInt("Setup", "Session", 0), 1800);
        QCOMPARE(m_settings->getInt("Setup", "TimeZone", 0), 1);
        // Only page 0 was opened here, and OK writes only the pages that were shown. Without that
        // rule, pressing OK would fill the file with values the user never looked at.
        QVERIFY2(!m_settings->hasKey("Server", "nServer"), "a page never shown writes nothing");
        // Session time and time zone were both changed, so these flags are checked for the two
        // together. The test does not tell which change raised which flag.
        QVERIFY(s->report().reloadLogs);
        QVERIFY(s->report().analyseDay);
        QVERIFY(s->report().statisticsAffected);
    }

    // "ten" is not a number, so the switch to tab 1 is refused: the index is back at 0 and one
    // message has been recorded. OK must not accept the sheet with that text either.
    void badSessionTimeKeepsThePage()
    {
        auto s = sheet(0);
        find<QLineEdit>(s->page(0), BaseControl::Session)->setText(QStringLiteral("ten"));
        find<QTabWidget>(s.get(), SheetControl::Pages)->setCurrentIndex(1);
        QCOMPARE(find<QTabWidget>(s.get(), SheetControl::Pages)->currentIndex(), 0);
        QCOMPARE(m_ui->messages.size(), size_t(1));
        s->accept();
        QVERIFY(s->isVisible() || s->result() != QDialog::Accepted);
    }

    // Walks one page through a refused network, an accepted one, a repeated one and a host name,
    // then checks what OK stores for the two entries that remain.
    void privatePageRefusesTheGlobalMarkerAndDuplicates()
    {
        auto s = sheet(2);
        QWidget *page = s->page(2);
        auto *address = find<QLineEdit>(page, LocalControl::Address);
        auto *mask = find<QLineEdit>(page, LocalControl::Mask);
        auto *add = find<QPushButton>(page, LocalControl::Add);
        auto *list = find<QTableView>(page, LocalControl::List);

        address->setText(QStringLiteral("1.2.3.4"));
        mask->setText(QStringLiteral("255.0.0.0"));
        // setText() does not emit textEdited, which Qt sends only for typing by the user. The
        // signal is sent by hand so that the page looks at the new input and updates its buttons.
        Q_EMIT address->textEdited(address->text());
        QVERIFY(add->isEnabled());
        add->click();
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QCOMPARE(m_ui->messages[0].caption, std::string(sj("エラー")));
        QCOMPARE(m_ui->messages[0].icon, PromptIcon::Error);
        QCOMPARE(texts()[0], cp("1.0.0.0 をプライベートと見なすことは出来ません。"));
        QCOMPARE(list->model()->rowCount(), 0);

        address->setText(QStringLiteral("10.0.0.0"));
        Q_EMIT address->textEdited(address->text());
        add->click();
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("-"));
        QVERIFY(!add->isEnabled());
        // The text is unchanged; repeating the signal makes the page judge it again, now that the
        // network is in the list. Add must stay disabled, since the entry would be a duplicate.
        Q_EMIT address->textEdited(address->text());
        QVERIFY2(!add->isEnabled(), "the same network again");

        // A host name through dialog 175, then tidy and OK.
        s->localDomainEditor = [](QWidget *, const RcString &) {
            // Stands in for the host name dialog, so no modal loop starts. Returning a value is
            // the same as closing that dialog with OK.
            return std::optional<RcString>(RcString("*.example.jp"));
        };
        find<QPushButton>(page, LocalControl::AddName)->click();
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(1, 2).data().toString(), QStringLiteral("*.example.jp"));
        QCOMPARE(test::plainCaption(find<QPushButton>(page, LocalControl::Change)->text()),
                 QString::fromUtf8("編集"));
        // With the host name added, the address field is disabled and the Change button reads as
        // an edit button, because a name is not made up of an address and a mask.
        QVERIFY(!address->isEnabled());
        s->accept();
        // Both kinds of entry share one numbered list, so one network and one host name give
        // nPrivate=2. A network is stored as address, space, mask.
        QCOMPARE(m_settings->getInt("Private", "nPrivate", 0), 2);
        QCOMPARE(m_settings->getString("Private", "1").str(), std::string("10.0.0.0 255.0.0.0"));
        QVERIFY(s->report().analyseDay);
    }

    // Text typed into the field but not yet added must raise a question, both on changing tabs and
    // on OK. Answering No keeps the user on page 6 with the text still there.
    void unappliedInputAsksBeforeLeaving()
    {
        auto s = sheet(6);
        auto *tabs = find<QTabWidget>(s.get(), SheetControl::Pages);
        QWidget *page = s->page(6);
        auto *field = find<QLineEdit>(page, HistoryControl::Field);
        field->setText(QStringLiteral("/logs/new.log"));
        Q_EMIT field->textEdited(field->text());
        m_ui->answers = {PromptAnswer::No};
        tabs->setCurrentIndex(7);
        QCOMPARE(tabs->currentIndex(), 6);
        QCOMPARE(m_ui->messages.back().caption, std::string(sj("確認")));
        QCOMPARE(toQt(m_ui->messages.back().text),
                 cp("入力内容が設定に反映されていませんが、よろしいですか？"));
        // Assigning instead of appending leaves exactly one answer in the queue, whether or not
        // the earlier one was used up.
        m_ui->answers = {PromptAnswer::No};
        s->accept();
        QVERIFY2(s->result() != QDialog::Accepted, "No keeps the page on OK too");

        // Enter adds; the current log cannot be deleted; クリア keeps the first path.
        QTest::keyClick(field, Qt::Key_Return);
        auto *list = find<QListWidget>(page, HistoryControl::List);
        // Two paths from the INI file and the one just added by Enter.
        QCOMPARE(list->count(), 3);
        list->setCurrentRow(0);
        QVERIFY(!find<QPushButton>(page, HistoryControl::Remove)->isEnabled());
        list->setCurrentRow(1);
        QVERIFY(find<QPushButton>(page, HistoryControl::Remove)->isEnabled());
        find<QPushButton>(page, HistoryControl::Clear)->click();
        QCOMPARE(list->count(), 1);
        QVERIFY(!find<QPushButton>(page, HistoryControl::Clear)->isEnabled());
        s->accept();
        QCOMPARE(m_settings->getInt("Path", "nPath", 0), 1);
    }

    // The rule must hold enough of a date. "access-DD.log" has a day but no month or year and is
    // refused on OK; "access-YYMMDD.log", which fits the file access-260110.log, is accepted.
    void invalidNamingRuleKeepsTheLatestLogPage()
    {
        auto s = sheet(4);
        QWidget *page = s->page(4);
        // setChecked() emits toggled but not clicked, so the Folder field must follow the state of
        // the radio button and not a click on it.
        find<QRadioButton>(page, ManageControl::LatestLog)->setChecked(true);
        QVERIFY(find<QLineEdit>(page, ManageControl::Folder)->isEnabled());
        find<QLineEdit>(page, ManageControl::Folder)->setText(m_dir->path());
        find<QLineEdit>(page, ManageControl::Rule)->setText(QStringLiteral("access-DD.log"));
        s->accept();
        QVERIFY(s->result() != QDialog::Accepted);
        QCOMPARE(texts().back(), cp("命名規則が不正です。"));

        write("access-260110.log", "x\n");
        find<QLineEdit>(page, ManageControl::Rule)->setText(QStringLiteral("access-YYMMDD.log"));
        s->accept();
        QCOMPARE(s->result(), int(QDialog::Accepted));
        QCOMPARE(m_settings->getInt("Setup", "NewLog", 0), 1);
        QVERIFY(s->report().latestLogChanged);
    }

    // Pages 4 and 5 use the same control ids, so each lookup goes through the page and not the
    // sheet. The file picked in the dialog is split into its folder and its name.
    void browseFillsFolderAndRule()
    {
        auto s = sheet(5);
        QWidget *page = s->page(5);
        // isVisibleTo() tells whether the button would show if the page did. It works even if the
        // sheet itself is not on the screen.
        QVERIFY(!find<QRadioButton>(page, ManageControl::LatestLog)->isVisibleTo(page));
        QCOMPARE(test::plainCaption(find<QLabel>(page, ManageControl::FolderLabel)->text()),
                 QString::fromUtf8("過去ログの置き場所"));
        write("ex_260101.log", "x\n");
        m_ui->openAnswers.push_back({m_dir->filePath("ex_260101.log")});
        find<QPushButton>(page, ManageControl::Browse)->click();
        QCOMPARE(m_ui->fileDialogCaptions.back(),
                 QString::fromUtf8("Brisvane - 過去ログを選んでください"));
        QCOMPARE(m_ui->fileDialogOwners.back(), s.get()); // over the sheet, not its page
        QCOMPARE(find<QLineEdit>(page, ManageControl::Folder)->text(), m_dir->path());
        QCOMPARE(find<QLineEdit>(page, ManageControl::Rule)->text(),
                 QStringLiteral("ex_260101.log"));
        s->accept();
        QCOMPARE(texts().back(), cp("命名規則が不正です。")); // the file name has no date yet
        // The name filled in by Browse is a plain file name. Only after the digits 260101 are
        // replaced by YYMMDD does it count as a rule, and OK then stores the folder.
        find<QLineEdit>(page, ManageControl::Rule)->setText(QStringLiteral("ex_YYMMDD.log"));
        s->accept();
        QCOMPARE(s->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(m_settings->getString("OldLog", "Dir").str()),
                 m_dir->path());
    }

    void serverFlagHidesTheServerColumn()
    {
        // Replaces the text from init() while m_settings is already open on the file. The sheet is
        // created afterwards and must list the two servers of the new text.
        write("brisvane.ini", "[Server]\nnServer=2\n1=- http://example.jp\n"
                              "2=www.example.jp http://www.example.jp\n");
        auto s = sheet(1);
        QWidget *page = s->page(1);
        auto *list = find<QTableView>(page, ServerControl::List);
        QCOMPARE(list->model()->rowCount(), 2);
        auto *combo = find<QComboBox>(page, ServerControl::Server);
        QCOMPARE(combo->count(), 3); // "-", www (table), shop (viewer)
        find<QTabWidget>(s.get(), SheetControl::Pages)->setCurrentIndex(0);
        find<QCheckBox>(s->page(0), BaseControl::ServerName)->setChecked(false);
        // With server names switched off on page 0, page 1 reacts without being shown again: the
        // two rows become one, the first column is hidden and the box is fixed to "-".
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(list->horizontalHeader()->isSectionHidden(0));
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->currentText(), QStringLiteral("-"));
    }

    // Builds its own context with a preset server name, and without hosts or a server list. The
    // page must start with that name in the box.
    void serverPageEntersDeletesAndTakesAGivenServer()
    {
        ViewerSheetContext context;
        context.viewerSettings = m_settings.get();
        context.serverName = "blog.example.jp";
        CSettingSheet s(nullptr, context);
        s.start(1);
        QWidget *page = s.page(1);
        auto *combo = find<QComboBox>(page, ServerControl::Server);
        auto *url = find<QLineEdit>(page, ServerControl::Url);
        auto *list = find<QTableView>(page, ServerControl::List);
        QCOMPARE(combo->currentText(), QStringLiteral("blog.example.jp"));
        url->setText(QStringLiteral("http://blog.example.jp/"));
        Q_EMIT url->textEdited(url->text());
        QVERIFY(find<QPushButton>(page, ServerControl::Add)->isEnabled());
        QTest::keyClick(url, Qt::Key_Return);
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(s.result() != QDialog::Accepted); // Enter added, the sheet stays
        QVERIFY(!find<QPushButton>(page, ServerControl::Add)->isEnabled());
        // Remove is enabled without a click on the list, so the entry just added is already the
        // selected one. The Delete key below depends on that.
        QVERIFY(find<QPushButton>(page, ServerControl::Remove)->isEnabled());
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->model()->rowCount(), 0);
    }

    void tidyKeepsTheWiderNetwork()
    {
        write("brisvane.ini", "[Private]\nnPrivate=2\n1=192.168.1.0 255.255.255.0\n"
                              "2=192.168.0.0 255.255.0.0\n");
        auto s = sheet(2);
        QWidget *page = s->page(2);
        auto *list = find<QTableView>(page, LocalControl::List);
        QCOMPARE(list->model()->rowCount(), 2);
        find<QPushButton>(page, LocalControl::Tidy)->click();
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("192.168.0.0"));
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("255.255.0.0"));
    }

    void colourPageChoosesAndApplies()
    {
        // The colours are shared by the whole process, so they are put back to defaults first.
        // Otherwise a colour left by another test could decide this one.
        listColors().resetToDefaults({200, 404});
        auto s = sheet(3);
        QWidget *page = s->page(3);
        auto *target = find<QComboBox>(page, ColorControl::Target);
        target->setCurrentIndex(2);
        // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex(),
        // so the test sends it.
        Q_EMIT target->activated(2);
        auto *list = find<QTableView>(page, ColorControl::List);
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(!find<QPushButton>(page, ColorControl::Change)->isEnabled());
        list->selectRow(0);
        QVERIFY(find<QPushButton>(page, ColorControl::Change)->isEnabled());
        m_ui->colorAnswers.push_back(0x0000FF); // red, 0x00BBGGRR
        find<QPushButton>(page, ColorControl::Change)->click();
        QCOMPARE(m_ui->colorDialogOwners, std::vector<const QWidget *>{s.get()});
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("#ff0000"));
        s->accept();
        // OK does two things with the colour: it changes the shared value in memory and writes it
        // to the file as text. 0x0000FF keeps red in the lowest byte, while "#ff0000" puts it
        // first.
        QCOMPARE(listColors().graphColor, ColorValue(0x0000FF));
        QCOMPARE(m_settings->getString("ListColor", "Graph").str(), std::string("#ff0000"));
        QVERIFY(s->report().repaintLists);
    }

    // The whole list of messages is compared, so the notice about the next start must appear once
    // and nothing else with it.
    void nextStartMessageForThreadsOnly()
    {
        auto s = sheet(7);
        find<QLineEdit>(s->page(7), SystemControl::ThreadCount)->setText(QStringLiteral("3"));
        s->accept();
        QCOMPARE(texts(),
                 QStringList{cp("ホスト名照会に対する設定は、次回起動時に反映されます。")});
        QCOMPARE(m_settings->getInt("Setup", "nThread", 0), 3);
    }

    void editLocalDomainReturnsTheTextAsTyped()
    {
        CEditLocalDomain dialog(nullptr, RcString("old"));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("プライベートとみなすホスト名"));
        // The spaces around the pattern are deliberate: the dialog must hand them back untrimmed.
        find<QLineEdit>(&dialog, LocalDomainControl::Pattern)->setText(QStringLiteral(" a*b "));
        QCOMPARE(dialog.pattern().str(), std::string(" a*b "));
        QCOMPARE(find<QPushButton>(&dialog, LocalDomainControl::Cancel)->text(),
                 QString::fromUtf8("ｷｬﾝｾﾙ"));
    }

    // The naming rule decides which spans can be offered. A rule with a day allows week, month and
    // year, one without a day only the year, and one without a date none of them. Method 1 turns
    // all three off whatever the rule says, and the label then counts files instead of days or
    // months.
    void pastLogDialogEnabling_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QString>("label");
        QTest::newRow("day") << "access-YYMMDD.log" << 0 << true << true << "日分を追加して表示";
        QTest::newRow("month") << "access-YYMM.log" << 0 << false << true << "ヶ月分を追加して表示";
        QTest::newRow("none") << "access.log" << 0 << false << false << "ファイル分を追加して表示";
        QTest::newRow("times") << "access-YYMMDD.log" << 1 << false << false
                               << "ファイル分を追加して表示";
    }

    void pastLogDialogEnabling()
    {
        QFETCH(QString, rule);
        QFETCH(int, method);
        QFETCH(bool, week);
        QFETCH(bool, year);
        QFETCH(QString, label);
        // The dialog takes the settings in its constructor, so the keys have to be written before
        // it is created.
        m_settings->putString("OldLog", "Dir", m_dir->path().toStdString());
        m_settings->putString("OldLog", "Name", rule.toStdString());
        m_settings->putInt("OldLog", "Method", method);
        m_settings->putInt("OldLog", "Type", 0);
        CPastLogDialog dialog(nullptr, *m_settings, nullptr, 0);
        QCOMPARE(find<QRadioButton>(&dialog, PastLogControl::ThisWeek)->isEnabled(), week);
        QCOMPARE(find<QRadioButton>(&dialog, PastLogControl::ThisMonth)->isEnabled(), week);
        QCOMPARE(find<QRadioButton>(&dialog, PastLogControl::ThisYear)->isEnabled(), year);
        QVERIFY(find<QRadioButton>(&dialog, PastLogControl::Recent)->isEnabled());
        // Type 0 selects "this week", but only if that choice is enabled. Where it is not, nothing
        // is checked at all, and the branch below depends on that state.
        QCOMPARE(find<QRadioButton>(&dialog, PastLogControl::ThisWeek)->isChecked(), week);
        QCOMPARE(find<QLabel>(&dialog, PastLogControl::RecentLabel)->text(), label);
        auto *spin = find<QSpinBox>(&dialog, PastLogControl::FileCount);
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 256);
        // No nFile key has been written, so 5 is the default of the dialog.
        QCOMPARE(spin->value(), 5);
        // In the "day" row "this week" is already checked and accept() would close the dialog, so
        // the refusal can only be tried in the other rows.
        if (!week) {
            dialog.accept();
            QCOMPARE(texts().back(), cp("追加表示の指示が選択されていません。"));
            QVERIFY(dialog.result() != QDialog::Accepted);
        }
        find<QRadioButton>(&dialog, PastLogControl::Recent)->click();
        QVERIFY(spin->isEnabled());
        QVERIFY(!find<QDateEdit>(&dialog, PastLogControl::Date)->isEnabled());
        spin->setValue(3);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // "Recent" is stored as Type 4, and the 3 set in the box goes to nFile.
        QCOMPARE(m_settings->getInt("OldLog", "Type", 0), 4);
        QCOMPARE(m_settings->getInt("OldLog", "nFile", 0), 3);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(SettingSheetTest)
#include "setting_sheet_test.moc"
