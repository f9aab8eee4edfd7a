// The statistics window's flow without widgets: showing and hiding, tab and view switching,
// filters, the period lists, selections kept across sorts, the status texts, the Domain
// rebuild throttle, the blinking row and the export.
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "stats/ScriptedNames.h"
#include "stats/StatisticsSession.h"
#include "stats/StatsFixture.h"
#include "stats/StatsLayout.h"
#include "support/CliRunner.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bv::test {
namespace {

using V = StatisticsView;

// Stands in for the window and keeps the last state the session asked for. No timer runs behind
// it, so a test that wants a blink step calls blinkTick itself.
class RecordingView : public StatisticsView
{
public:
    void changed(unsigned what) override { changes |= what; }
    void runBlinkTimer(bool run) override { blinking = run; }
    void showWindow(bool visible) override { shown = visible; }
    unsigned changes = 0;
    bool blinking = false;
    bool shown = false;
};

// Lets a test set the look-up state by hand. No look-up is ever carried out here, so names arrive
// just when a test adds them to the scripted names and calls hostResolved.
class FakeLookups : public StatsLookups
{
public:
    bool hasThreads() const override { return threads; }
    int pendingCount() const override { return pending; }
    void clearQueue() override { ++clears; }
    // Each call replaces the earlier list, so queued shows the last request and not a sum of them.
    void queueHosts(const std::vector<HostKey> &hosts) override { queued = hosts; }
    bool threads = true;
    // Stays at what the test sets. Queueing hosts or resolving one does not change it, so a test
    // has to lower it by hand to play the last outstanding look-up.
    int pending = 0;
    int clears = 0;
    std::vector<HostKey> queued;
};

// Three days of a small site: pages, images, one error, a few hosts (one private).
std::string siteLog()
{
    // Many expected numbers below rest on these seven lines. The GIF request does not show up in
    // the URL list or the hit counts, which leaves 6 hits: two on the first day, two on the second
    // and two on the third. Changing a line here means working those numbers out again.
    std::string log;
    log += logLine("192.0.2.1", "01/Jan/2026:10:00:00", "GET /index.html", 200);
    log += logLine("192.0.2.1", "01/Jan/2026:10:00:05", "GET /a.gif", 200);
    log += logLine("192.0.2.2", "01/Jan/2026:11:00:00", "GET /docs/", 200);
    log += logLine("10.0.0.5", "02/Jan/2026:09:00:00", "POST /form.cgi", 200);
    log += logLine("192.0.2.2", "02/Jan/2026:09:30:00", "GET /docs/b.html", 404);
    log += logLine("192.0.2.3", "03/Jan/2026:12:00:00", "HEAD /index.html", 304);
    log += logLine("192.0.2.3", "03/Jan/2026:12:00:09", "GET /index.html", 200);
    return log;
}

// Googletest builds a new fixture for each test, so settings, fakes and clock start afresh. The
// sessions are locals of the test bodies and die before the fixture's members, which keeps the raw
// pointers handed out in make() valid for a session's whole life.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(BRISVANE_TEST_DATA) + "/stats/Quenmark.ini", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Works on a copy of the shared settings file, because the tests save settings and must
        // not change the test data or each other's starting point.
        ScratchFolder::write(folder.file("Quenmark.ini"), bytes.str());
        settings = std::make_shared<ProfileFile>(folder.file("Quenmark.ini"));
        writeLog(siteLog());
    }

    // Overwrites the same path each time, so a test that calls it again must also call load()
    // again before the session can see the new text.
    void writeLog(const std::string &text)
    {
        logPath = folder.file("access.log");
        ScratchFolder::write(logPath, text);
    }

    // Builds a session with the scripted services but no log and no visible window. Calling it
    // twice in one test gives two sessions over the same settings object, which is how stored
    // state is checked.
    std::unique_ptr<StatisticsSession> make()
    {
        StatisticsSession::Services services;
        services.prompter = &prompter;
        services.progress = &progress;
        services.hostNames = &names;
        services.lookups = &lookups;
        // The clock reads nowMs at each call, so time stands still until a test assigns it. The
        // lambda holds this fixture's address and must not be used after the fixture is gone.
        services.clockMs = [this] { return nowMs; };
        auto s = std::make_unique<StatisticsSession>(settings, services);
        s->setView(&view);
        return s;
    }

    // The fixture owns the log set and the session gets a plain pointer to it. Replacing set
    // destroys the previous one, so attachLogSet has to follow before the session is used again.
    void load(StatisticsSession &s)
    {
        set = std::make_unique<LogSet>();
        LoadContext context{prompter, nullptr, false};
        // ASSERT_TRUE returns from this helper alone, not from the test that called it. After a
        // failed load the test is marked as failed but still runs on, without the new set
        // attached.
        ASSERT_TRUE(loadLogFiles(*set, {RcString(logPath)}, RcString(), context));
        s.attachLogSet(RcString(logPath), RcString(), set.get());
    }

    // A shown session on the given tab, everything selected.
    std::unique_ptr<StatisticsSession> shownOn(int tab, int position = 0)
    {
        auto s = make();
        load(*s);
        s->showStatistics();
        // The position is stored for the tab before the tab is opened, so the tab comes up in the
        // wanted view at once. Position 0 is the default.
        s->setDetailPosition(tab, position);
        s->selectTargetTab(tab);
        // Selects every row by index: four rows give 0, 1, 2, 3. An empty list gives an empty
        // selection.
        std::vector<int> all(s->targetRows().size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        s->selectTargets(all);
        return s;
    }

    // Reads column 1, the name column, from top to bottom. The result follows the current sort
    // order, so a comparison with a fixed vector checks the order as well as the contents.
    std::vector<std::string> targetKeys(const StatisticsSession &s, CellForm form = CellForm::Text)
    {
        std::vector<std::string> out;
        for (size_t row = 0; row < s.targetRows().size(); ++row)
            out.push_back(s.targetCell(int(row), 1, form).str());
        return out;
    }

    ScratchFolder folder;
    std::shared_ptr<ProfileFile> settings;
    std::string logPath;
    std::unique_ptr<LogSet> set;
    RecordingPrompter prompter;
    RecordingProgressFactory progress;
    ScriptedNames names;
    FakeLookups lookups;
    RecordingView view;
    // Milliseconds returned by the session's clock.
    int64_t nowMs = 0;
};

