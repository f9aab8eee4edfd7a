/*
 * Checks the viewer's commands without a real window: clipboard texts, browsing, context menus,
 * host expansion, private hosts and settings. The `Commands` fixture ties ViewerCommands to a
 * model filled with made-up log lines and to ports that record their calls. A typical test loads
 * lines, selects rows, runs commands and then compares what the ports noted down. Loading comes
 * before selecting, since row numbers refer to the loaded lists. Replies to prompts are scripted
 * before the command that asks, because the prompt is answered inside that call.
 */
#include "support/TestNames.h"
#include "viewer/ViewerFixture.h"

#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

using test::Line;
using test::Viewer;

// The window as the commands see it: clipboard, opener and reloads recorded.
class RecordingWindowPort : public ViewerWindowPort
{
public:
    // Each list keeps call order, so comparing a whole vector catches a call too many as well as a
    // missing one.
    std::vector<std::string> clipboard, opened, calls;
    bool runFindDialog(FindDialogFlow &) override { return false; }
    void setClipboardText(const RcString &text) override { clipboard.push_back(text.str()); }
    bool openWithShell(const RcString &url) override
    {
        opened.push_back(url.str());
        return true;
    }
    void refresh() override { calls.push_back("refresh"); }
    // The sheet as the program runs it; `onSettings` stands for the user's edits.
    std::function<void()> onSettings;
    // The edits run before this returns, so a command that reads the settings right after the call
    // sees them. With `onSettings` unset the sheet closes with nothing changed. The page is noted
    // as a number: page 1 for www reads "settings 1 www".
    void openSettings(SettingsPage page, const RcString &server) override
    {
        calls.push_back("settings " + std::to_string(int(page)) + " " + server.str());
        if (onSettings)
            onSettings();
    }
};

// The statistics window as the commands see it.
class RecordingStatistics : public NoStatistics
{
public:
    std::vector<std::string> calls;
    // Tests set these three between commands; the const queries below hand them back whatever
    // arguments they get.
    TargetTest test = TargetTest::NotTarget;
    bool results = false;
    std::vector<RcString> words;

    // The parts are joined by single spaces, so an empty server and key leave two trailing blanks,
    // as in "track -1  ".
    void trackTarget(TrackKind kind, const RcString &server, const RcString &key) override
    {
        calls.push_back("track " + std::to_string(int(kind)) + " " + server.str() + " " +
                        key.str());
    }
    void addTargetAddress(const RcString &server, const RcString &path) override
    {
        calls.push_back("add " + server.str() + " " + path.str());
    }
    void removeTargetAddress(const RcString &server, const RcString &path) override
    {
        calls.push_back("remove " + server.str() + " " + path.str());
    }
    TargetTest targetTest(const RcString &, const RcString &) const override { return test; }
    // Computed from the path rather than preset: "/dir/page.html" gives "/dir/".
    RcString directoryKey(const RcString &path) const override { return path.directoryPart(); }
    std::vector<RcString> keywords(const RcString &) const override { return words; }
    bool holdsResults() const override { return results; }
    void recount() override { calls.push_back("recount"); }
};

// Member order matters: `commands` is built from `window` and `settings`, so it is declared last
// and destroyed first. `statistics` comes before it too, because its address is handed over in the
// constructor body and has to stay valid as long as `commands` lives.
struct Commands : Viewer
{
    explicit Commands(bool serverSetting = true) : Viewer(serverSetting)
    {
        commands.setStatisticsPort(&statistics);
    }
    ProfileFile settings{folder.file("brisvane.ini")};
    RecordingWindowPort window;
    RecordingStatistics statistics;
    ViewerCommands commands{model, search, window, settings};
};

// --- clipboard lines --------------------------------------------------------------------------

