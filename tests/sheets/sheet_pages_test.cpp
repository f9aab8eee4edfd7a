/*
 * Checks the rules behind the pages of the settings sheet and the past-log dialog, working on
 * their data and not on windows. Several tests follow the same path: values come from a
 * ProfileFile, are edited in memory, written back and read again, each time with a v.ini in a
 * scratch folder of the test's own. The colour page instead edits rows for one target at a time
 * and hands them over as ListColors. Its last target is shared by the whole run, so the test that
 * changes it restores it.
 */
#include "sheets/BasePages.h"
#include "sheets/ColorPage.h"
#include "sheets/HistoryPage.h"
#include "sheets/LogManagePage.h"
#include "sheets/PastLogDialog.h"
#include "sheets/ServerPage.h"
#include "sheets/SheetPages.h"

#include "logs/NamingRule.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bv::RcString;

// Plain strings can be compared with a list of literals in one check, and GoogleTest prints them
// readably on failure.
std::vector<std::string> strings(const std::vector<RcString> &texts)
{
    std::vector<std::string> out;
    for (const RcString &t : texts)
        out.push_back(t.str());
    return out;
}

// --- the page table and its memory ----------------------------------------------------------

TEST(SheetPages, EightPagesInTabOrder)
{
    const char *captions[] = {"基本設定",
                              "サーバーのURL",
                              "プライベートとみなすIPアドレス",
                              "ログの表示色",
                              "起動時のログファイル",
                              "過去ログの選択方法",
                              "参照履歴の整理",
                              "高度"};
    // Pages 4 and 5 use the same dialog, 173, so a dialog number does not identify a page. Both
    // arrays need an entry for each page, since the loop runs to kSettingPageCount.
    const int dialogs[] = {107, 171, 144, 174, 173, 173, 139, 158};
    for (int i = 0; i < bv::kSettingPageCount; ++i) {
        EXPECT_STREQ(bv::kSettingPages[size_t(i)].caption, captions[i]);
        EXPECT_EQ(bv::kSettingPages[size_t(i)].dialog, dialogs[i]);
        // The page value must equal its position, so that one can stand for the other.
        EXPECT_EQ(int(bv::kSettingPages[size_t(i)].page), i);
    }
}

TEST(SheetPages, MemoryOpensOnTheRequestedOrTheLastPage)
{
    bv::SheetPageMemory memory;
    // A request of -1 means no particular page, and the second argument is the number of pages.
    // Before anything was shown the first page opens.
    EXPECT_EQ(memory.startPage(-1, 8), 0);
    memory.shown(6);
    EXPECT_EQ(memory.startPage(-1, 8), 6);
    EXPECT_EQ(memory.startPage(1, 8), 1);
    // Page 6 is still remembered, but five pages have the indexes 0 to 4, so the start falls back
    // to 0.
    EXPECT_EQ(memory.startPage(-1, 5), 0) << "a page that is not there (fewer pages)";
}

// --- page 6: the path history ---------------------------------------------------------------

TEST(HistoryPage, AddRemoveAndClearFollowTheirRules)
{
    // The second argument is the current log, here at index 1; it may be neither removed nor
    // cleared.
    bv::PathHistoryPage page({"/logs/a.log", "/logs/b.log", "/logs/c.log"}, "/logs/b.log");
    EXPECT_FALSE(page.canAdd(""));
    EXPECT_FALSE(page.canAdd("/logs/a.log"));
    EXPECT_TRUE(page.canAdd("/logs/A.log")) << "bytes are compared";
    // Returns the index of the new entry, 3 after the three existing ones, or -1 when the path is
    // already listed.
    EXPECT_EQ(page.add("/logs/d.log"), 3);
    EXPECT_EQ(page.add("/logs/d.log"), -1);

    EXPECT_FALSE(page.canRemove(1)) << "the current log stays";
    EXPECT_FALSE(page.remove(1));
    // The list has four entries, so index 7 is out of range and is simply refused.
    EXPECT_FALSE(page.canRemove(7));
    EXPECT_TRUE(page.remove(0));
    EXPECT_EQ(strings(page.paths()),
              (std::vector<std::string>{"/logs/b.log", "/logs/c.log", "/logs/d.log"}));

    EXPECT_TRUE(page.canClear());
    // The removal moved the current log from index 1 to 0, and clearing must still keep exactly
    // that path. With nothing else left there is nothing more to clear.
    page.clear();
    EXPECT_EQ(strings(page.paths()), (std::vector<std::string>{"/logs/b.log"}));
    EXPECT_FALSE(page.canClear());
}