TEST_F(SessionTest, ShowingCountsOnTheOpenTimeTabAndSelectsItsFirstRow)
{
    auto s = make();
    load(*s);
    EXPECT_TRUE(s->targetRows().empty()); // hidden: nothing is counted
    s->showStatistics();
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(s->currentTab(), int(TargetTab::Directory)); // Open.TargetTab=1
    EXPECT_EQ(s->detailView(), DetailView::Month);         // Open.DetailTab=1
    ASSERT_FALSE(s->targetRows().empty());
    EXPECT_EQ(s->targetSelection(), std::vector<int>{0});
    EXPECT_TRUE(s->exportEnabled());
    EXPECT_EQ(s->detailRowCount(), 1u); // the month of the only selected directory
}

TEST_F(SessionTest, TheOpenTimeTargetIsSelectedWhenStored)
{
    auto s = make();
    load(*s);
    // The stored name carries a "- " prefix that the cell text lacks, hence "/docs/b.html" in the
    // check below. The 0 is the detail position, seen at the end as the Detail view.
    s->engine().targetSettings().open = {int(TargetTab::URL), 0, RcString("- /docs/b.html")};
    s->engine().saveTargetSettings();
    load(*s);
    s->showStatistics();
    ASSERT_EQ(s->targetSelection().size(), 1u);
    EXPECT_EQ(s->targetCell(s->currentTarget(), 1, CellForm::Text).str(), "/docs/b.html");
    EXPECT_EQ(s->detailView(), DetailView::Detail);
}

TEST_F(SessionTest, HidingFreesTheResultsAndShowingCountsAgain)
{
    auto s = make();
    load(*s);
    s->showStatistics();
    // The count is kept as a number because hiding empties the list. Showing again has to reach
    // the same number without another load.
    const size_t rows = s->targetRows().size();
    s->hideStatistics();
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(s->exportEnabled());
    EXPECT_TRUE(s->targetRows().empty());
    EXPECT_EQ(s->engine().targetRecords().size(), 0u);
    s->showStatistics();
    EXPECT_EQ(s->targetRows().size(), rows);
}