TEST(ClipboardLines, SessionLineOfThePartsExample)
{
    // Two lines of one host make one session. From 10:00:00 to 10:01:05 is 65 seconds, and 2000 +
    // 48 bytes give 2048. The last argument of sessionCsvLine decides whether the server field is
    // written, hence one "-" fewer with false.
    Commands c;
    Line first;
    first.server = "-";
    first.size = 2000;
    Line last = first;
    last.time = "10:01:05";
    last.size = 48;
    c.load({first, last});
    ASSERT_EQ(c.model.shownSessions().size(), 1u);
    EXPECT_EQ(sessionCsvLine(c.model.shownSession(0), c.services, true).str(),
              "2026/01/10,10:00:00,65,192.0.2.1,\"\",\"-\",\"-\",2048");
    EXPECT_EQ(sessionCsvLine(c.model.shownSession(0), c.services, false).str(),
              "2026/01/10,10:00:00,65,192.0.2.1,\"\",\"-\",2048");
    // The name is registered after the load and still shows up, so the line takes it from the
    // services when it is built. Until then the name field is an empty pair of quotes.
    c.services.names[parseDottedQuad("192.0.2.1")] = "one.example.jp";
    EXPECT_EQ(sessionCsvLine(c.model.shownSession(0), c.services, true).str(),
              "2026/01/10,10:00:00,65,192.0.2.1,\"one.example.jp\",\"-\",\"-\",2048");
}

TEST(ClipboardLines, RecordLineDecodesPathQueryAndReferer)
{
    // Path and query are split at the `?` and percent-decoded. The referer is written as it
    // stands, and its search word `abc` follows in a field of its own. Method, status and size
    // stay unquoted.
    Commands c;
    Line l;
    l.request = "GET /%E3%81%82?x=%E3%81%84";
    l.referer = "http://s/?q=abc";
    l.user = "alice";
    l.status = 404;
    l.size = 123;
    c.load({l});
    const LogRecord &r = c.model.dayRecords()[0];
    EXPECT_EQ(recordCsvLine(r, c.services, true).str(),
              sj("2026/01/10,10:00:00,192.0.2.1,\"\",\"www\",\"alice\",GET,\"/あ\",\"x=い\","
                 "\"1.1\",404,123,\"http://s/?q=abc\",\"abc\",\"Agent/1.0\""));
}

TEST(ClipboardLines, QuotesInFieldsAreDoubledAndBareFieldsQuotedWhenNeeded)
{
    Commands c;
    Line l;
    // The address field is normally bare, but the comma in this host would split it in two, so it
    // gets quotes. In the user field each inner quote is doubled and the closing one follows,
    // which is why the text ends in three quotes.
    l.host = "a,b.example";
    l.user = "say\"hi\"";
    c.load({l});
    const LogRecord &r = c.model.dayRecords()[0];
    const std::string line = recordCsvLine(r, c.services, false).str();
    // The + 4 keeps "GET," itself in the compared part; what comes after it is left out of this
    // test.
    EXPECT_EQ(line.substr(0, line.find("GET,") + 4),
              "2026/01/10,10:00:00,\"a,b.example\",\"\",\"say\"\"hi\"\"\",GET,");
}

TEST(ClipboardLines, CopyCommandsPutTheirTexts)
{
    Commands c;
    // `a` and `b` share a host and are 5 seconds apart, so they form one session and `other` a
    // second one. Selecting rows 0 and 1 therefore covers both sessions and all three records.
    Line a;
    a.request = "GET /a%20b?x=1";
    Line b = a;
    b.time = "10:00:05";
    Line other;
    other.host = "192.0.2.2";
    other.time = "10:00:09";
    c.load({a, b, other});
    c.model.selectSessionRows({0, 1}, 0, 0);
    c.commands.copyRemoteIps();
    c.commands.copySelectedSessions();
    c.commands.copySessionContent();
    c.model.recordSelectionChanged(1);
    c.commands.copyUrl();
    c.commands.copySelectedRecord();
    ASSERT_EQ(c.window.clipboard.size(), 5u);
    EXPECT_EQ(c.window.clipboard[0], "192.0.2.1\r\n192.0.2.2");
    // Two session lines with a single line feed mean that it separates the lines and none follows
    // the last.
    EXPECT_EQ(std::count(c.window.clipboard[1].begin(), c.window.clipboard[1].end(), '\n'), 1);
    EXPECT_EQ(std::count(c.window.clipboard[2].begin(), c.window.clipboard[2].end(), '\n'), 2);
    EXPECT_EQ(c.window.clipboard[3], "/a%20b?x=1"); // as the log writes it
    // The CSV line decodes %20 to a blank, unlike the copied URL above.
    EXPECT_NE(c.window.clipboard[4].find(",\"/a b\",\"x=1\","), std::string::npos);
}