TEST(HistoryPage, ReadsWithoutEmptyEntriesAndWritesTheCount)
{
    bv::test::ScratchFolder dir;
    // Keys count from 1, and nPath includes the empty second entry. Reading drops that entry and
    // closes the gap, so the four stored keys give three paths.
    bv::test::ScratchFolder::write(dir.file("v.ini"),
                                   "[Path]\nnPath=4\n1=/a.log\n2=\n3=/c.log\n4=/d.log\n");
    bv::ProfileFile file(dir.file("v.ini"));
    bv::PathHistoryPage page(file, "/a.log");
    EXPECT_EQ(strings(page.paths()), (std::vector<std::string>{"/a.log", "/c.log", "/d.log"}));
    // Index 2 is /d.log after the gap was closed. Writing numbers the rest afresh, so /c.log moves
    // from key 3 to key 2 and the count becomes 2.
    page.remove(2);
    page.write(file);
    EXPECT_EQ(file.getInt("Path", "nPath", 0), 2);
    EXPECT_EQ(file.getString("Path", "2").str(), "/c.log");
}

// --- page 1: server URLs --------------------------------------------------------------------

TEST(ServerPage, ChoicesRowsAndWidthsFollowTheServerFlag)
{
    std::vector<bv::ServerUrl> entries{{"www.example.jp", "http://www.example.jp/"},
                                       {"-", "http://example.jp"},
                                       {"blog.example.jp", "http://blog.example.jp"}};
    bv::sortServerUrls(entries);
    EXPECT_EQ(entries[0].server.str(), "-");
    EXPECT_EQ(entries[1].server.str(), "blog.example.jp");
    EXPECT_EQ(
        strings(bv::serverChoices(entries, {"shop.example.jp", "www.example.jp"}, true)),
        (std::vector<std::string>{"-", "blog.example.jp", "www.example.jp", "shop.example.jp"}));
    EXPECT_EQ(strings(bv::serverChoices(entries, {"shop.example.jp"}, false)),
              (std::vector<std::string>{"-"}));
    EXPECT_EQ(bv::shownServerRows(entries, true).size(), 3u);
    // Rows are indexes into the full list, not copies. The "-" entry sorted to the front, hence
    // index 0.
    EXPECT_EQ(bv::shownServerRows(entries, false), (std::vector<size_t>{0}));
    // Both layouts fill the same width: 72 + 252 = 324, and the hidden server column gives its
    // share to the URL.
    EXPECT_EQ(bv::serverColumnWidths(true).server, 72);
    EXPECT_EQ(bv::serverColumnWidths(true).url, 252);
    EXPECT_EQ(bv::serverColumnWidths(false).server, 0);
    EXPECT_EQ(bv::serverColumnWidths(false).url, 324);
}

TEST(ServerPage, PutKeepsTheOrderAndStoresPairs)
{
    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    std::vector<bv::ServerUrl> entries;
    // Returns the index where the entry ended up. "blog" sorts before "www", so the second call
    // gives 0 as well.
    EXPECT_EQ(bv::putServerUrl(entries, {"www", "http://www/"}), 0u);
    EXPECT_EQ(bv::putServerUrl(entries, {"blog", "http://blog/"}), 0u);
    EXPECT_TRUE(bv::hasServerUrl(entries, {"www", "http://www/"}));
    EXPECT_FALSE(bv::hasServerUrl(entries, {"www", "http://www2/"}));
    // The last argument names the entry to replace. Entry 0, "blog", becomes "zzz", which sorts
    // behind "www" and so lands at 1; the count stays 2.
    EXPECT_EQ(bv::putServerUrl(entries, {"zzz", "http://z/"}, size_t(0)), 1u) << "changed";
    bv::writeServerUrls(file, entries);
    EXPECT_EQ(file.getInt("Server", "nServer", 0), 2);
    // Server and URL share one value, with a space between them.
    EXPECT_EQ(file.getString("Server", "1").str(), "www http://www/");
    EXPECT_EQ(bv::readServerUrls(file), entries);
}

