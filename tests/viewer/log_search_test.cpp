/*
 * Checks log searching in three layers: the rule that decides whether one tokenized line matches,
 * the pass that walks the loaded log from the current position, and the dialog that sets the
 * search up. The walking tests load built lines into a Viewer, set the search directly or through
 * a ScriptedDialog, call the search, and then read the outcome from the shown request, the search
 * state and the recorded prompts. Position and shownCount link the calls: a pass starts from the
 * first, and the second decides whether an unsuccessful pass ends with a warning. Tests therefore
 * set both by hand where they need a particular starting point.
 */
#include "support/TestNames.h"
#include "viewer/ViewerFixture.h"

#include "foundation/Tokenizer.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

using test::Line;
using test::Viewer;

// The dialog as a test answers it: edits the flow, then OK or Cancel.
class ScriptedDialog : public FindDialogPort
{
public:
    // May stay empty when a test needs nothing but OK or Cancel; runFindDialog tests it first,
    // because calling an empty std::function throws.
    std::function<void(FindDialogFlow &)> edit;
    bool ok = true;
    // Lets a test prove that a command searched at once instead of opening the dialog again.
    int runs = 0;
    bool runFindDialog(FindDialogFlow &flow) override
    {
        ++runs;
        if (edit)
            edit(flow);
        return ok;
    }
};

Line at(const std::string &time, const std::string &request, const std::string &host = "192.0.2.1")
{
    Line l;
    l.time = time;
    l.request = request;
    l.host = host;
    return l;
}

// --- the matching rule, line by line ---------------------------------------------------------

struct MatchCase
{
    const char *name;
    SearchTarget target;
    const char *text;
    Line line;
    bool matches;
};

// Builds a changed default Line inside one expression, so a table row can show just the field that
// matters. Rows also lean on the untouched defaults: HostAddress and AllRawLine match a plain
// Line{}, so changing the default host or agent breaks them.
Line with(std::function<void(Line &)> change)
{
    Line l;
    change(l);
    return l;
}

// Carries one MatchCase per test. Its instances register as "Targets/Matching", which keeps them
// apart from the plain TEST in suite "Matching" below.
class Matching : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(Matching, FollowsTheTargetRule)
{
    // The guard comes before setParseSettings, which takes no object and so changes state that
    // other tests see too.
    test::ParseSettingsGuard guard;
    setParseSettings(true, false);
    const MatchCase &c = GetParam();
    Tokenizer tokenizer;
    // Kept in a named string because setLine takes a bare pointer and length; a temporary would be
    // gone by the time searchMatch works on the tokenizer.
    const std::string text = c.line.text();
    tokenizer.setLine(text.data(), text.size());
    LogRecord record;
    // The server text is left empty, and lines from server "www" still match, so target and text
    // alone decide here.
    EXPECT_EQ(searchMatch(tokenizer, c.target, RcString(), RcString(sj(c.text)), record),
              c.matches);
}