// --- browsing ---------------------------------------------------------------------------------

TEST(Browse, TargetRules)
{
    EXPECT_EQ(browseTarget(RcString("www.example.jp/"), RcString("/a/b")).str(),
              "http://www.example.jp/a/b");
    EXPECT_EQ(browseTarget(RcString("HTTPS://x.jp"), RcString("/a")).str(), "HTTPS://x.jp/a");
    EXPECT_EQ(browseTarget(RcString("x.jp"), RcString("/\\x41")).str(), "http://x.jp/A");
    EXPECT_TRUE(isBrowsableUrl(RcString("Http://x")));
    EXPECT_FALSE(isBrowsableUrl(RcString("javascript:alert(1)")));
    EXPECT_FALSE(isBrowsableUrl(RcString("file:///etc/passwd")));
}

TEST(Browse, OnlyAStarEntry)
{
    // `nServer` holds the number of entries and the keys count from "1"; an entry is a server
    // name, a blank and the URL. No entry names `shop`, so the `*` entry answers for it without a
    // prompt. The settings are written after construction, so the URL table is read again before
    // browsing.
    Commands c;
    c.settings.putInt("Server", "nServer", 1);
    c.settings.putString("Server", "1", "* www.example.jp/");
    c.commands.readServerUrls();
    c.commands.browseUrl(RcString("shop"), RcString("/a/b"));
    ASSERT_EQ(c.window.opened.size(), 1u);
    EXPECT_EQ(c.window.opened[0], "http://www.example.jp/a/b");
    EXPECT_TRUE(c.prompter.messages.empty());
}

TEST(Browse, MissingUrlAsksAndOpensTheServerPage)
{
    // The prompt names the server only when the server setting is on, yet the sheet is given the
    // server either way. Answering No must leave the sheet closed, as the second half checks.
    for (bool serverSetting : {true, false}) {
        Commands c(serverSetting);
        c.prompter.answers = {PromptAnswer::Yes};
        c.commands.browseUrl(RcString("www"), RcString("/a"));
        ASSERT_EQ(c.messages().size(), 1u);
        EXPECT_EQ(c.messages()[0],
                  sj(serverSetting ? "サーバーwwwのURLが設定されていません。設定しますか？"
                                   : "サーバーのURLが設定されていません。設定しますか？"));
        EXPECT_EQ(c.window.calls, std::vector<std::string>{"settings 1 www"});
        EXPECT_TRUE(c.window.opened.empty()); // the sheet gave no URL
    }
    Commands no;
    no.prompter.answers = {PromptAnswer::No};
    no.commands.browseUrl(RcString("www"), RcString("/a"));
    EXPECT_TRUE(no.window.calls.empty());
}

TEST(Browse, UrlAddedOnTheSheetIsOpened)
{
    // One browseUrl call goes the whole way: no URL found, sheet opened, URL table read again,
    // address opened. No answer is scripted here, so the test relies on the prompter's default
    // letting the sheet open.
    Commands c;
    c.window.onSettings = [&c] {
        c.settings.putInt("Server", "nServer", 1);
        c.settings.putString("Server", "1", "www https://www.example.jp");
    };
    c.commands.browseUrl(RcString("www"), RcString("/a"));
    ASSERT_EQ(c.window.opened.size(), 1u);
    EXPECT_EQ(c.window.opened[0], "https://www.example.jp/a");
}