// --- page 3: colours ------------------------------------------------------------------------

// The colour page remembers its target for the run; a test puts it back.
struct ColorTargetGuard
{
    // Saved on construction and restored by the destructor, so an ASSERT that leaves the test
    // early still puts the target back.
    bv::ColorTarget saved = bv::ColorPage::lastTarget();
    ~ColorTargetGuard() { bv::ColorPage::setLastTarget(saved); }
};

TEST(ColorPage, RowsEditingAndResetsPerTarget)
{
    ColorTargetGuard guard;
    bv::ListColors colours;
    colours.resetToDefaults({200, 404});
    // Supplies the text for a status. The empty text for 404 makes the page show "(Unknown)".
    auto texts = [](int32_t status) { return status == 200 ? RcString("OK") : RcString(); };
    bv::ColorPage page(colours, texts, {200, 404});
    page.setTarget(bv::ColorTarget::Status);
    // Two known statuses plus one row for all the others.
    ASSERT_EQ(page.rows().size(), 3u);
    EXPECT_EQ(page.rows()[0].label.str(), "200: OK");
    EXPECT_EQ(page.rows()[1].label.str(), "404: (Unknown)");
    EXPECT_EQ(page.rows()[2].label.str(), bv::sj("その他の Status"));
    EXPECT_STREQ(page.note(), bv::sj("※  ログの表示色をStatusに応じて変えられます。"));

    // Rows 1 and 2 are 404 and the other statuses, which is where the colour must turn up in the
    // confirmed colours below.
    page.setColor({1, 2}, bv::colorFromWeb(0xff0000));
    page.setTarget(bv::ColorTarget::Histogram); // copies the rows back
    // A standard colour is shown as a word and not as a code, and graphColor holds it as a
    // negative number.
    page.setStandard({0});
    EXPECT_EQ(bv::colorCodeText(page.rows()[0].color).str(), bv::sj("標準色"));
    // The histogram row was edited with no target switch after it, so confirmed() must also take
    // in the rows still being edited. The result is a reference, so it is checked before the page
    // is edited further.
    const bv::ListColors &done = page.confirmed();
    EXPECT_EQ(done.statusColor(404), bv::colorFromWeb(0xff0000));
    EXPECT_EQ(done.otherStatusColor, bv::colorFromWeb(0xff0000));
    EXPECT_EQ(done.graphColor, -13);
    EXPECT_EQ(bv::ColorPage::lastTarget(), bv::ColorTarget::Histogram);

    page.setTarget(bv::ColorTarget::Status);
    // Resets the rows of the current target, so 404 goes from the red set above back to its
    // default.
    page.resetTarget();
    EXPECT_EQ(page.rows()[1].color, bv::ListColors::defaultStatusColor(404));
    page.setTarget(bv::ColorTarget::Host);
    ASSERT_EQ(page.rows().size(), 4u);
    EXPECT_EQ(page.rows()[0].label.str(), bv::sj("逆引き中（未完）"));
    page.setColor({0, 3}, 0x000001);
    page.resetAll();
    EXPECT_EQ(page.rows()[0].color, bv::ListColors::kDefaultHostColors[0]);
    // Pure blue shows a mix-up of the byte order: with red and blue swapped the text would read
    // "#ff0000".
    EXPECT_EQ(bv::colorCodeText(bv::colorFromWeb(0x0000ff)).str(), "#0000ff");
}

// --- pages 4 and 5 --------------------------------------------------------------------------