TEST_F(SessionTest, ALoadReachesAShownWindowAtOnceAndAHiddenOneWhenShown)
{
    auto s = make();
    load(*s);
    s->showStatistics();
    const size_t before = s->engine().targetRecords().size();
    // One more line on a new day: the records must grow by exactly one, and the period list from
    // three days to four.
    writeLog(siteLog() + logLine("192.0.2.9", "04/Jan/2026:08:00:00", "GET /new.html", 200));
    load(*s);
    EXPECT_EQ(s->engine().targetRecords().size(), before + 1);
    EXPECT_EQ(s->periodDays().size(), 4u);
    s->hideStatistics();
    // This load happens while the window is hidden, so the log is attached but nothing is counted,
    // and the record count stays at 0.
    load(*s);
    EXPECT_EQ(s->engine().targetRecords().size(), 0u);
}

TEST_F(SessionTest, EachTabKeepsItsDetailPosition)
{
    auto s = shownOn(int(TargetTab::Directory), 3);
    EXPECT_EQ(s->detailView(), DetailView::Week);
    // The URL tab has had no position set, so it starts at 0 and does not take over the 3 of the
    // Directory tab.
    s->selectTargetTab(int(TargetTab::URL));
    EXPECT_EQ(s->detailPosition(), 0);
    // Position 5 on the URL tab is the Host view. It has to survive the trip to the Directory tab
    // and back.
    s->selectDetailView(5);
    s->selectTargetTab(int(TargetTab::Directory));
    EXPECT_EQ(s->detailPosition(), 3);
    s->selectTargetTab(int(TargetTab::URL));
    EXPECT_EQ(s->detailView(), DetailView::Host);
}

TEST_F(SessionTest, TheTotalTabTurnsOffMethodAndStatusAndFollowsItsItems)
{
    auto s = make();
    // Switched on before the load and the showing, so that the Total tab has rows to select when
    // it is opened.
    s->engine().options().total = true;
    load(*s);
    s->showStatistics();
    s->selectTargetTab(int(TargetTab::Total));
    EXPECT_FALSE(s->methodFilterEnabled());
    EXPECT_FALSE(s->statusFilterEnabled());
    ASSERT_FALSE(s->targetRows().empty());
    const auto keys = targetKeys(*s);
    // Finds a row by its name, so the test does not depend on the order of the items. An unknown
    // name gives keys.size(), one past the last row.
    const auto row = [&](const char *name) {
        return int(std::find(keys.begin(), keys.end(), name) - keys.begin());
    };
    s->selectTargets({row("Access")});
    EXPECT_EQ(s->detailView(), DetailView::Term);
    s->selectTargets({row("Session")});
    EXPECT_EQ(s->detailView(), DetailView::Detail);
    // On this tab the same position can mean another view, depending on the selected item. With
    // Session selected position 5 is Span, while on the URL tab it is Host.
    s->selectDetailView(5);
    EXPECT_EQ(s->detailView(), DetailView::Span);
}

TEST_F(SessionTest, FilterEnabledStatesFollowTheTab)
{
    const struct
    {
        TargetTab tab;
        bool method, status;
    } cases[] = {{TargetTab::Summary, true, true},
                 {TargetTab::Error, true, false},
                 {TargetTab::Total, false, false}};
    auto s = make();
    // No log is loaded and the window stays hidden, which shows that these states follow from the
    // tab alone.
    for (const auto &c : cases) {
        s->selectTargetTab(int(c.tab));
        EXPECT_EQ(s->methodFilterEnabled(), c.method) << int(c.tab);
        EXPECT_EQ(s->statusFilterEnabled(), c.status) << int(c.tab);
    }
}