TEST(Browse, RefererOnlyWithAWebScheme)
{
    // The second line's later time fixes it as record 1. Its referer comes from the log and has a
    // script scheme, so openReferer drops it and the shell gets just the first address.
    Commands c;
    Line web, script;
    web.referer = "http://ref.example/";
    script.referer = "javascript:x";
    script.time = "10:00:01";
    c.load({web, script});
    c.model.recordSelectionChanged(0);
    c.commands.openReferer();
    c.model.recordSelectionChanged(1);
    c.commands.openReferer();
    EXPECT_EQ(c.window.opened, std::vector<std::string>{"http://ref.example/"});
}

// --- menus ------------------------------------------------------------------------------------

std::string enabledItems(const std::vector<MenuEntry> &menu)
{
    // Enabled entries give their command number, a `v` if checked, and a blank, e.g. "1050v ". A
    // disabled entry and an absent one look the same here, so the tests of item order cover which
    // entries exist.
    std::string out;
    for (const MenuEntry &e : menu)
        if (!e.separator() && e.enabled)
            out += std::to_string(int(e.command)) + (e.checked ? "v" : "") + " ";
    return out;
}

// The states below are filled in by position, so a new field in the middle of SessionMenuState
// would shift the values after it.
struct SessionMenuCase
{
    const char *name;
    SessionMenuState state;
    const char *enabled;
};

class SessionMenu : public ::testing::TestWithParam<SessionMenuCase>
{
};

TEST_P(SessionMenu, EnablesItsItems)
{
    EXPECT_EQ(enabledItems(sessionMenu(GetParam().state)), GetParam().enabled);
}

// Item 1030 gives way to 1032 while browsing. Item 1046 is enabled for a multi-host or an expanded
// session. Item 1050 is checked when all selected sessions are private (2 of 2) and disabled when
// they are mixed (1 of 3). The last flag enables 1043 for a single session, but not for several.
// The prefix `States` gives these cases a suite name of their own, so they don't clash with the
// plain TEST cases of the same name, which use another fixture.
INSTANTIATE_TEST_SUITE_P(
    States, SessionMenu,
    ::testing::Values(
        SessionMenuCase{"NothingSelected", {0, false, false, false, 0, false}, "1034 1047 1036 "},
        SessionMenuCase{"OneSelected",
                        {1, false, false, false, 0, true},
                        "1030 1034 1047 1036 1037 1048 1049 1050 1042 1043 "},
        SessionMenuCase{"OneBrowsing",
                        {1, true, false, false, 0, false},
                        "1032 1034 1047 1036 1037 1048 1049 1050 1042 "},
        SessionMenuCase{"MultiHost",
                        {1, false, true, false, 0, false},
                        "1030 1046 1034 1047 1036 1037 1048 1049 1050 1042 "},
        SessionMenuCase{"ExpandedAnySession",
                        {1, false, false, true, 1, false},
                        "1030 1046 1034 1047 1036 1037 1048 1049 1050v 1042 "},
        SessionMenuCase{"SeveralMixedPrivate",
                        {3, false, false, false, 1, true},
                        "1034 1047 1036 1037 1048 1049 "},
        SessionMenuCase{"SeveralAllPrivate",
                        {2, false, false, false, 2, true},
                        "1034 1047 1036 1037 1048 1049 1050v "}),
    test::CaseName());