TEST(LogManagePage, BrowsedFileFillsTheFolderAndAnEmptyRule)
{
    bv::LogManageSettings s;
    // Starts at 1 to show that browsing for a file sets the method back to 0.
    s.location.method = 1;
    bv::takeBrowsedLogFile(s, "/var/log/www/access-260110.log");
    EXPECT_EQ(s.location.dir.str(), "/var/log/www");
    EXPECT_EQ(s.location.name.str(), "access-260110.log");
    EXPECT_EQ(s.location.method, 0);
    // The folder follows the newly browsed file, but the name is filled only when empty, so a rule
    // the user typed is not lost.
    bv::takeBrowsedLogFile(s, "/srv/old/other.log");
    EXPECT_EQ(s.location.dir.str(), "/srv/old");
    EXPECT_EQ(s.location.name.str(), "access-260110.log") << "a typed rule stays";
}

TEST(LogManagePage, ControlsAndStoredKeysByMode)
{
    // The past-log page (true) has its controls enabled even at mode 0. The start-up page enables
    // them only at mode 1, the one that loads the newest log.
    EXPECT_TRUE(bv::logLocationControlsEnabled(true, 0));
    EXPECT_TRUE(bv::logLocationControlsEnabled(false, 1));
    EXPECT_FALSE(bv::logLocationControlsEnabled(false, 0));
    EXPECT_FALSE(bv::logLocationControlsEnabled(false, -1));

    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    bv::LogManageSettings s;
    s.startMode = 1;
    // The order is folder, method, name.
    s.location = {"/logs", 0, "ex_YYMMDD.log"};
    bv::writeLogManageSettings(file, true, s);
    EXPECT_FALSE(file.hasKey("Setup", "NewLog")) << "past-log mode leaves the start-up mode";
    EXPECT_EQ(file.getString("OldLog", "Name").str(), "ex_YYMMDD.log");
    // The same file is written again as the start-up page, which does store the mode. Reading it
    // back in that mode must give equal settings.
    bv::writeLogManageSettings(file, false, s);
    EXPECT_EQ(file.getInt("Setup", "NewLog", 0), 1);
    EXPECT_TRUE(bv::readLogManageSettings(file, false) == s);
}

// --- dialog 155 -----------------------------------------------------------------------------

struct PastRuleCase
{
    std::string name;
    const char *rule;
    int method;
    // Whether the dialog should enable this week, this month and this year.
    bool week, month, year;
    const char *word;
};

class PastLogRules : public ::testing::TestWithParam<PastRuleCase>
{
};

TEST_P(PastLogRules, EnableTheTypesTheRuleCanDate)
{
    const PastRuleCase &c = GetParam();
    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    // The keys must be in the file before the rules object is built, as it takes its location from
    // there.
    file.putString("OldLog", "Dir", "/logs");
    file.putInt("OldLog", "Method", c.method);
    file.putString("OldLog", "Name", c.rule);
    bv::PastLogDialogRules rules(file, 0);
    EXPECT_EQ(rules.typeEnabled(bv::PastLogType::ThisWeek), c.week);
    EXPECT_EQ(rules.typeEnabled(bv::PastLogType::ThisMonth), c.month);
    EXPECT_EQ(rules.typeEnabled(bv::PastLogType::ThisYear), c.year);
    // These two types do not depend on the rule and are enabled in all rows.
    EXPECT_TRUE(rules.typeEnabled(bv::PastLogType::SinceDate));
    EXPECT_TRUE(rules.typeEnabled(bv::PastLogType::Recent));
    EXPECT_EQ(rules.recentLabel().str(),
              RcString::format(bv::sj("%s分を追加して表示"), bv::sj(c.word)).str());
}