TEST_F(SessionTest, PeriodListsMoveEachOtherAndClassifyAgain)
{
    auto s = shownOn(int(TargetTab::URL));
    ASSERT_EQ(s->periodDays(),
              (std::vector<RcString>{RcString("2026/01/01"), RcString("2026/01/02"),
                                     RcString("2026/01/03")}));
    // Ending on the first day leaves the three lines of 1 January. The GIF is not listed, so two
    // addresses remain.
    s->choosePeriodEnd(0);
    EXPECT_EQ(s->periodStartIndex(), 0);
    EXPECT_EQ(targetKeys(*s), (std::vector<std::string>{"/docs/", "/index.html"}));
    // The start moves past the end, so the end is pulled along from 0 to 2. The last day has a
    // HEAD and a GET for the same page, which make one row.
    s->choosePeriodStart(2);
    EXPECT_EQ(s->periodEndIndex(), 2);
    EXPECT_EQ(targetKeys(*s), (std::vector<std::string>{"/index.html"}));
    // Now the end moves before the start, and the start is pulled back from 2 to 1. The period
    // cannot turn round; at its smallest it is a single day.
    s->choosePeriodEnd(1);
    EXPECT_EQ(s->periodStartIndex(), 1);
    EXPECT_EQ(s->periodEndIndex(), 1);
}

TEST_F(SessionTest, MethodAndStatusChoicesClassifyAgain)
{
    auto s = shownOn(int(TargetTab::URL));
    const auto methods = s->methodItems();
    ASSERT_EQ(methods.front(), RcString("All Method"));
    ASSERT_EQ(methods.back(), RcString("Others"));
    s->chooseMethod(int(methods.size()) - 1); // Others: the POST is listed, so nothing
    EXPECT_TRUE(s->targetRows().empty());
    s->chooseMethod(0);
    const auto statuses = s->statusItems();
    EXPECT_EQ(statuses[1], RcString("200"));
    // The 404 counts as an error and the 304 does not, so a single address is left.
    s->chooseStatus(int(statuses.size()) - 1); // Errors
    EXPECT_EQ(targetKeys(*s), std::vector<std::string>{"/docs/b.html"});
}

TEST_F(SessionTest, HostClassChoiceRefillsAndKeepsTheSelection)
{
    auto s = shownOn(int(TargetTab::Host));
    const auto keys = targetKeys(*s);
    const int row = int(std::find(keys.begin(), keys.end(), "192.0.2.2") - keys.begin());
    s->selectTargets({row});
    s->chooseHostClass(int(HostClass::Global));
    const auto global = targetKeys(*s);
    EXPECT_EQ(std::count(global.begin(), global.end(), "10.0.0.5"), 0);
    ASSERT_EQ(s->targetSelection().size(), 1u);
    EXPECT_EQ(s->targetCell(s->currentTarget(), 1, CellForm::Text).str(), "192.0.2.2");
}

TEST_F(SessionTest, SortsKeepTheSelectedRows)
{
    auto s = shownOn(int(TargetTab::URL));
    const auto keys = targetKeys(*s);
    s->selectTargets({0, 2});
    // Compared as a set of names, since a sort may swap the two rows and change their indexes.
    const std::set<std::string> before{keys[0], keys[2]};
    // Column 1 comes twice in a row to cover a repeated click on the same heading as well as a
    // change of column.
    for (int column : {1, 1, 2, 0}) {
        s->sortTargets(column, false);
        std::set<std::string> after;
        for (int row : s->targetSelection())
            after.insert(s->targetCell(row, 1, CellForm::Text).str());
        EXPECT_EQ(after, before) << column;
    }
    // The detail list keeps its rows too.
    s->selectDetailView(int(DetailView::Host));
    ASSERT_GE(s->detailRowCount(), 2u);
    s->selectDetailRows({1});
    const std::string picked = s->detailCell(1, 0, CellForm::Text).str();
    s->sortDetail(0, false);
    ASSERT_EQ(s->detailSelection().size(), 1u);
    EXPECT_EQ(s->detailCell(s->detailSelection()[0], 0, CellForm::Text).str(), picked);
}