// Most rows pair a hit with a near miss. "/a.html" matches "/a.html?x=1", since the query is not
// compared, but not "/a.html.bak", since the path must match whole. In Shift_JIS ア is the bytes 83
// 41, and 41 alone is the letter A. Folding case byte by byte would make it equal to 83 61, a
// different character, so one row expects アBC to find アbc and the next expects ア not to find 83
// 61.
INSTANTIATE_TEST_SUITE_P(
    Targets, Matching,
    ::testing::Values(
        MatchCase{"UrlWithQuery", SearchTarget::Url, "/a.html",
                  with([](Line &l) { l.request = "GET /a.html?x=1"; }), true},
        MatchCase{"UrlLonger", SearchTarget::Url, "/a.html",
                  with([](Line &l) { l.request = "GET /a.html.bak"; }), false},
        MatchCase{"UrlDecoded", SearchTarget::Url, "/あ",
                  with([](Line &l) { l.request = "GET /%E3%81%82?q"; }), true},
        MatchCase{"UrlOnlyInTheReferer", SearchTarget::Url, "/b.html",
                  with([](Line &l) { l.referer = "http://x/b.html"; }), false},
        MatchCase{"UserExact", SearchTarget::User, "bob", with([](Line &l) { l.user = "bob"; }),
                  true},
        MatchCase{"UserLonger", SearchTarget::User, "bob", with([](Line &l) { l.user = "bobby"; }),
                  false},
        MatchCase{"UserOnlyInTheRawLine", SearchTarget::User, "bob",
                  with([](Line &l) { l.agent = "bob/1.0"; }), false},
        MatchCase{"AgentContains", SearchTarget::Agent, "Mozilla",
                  with([](Line &l) { l.agent = "Mozilla/5.0 (X11)"; }), true},
        MatchCase{"AgentOnlyInTheReferer", SearchTarget::Agent, "Mozilla",
                  with([](Line &l) { l.referer = "http://Mozilla/"; }), false},
        MatchCase{"HostAddress", SearchTarget::Host, "192.0.2.1", Line{}, true},
        MatchCase{"HostAddressIsWhole", SearchTarget::Host, "192.0.2.1",
                  with([](Line &l) { l.host = "192.0.2.10"; }), false},
        MatchCase{"HostName", SearchTarget::Host, "h.example.jp",
                  with([](Line &l) { l.host = "h.example.jp"; }), true},
        MatchCase{"HostNameIsExact", SearchTarget::Host, "h.example.jp",
                  with([](Line &l) { l.host = "h.example.jp.x"; }), false},
        MatchCase{"KeywordIgnoresCase", SearchTarget::Keyword, "ABC",
                  with([](Line &l) { l.referer = "http://s/?q=xabcx"; }), true},
        MatchCase{"KeywordOnlyInTheQuery", SearchTarget::Keyword, "search",
                  with([](Line &l) { l.referer = "http://search/?q=x"; }), false},
        MatchCase{"KeywordShiftJisSecondByteKeepsItsCase", SearchTarget::Keyword, "アBC",
                  with([](Line &l) { l.referer = std::string("http://s/?q=") + sj("アbc"); }),
                  true},
        MatchCase{"KeywordShiftJisSecondByteIsNoLetter", SearchTarget::Keyword, "ア",
                  with([](Line &l) { l.referer = std::string("http://s/?q=") + "\x83\x61"; }),
                  false},
        MatchCase{"AllShiftJisWithoutEscapes", SearchTarget::All, "ログ",
                  with([](Line &l) { l.agent = std::string("X ") + sj("ログ"); }), true},
        MatchCase{"KeywordDecoded", SearchTarget::Keyword, "あ",
                  with([](Line &l) { l.referer = "http://s/?q=%E3%81%82"; }), true},
        MatchCase{"RequestDecodedBothSides", SearchTarget::Request, "%E3%81%82",
                  with([](Line &l) { l.request = "GET /%E3%81%82"; }), true},
        MatchCase{"RequestCaseMatters", SearchTarget::Request, "A.HTML", Line{}, false},
        MatchCase{"RefererContains", SearchTarget::Referer, "google",
                  with([](Line &l) { l.referer = "http://www.google.co.jp/"; }), true},
        MatchCase{"AllDecodedLine", SearchTarget::All, "あ",
                  with([](Line &l) { l.referer = "http://s/?q=%E3%81%82"; }), true},
        MatchCase{"AllRawLine", SearchTarget::All, "Agent/1.0", Line{}, true},
        MatchCase{"AllNowhere", SearchTarget::All, "zzz", Line{}, false}),
    test::CaseName());

TEST(Matching, ServerLimitsOnlyWithTheServerSetting)
{
    // The line comes from "www" while the matcher asks for "shop". With the server setting on,
    // that mismatch rejects the line although "a.html" is in its request; with it off, the server
    // text is ignored and the line matches.
    test::ParseSettingsGuard guard;
    const std::string text = Line{}.text(); // server "www"
    for (bool serverSetting : {true, false}) {
        setParseSettings(serverSetting, false);
        // The parse setting and the matcher's own flag are switched together, so that the line is
        // parsed and judged under the same rule.
        SearchMatcher matcher(SearchTarget::Request, RcString("shop"), RcString("a.html"),
                              serverSetting);
        Tokenizer tokenizer;
        tokenizer.setLine(text.data(), text.size());
        // match reports a miss as a null pointer, so the comparison with nullptr is the whole
        // verdict.
        EXPECT_EQ(matcher.match(tokenizer) != nullptr, !serverSetting) << serverSetting;
    }
}