// A period is offered only if the rule's dates are finer than it. A day rule allows all three, a
// month rule only the year, a year rule none. With method 1 the pattern no longer counts: the same
// day rule then behaves like a name without a date, and the label counts files.
INSTANTIATE_TEST_SUITE_P(
    Dialog155, PastLogRules,
    ::testing::Values(PastRuleCase{"day rule", "access-YYMMDD.log", 0, true, true, true, "日"},
                      PastRuleCase{"month rule", "access-YYMM.log", 0, false, false, true, "ヶ月"},
                      PastRuleCase{"year rule", "access-YYYY.log", 0, false, false, false, "年"},
                      PastRuleCase{"no date", "access.log", 0, false, false, false, "ファイル"},
                      PastRuleCase{"file times", "access-YYMMDD.log", 1, false, false, false,
                                   "ファイル"}),
    bv::test::CaseName());

TEST(PastLogDialog, ChoiceDefaultsClearingAndTheWarning)
{
    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    file.putString("OldLog", "Name", "access-YYMMDD.log");
    file.putInt("OldLog", "Type", 1);
    // The second argument is the date to use when the file stores none, as here.
    bv::PastLogDialogRules rules(file, 1234);
    EXPECT_EQ(rules.chosenType(), 1);
    EXPECT_EQ(rules.fileCount(), 5) << "never stored";
    EXPECT_EQ(rules.date(), 1234);
    // The count is limited to 1 through 256: 0 becomes 1 and 999 becomes 256.
    rules.setFileCount(0);
    EXPECT_EQ(rules.fileCount(), 1);
    rules.setFileCount(999);
    EXPECT_EQ(rules.fileCount(), 256);

    // A month rule cannot single out this month, so the stored choice is dropped to -1 and not
    // moved to another type.
    rules.locationChanged({"/logs", 0, "access-YYMM.log"});
    EXPECT_EQ(rules.chosenType(), -1) << "this month is no longer possible";
    bv::test::RecordingPrompter prompter;
    // Without a choice, accept() warns once and returns nothing, so the dialog has no result to
    // act on.
    EXPECT_FALSE(rules.accept(prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, bv::sj("追加表示の指示が選択されていません。"));
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Warning);

    rules.choose(bv::PastLogType::ThisWeek);
    EXPECT_EQ(rules.chosenType(), -1) << "a disabled type cannot be chosen";
    rules.choose(bv::PastLogType::ThisYear);
    const auto choice = rules.accept(prompter);
    // Asserted, because the lines below dereference the result. The count limited earlier must
    // arrive unchanged, although the location and the type have changed since.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->type, 2);
    EXPECT_EQ(choice->fileCount, 256);
}

// --- page 0 and page 7 ----------------------------------------------------------------------

TEST(BasePage, ReadsAndWritesSectionSetup)
{
    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    // Nothing has been written to v.ini yet, so reading must give the defaults.
    bv::BaseSettings s = bv::readBaseSettings(file);
    EXPECT_EQ(s, bv::BaseSettings{});
    s.server = false;
    // Larger than the greatest signed 32-bit number, 2147483647, so the round trip shows that the
    // upper half of the unsigned range survives.
    s.sessionSeconds = 4000000000u;
    s.hostMask = 0xFFFFFF00u;
    bv::writeBaseSettings(file, s);
    // The mask is stored as a signed number: 0xFFFFFF00 is 4294967040, and less 4294967296 that is
    // -256. Reading must turn it back into the same unsigned mask.
    EXPECT_EQ(file.getInt("Setup", "HostMask", 0), -256);
    EXPECT_EQ(bv::readBaseSettings(file), s);
}

TEST(SystemPage, LockQueryDefaultsToTheRunningSetting)
{
    bv::test::ScratchFolder dir;
    bv::ProfileFile file(dir.file("v.ini"));
    // The second argument holds the running settings, which fill in for a key that is not stored.
    EXPECT_TRUE(bv::readSystemSettings(file, {true, 8}).lockQuery);
    EXPECT_FALSE(bv::readSystemSettings(file, {false, 8}).lockQuery);
    bv::writeSystemSettings(file, {false, 3, true});
    // The running value is true, but the stored false wins once the key exists.
    EXPECT_EQ(bv::readSystemSettings(file, {true, 8}), (bv::SystemSettings{false, 3, true}));
}

} // namespace