TEST_F(SessionTest, AFreshHitsColumnSortsAscendingOnTheFirstClick)
{
    auto s = shownOn(int(TargetTab::Directory));
    EXPECT_TRUE(s->viewState(int(TargetTab::Directory)).sort.descending);
    // Column 2 is the hits column. The tab starts out descending, so the first click turns the
    // order round instead of beginning with descending again.
    s->sortTargets(2, false);
    EXPECT_FALSE(s->viewState(int(TargetTab::Directory)).sort.descending);
}

TEST_F(SessionTest, StatusLineTexts)
{
    auto s = shownOn(int(TargetTab::Directory), int(DetailView::Month));
    const size_t targets = s->targetRows().size();
    // With no detail row selected the selected hits are 0 of 6 and the average stands in brackets.
    // It covers the whole list: 6 hits in one month make 6.0.
    EXPECT_EQ(s->statusLine().str(),
              "Directories: " + std::to_string(targets) + " / " + std::to_string(targets) +
                  ",  Entries: 0 / 1,  Hits: 0 / 6 (0.0%),  (Average: 6.0).");
    s->selectDetailRows({0});
    EXPECT_EQ(s->statusLine().str(),
              "Directories: " + std::to_string(targets) + " / " + std::to_string(targets) +
                  ",  Entries: 1 / 1,  Hits: 6 / 6 (100.0%),  Average: 6.0.");
    // View 0 lists single hits, so there are 6 entries, and the hits and average parts drop out of
    // the text.
    s->selectDetailView(0);
    EXPECT_EQ(s->statusLine().str(), "Directories: " + std::to_string(targets) + " / " +
                                         std::to_string(targets) + ",  Entries: 0 / 6.");
}

TEST_F(SessionTest, LookupStatusTexts)
{
    auto s = make();
    lookups.threads = false;
    EXPECT_EQ(s->lookupStatus().str(), "No Lookup Threads.");
    lookups.threads = true;
    lookups.pending = 3;
    EXPECT_EQ(s->lookupStatus().str(), "Querying 3 host names...");
    lookups.pending = 0;
    EXPECT_EQ(s->lookupStatus().str(), "");
}

TEST_F(SessionTest, HostListsQueueTheirHostsInRowOrder)
{
    auto s = shownOn(int(TargetTab::Host));
    EXPECT_TRUE(s->lookupsRequested());
    s->selectDetailView(int(DetailView::Host));
    ASSERT_EQ(lookups.queued.size(), s->detailRowCount());
    // The order matters, not just the set of hosts: the first queued host must be the one in the
    // top row.
    for (size_t row = 0; row < lookups.queued.size(); ++row)
        EXPECT_EQ(lookups.queued[row].text().str(), s->tallyRows()[row].key.str());
    s->hideStatistics();
    EXPECT_FALSE(s->lookupsRequested());
}

TEST_F(SessionTest, AResolvedNameRepaintsItsRows)
{
    auto s = shownOn(int(TargetTab::Host), int(DetailView::Host));
    // The name must be in place before hostResolved is called, because the call passes just the
    // address and the session gets the name from its host name service.
    names.names[parseDottedQuad("192.0.2.3")] = "c.example.jp";
    const StatisticsSession::Repaint r = s->hostResolved(parseDottedQuad("192.0.2.3"));
    ASSERT_GE(r.targetRow, 0);
    // The drawn form shows the resolved name alone, while the text form checked below has the name
    // followed by the address.
    EXPECT_EQ(s->targetCell(r.targetRow, 1, CellForm::Drawn).str(), "c.example.jp");
    ASSERT_EQ(r.detailRows.size(), 1u);
    EXPECT_EQ(s->detailCell(r.detailRows[0], 0, CellForm::Text).str(), "c.example.jp 192.0.2.3");
}