// --- findNext ---------------------------------------------------------------------------------

TEST(FindNext, WrapsInBothDirections)
{
    // The middle line does not match, which makes positions differ from hit numbers: the second
    // hit is at position 2, not 1.
    Viewer v;
    v.load(
        {at("10:00:00", "GET /hit1"), at("10:00:01", "GET /other"), at("10:00:02", "GET /hit2")});
    v.search.setSearch(RcString(), RcString("hit"), SearchTarget::Request);

    v.search.state().position = 2; // on the last match: forwards wraps to the first
    v.search.findNext(false);
    EXPECT_EQ(v.shownRequest(), "GET /hit1");
    EXPECT_EQ(v.search.state().position, 0);

    v.search.findNext(true); // backwards from the first position wraps to the last lines
    EXPECT_EQ(v.shownRequest(), "GET /hit2");
    EXPECT_EQ(v.search.state().position, 2);
    // Two hits were shown, one in each direction, and both add to the same count.
    EXPECT_EQ(v.search.state().shownCount, 2);
    EXPECT_TRUE(v.prompter.messages.empty());
    // A lower bound of one raise per shown hit; further raises are tolerated.
    EXPECT_GE(v.view.broughtToFront, 2);
}

TEST(FindNext, OnlyMatchIsTheCurrentAccess)
{
    // The search starts after the current line, so the current line is the last one the pass could
    // reach. Being already there does not count as a find.
    Viewer v;
    v.load({at("10:00:00", "GET /only"), at("10:00:01", "GET /other")});
    v.search.setSearch(RcString(), RcString("only"), SearchTarget::Request);
    v.search.state().position = 0;
    // Nothing was shown since the search was set: the whole log passes once, then the warning.
    v.search.findNext(false);
    ASSERT_EQ(v.messages().size(), 1u);
    EXPECT_EQ(v.messages()[0], sj("Requestには'only'が見つかりませんでした。"));

    // After something was shown the pass ends without a message.
    v.prompter.messages.clear();
    // Set by hand to imitate a hit shown earlier; the same pass then comes back round to its start
    // and ends quietly.
    v.search.state().shownCount = 1;
    v.search.findNext(false);
    EXPECT_TRUE(v.prompter.messages.empty());
}

TEST(FindNext, EndsOnAnIndexOfOneLineAndOnAnEmptySet)
{
    // With a single line, a step in either direction lands on the same line, so the pass has to
    // notice that it has gone round. The backwards search checks that it ends, with one warning.
    Viewer v;
    v.load({at("10:00:00", "GET /x")});
    v.search.setSearch(RcString(), RcString("nothing"), SearchTarget::All);
    v.search.findNext(true);
    EXPECT_EQ(v.messages().size(), 1u);

    LogSet empty;
    // With no lines at all there is nothing to pass over, and unlike the one-line log this gives
    // no warning.
    v.model.setLogSet(&empty);
    v.prompter.messages.clear();
    v.search.findNext(false); // does nothing
    EXPECT_TRUE(v.prompter.messages.empty());
}

TEST(FindNext, WarningNamesTheTargetAndTheServer)
{
    // The search text names "shop" both times, but the message mentions it just when the server
    // setting is on, because otherwise the server played no part in the search.
    struct Case
    {
        bool serverSetting;
        const char *expected;
    };
    for (const Case &c : {Case{true, "URLにはshopの'/none'が見つかりませんでした。"},
                          Case{false, "URLには'/none'が見つかりませんでした。"}}) {
        Viewer v(c.serverSetting);
        v.load({at("10:00:00", "GET /a")});
        v.search.setSearch(RcString("shop"), RcString("/none"), SearchTarget::Url);
        v.search.findNext(false);
        ASSERT_EQ(v.messages().size(), 1u);
        EXPECT_EQ(v.messages()[0], sj(c.expected));
        EXPECT_EQ(v.prompter.messages[0].icon, PromptIcon::Warning);
        EXPECT_EQ(v.prompter.messages[0].caption, "Brisvane");
    }
}

TEST(FindNext, SkipsOtherServers)
{
    Viewer v;
    Line other = at("10:00:01", "GET /hit");
    other.server = "shop";
    v.load({at("10:00:00", "GET /start"), other, at("10:00:02", "GET /hit")});
    v.search.setSearch(RcString("www"), RcString("hit"), SearchTarget::Request);
    v.search.state().position = 0;
    v.search.findNext(false);
    EXPECT_EQ(v.search.state().position, 2);
    EXPECT_EQ(v.shownRequest(), "GET /hit");
}