TEST(SessionMenu, ItemsInOrderWithTheirTexts)
{
    // The order lists disabled entries too, such as 1032. The 2048 entries take up positions as
    // well, so menu[5] is 1047 and menu[12] is 1050; adding or moving an entry shifts the indexes
    // checked below.
    const std::vector<MenuEntry> menu = sessionMenu({1, false, true, false, 0, true});
    std::string order;
    for (const MenuEntry &e : menu)
        order += std::to_string(int(e.command)) + (e.isDefault ? "*" : "") + " ";
    EXPECT_EQ(order, "1030* 1032 1046 2048 1034 1047 1036 2048 1037 1048 1049 2048 1050 2048 "
                     "1042 1043 ");
    EXPECT_EQ(menu[0].text.str(), sj("ホスト名の照会(&L)\tF2"));
    EXPECT_EQ(menu[2].text.str(), sj("個々のホストに展開(&X)"));
    // The expand item keeps its place and changes its text once the network is expanded.
    EXPECT_EQ(sessionMenu({1, false, false, true, 0, false})[2].text.str(),
              sj("ホストの展開を戻す(&X)"));
    EXPECT_EQ(menu[5].text.str(), sj("統計(&A)"));
    EXPECT_EQ(menu[9].text.str(), sj("RemoteIPをコピー"));
    EXPECT_EQ(menu[10].text.str(), sj("セッション内容をコピー"));
    EXPECT_EQ(menu[12].text.str(), sj("プライベートとみなす"));
}

// `keywords` is a number of search words; the test makes up that many, named k0, k1 and so on.
struct RecordMenuCase
{
    const char *name;
    bool searchSet, selected, referer;
    TargetTest target;
    int keywords;
    const char *enabled;
};

class RecordMenu : public ::testing::TestWithParam<RecordMenuCase>
{
};

TEST_P(RecordMenu, EnablesItsItems)
{
    const RecordMenuCase &c = GetParam();
    RecordMenuState s;
    s.searchSet = c.searchSet;
    s.recordSelected = c.selected;
    s.refererGiven = c.referer;
    s.target = c.target;
    for (int i = 0; i < c.keywords; ++i)
        s.keywords.push_back(RcString::format("k%d", i));
    EXPECT_EQ(enabledItems(recordMenu(s)), c.enabled);
}

// Without a selected record, the referer, target state and keyword count have no effect and just
// 1025 is left. NotTarget enables 1047 and Target 1049, while ByFileType enables neither but keeps
// 1040, 1041 and 1044. Item 2045 needs at least one keyword.
INSTANTIATE_TEST_SUITE_P(
    States, RecordMenu,
    ::testing::Values(RecordMenuCase{"NoRecord", false, false, true, TargetTest::Target, 1,
                                     "1025 "},
                      RecordMenuCase{"SearchSet", true, false, false, TargetTest::NotTarget, 0,
                                     "1025 1026 1027 "},
                      RecordMenuCase{"NotTarget", false, true, false, TargetTest::NotTarget, 0,
                                     "1025 1031 1037 1045 1047 "},
                      RecordMenuCase{"Target", false, true, false, TargetTest::Target, 0,
                                     "1025 1031 1037 1045 1049 1040 1041 "},
                      RecordMenuCase{"TargetWithReferer", false, true, true, TargetTest::Target, 1,
                                     "1025 1031 1033 1037 1045 1049 1040 1041 1044 2045 "},
                      RecordMenuCase{"ByFileType", false, true, true, TargetTest::ByFileType, 0,
                                     "1025 1031 1033 1037 1045 1040 1041 1044 "}),
    test::CaseName());