// Times used here: a rebuild at 1000 ms, a name held back at 2000, a rebuild at 6000 because
// exactly 5000 ms have passed, and one at 6100 because no other look-up is pending.
TEST_F(SessionTest, TheDomainViewIsRebuiltAtMostEveryFiveSecondsWhileNamesArrive)
{
    auto s = shownOn(int(TargetTab::Summary), int(DetailView::Domain));
    // Hits whose host has no name yet, read from the querying row. When that row is gone the count
    // is 0, and the uint64_t cast keeps both return types of the lambda the same.
    const auto queryingCount = [&] {
        for (const TallyEntry &e : s->tallyRows())
            if (e.key == kQueryingKey)
                return e.count;
        return uint64_t(0);
    };
    ASSERT_GT(queryingCount(), 0u);
    EXPECT_TRUE(view.blinking);
    // More than one pending look-up is needed for the throttle to apply; with 1 the session would
    // rebuild on every name.
    lookups.pending = 3;
    const auto resolve = [&](const char *address, const char *name, int64_t at) {
        names.names[parseDottedQuad(address)] = name;
        nowMs = at;
        s->hostResolved(parseDottedQuad(address));
        return queryingCount();
    };
    const uint64_t start = queryingCount();
    const uint64_t first = resolve("192.0.2.1", "a.example.jp", 1000); // the first rebuild
    EXPECT_LT(first, start);
    EXPECT_EQ(resolve("192.0.2.2", "b.example.jp", 2000), first); // within 5 s: waits
    // This rebuild also takes in the name that was held back at 2000 ms.
    const uint64_t later = resolve("192.0.2.3", "c.example.jp", 6000);
    EXPECT_LT(later, first);
    // The fake does not count down by itself, so the last look-up is announced here. Without it
    // the call at 6100 ms would fall within the 5 seconds.
    lookups.pending = 1; // the last one rebuilds at once
    EXPECT_EQ(resolve("10.0.0.5", "d.example.jp", 6100), 0u);
    EXPECT_EQ(s->blinkingRow(), -1);
    EXPECT_FALSE(view.blinking);
}

TEST_F(SessionTest, TheQueryingRowBlinksUntilPaused)
{
    auto s = shownOn(int(TargetTab::Summary), int(DetailView::Domain));
    const int row = s->blinkingRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(s->detailCell(row, 0, CellForm::Drawn).str(), kQueryingKey);
    // One tick blanks the drawn cell. The text form keeps its content, so text taken from the list
    // does not depend on the blink phase.
    EXPECT_TRUE(s->blinkTick());
    EXPECT_EQ(s->detailCell(row, 0, CellForm::Drawn).str(), "");
    EXPECT_EQ(s->detailCell(row, 0, CellForm::Text).str(), kQueryingKey);
    // Pausing in the dark phase must bring the text back, or the row would stay blank for as long
    // as the pause lasts.
    s->setUpdatePaused(true);
    EXPECT_FALSE(s->blinkTick());
    EXPECT_EQ(s->detailCell(row, 0, CellForm::Drawn).str(), kQueryingKey);
    EXPECT_FALSE(view.blinking);
    lookups.threads = false; // without look-up threads the timer never starts
    s->setUpdatePaused(false);
    EXPECT_FALSE(view.blinking);
}

TEST_F(SessionTest, ExportWritesWhatTheListsShow)
{
    auto s = shownOn(int(TargetTab::URL), int(DetailView::Month));
    const std::string path = folder.file("out.csv");
    RcString proposed;
    EXPECT_TRUE(s->exportStatistics([&](const RcString &name) {
        proposed = name;
        return std::optional<std::string>(path);
    }));
    // The suffix " (Month).CSV" is 12 characters long; the part before it is left unchecked.
    EXPECT_EQ(proposed.str().substr(proposed.size() - 12), " (Month).CSV");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The file is read in binary so that the CR LF pairs can be compared. A blank line comes
    // before the detail section, and its single month holds all 6 hits.
    EXPECT_NE(text.find("\r\n\r\nMonth,Hits,%\r\n\"2026/01\",6,100.0%\r\n"), std::string::npos)
        << text;
    EXPECT_TRUE(s->exportEnabled());

    // With no target selected the export must return false and tell the user through the prompter.
    s->selectTargets({});
    EXPECT_FALSE(s->exportStatistics([](const RcString &) { return std::nullopt; }));
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back().text, sj("エクスポートできません。"));
}