TEST(FindNext, HiddenMatchAsksToWidenTheFilters)
{
    // Choosing alice hides bob's session, which holds the one hit. Yes resets the user selector to
    // entry 0 and shows the hit; No leaves alice chosen at entry 1, the old record on display and
    // shownCount at 0.
    for (bool yes : {false, true}) {
        Viewer v;
        Line alice = at("10:00:00", "GET /start");
        alice.user = "alice";
        Line bob = at("10:00:05", "GET /hit", "192.0.2.2");
        bob.user = "bob";
        v.load({alice, bob});
        // chooseUser takes an index, so the name is first looked up in the selector, whose entries
        // come from the loaded log.
        v.model.chooseUser(v.model.userSelector().find(RcString("alice")));
        ASSERT_EQ(v.model.shownSessions().size(), 1u);
        v.search.setSearch(RcString(), RcString("hit"), SearchTarget::Request);
        // The answer has to be queued beforehand, because findNext asks its question in the middle
        // of the call.
        v.prompter.answers.push_back(yes ? PromptAnswer::Yes : PromptAnswer::No);
        v.search.findNext(false);
        ASSERT_EQ(v.messages().size(), 1u);
        EXPECT_EQ(v.messages()[0],
                  sj("ログは非表示になっています。表示条件を広げて表示しますか？"));
        EXPECT_EQ(v.model.userSelector().selected, yes ? 0 : 1);
        EXPECT_EQ(v.shownRequest(), yes ? "GET /hit" : "GET /start");
        EXPECT_EQ(v.search.state().shownCount, yes ? 1 : 0);
    }
}

TEST(FindNext, LongPassesGetAProgressWindowThatAborts)
{
    // Two pumps leave the position at 2048, which works out at 1024 lines a pump. The 5000 lines
    // give the abort room to strike before the pass runs out.
    Viewer v;
    std::vector<Line> lines;
    for (int i = 0; i < 5000; ++i)
        lines.push_back(at("10:00:00", "GET /p"));
    v.load(lines);
    // Drops windows that loading the log may have recorded, so that the count below belongs to the
    // search.
    v.progress.created.clear();
    v.progress.abortAfterPumps = 2;
    // Without a delay the window appears whatever the speed of the machine; otherwise a fast pass
    // could finish before it was due.
    v.search.setProgressDelay(std::chrono::milliseconds(0));
    v.search.setSearch(RcString(), RcString("nowhere"), SearchTarget::Agent);
    v.search.findNext(false);
    ASSERT_EQ(v.progress.created.size(), 1u);
    EXPECT_TRUE(v.progress.created[0]->closed);
    EXPECT_EQ(v.progress.created[0]->pumps, 2);
    EXPECT_TRUE(v.prompter.messages.empty()); // an abort ends the search quietly
    EXPECT_EQ(v.search.state().position, 2048);
}

// --- the dialog and its outcome --------------------------------------------------------------

TEST(FindDialog, HostSearchForAResolvedName)
{
    Viewer v;
    v.load({at("10:00:00", "GET /start", "192.0.2.5"), at("10:00:01", "GET /b", "192.0.2.9")});
    v.services.resolved["host9.example.jp"] = HostKey(parseDottedQuad("192.0.2.9"));
    ScriptedDialog dialog;
    dialog.edit = [](FindDialogFlow &f) {
        f.setTarget(SearchTarget::Host);
        f.setText(RcString("host9.example.jp"));
    };
    ASSERT_TRUE(v.search.openFindDialog(dialog));
    EXPECT_EQ(v.search.state().text.str(), "192.0.2.9");
    v.search.findNext(false);
    EXPECT_EQ(v.shownRequest(), "GET /b");
}