TEST(RecordMenu, ItemsInOrderAndTheKeywordSubmenu)
{
    // Some numbers mean different things in the two menus: 1047 adds a statistics target here but
    // opens the statistics in the session menu. A command must therefore go to the run function of
    // the menu it came from.
    RecordMenuState s;
    s.recordSelected = true;
    s.target = TargetTest::Target;
    s.refererGiven = true;
    s.keywords = {RcString("a"), RcString("b")};
    const std::vector<MenuEntry> menu = recordMenu(s);
    std::string order;
    for (const MenuEntry &e : menu)
        order += std::to_string(int(e.command)) + (e.isDefault ? "*" : "") + " ";
    EXPECT_EQ(order, "1025 1026 1027 2048 1031* 1033 2048 1037 1045 2048 1047 1049 2048 1040 "
                     "1041 1044 2045 ");
    EXPECT_EQ(menu[10].text.str(), sj("統計の対象に追加"));
    EXPECT_EQ(menu[11].text.str(), sj("統計の対象から除外"));
    ASSERT_EQ(menu.back().submenu.size(), 2u);
    EXPECT_EQ(menu.back().submenu[1].text.str(), "b");
    // The index is the keyword's place in the list, which TrackKeyword later takes as its
    // argument.
    EXPECT_EQ(menu.back().submenu[1].index, 1);

    // Of 40 keywords 32 are listed. The other four entries frame them: a notice and a separator in
    // front, and two more at the end, the last being the notice again.
    s.keywords.clear();
    for (int i = 0; i < 40; ++i)
        s.keywords.push_back(RcString::format("k%d", i));
    const std::vector<MenuEntry> cut = recordMenu(s).back().submenu;
    ASSERT_EQ(cut.size(), 32u + 4u);
    EXPECT_EQ(cut.front().text.str(), sj("全てを列挙していません"));
    EXPECT_TRUE(cut[1].separator());
    EXPECT_EQ(cut.back().text.str(), sj("全てを列挙していません"));
}

TEST(RecordMenu, StatisticsItemsCallThePort)
{
    // The query is cut from the path, and the referer loses both its query and `#top`. Adding
    // happens while `results` is false and asks nothing; removing with results present asks once
    // and recounts on Yes. The keyword argument 1 picks `two`, the second of the port's words.
    Commands c;
    Line l;
    l.request = "GET /dir/page.html?x=1";
    l.referer = "http://s.example/search?q=word#top";
    c.load({l});
    c.model.recordSelectionChanged(0);
    c.statistics.test = TargetTest::NotTarget;
    c.commands.runRecordCommand(ViewerCommand::AddStatisticsTarget);
    c.statistics.test = TargetTest::Target;
    c.statistics.results = true;
    c.prompter.answers = {PromptAnswer::Yes};
    c.commands.runRecordCommand(ViewerCommand::RemoveStatisticsTarget);
    c.statistics.words = {RcString("word"), RcString("two")};
    for (ViewerCommand command :
         {ViewerCommand::TrackDirectory, ViewerCommand::TrackUrl, ViewerCommand::TrackReferer})
        c.commands.runRecordCommand(command);
    c.commands.runRecordCommand(ViewerCommand::TrackKeyword, 1);
    EXPECT_EQ(c.statistics.calls, (std::vector<std::string>{
                                      "add www /dir/page.html", "remove www /dir/page.html",
                                      "recount", "track 1 www /dir/", "track 2 www /dir/page.html",
                                      "track 5 www http://s.example/search", "track 6 www two"}));
    EXPECT_EQ(c.messages(), std::vector<std::string>{sj("アクセス統計を再集計しますか？")});
}

TEST(SessionMenu, StatisticsAndTrackingItems)
{
    // No row is selected by hand, so the tracking commands work on the session that loading leaves
    // selected. Statistics passes kind -1 with an empty server and key, since it tracks nothing in
    // particular.
    Commands c;
    Line l;
    l.user = "alice";
    c.load({l});
    c.commands.runSessionCommand(ViewerCommand::Statistics);
    c.commands.runSessionCommand(ViewerCommand::TrackHost);
    c.commands.runSessionCommand(ViewerCommand::TrackUser);
    EXPECT_EQ(c.statistics.calls, (std::vector<std::string>{"track -1  ", "track 3 www 192.0.2.1",
                                                            "track 4 www alice"}));
}

// --- expand, private, settings ---------------------------------------------------------------