TEST_F(SessionTest, ColumnsAndPositionsAreWrittenPerView)
{
    {
        auto s = shownOn(int(TargetTab::URL), int(DetailView::Month));
        s->setDetailColumnWidth(0, 77);
        s->selectDetailView(int(DetailView::Day)); // leaving Month writes it
        // The stored value is the width followed by the column title. Column 0 is kept under key
        // "1".
        EXPECT_EQ(settings->getString("Month", "1", "").str(), "77,Month");
        s->chooseHostClass(int(HostClass::Private));
        s->writeClosingState();
    }
    // The key is the number of the tab; "2" is the URL tab.
    EXPECT_EQ(settings->getInt("DetailView", "2", -1), int(DetailView::Day));
    EXPECT_EQ(settings->getInt("Setup", "Access", -1), int(HostClass::Private));
    auto again = make();
    EXPECT_EQ(again->viewState(int(TargetTab::URL)).detailPosition, int(DetailView::Day));
    EXPECT_EQ(again->hostClassIndex(), int(HostClass::Private));
}

TEST_F(SessionTest, AStoredFilterSelectionThatIsNoItemFallsBackToTheFirst)
{
    // Stored before make(), because the session takes its filters from the settings when it is
    // built. One value lies above the list and one below zero.
    settings->putInt("Setup", "Method", 99);
    settings->putInt("Setup", "Status", -2);
    auto s = make();
    EXPECT_EQ(s->engine().methodSelection(), 0);
    EXPECT_EQ(s->engine().statusSelection(), 0);
}

TEST_F(SessionTest, TheTargetListsEqualTheCommandLine)
{
    // The command line gets its own home with a copy of the settings, taken before the session
    // exists, so both sides start from the same state.
    ScratchFolder home;
    ScratchFolder::write(home.file("Quenmark.ini"), [&] {
        std::ifstream in(settings->path(), std::ios::binary);
        std::ostringstream b;
        b << in.rdbuf();
        return b.str();
    }());
    auto s = make();
    load(*s);
    s->showStatistics();
    // Stops before Total, so that tab is not compared here.
    for (int tab = 0; tab < int(TargetTab::Total); ++tab) {
        s->selectTargetTab(tab);
        std::string expected;
        for (size_t row = 0; row < s->targetRows().size(); ++row) {
            for (int c = 0; c < kTargetColumnCount; ++c)
                expected.append(c ? "\t" : "")
                    .append(s->targetCell(int(row), c, CellForm::Text).str());
            expected += '\n';
        }
        const CliResult r = runCli("stats --tab " + std::to_string(tab) + " '" + logPath + "'",
                                   homeIs(home.path()));
        // Keeps the output up to the first blank line, including the newline of the last row:
        // "a\n\nb" becomes "a\n". Without a blank line, npos + 1 wraps to 0 and the result is an
        // empty string.
        EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 1), expected) << tab;
    }
    // And under filters: GET only, global hosts, the last two days.
    s->selectTargetTab(int(TargetTab::URL));
    const auto methods = s->methodItems();
    s->chooseMethod(
        int(std::find(methods.begin(), methods.end(), RcString("GET")) - methods.begin()));
    s->chooseHostClass(int(HostClass::Global));
    // Index 1 is 2 January, the same day as --from below. Two hits pass all three filters: the 404
    // for /docs/b.html and the GET of /index.html on the last day. The POST has a private host and
    // the other request is a HEAD.
    s->choosePeriodStart(1);
    std::string expected;
    for (size_t row = 0; row < s->targetRows().size(); ++row) {
        for (int c = 0; c < kTargetColumnCount; ++c)
            expected.append(c ? "\t" : "").append(s->targetCell(int(row), c, CellForm::Text).str());
        expected += '\n';
    }
    // Guards the final comparison, which would prove little if both sides were empty.
    ASSERT_FALSE(expected.empty());
    const CliResult r =
        runCli("stats --tab 2 --method GET --class 1 --from 2026/01/02 '" + logPath + "'",
               homeIs(home.path()));
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n") + 1), expected);
}