TEST(FindDialog, OkSetsPositionAndCountCancelChangesNothing)
{
    Viewer v;
    v.load({at("10:00:00", "GET /a"), at("10:00:01", "GET /b")});
    // Selects record 1, the place where a confirmed dialog has to start the search.
    v.model.recordSelectionChanged(1);
    // A count that a confirmed search would reset, so the 5 surviving Cancel shows that the state
    // was left alone.
    v.search.state().shownCount = 5;
    ScriptedDialog dialog;
    dialog.ok = false;
    EXPECT_FALSE(v.search.openFindDialog(dialog));
    EXPECT_EQ(v.search.state().shownCount, 5);
    dialog.ok = true;
    dialog.edit = [](FindDialogFlow &f) { f.setText(RcString("x")); };
    EXPECT_TRUE(v.search.openFindDialog(dialog));
    EXPECT_EQ(v.search.state().position, 1);
    EXPECT_EQ(v.search.state().shownCount, 0);
}

TEST(FindDialog, F3WithoutTextPresetsFromTheSelectedRecord)
{
    // Record 0 supplies the preset "GET /a". The script does not change it, so OK confirms the
    // preset and the same call searches on, past "GET /zz" to the equal request at position 2.
    Viewer v;
    v.load({at("10:00:00", "GET /a"), at("10:00:01", "GET /zz"), at("10:00:02", "GET /a")});
    v.model.recordSelectionChanged(0);
    ScriptedDialog dialog;
    // Copied out inside the script because the flow is reachable there while the dialog runs, not
    // after findAgain returns.
    RcString seen;
    SearchTarget seenTarget = SearchTarget::All;
    dialog.edit = [&](FindDialogFlow &f) {
        seen = f.text();
        seenTarget = f.target();
    };
    v.search.findAgain(dialog, false);
    EXPECT_EQ(seen.str(), "GET /a");
    EXPECT_EQ(seenTarget, SearchTarget::Request);
    EXPECT_EQ(v.search.state().position, 2);
    // With a text set, F3 searches at once.
    v.search.findAgain(dialog, false);
    EXPECT_EQ(dialog.runs, 1);
}

TEST(FindDialogFlow, OpensWithTheSearch)
{
    test::ParseSettingsGuard guard;
    Selector servers;
    servers.items = {RcString("All Servers"), RcString("shop"), RcString("www")};
    SearchState s;
    s.serverText = RcString("WWW");
    // The escaped path is shown decoded, so the user edits readable text.
    s.text = RcString("/%E3%81%82");
    s.target = SearchTarget::Url;
    // Passing no record is what disables copying from the log; the third argument decides whether
    // the server field can be used.
    FindDialogFlow known(s, servers, true, nullptr);
    EXPECT_EQ(known.serverIndex(), 2); // the selector's search ignores case
    EXPECT_EQ(known.text().str(), sj("/あ"));
    EXPECT_EQ(known.target(), SearchTarget::Url);
    EXPECT_FALSE(known.copyEnabled());
    EXPECT_TRUE(known.serverEnabled());

    // A server missing from the list gets index -1 and survives as typed text. Confirming returns
    // it even though the field is disabled here, so switching the setting off does not lose it.
    s.serverText = RcString("other");
    FindDialogFlow typed(s, servers, false, nullptr);
    EXPECT_EQ(typed.serverIndex(), -1);
    EXPECT_EQ(typed.serverEdit().str(), "other");
    EXPECT_FALSE(typed.serverEnabled());
    EXPECT_EQ(typed.confirm().serverText.str(), "other");

    // An empty server text and the list's first entry stand for each other in both directions: it
    // opens on index 0 and confirms as empty again.
    s.serverText = RcString();
    FindDialogFlow all(s, servers, true, nullptr);
    EXPECT_EQ(all.serverIndex(), 0);
    EXPECT_TRUE(all.confirm().serverText.empty());
    // The 300 characters are cut to 255 on confirming.
    all.setText(RcString(std::string(300, 'x')));
    EXPECT_EQ(all.confirm().text.size(), 255u);
}