TEST(Expand, SplitsTheNetworkAndSelectsTheSessionAgain)
{
    Commands c;
    Line a, b, other;
    b.host = "192.0.2.7";
    b.time = "10:00:10";
    other.host = "198.51.100.1";
    other.time = "10:00:20";
    c.model.setHostMask(0xFFFFFF00u);
    c.load({a, b, other});
    ASSERT_EQ(c.model.shownSessions().size(), 2u);
    c.model.selectSessionRows({0}, 0, 0);
    ASSERT_TRUE(c.model.shownSession(0).multiHost);
    c.commands.runSessionCommand(ViewerCommand::ExpandHosts);
    EXPECT_EQ(c.model.expandedNetwork(), parseDottedQuad("192.0.2.0"));
    EXPECT_EQ(c.model.shownSessions().size(), 3u);
    ASSERT_EQ(c.model.selectedSessionRows(), std::vector<int>{0});
    EXPECT_EQ(c.model.shownSession(0).address, parseDottedQuad("192.0.2.1"));

    c.model.selectSessionRows({2}, 2, 2); // another session collapses it
    c.commands.runSessionCommand(ViewerCommand::ExpandHosts);
    EXPECT_EQ(c.model.expandedNetwork(), ViewerModel::kNothingExpanded);
    EXPECT_EQ(c.model.shownSessions().size(), 2u);
    // The collapse removes one row above the selected session, so it moves from row 2 to row 1 and
    // the selection has to follow it.
    EXPECT_EQ(c.model.selectedSessionRows(), std::vector<int>{1});
    EXPECT_TRUE(c.prompter.messages.empty());
}

TEST(Private, MarksAndUnmarksTheSelectedHosts)
{
    Commands c;
    Line named, builtin;
    named.host = "pc.example.jp";
    builtin.host = "10.1.2.3";
    builtin.time = "10:00:30";
    c.load({named, builtin});
    c.model.selectSessionRows({0}, 0, 0);
    c.commands.togglePrivate();
    c.commands.togglePrivate();
    c.model.selectSessionRows({1}, 1, 1);
    c.commands.togglePrivate(); // built-in private: nothing to remove
    EXPECT_EQ(c.services.privateCalls,
              (std::vector<std::string>{"add pc.example.jp", "save", "remove pc.example.jp", "save",
                                        "save"}));
}

TEST(Private, ReanalysesWhenTheFilterShowsTheOtherClass)
{
    Commands c;
    Line l;
    c.load({l});
    c.model.chooseHostClass(1); // Global
    c.model.selectSessionRows({0}, 0, 0);
    c.commands.togglePrivate(); // now private: the Global list loses it
    EXPECT_TRUE(c.model.shownSessions().empty());
    EXPECT_EQ(c.services.privateCalls.front(), "add 192.0.2.1 255.255.255.255");
}

TEST(Settings, TheSheetThenTheServerUrlsAgain)
{
    // Opened from the menu, the sheet gets page -1 and no server, hence the blank at the end of
    // the recorded call. The `*` entry written on the sheet is found afterwards without a call to
    // readServerUrls here. baseFor returns the text as entered; browseTarget is what adds a
    // scheme.
    Commands c;
    c.window.onSettings = [&c] {
        c.settings.putInt("Server", "nServer", 1);
        c.settings.putString("Server", "1", "* example.jp");
    };
    c.commands.runSessionCommand(ViewerCommand::Settings);
    EXPECT_EQ(c.window.calls, std::vector<std::string>{"settings -1 "});
    EXPECT_EQ(c.commands.serverUrls().baseFor(RcString("www")).str(), "example.jp");
}

TEST(Lookup, NameThenBrowseWithWww)
{
    Commands c;
    c.load({Line{}});
    c.services.names[parseDottedQuad("192.0.2.1")] = "host.example.jp";
    c.model.selectSessionRows({0}, 0, 0);
    c.commands.lookupOrBrowse(); // the name was known: browses
    EXPECT_EQ(c.window.opened, std::vector<std::string>{"http://www.example.jp/"});
}

} // namespace
} // namespace bv
