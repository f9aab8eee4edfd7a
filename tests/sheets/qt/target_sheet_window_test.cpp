/*
 * Tests the statistics settings sheet, its group editor, and the launcher that connects both to
 * the statistics engine and window. Most tests copy an INI file into a scratch folder, build a
 * request from it and run the sheet's real modal loop, with the user's steps queued to run inside
 * that loop. What the sheet hands over is read from result() after the loop, and what it stored is
 * read from the INI file. The last two tests follow a new group all the way from the page through
 * the editor, the prompt and the recount to the final hit count.
 */
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/TargetSheetDialogs.h"
#include "sheets/qt/EditSummaryGroup.h"
#include "sheets/qt/TargetSheet.h"
#include "sheets/qt/TargetSheetLauncher.h"
#include "stats/StatisticsEngine.h"
#include "stats/StatsLayout.h"
#include "stats/TargetSheetPort.h"
#include "stats/qt/StatisticsDialog.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/StatisticsWindowDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace bv;

namespace {

using test::NoLookups;
using test::NoNames;

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Takes the place of a null check in each test. It returns a value, so QVERIFY, which returns
// nothing on failure, can't be used here. A missing control ends the whole run with its number.
template <typename T, typename E> T *find(QWidget *page, E id)
{
    T *w = control<T>(page, ctl(id));
    if (!w)
        qFatal("control %d missing", ctl(id));
    return w;
}

// Selects the old text first so that typing replaces it. Real key events make the field emit
// textEdited, which setText() would not do, and the pages enable their buttons on such edits.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The statistics settings file and one small log, in a scratch folder.
struct Fixture
{
    // Declared first so that it is destroyed last: members go in reverse order, so the open logs
    // and the settings are released before the folder that holds their files.
    test::ScratchFolder folder;
    std::shared_ptr<ProfileFile> settings;
    LogSet logs;

    // Works on a copy, because many tests write to the INI file. The counts the tests expect, such
    // as seven groups, two addresses and three file types, come from this copied text.
    Fixture()
    {
        test::ScratchFolder::write(
            folder.file("Quenmark.ini"),
            test::ScratchFolder::read(std::string(BRISVANE_TEST_DATA) + "/stats/Quenmark.ini"));
        settings = std::make_shared<ProfileFile>(folder.file("Quenmark.ini"));
    }
    // Each call writes the same access.log, so a second call would overwrite the file behind the
    // first log. Put all lines into one call. The name and the opened file are appended together
    // so that both lists keep the same order.
    void addLog(const std::string &text)
    {
        const std::string path = folder.file("access.log");
        test::ScratchFolder::write(path, text);
        auto file = std::make_unique<LogFile>();
        // The text must be on disk before this, and the file is opened before it is moved into the
        // set. A failure ends the run, since the counts checked later would mean nothing.
        if (!file->open(path))
            qFatal("cannot open the log");
        logs.fileNames.push_back(RcString(path.c_str()));
        logs.files.append(std::move(file));
    }
    // Loads the settings at the moment of the call, so changes made to the file later do not show
    // up in a request that already exists.
    TargetSheetRequest request(const char *name = "site.log") const
    {
        TargetSheetRequest r;
        r.settingsName = RcString(name);
        r.settings = loadTargetSettings(*settings, r.settingsName, false);
        return r;
    }
};

// Builds one log line with its line end. For host h, time T and path /a it gives h - - [T +0000]
// "GET /a HTTP/1.1" 200 100 "-" "Agent/1". Lines can be joined with + to make a whole log.
std::string line(const char *host, const char *time, const char *path, int status = 200)
{
    return std::string(host) + " - - [" + time + " +0000] \"GET " + path + " HTTP/1.1\" " +
           std::to_string(status) + " 100 \"-\" \"Agent/1\"\n";
}

// Runs a modal loop with `steps` done once it is shown; the steps end the loop, and a step
// that failed (and returned early) ends it with Cancel.
template <typename Dialog, typename Run>
int runModal(Dialog &dialog, std::function<void(Dialog &)> steps, Run run)
{
    // The timer can only fire once an event loop runs, so it is set before run() and its steps
    // execute inside the modal loop. Set afterwards it would come too late, as run() does not
    // return until the dialog closes. With the dialog as context object, the call is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
        steps(dialog);
        // A failed QVERIFY or QCOMPARE returns only from the lambda with the steps, not from the
        // test. Without this the dialog would stay open and the test would hang.
        if (dialog.isVisible())
            dialog.reject();
    });
    return run();
}