TEST(StatsLayoutTest, TheDividerStaysBetweenItsInitialPositionAndTheGrowth)
{
    const StatsLayout layout;
    const int initial = layout.initialDivider();
    const int height = statisticsDialogTemplate().height;
    // The divider may move down by as much as the window is taller than its template. With 100
    // extra, a wish of +500 becomes +100 and a wish of -50 becomes 0. A window 40 shorter than the
    // template leaves no room, so the divider stays at its initial place.
    EXPECT_EQ(layout.clampDivider(initial - 50, height + 100), initial);
    EXPECT_EQ(layout.clampDivider(initial + 500, height + 100), initial + 100);
    EXPECT_EQ(layout.clampDivider(initial + 10, height - 40), initial);
    const auto placed =
        layout.place(statisticsDialogTemplate().width + 80, height + 100, initial + 40);
    EXPECT_EQ(placed.at(StatsControl::TargetList).y + placed.at(StatsControl::TargetList).height,
              initial + 40);
    const ControlTemplate *exportButton = statisticsDialogTemplate().find(1058);
    // The export button keeps to the right edge and moves by the 80 extra, while the start day
    // list stays where it is.
    EXPECT_EQ(placed.at(StatsControl::Export).x, exportButton->x + 80);
    EXPECT_EQ(placed.at(StatsControl::StartDay).x, statisticsDialogTemplate().find(1050)->x);
}

TEST(StatsLayoutTest, TheStatusLineTakesTheRoomTheLookupStatusLeaves)
{
    const StatsLayout layout;
    const DialogTemplate &t = statisticsDialogTemplate();
    const ControlTemplate &status = *t.find(StatsControl::StatusLine);
    const ControlTemplate &lookup = *t.find(StatsControl::LookupStatus);
    const int gap = lookup.x - (status.x + status.width);
    // The look-up text keeps its template distance from the right edge, so in a window 100 wider
    // its own right edge lies 100 further out.
    const int right = t.width + 100 - (t.width - lookup.x - lookup.width); // the lookup's edge
    struct Case
    {
        int textWidth;
        int lookupWidth;
    };
    // A width of -1 keeps the template width, 0 closes the field completely, 60 is taken as it is,
    // and a text 50 wider than the template is cut to the template width. The right edge stays put
    // each time, so the status line gains what the look-up text gives up.
    for (const Case c : {Case{-1, lookup.width}, Case{0, 0}, Case{60, 60},
                         Case{lookup.width + 50, lookup.width}}) {
        const auto placed =
            layout.place(t.width + 100, t.height, layout.initialDivider(), c.textWidth);
        const StatsRect &l = placed.at(StatsControl::LookupStatus);
        const StatsRect &s = placed.at(StatsControl::StatusLine);
        EXPECT_EQ(l.width, c.lookupWidth) << c.textWidth;
        EXPECT_EQ(l.x + l.width, right) << c.textWidth;
        EXPECT_EQ(s.x + s.width + gap, l.x) << c.textWidth;
    }
}

TEST(StatsLayoutTest, StoredRectanglesApplyOnlyWhenWholeAndOnScreen)
{
    ScratchFolder folder;
    ProfileFile file(folder.file("Quenmark.ini"));
    // The file has no stored rectangle yet, so there is no value rather than an empty rectangle.
    EXPECT_FALSE(storedWindowRect(file, 1280, 1024));
    writeWindowPlacement(file, {10, 20, 640, 480}, true, 300);
    ASSERT_TRUE(storedWindowRect(file, 1280, 1024));
    EXPECT_EQ(*storedWindowRect(file, 1280, 1024), (StatsRect{10, 20, 640, 480}));
    EXPECT_FALSE(storedWindowRect(file, 600, 1024)); // wider than the screen
    // Values that are out of range but present are corrected, not refused: the width 5 becomes 32
    // and the left edge -100 becomes 0, while top and height stay as stored.
    file.putInt("Window", "CX", 5);
    file.putInt("Window", "X", -100);
    EXPECT_EQ(*storedWindowRect(file, 1280, 1024), (StatsRect{0, 20, 32, 480}));
    // The stored divider is limited when it is read back: 999 in a window 10 taller than the
    // template gives the initial place plus 10.
    writeWindowPlacement(file, {}, false, 999);
    const StatsLayout layout;
    EXPECT_EQ(storedDivider(file, layout, statisticsDialogTemplate().height + 10),
              layout.initialDivider() + 10);
}

} // namespace
} // namespace bv::test