TEST(FindDialogFlow, CopyFromLogFillsTheTargetsField)
{
    // One record feeds the eight targets. Url drops the method and the query, Keyword takes the
    // query out of the referer, and escapes come out decoded. The server follows the record
    // whatever the target.
    test::ParseSettingsGuard guard;
    LogRecord r;
    r.address = parseDottedQuad("192.0.2.7");
    r.server = RcString("shop");
    r.user = RcString("alice");
    r.request = RcString("GET /%E3%81%82?q=1");
    r.referer = RcString("http://s/?q=%E3%81%84");
    r.agent = RcString("Agent/2");
    Selector servers;
    servers.items = {RcString("All Servers"), RcString("shop")};
    const std::pair<SearchTarget, const char *> cases[] = {
        {SearchTarget::All, "GET /あ?q=1"},     {SearchTarget::Url, "/あ"},
        {SearchTarget::Host, "192.0.2.7"},      {SearchTarget::User, "alice"},
        {SearchTarget::Request, "GET /あ?q=1"}, {SearchTarget::Referer, "http://s/?q=い"},
        {SearchTarget::Keyword, "q=い"},        {SearchTarget::Agent, "Agent/2"}};
    for (const auto &[target, expected] : cases) {
        // A new flow for each target keeps text copied for the previous one from passing the
        // check.
        FindDialogFlow flow(SearchState{}, servers, true, &r);
        EXPECT_TRUE(flow.copyEnabled());
        flow.setTarget(target);
        flow.copyFromLog();
        EXPECT_EQ(flow.text().str(), sj(expected)) << int(target);
        EXPECT_EQ(flow.serverIndex(), 1);
    }
}

// --- showSession -----------------------------------------------------------------------------

LogRecord sessionRecord(const char *host, int hour, int minute, int second, int duration)
{
    // Describes the session to be found: host, server, user, an earliest start and a time span.
    LogRecord r;
    r.address = parseDottedQuad(host);
    r.server = RcString("www");
    r.user = DashValue();
    r.dateTime = LogDateTime{2026, 1, 10, uint8_t(hour), uint8_t(minute), uint8_t(second)};
    // The status field carries the span in seconds here, not an HTTP status; showSession reads it
    // to know how late the session may start.
    r.status = duration;
    return r;
}

TEST(ShowSession, SelectsTheSessionAsksForHiddenOnesWarnsForMissing)
{
    // The older line creates an extra day. Choosing day 0 first means that showSession has to
    // switch to day 1 itself.
    Viewer v;
    Line a = at("10:00:00", "GET /a");
    Line b = at("11:00:00", "GET /b", "10.0.0.5");
    Line dayBefore = at("09:00:00", "GET /old");
    dayBefore.date = "09/Jan/2026";
    v.load({dayBefore, a, b});
    v.model.chooseHostClass(1); // Global: the 10.x session is hidden
    v.model.chooseDay(0);

    // From 09:59:00 with 120 seconds the start may lie up to 10:01:00, and the session at 10:00:00
    // falls inside.
    v.search.showSession(sessionRecord("192.0.2.1", 9, 59, 0, 120));
    EXPECT_EQ(v.model.selectedDay(), 1);
    ASSERT_EQ(v.model.selectedSessionRows().size(), 1u);
    EXPECT_EQ(v.shownRequest(), "GET /a");
    EXPECT_EQ(v.view.sessionListFocused, 1);
    EXPECT_TRUE(v.prompter.messages.empty());

    v.prompter.answers.push_back(PromptAnswer::No);
    // With a span of 0 the session must start exactly at 11:00:00. It exists but is filtered out,
    // so the user is asked rather than warned.
    v.search.showSession(sessionRecord("10.0.0.5", 11, 0, 0, 0));
    ASSERT_EQ(v.messages().size(), 1u);
    EXPECT_EQ(v.messages()[0],
              sj("セッションは非表示になっています。表示条件を広げて表示しますか？"));
    EXPECT_EQ(v.model.hostClass(), 1);
    // The queued No has been used up, and the prompter's reply is now Yes. That resets the host
    // class from 1 to 0 and brings the session into view.
    v.search.showSession(sessionRecord("10.0.0.5", 11, 0, 0, 0)); // Yes
    EXPECT_EQ(v.model.hostClass(), 0);
    EXPECT_EQ(v.shownRequest(), "GET /b");

    v.prompter.messages.clear();
    // The session began at 10:00:00, one second before the earliest start, so even a span of 600
    // seconds does not reach it.
    v.search.showSession(sessionRecord("192.0.2.1", 10, 0, 1, 600)); // starts before t
    ASSERT_EQ(v.messages().size(), 1u);
    EXPECT_EQ(v.messages()[0], sj("セッションが見つかりませんでした。"));
}

} // namespace
} // namespace bv