int runWith(CTargetSheet &sheet, int page, std::function<void(CTargetSheet &)> steps)
{
    // The dialog type is given explicitly so that steps can be any callable that converts to
    // std::function. If it had to be deduced, a plain lambda would not match the parameter.
    return runModal<CTargetSheet>(sheet, steps, [&] { return sheet.open(page); });
}

QWidget *pageAt(CTargetSheet &sheet, int tab)
{
    return sheet.page(tab);
}

QTabWidget *tabs(CTargetSheet &sheet)
{
    return control<QTabWidget>(&sheet, 12320);
}

// Reads the tabs afresh on each call, since a page can leave the sheet and come back while it is
// open.
QStringList tabCaptions(CTargetSheet &sheet)
{
    QStringList captions;
    for (int i = 0; i < tabs(sheet)->count(); ++i)
        captions << tabs(sheet)->tabText(i);
    return captions;
}

// The group editor's steps of both group tests: the name "Docs" and one condition.
void fillDocsGroup(CEditSummaryGroup &editor)
{
    typeInto(find<QLineEdit>(&editor, SummaryEditControl::Name), QStringLiteral("Docs"));
    auto *field = find<QComboBox>(&editor, SummaryEditControl::Field);
    field->setCurrentIndex(int(ConditionField::URL));
    // setCurrentIndex() does not emit activated, so the signal is sent by hand here and for the
    // mode below.
    Q_EMIT field->activated(int(ConditionField::URL));
    auto *mode = find<QComboBox>(&editor, SummaryEditControl::Mode);
    // Set explicitly because a new editor starts with the choice remembered from an earlier one.
    mode->setCurrentIndex(0);
    Q_EMIT mode->activated(0);
    // Written in capitals on purpose. The logs of both tests use /docs/, so the group only counts
    // hits if case is ignored.
    typeInto(find<QLineEdit>(&editor, SummaryEditControl::Pattern), QStringLiteral("/DOCS/*"));
    // Add has to come before OK. With a pattern typed but not added, OK asks a question first, and
    // no answer is queued for it.
    find<QPushButton>(&editor, SummaryEditControl::Add)->click();
    find<QPushButton>(&editor, SummaryEditControl::Ok)->click();
}

// The group page's steps: "新規", "編集" and OK.
void addGroupOnThePage(CTargetSheet &sheet)
{
    // On failure this leaves only this helper. The sheet is then still open, and runModal() closes
    // it with Cancel.
    QVERIFY(sheet.showPage(int(TargetPage::Summary)));
    QWidget *page = pageAt(sheet, int(TargetPage::Summary));
    // New also selects the row it adds, so Edit right after it opens the new group and not an
    // older one.
    find<QPushButton>(page, TargetSummaryControl::New)->click();
    find<QPushButton>(page, TargetSummaryControl::Edit)->click();
    sheet.accept();
}

} // namespace

// The last page and the editor's remembered choice belong to the classes and not to one dialog, so
// they would leak from test to test. They are saved and put back around each slot, which keeps the
// tests independent of their order.
class TargetSheetTest : public QObject
{
    Q_OBJECT

    // What the sheet and the editor keep for the run, and the INI cache, as each test found
    // them.
    std::unique_ptr<test::IniCacheGuard> m_cache;
    int m_lastPage = 0;
    ConditionChoice m_choice;

private Q_SLOTS:
    void init()
    {
        m_cache = std::make_unique<test::IniCacheGuard>();
        m_lastPage = CTargetSheet::lastPage();
        m_choice = SummaryGroupEditor::rememberedChoice();
        // A sheet opened with -1 goes to the remembered page. Starting from 0 makes that
        // predictable, and the statistics window test checks for exactly this 0.
        CTargetSheet::lastPage() = 0;
    }
    void cleanup()
    {
        CTargetSheet::lastPage() = m_lastPage;
        SummaryGroupEditor::rememberedChoice() = m_choice;
        // The guard was created first in init() and is released last, after the remembered values
        // are back.
        m_cache.reset();
    }

    void pagesInOrderWithTheirCaptions()
    {
        // Created before the sheet and so destroyed after it. The services are there for as long
        // as a dialog can ask something.
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request("site.log"));
        QCOMPARE(sheet.windowTitle(), u("統計の設定 - site.log"));
        const QStringList all{
            u("基本設定"),     u("個別対象アドレス"), u("集計グループ"), u("ローカルドメイン"),
            u("Total の設定"), u("カスタマイズ"),     u("その他")};
        QCOMPARE(tabCaptions(sheet), all);
        QVERIFY(control<QPushButton>(&sheet, 9));
        QCOMPARE(control<QPushButton>(&sheet, 9)->text(), u("情報"));

        // "全てのエントリーを統計の対象にする" takes page 1 out and puts it back in its place.
        runWith(sheet, int(TargetPage::Base), [&all](CTargetSheet &s) {
            QWidget *base = pageAt(s, 0);
            auto *allBox = find<QCheckBox>(base, TargetBaseControl::All);
            // Clicking the box takes the page of single addresses out, because it has no meaning
            // when every entry counts. The file type controls are disabled for the same reason.
            // The second click must restore both.
            allBox->click();
            QStringList without = all;
            // Index 1 is the address page; the other captions must keep their order.
            without.removeAt(1);
            QCOMPARE(tabCaptions(s), without);
            QVERIFY(!find<QCheckBox>(base, TargetBaseControl::Dir)->isEnabled());
            QVERIFY(!find<QLineEdit>(base, TargetBaseControl::Type)->isEnabled());
            allBox->click();
            QCOMPARE(tabCaptions(s), all);
            QVERIFY(find<QCheckBox>(base, TargetBaseControl::Dir)->isEnabled());
            s.reject();
        });
    }

    // The first sheet starts on Total, moves to Etc and is cancelled. The next one, opened with
    // -1, must start on Etc, so the page is remembered even without OK.
    void startsOnTheRequestedPageAndRemembersTheLast()
    {
        test::RecordingUiServices services;
        Fixture f;
        {
            CTargetSheet sheet(nullptr, *f.settings, f.request());
            runWith(sheet, int(TargetPage::Total), [](CTargetSheet &s) {
                QCOMPARE(s.currentPage(), int(TargetPage::Total));
                s.showPage(int(TargetPage::Etc));
                s.reject();
            });
        }
        CTargetSheet again(nullptr, *f.settings, f.request());
        runWith(again, -1, [](CTargetSheet &s) {
            QCOMPARE(s.currentPage(), int(TargetPage::Etc));
            s.reject();
        });
    }

    void fileTypeIsLowerCasedAndNotAddedTwice()
    {
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        runWith(sheet, 0, [](CTargetSheet &s) {
            QWidget *base = pageAt(s, 0);
            auto *field = find<QLineEdit>(base, TargetBaseControl::Type);
            auto *add = find<QPushButton>(base, TargetBaseControl::Add);
            typeInto(field, QStringLiteral("PHP"));
            QVERIFY(add->isEnabled());
            QTest::keyClick(field, Qt::Key_Return); // Enter adds after typing
            auto *list = find<QListWidget>(base, TargetBaseControl::TypeList);
            // Three types come from the INI file, so the new one is item 3. It is stored as "php"
            // although "PHP" was typed.
            QCOMPARE(list->count(), 4);
            QCOMPARE(list->item(3)->text(), QStringLiteral("php"));
            QVERIFY(list->item(3)->isSelected());
            QVERIFY(!add->isEnabled());
            typeInto(field, QStringLiteral("HTML"));
            // The input is judged without regard to case, so capitals do not make an existing type
            // look new.
            QVERIFY(!add->isEnabled());
            QVERIFY(s.isVisible()); // Enter in the field did not close the sheet
            s.accept();
        });
        // Read after the loop has ended. Whether the user confirmed and whether there are settings
        // to take over are separate facts; the register test shows one without the other.
        const TargetSheetResult r = sheet.result();
        QVERIFY(r.confirmed);
        QVERIFY(r.settings);
        QCOMPARE(r.settings->extensions.back(), RcString("php"));
    }

    void unappliedInputAsksBeforeLeavingThePage()
    {
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        runWith(sheet, int(TargetPage::Domains), [&services](CTargetSheet &s) {
            QWidget *page = pageAt(s, int(TargetPage::Domains));
            typeInto(find<QLineEdit>(page, TargetDomainControl::Domain),
                     QStringLiteral("Example.COM"));
            // The answer must be queued before showPage(), which asks at once. With No it returns
            // false and the page stays.
            services.answers = {PromptAnswer::No};
            QVERIFY(!s.showPage(0));
            QCOMPARE(services.messages.size(), size_t(1));
            QCOMPARE(services.messages[0].caption, std::string(sj("確認")));
            QCOMPARE(services.messages[0].text,
                     std::string(sj("入力内容が設定に反映されていませんが、よろしいですか？")));
            find<QPushButton>(page, TargetDomainControl::Add)->click();
            auto *list = find<QListWidget>(page, TargetDomainControl::List);
            QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("example.com"));
            // The domain has been added, in lower case, so nothing is pending and the page can be
            // left without a new answer being queued.
            QVERIFY(s.showPage(0));
            s.accept();
        });
        QCOMPARE(sheet.result().settings->domains.back(), RcString("example.com"));
    }

    // "/cgi-bin/[ab" opens a bracket that is never closed. The error only shows when Add is
    // pressed, and neither the list nor the typed text may change because of it.
    void wrongWildcardOfAnAddressIsRefused()
    {
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        runWith(sheet, int(TargetPage::Addresses), [&services](CTargetSheet &s) {
            QWidget *page = pageAt(s, int(TargetPage::Addresses));
            auto *combo = find<QComboBox>(page, TargetUrlControl::Server);
            QVERIFY(!combo->isEnabled()); // one server or none: "*" for every entry
            QCOMPARE(combo->currentText(), QStringLiteral("*"));
            auto *list = find<QTableView>(page, TargetUrlControl::List);
            QCOMPARE(list->model()->rowCount(), 2);
            QVERIFY(list->isColumnHidden(0));
            auto *url = find<QLineEdit>(page, TargetUrlControl::Url);
            auto *add = find<QPushButton>(page, TargetUrlControl::Add);
            typeInto(url, QStringLiteral("/cgi-bin/[ab"));
            QVERIFY(add->isEnabled());
            add->click();
            QCOMPARE(services.messages.size(), size_t(1));
            QCOMPARE(services.messages[0].caption, std::string("Quenmark"));
            QCOMPARE(services.messages[0].icon, PromptIcon::Warning);
            // rfind() with position 0 tests for a prefix. Only the fixed start of the message is
            // compared, as a detail follows after the bracket.
            QVERIFY(services.messages[0].text.rfind(sj("ワイルドカード指定に誤りがあります。("),
                                                    0) == 0);
            QCOMPARE(list->model()->rowCount(), 2);
            QVERIFY(add->isEnabled()); // the input stays for mending

            typeInto(url, QStringLiteral("/cgi-bin/*"));
            add->click();
            // Still one message, the one from the wrong pattern: the corrected one was taken
            // without a prompt.
            QCOMPARE(services.messages.size(), size_t(1));
            QCOMPARE(list->model()->rowCount(), 3);
            // The new entry goes to row 0, ahead of the two that were there. The place in the list
            // is therefore not the order of entry, and a test must not expect a new address at the
            // end.
            QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("/cgi-bin/*"));
            s.accept();
        });
        const TargetSheetResult r = sheet.result();
        QVERIFY(r.settings);
        const auto &addresses = r.settings->addresses;
        QCOMPARE(addresses.size(), size_t(3));
        // With no servers in the request the box is fixed to "*", and that is the server stored
        // with the address.
        QCOMPARE(addresses[0].server, RcString("*"));
        QCOMPARE(addresses[0].pattern, RcString("/cgi-bin/*"));
    }

    void severalServersShowTheServerColumnAndTheirBox()
    {
        test::RecordingUiServices services;
        Fixture f;
        TargetSheetRequest request = f.request();
        // Naming servers is what enables the box and shows the column. The box then has three
        // entries: one for every server, followed by web1 and web2.
        request.servers = {RcString("web1"), RcString("web2")};
        CTargetSheet sheet(nullptr, *f.settings, request);
        runWith(sheet, int(TargetPage::Addresses), [](CTargetSheet &s) {
            QWidget *page = pageAt(s, int(TargetPage::Addresses));
            auto *combo = find<QComboBox>(page, TargetUrlControl::Server);
            QVERIFY(combo->isEnabled());
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(1), QStringLiteral("web1"));
            auto *list = find<QTableView>(page, TargetUrlControl::List);
            QVERIFY(!list->isColumnHidden(0));
            QCOMPARE(list->columnWidth(0), 72);
            QCOMPARE(list->columnWidth(1), 328);
            // The box is editable and its text is typed through its inner line edit, so that a
            // server not in the list can be entered.
            combo->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), QStringLiteral("Web3"));
            typeInto(find<QLineEdit>(page, TargetUrlControl::Url), QStringLiteral("/a"));
            find<QPushButton>(page, TargetUrlControl::Add)->click();
            QCOMPARE(list->model()->rowCount(), 3);
            // The server name keeps its capital letter, unlike domains and file types, which are
            // stored in lower case.
            QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("Web3"));
            QCOMPARE(combo->itemText(3), QStringLiteral("Web3")); // a new server joins the box
            // Selecting a row copies its address into the input field and enables Remove; the
            // Delete key then acts on the same row. Three entries become two.
            list->selectRow(0);
            QCOMPARE(find<QLineEdit>(page, TargetUrlControl::Url)->text(),
                     QStringLiteral("/favicon.ico"));
            QVERIFY(find<QPushButton>(page, TargetUrlControl::Remove)->isEnabled());
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->model()->rowCount(), 2);
            s.accept();
        });
        QCOMPARE(sheet.result().settings->addresses.size(), size_t(2));
    }

    void groupPageButtonsDoubleClickAndDeleteKey()
    {
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        int edited = 0;
        // Replaces the group editor, so no second modal loop is needed. It counts its calls and
        // returns the group under a new name, which shows in the list that the result was taken
        // over.
        sheet.groupEditor = [&edited](QWidget *, const SummaryGroup &group,
                                      const std::vector<RcString> &) {
            ++edited;
            SummaryGroup changed = group;
            changed.name = RcString("Renamed");
            return std::optional<SummaryGroup>(changed);
        };
        runWith(sheet, int(TargetPage::Summary), [&edited](CTargetSheet &s) {
            QWidget *page = pageAt(s, int(TargetPage::Summary));
            auto *list = find<QTableView>(page, TargetSummaryControl::List);
            auto name = [list](int row) { return list->model()->index(row, 1).data().toString(); };
            auto *up = find<QPushButton>(page, TargetSummaryControl::Up);
            auto *down = find<QPushButton>(page, TargetSummaryControl::Down);
            // Nothing is selected yet, so there is no group to edit.
            QVERIFY(!find<QPushButton>(page, TargetSummaryControl::Edit)->isEnabled());
            list->selectRow(0);
            QVERIFY(!up->isEnabled());
            QVERIFY(down->isEnabled());
            down->click();
            QCOMPARE(name(1), QStringLiteral("All entries"));
            // The selection must move along with the group. Otherwise a second press of Down would
            // move the wrong one.
            QVERIFY(list->selectionModel()->isRowSelected(1, {}));
            find<QPushButton>(page, TargetSummaryControl::Copy)->click();
            // The list starts with seven groups in rows 0 to 6, so the copy goes to row 7, at the
            // end and not next to its original.
            QCOMPARE(name(7), QStringLiteral("Copy of All entries"));
            list->selectRow(7);
            QVERIFY(!down->isEnabled()); // the bottom row

            // visualRect() gives viewport coordinates, so the mouse events are sent to the
            // viewport and not to the table. The click before the double click selects the row.
            const QRect cell = list->visualRect(list->model()->index(0, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(edited, 1);
            QCOMPARE(name(0), QStringLiteral("Renamed"));

            list->selectRow(2);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->model()->rowCount(), 7);
            // After row 2 is deleted, the group that moves up into row 2 is selected, so the next
            // key press has a row to work on.
            QVERIFY(list->selectionModel()->isRowSelected(2, {}));
            QTest::keyClick(list, Qt::Key_Return); // edits, and the sheet stays open
            QCOMPARE(edited, 2);
            QVERIFY(s.isVisible());
            s.accept();
        });
        const TargetSheetResult r = sheet.result();
        QVERIFY(r.settings);
        QCOMPARE(r.settings->groups.size(), size_t(7));
        // "All entries" was moved from row 0 to row 1 at the start. Renaming row 0 and deleting
        // and editing row 2 leave it alone.
        QCOMPARE(r.settings->groups[1].name, RcString("All entries"));
    }

    // Register writes the log's own settings to the common section at once, and Cancel can't take
    // that back. So the result must still carry settings although it is not confirmed, or the
    // caller would keep working with the old ones.
    void registeringThenCancelStillHandsTheSettingsOver()
    {
        test::RecordingUiServices services;
        Fixture f;
        TargetSheetRequest request = f.request();
        request.settings.useDefault = false; // the log has its own settings
        // A single type that replaces the whole list makes the outcome easy to check: nExt is 1
        // and Ext1 is gif.
        request.settings.extensions = {RcString("gif")};
        CTargetSheet sheet(nullptr, *f.settings, request);
        runWith(sheet, 0, [&services](CTargetSheet &s) {
            QWidget *base = pageAt(s, 0);
            auto *registerButton = find<QPushButton>(base, TargetBaseControl::Register);
            QVERIFY(registerButton->isEnabled());
            QVERIFY(find<QRadioButton>(base, TargetBaseControl::OwnSettings)->isChecked());
            // Yes switches the log over to the common settings. The radio button follows, and
            // Register is disabled, as there are no own settings left to register.
            services.answers = {PromptAnswer::Yes};
            registerButton->click();
            QCOMPARE(services.messages.back().text,
                     std::string(sj("使用する設定を「システムの共通設定」に切り替えますか？")));
            QVERIFY(find<QRadioButton>(base, TargetBaseControl::CommonSettings)->isChecked());
            QVERIFY(!registerButton->isEnabled());
            s.reject();
        });
        const TargetSheetResult r = sheet.result();
        QVERIFY(!r.confirmed);
        QVERIFY(r.settings);
        QVERIFY(r.settings->useDefault);
        QCOMPARE(f.settings->getInt("Default", "nExt", 0), 1);
        QCOMPARE(f.settings->getString("Default", "Ext1"), RcString("gif"));
    }

    // Changes three pages in one run and reads the keys after OK, so it also shows that moving
    // between pages loses no input.
    void optionPagesWriteTheFileOnOk()
    {
        test::RecordingUiServices services;
        Fixture f;
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        runWith(sheet, int(TargetPage::Total), [](CTargetSheet &s) {
            QWidget *total = pageAt(s, int(TargetPage::Total));
            auto *peekName = find<QLineEdit>(total, TargetTotalControl::PeekName);
            QVERIFY(!peekName->isEnabled());
            find<QCheckBox>(total, TargetTotalControl::Total)->click();
            // The name field needs both boxes. Total alone is not enough; only with Peek checked
            // as well does it become usable.
            QVERIFY(!peekName->isEnabled());
            find<QCheckBox>(total, TargetTotalControl::Peek)->click();
            QVERIFY(peekName->isEnabled());

            QVERIFY(s.showPage(int(TargetPage::Filter)));
            QWidget *filter = pageAt(s, int(TargetPage::Filter));
            auto *statuses = find<QLineEdit>(filter, TargetFilterControl::Statuses);
            QCOMPARE(statuses->text(), QStringLiteral("200 206 304 "));
            // "abc" and 0 are no status codes and are dropped. 200 and 304 remain, so nStatus is 2
            // and the second entry is 304.
            typeInto(statuses, QStringLiteral("200 abc 0 304"));

            QVERIFY(s.showPage(int(TargetPage::Etc)));
            QWidget *etc = pageAt(s, int(TargetPage::Etc));
            auto *search = find<QCheckBox>(etc, TargetEtcControl::OmitSearch);
            auto *nonSearch = find<QCheckBox>(etc, TargetEtcControl::OmitNonSearch);
            search->click();
            nonSearch->click();
            // The two boxes exclude each other: checking the second clears the first. That is why
            // one key is enough for both, and its value 2 stands for the second box.
            QVERIFY(!search->isChecked());
            QCOMPARE(find<QComboBox>(etc, TargetEtcControl::DetailDomainLevel)->currentText(),
                     QStringLiteral("2"));
            s.accept();
        });
        QCOMPARE(f.settings->getInt("Setup", "Total", 0), 1);
        QCOMPARE(f.settings->getInt("Total", "Peek", 0), 1);
        QCOMPARE(f.settings->getInt("Status", "nStatus", 0), 2);
        QCOMPARE(f.settings->getString("Status", "2"), RcString("304"));
        QCOMPARE(f.settings->getInt("Setup", "OmitReferer", 0), 2);
        QCOMPARE(f.settings->getInt("Setup", "DetailDomainLevel", 0), 2);
    }

    void cancelWritesNothing()
    {
        test::RecordingUiServices services;
        Fixture f;
        // Read before the sheet exists, so that a write on opening would be noticed as well as one
        // on Cancel.
        const std::string before = test::ScratchFolder::read(f.settings->path());
        CTargetSheet sheet(nullptr, *f.settings, f.request());
        runWith(sheet, int(TargetPage::Total), [](CTargetSheet &s) {
            find<QCheckBox>(pageAt(s, int(TargetPage::Total)), TargetTotalControl::Total)->click();
            s.reject();
        });
        QVERIFY(!sheet.result().settings);
        QCOMPARE(test::ScratchFolder::read(f.settings->path()), before);
    }

    void editorRemembersItsChoiceAndAsksAboutUnappliedConditions()
    {
        test::RecordingUiServices services;
        SummaryGroup group{RcString("*"), RcString("G"), {}};
        {
            // The editor is never run or shown here; its widgets are used directly. The block ends
            // its life before the next editor is created.
            CEditSummaryGroup editor(nullptr, group, {RcString("web1")});
            QCOMPARE(editor.windowTitle(), u("集計グループの編集"));
            auto *mode = find<QComboBox>(&editor, SummaryEditControl::Mode);
            auto *particle = find<QLabel>(&editor, SummaryEditControl::Particle);
            mode->setCurrentIndex(1);
            Q_EMIT mode->activated(1);
            QCOMPARE(particle->text(), u("を"));
            QCOMPARE(find<QLabel>(&editor, SummaryEditControl::Note)->text(),
                     u("※ 大文字と小文字は区別されません。"));
            typeInto(find<QLineEdit>(&editor, SummaryEditControl::Pattern), QStringLiteral("Bot"));
            services.answers = {PromptAnswer::No};
            find<QPushButton>(&editor, SummaryEditControl::Ok)->click();
            // A dialog's result is Rejected until something accepts it, so this shows that OK did
            // not go through after the answer No.
            QCOMPARE(editor.result(), int(QDialog::Rejected)); // still open
            QCOMPARE(services.messages.back().caption, std::string(sj("確認")));
            find<QPushButton>(&editor, SummaryEditControl::Add)->click();
            auto *list = find<QListWidget>(&editor, SummaryEditControl::List);
            QCOMPARE(list->count(), 1);
            // "Bot" is stored as "bot", in line with the note that case makes no difference. The
            // text in the list is put together from field, pattern and mode.
            QCOMPARE(list->item(0)->text(), u("URLが bot を含む"));
        }
        CEditSummaryGroup next(nullptr, group, {});
        // Mode 1 carries over although the first editor was never accepted, so the choice is
        // remembered independently of OK.
        QCOMPARE(find<QComboBox>(&next, SummaryEditControl::Mode)->currentIndex(), 1);
    }

    // "新規" on the group page, the group filled in the editor, OK, the window takes the
    // settings over and the recount counts the new group.
    void newGroupIsCountedAfterOkAndTheRecount()
    {
        test::RecordingUiServices services;
        Fixture f;
        f.addLog(line("10.0.0.1", "01/Jan/2024:10:00:00", "/docs/a.html") +
                 line("10.0.0.2", "01/Jan/2024:10:05:00", "/docs/b.html") +
                 line("10.0.0.3", "01/Jan/2024:10:06:00", "/other.html"));
        // The engine shares the settings object that the sheet writes to, which is how the new
        // group can reach it without the file being opened again.
        StatisticsEngine engine(f.settings);
        engine.attachLogSet(RcString("site.log"), RcString(), &f.logs);
        engine.readEngineOptions();
        // The first count runs with the old seven groups. The second one, after the command, is
        // what brings in the new group.
        engine.recount();

        QWidget owner;
        TargetSheetLauncher launcher(&owner, *f.settings);
        // Both hooks run the real dialogs with steps queued. The editor's loop runs inside the
        // sheet's loop, because the Edit button opens it and waits.
        launcher.runEditor = [](CEditSummaryGroup &dialog) {
            return runModal<CEditSummaryGroup>(dialog, fillDocsGroup,
                                               [&dialog] { return dialog.exec(); });
        };
        launcher.runSheet = [](CTargetSheet &dialog, int tab) {
            return runModal<CTargetSheet>(
                dialog,
                [](CTargetSheet &sheet) {
                    QWidget *page = pageAt(sheet, int(TargetPage::Summary));
                    auto *list = find<QTableView>(page, TargetSummaryControl::List);
                    QCOMPARE(list->model()->rowCount(), 7);
                    find<QPushButton>(page, TargetSummaryControl::New)->click();
                    QCOMPARE(list->model()->rowCount(), 8);
                    // New names the group after its position: there are seven groups, so the
                    // eighth gets number 7. The editor replaces that name with "Docs".
                    QCOMPARE(list->model()->index(7, 1).data().toString(),
                             QStringLiteral("Summary#7"));
                    QVERIFY(list->selectionModel()->isRowSelected(7, {}));
                    find<QPushButton>(page, TargetSummaryControl::Edit)->click();
                    QCOMPARE(list->model()->index(7, 1).data().toString(), QStringLiteral("Docs"));
                    sheet.accept();
                },
                [&dialog, tab] { return dialog.run(tab); });
        };
        // Queued before the command starts. Yes is what sets recount in its result.
        services.answers = {PromptAnswer::Yes}; // "再集計しますか？"
        QtPrompter prompter(&owner);
        const SettingsCommandResult r =
            runSettingsCommand(engine, launcher, prompter, int(TargetPage::Summary), true, true);
        QVERIFY(r.tookOver);
        QVERIFY(r.recount);
        QCOMPARE(services.messages.back().text, std::string(sj("再集計しますか？")));
        // Loads the settings from the file again to show that the eight groups were stored under
        // the log's name and not just kept in memory.
        QCOMPARE(loadTargetSettings(*f.settings, RcString("site.log"), false).groups.size(),
                 size_t(8));

        engine.recount();
        engine.selectTargetTab(0);
        engine.classify();
        // Starts at zero so that a missing class fails the check below just like a wrong count
        // does.
        uint64_t docs = 0;
        for (const auto &[key, entry] : engine.result(0).classes)
            if (key.key == RcString("007"))
                docs = entry.globalHits + entry.privateHits;
        QCOMPARE(docs, uint64_t(2));
    }

    // The statistics window's "Setting": the sheet over the window, the new group in its
    // Summary tab after the recount it asked for.
    void statisticsWindowSettingButtonOpensTheSheet()
    {
        test::RecordingUiServices services;
        Fixture f;
        test::ScratchFolder::write(f.folder.file("brisvane.ini"), "");
        f.addLog(line("10.0.0.1", "01/Jan/2024:10:00:00", "/docs/a.html") +
                 line("10.0.0.2", "01/Jan/2024:10:05:00", "/docs/") +
                 line("10.0.0.3", "01/Jan/2024:10:06:00", "/other.html"));
        // These two are declared before the window, which keeps pointers to them, and so are
        // destroyed after it.
        NoLookups lookups;
        NoNames names;
        CStatisticsDialog::Options options;
        options.settingsPath = f.folder.file("Quenmark.ini");
        options.viewerSettingsPath = f.folder.file("brisvane.ini");
        options.hostNames = &names;
        options.lookups = &lookups;
        CStatisticsDialog window(nullptr, options);
        auto *setting = control<QPushButton>(&window, int(StatsControl::Setting));
        QVERIFY(!setting->isEnabled()); // no sheet yet

        // Uses the settings object of the window's own session, not the one in the fixture, so
        // that the sheet writes to what the window reads.
        TargetSheetLauncher launcher(&window, window.session().settings());
        launcher.runEditor = [](CEditSummaryGroup &dialog) {
            return runModal<CEditSummaryGroup>(dialog, fillDocsGroup,
                                               [&dialog] { return dialog.exec(); });
        };
        // Starts at -1, which is no page number, so that the later check for 0 proves the hook was
        // called.
        int startTab = -1;
        launcher.runSheet = [&startTab](CTargetSheet &dialog, int tab) {
            startTab = tab;
            return runModal<CTargetSheet>(dialog, addGroupOnThePage,
                                          [&dialog, tab] { return dialog.run(tab); });
        };
        window.setTargetSheetPort(&launcher);
        QVERIFY(setting->isEnabled());
        // The log is attached and the statistics are shown before the button is pressed, since the
        // sheet needs a log whose settings it can edit.
        window.attachLogSet(RcString("site.log"), RcString(), &f.logs);
        window.showStatistics();

        services.answers = {PromptAnswer::Yes}; // "再集計しますか？"
        QTest::mouseClick(setting, Qt::LeftButton);
        QCOMPARE(startTab, 0); // the page shown last in this run: none yet
        QCOMPARE(services.messages.back().text, std::string(sj("再集計しますか？")));
        QCOMPARE(window.session().engine().targetSettings().groups.size(), size_t(8));

        control<QTabBar>(&window, int(StatsControl::TargetTabs))->setCurrentIndex(0);
        auto *targets = control<QTableView>(&window, int(StatsControl::TargetList));
        // The comparison inside the loop only runs for a matching row. Without this flag the test
        // would pass even if the group were missing.
        bool found = false;
        for (int row = 0; row < targets->model()->rowCount(); ++row)
            if (targets->model()->index(row, 1).data().toString() == QStringLiteral("Docs")) {
                found = true;
                // The two hits are /docs/a.html and the bare /docs/, so the "*" in the pattern may
                // also stand for nothing.
                QCOMPARE(targets->model()->index(row, 2).data().toString(), QStringLiteral("2"));
            }
        QVERIFY(found);
        // The launcher was created after the window and is destroyed before it, so the window has
        // to let go of it first.
        window.setTargetSheetPort(nullptr);
        window.hideStatistics();
    }
};

QTEST_MAIN(TargetSheetTest)
#include "target_sheet_window_test.moc"
