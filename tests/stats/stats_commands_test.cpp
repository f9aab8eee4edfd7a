// The statistics window's commands without widgets: tracking with its questions, the copy
// texts, summary groups made of rows, the menus' enabled states and the viewer's calls.
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "stats/EngineOptions.h"
#include "stats/ScriptedNames.h"
#include "stats/StatisticsSession.h"
#include "stats/StatsCommands.h"
#include "stats/StatsFixture.h"
#include "stats/TargetSheetPort.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bv::test {
namespace {

using C = StatsCommand;
using T = TargetTab;

class RecordingView : public StatisticsView
{
public:
    void changed(unsigned) override {}
    void showWindow(bool visible) override { shown = visible; }
    bool shown = false;
};

// Reports running threads and an empty queue, so that no test depends on real look-ups. queueHosts
// keeps the latest list only, as each call replaces the one before.
class FakeLookups : public StatsLookups
{
public:
    bool hasThreads() const override { return true; }
    int pendingCount() const override { return 0; }
    void clearQueue() override {}
    void queueHosts(const std::vector<HostKey> &hosts) override { queued = hosts; }
    std::vector<HostKey> queued;
};

// The editor answers with the group it was given (or cancels); the sheet is never confirmed.
class FakeSheet : public TargetSheetPort
{
public:
    // The start page is noted before an empty result is returned, so a test can tell that the
    // sheet was opened, and on which page.
    TargetSheetResult openTargetSheet(const TargetSheetRequest &request) override
    {
        pages.push_back(request.startPage);
        return {};
    }
    std::optional<SummaryGroup> editSummaryGroup(const SummaryGroup &group,
                                                 const std::vector<RcString> &) override
    {
        // Noted before the cancel check, so a cancelled edit also appears in the list.
        edited.push_back(group);
        if (cancel)
            return std::nullopt;
        return group;
    }
    std::vector<int> pages;
    std::vector<SummaryGroup> edited;
    bool cancel = false;
};

// Turns each request for the log viewer into one line of text, a word followed by its arguments
// with blanks between them. Tests compare these lines instead of opening a viewer. Bringing the
// viewer to the front leaves no line.
class FakeViewer : public StatisticsViewerPort
{
public:
    void bringViewerToFront() override {}
    void searchLog(int kind, const RcString &server, const RcString &text) override
    {
        calls.push_back("search " + std::to_string(kind) + " " + server.str() + " " + text.str());
    }
    void showRecord(const LogRecord &r, int kind) override
    {
        calls.push_back("record " + std::to_string(kind) + " " + r.request.str());
    }
    void showSession(const LogRecord &r) override { calls.push_back("session " + r.user.str()); }
    void browseUrl(const RcString &server, const RcString &path) override
    {
        calls.push_back("browse " + server.str() + " " + path.str());
    }
    void browseHost(const RcString &host, const RcString &name) override
    {
        calls.push_back("host " + host.str() + " " + name.str());
    }
    void openReferer(const RcString &referer) override
    {
        calls.push_back("referer " + referer.str());
    }
    std::vector<std::string> calls;
};

// Two servers, three days: pages, a directory, a private host, referers of a search site.
std::string siteLog()
{
    // The plus sign in the query stands for a blank, so this referer yields two keywords, blue and
    // sky.
    const std::string search = "http://www.google.co.jp/search?q=Blue+Sky";
    std::string log;
    log +=
        logLine("192.0.2.1", "01/Jan/2026:10:00:00", "GET /index.html", 200, 1000, search, "www");
    // The star in the path is there for the tests that turn a path into a pattern and must escape
    // it.
    log += logLine("192.0.2.1", "01/Jan/2026:10:00:05", "GET /a*b.html", 200, 10, "-", "www");
    log += logLine("192.0.2.2", "01/Jan/2026:11:00:00", "GET /docs/", 200, 20,
                   "http://friend.example/links.html", "www");
    // The only address the fixture's private test accepts, and the only access with a user name.
    log +=
        logLine("10.0.0.5", "02/Jan/2026:09:00:00", "GET /form.html", 200, 30, "-", "ftp", "alice");
    log += logLine("192.0.2.3", "03/Jan/2026:12:00:00", "GET /index.html", 200, 40, "-", "ftp");
    return log;
}

class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Binary mode keeps the bytes and line ends of the test settings unchanged while they are
        // copied.
        std::ifstream in(std::string(BRISVANE_TEST_DATA) + "/stats/Quenmark.ini", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A search site, for the keyword cases.
        ScratchFolder::write(folder.file("Quenmark.ini"),
                             bytes.str() + "\n[Query-Keyword]\n1=google q\n");
        // The file has to be written first, as the profile is opened on the finished copy with the
        // added section.
        settings = std::make_shared<ProfileFile>(folder.file("Quenmark.ini"));
        logPath = folder.file("access.log");
        ScratchFolder::write(logPath, siteLog());
        StatisticsSession::Services services;
        services.prompter = &prompter;
        services.progress = &progress;
        services.hostNames = &names;
        services.lookups = &lookups;
        services.privateTest = [](uint32_t address, const RcString &) {
            return (address >> 24) == 10;
        };
        session = std::make_unique<StatisticsSession>(settings, services);
        session->setView(&view);
        session->setViewerPort(&viewer);
        set = std::make_unique<LogSet>();
        LoadContext context{prompter, nullptr, false};
        // A failed assertion only returns from this function, so the log would stay unattached and
        // the commands unbuilt.
        ASSERT_TRUE(loadLogFiles(*set, {RcString(logPath)}, RcString(), context));
        // The session gets a bare pointer; the fixture keeps ownership of the log set.
        session->attachLogSet(RcString(logPath), RcString(), set.get());
        StatsCommands::Services cs;
        cs.prompter = &prompter;
        cs.sheet = &sheet;
        // The copied text lands in a member, so the real clipboard is never touched.
        cs.copyText = [this](const RcString &text) { clipboard = text.str(); };
        commands = std::make_unique<StatsCommands>(*session, cs);
    }

    void showOn(T tab)
    {
        session->showStatistics();
        session->selectTargetTab(int(tab));
    }
    // Selects the rows whose key is one of `keys`.
    void selectKeys(std::initializer_list<const char *> keys)
    {
        // A key present on both servers selects two rows, and a key that matches nothing selects
        // none without any error. The rows come out in list order, whatever the order of the keys.
        std::vector<int> rows;
        for (size_t row = 0; row < session->targetRows().size(); ++row)
            for (const char *k : keys)
                if (session->targetRows()[row]->key == k)
                    rows.push_back(int(row));
        session->selectTargets(rows);
    }
    std::string selectedKey() const
    {
        // Anything but exactly one selected row gives "(none)", so a test that expects a key also
        // proves that the selection is single.
        if (session->targetSelection().size() != 1)
            return "(none)";
        return session->targetRows()[size_t(session->targetSelection()[0])]->key.str();
    }
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
        for (const auto &m : prompter.messages)
            out.push_back(m.text);
        return out;
    }
    // A copy: the menus are built anew for every call.
    static std::optional<StatsMenuItem> find(const std::vector<StatsMenuItem> &menu, C c)
    {
        // Goes depth first: an item is checked before its submenu, and the submenu before the next
        // item. If an id occurs twice, the first one is returned.
        for (const StatsMenuItem &i : menu) {
            if (i.id == int(c))
                return i;
            if (std::optional<StatsMenuItem> sub = find(i.items, c))
                return sub;
        }
        return std::nullopt;
    }

    // As the first member it is constructed before all the others and destroyed after them.
    ParseSettingsGuard parse{true, false};
    ScratchFolder folder;
    std::shared_ptr<ProfileFile> settings;
    std::string logPath;
    std::unique_ptr<LogSet> set;
    RecordingPrompter prompter;
    RecordingProgressFactory progress;
    ScriptedNames names;
    FakeLookups lookups;
    RecordingView view;
    FakeViewer viewer;
    FakeSheet sheet;
    std::unique_ptr<StatisticsSession> session;
    // Refers to the session, so it has to stay declared after it.
    std::unique_ptr<StatsCommands> commands;
    std::string clipboard;
};

// Put when the target was counted but a display filter, such as the host class, keeps it out of
// the list. It asks whether to widen the display.
const std::string kHidden =
    sj("追跡中の相手は非表示になっています。表示条件を広げて表示しますか？");
// Put when the filters for classifying, such as the period, leave the target out. It asks whether
// to widen them and track again.
const std::string kWiden =
    sj("追跡中の相手は統計の分類結果に入っていません。分類条件を広げて再追跡しますか？");
// A plain notice for a target that is not in the counted results; there is nothing to widen, so no
// answer is scripted for it.
const std::string kAbsent = sj("追跡中の相手は統計の集計結果に入っていません。");

// Walks through the outcomes of tracking: found at once, found after widening a filter, declined,
// and absent from the log.
TEST_F(CommandsTest, TrackingAsksWhatHidesTheTargetAndSelectsIt)
{
    // Which filter is narrowed before tracking starts.
    enum Setup
    {
        Plain,
        GlobalHostsOnly,
        LastDayOnly
    };
    // asked holds the full list of questions in order, so an empty list means that none may
    // appear. selected is compared only when found is true.
    const struct
    {
        const char *name;
        bool shown;
        Setup setup;
        T kind;
        const char *server, *key;
        std::vector<PromptAnswer> answers;
        std::vector<std::string> asked;
        bool found;
        std::string selected;
        T tab;
    } cases[] = {
        {"hidden window, present host",
         false,
         Plain,
         T::Host,
         "www",
         "192.0.2.2",
         {},
         {},
         true,
         "192.0.2.2",
         T::Host},
        {"shown, present URL",
         true,
         Plain,
         T::URL,
         "ftp",
         "/form.html",
         {},
         {},
         true,
         "/form.html",
         T::URL},
        {"private host under Global, yes",
         true,
         GlobalHostsOnly,
         T::Host,
         "ftp",
         "10.0.0.5",
         {PromptAnswer::Yes},
         {kHidden},
         true,
         "10.0.0.5",
         T::Host},
        {"private host under Global, no",
         true,
         GlobalHostsOnly,
         T::Host,
         "ftp",
         "10.0.0.5",
         {PromptAnswer::No},
         {kHidden},
         false,
         "",
         T::Host},
        {"outside the period, yes",
         true,
         LastDayOnly,
         T::URL,
         "ftp",
         "/form.html",
         {PromptAnswer::Yes},
         {kWiden},
         true,
         "/form.html",
         T::URL},
        {"outside the period, no",
         true,
         LastDayOnly,
         T::URL,
         "ftp",
         "/form.html",
         {PromptAnswer::No},
         {kWiden},
         false,
         "",
         T::URL},
        {"not in the log, filters wide",
         true,
         Plain,
         T::URL,
         "www",
         "/nothing.html",
         {},
         {kAbsent},
         false,
         "",
         T::URL},
        {"keyword lower-cased",
         true,
         Plain,
         T::Keyword,
         "",
         "BLUE",
         {},
         {},
         true,
         "blue",
         T::Keyword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each case a new session; otherwise a filter narrowed or widened
        // by one case would change the next.
        SetUp();
        // Starting on Directory, which no case tracks, makes the later check of the current tab
        // meaningful.
        if (c.shown)
            showOn(T::Directory);
        if (c.setup == GlobalHostsOnly) {
            session->selectTargetTab(int(T::Host));
            // Host class 1 is Global, which leaves out 10.0.0.5.
            session->chooseHostClass(1);
        }
        // The period now starts on its last day, 3 January, so the access to /form.html on 2
        // January falls outside.
        if (c.setup == LastDayOnly)
            session->choosePeriodStart(int(session->periodDays().size()) - 1);
        // The prompter outlives the repeated SetUp, so the messages of the previous case have to
        // go before the questions are compared.
        prompter.messages.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(commands->trackFromViewer(int(c.kind), RcString(c.server), RcString(c.key)),
                  c.found);
        EXPECT_TRUE(session->shown());
        // The tab changes to the tracked kind even where the target is not found or the user
        // declines.
        EXPECT_EQ(session->currentTab(), int(c.tab));
        EXPECT_EQ(questions(), c.asked);
        if (c.found) {
            EXPECT_EQ(selectedKey(), c.selected);
        }
        // Reading the first answer is fine here, as both cases with this setup have one, and the
        // setup is tested first.
        if (c.setup == GlobalHostsOnly && c.answers[0] == PromptAnswer::No) {
            EXPECT_EQ(session->hostClassIndex(), 1); // declining leaves the filters
        }
    }
}

TEST_F(CommandsTest, TheOpenTimeSelectionIsStoredCheckedAndTracked)
{
    showOn(T::URL);
    selectKeys({"/form.html"});
    const std::optional<StatsMenuItem> item = find(commands->targetMenu(), C::OpenTimeSelection);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->enabled);
    EXPECT_FALSE(item->checked);
    // Stores the current selection, after which the menu item is checked for as long as the
    // selection equals the stored one.
    commands->runTargetCommand(int(C::OpenTimeSelection));
    // The menu is fetched again because an item found earlier is a copy and would still show the
    // old state.
    EXPECT_TRUE(find(commands->targetMenu(), C::OpenTimeSelection)->checked);
    session->selectDetailView(2); // another detail position: no longer the stored one
    EXPECT_FALSE(find(commands->targetMenu(), C::OpenTimeSelection)->checked);

    // Leaving for another tab first shows that tracking brings back the stored tab along with the
    // row.
    session->selectTargetTab(int(T::Host));
    // Server and key are empty because this kind takes both from the stored selection.
    EXPECT_TRUE(commands->trackTarget(kTrackOpenSelection, RcString(), RcString()));
    EXPECT_EQ(session->currentTab(), int(T::URL));
    EXPECT_EQ(selectedKey(), "/form.html");
}

TEST_F(CommandsTest, CopyTexts)
{
    showOn(T::URL);
    // Two keys but three rows, as /index.html was requested on both servers.
    selectKeys({"/index.html", "/form.html"});
    commands->runTargetCommand(int(C::Copy));
    // List order, CR LF between the lines only.
    EXPECT_EQ(clipboard, "\"ftp\",\"/form.html\",1\r\n\"ftp\",\"/index.html\",1\r\n"
                         "\"www\",\"/index.html\",1");

    // Total's Transfer: a plain byte count.
    session->engine().options().total = true;
    // Turning the option on changes nothing in the rows already counted, so a recount comes before
    // the tab is opened.
    session->recount();
    session->selectTargetTab(int(T::Total));
    selectKeys({"2"});
    ASSERT_EQ(session->targetSelection().size(), 2u); // one per server
    EXPECT_EQ(commands->copyTargetRows().str(),
              "\"ftp\",\"Transfer\",70\r\n\"www\",\"Transfer\",1030");

    // The Detail view's rows are the export's rows without the column line.
    session->selectTargetTab(int(T::URL));
    selectKeys({"/index.html"});
    session->selectDetailView(0);
    // The two selected targets have one access each, which gives the Detail view its two rows.
    session->selectDetailRows({0, 1});
    const CsvExportSource source = session->exportSource();
    EXPECT_EQ(commands->copyDetailRows().str(),
              csvRowLine(source, 0).str() + "\r\n" + csvRowLine(source, 1).str());
}

TEST_F(CommandsTest, RegisteringRowsMakesAnEscapedGroup)
{
    // The new group's number follows the count of stored groups, so the list must be empty for the
    // name to end in 0.
    session->engine().targetSettings().groups.clear();
    showOn(T::URL);
    selectKeys({"/a*b.html", "/form.html"});
    const std::optional<SummaryGroup> group = commands->groupFromSelection();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name.str(), "Summary#0");
    EXPECT_EQ(group->server.str(), "*"); // two servers
    ASSERT_EQ(group->conditions.size(), 2u);
    std::vector<std::string> patterns;
    for (const SummaryCondition &c : group->conditions) {
        EXPECT_EQ(c.field, ConditionField::URL);
        EXPECT_EQ(c.mode, ConditionMode::Match);
        patterns.push_back(c.pattern.str());
    }
    std::sort(patterns.begin(), patterns.end());
    // The star from the path is escaped, or the pattern would match every path that starts with /a
    // and ends in b.html. Sorting first keeps the check independent of the order of the
    // conditions.
    EXPECT_EQ(patterns, (std::vector<std::string>{"/a\\*b.html", "/form.html"}));

    // A cancelled editor must leave the settings as they were; the same command then stores the
    // group once the editor accepts it.
    sheet.cancel = true;
    commands->runTargetCommand(int(C::Group));
    EXPECT_TRUE(session->engine().targetSettings().groups.empty());
    sheet.cancel = false;
    commands->runTargetCommand(int(C::Group));
    ASSERT_EQ(session->engine().targetSettings().groups.size(), 1u);
    session->selectTargetTab(int(T::Summary));
    ASSERT_EQ(session->targetRows().size(), 2u); // counted again: the group on each server
    EXPECT_EQ(session->targetRows()[0]->key.str(), "000");

    // Directories end in "*"; one server stays that server.
    session->selectTargetTab(int(T::Directory));
    selectKeys({"/docs/", "/"});
    const std::optional<SummaryGroup> dirs = commands->groupFromSelection();
    ASSERT_TRUE(dirs);
    // One group is stored by now, so the next proposed name ends in 1.
    EXPECT_EQ(dirs->name.str(), "Summary#1");
    ASSERT_FALSE(dirs->conditions.empty());
    for (const SummaryCondition &c : dirs->conditions)
        EXPECT_TRUE(c.pattern.view().ends_with("*"));
}

TEST_F(CommandsTest, EditingAndDeletingGroupsOnTheSummaryTab)
{
    SummaryGroup g{RcString("*"),
                   RcString("pages"),
                   {SummaryCondition{ConditionField::URL, ConditionMode::Match, RcString("*")}}};
    // Two equal groups are still told apart by position, as keys 000 and 001.
    session->engine().targetSettings().groups = {g, g};
    showOn(T::Summary);
    ASSERT_EQ(session->targetRows().size(), 4u); // two groups on two servers
    selectKeys({"001"});
    // The key 001 selects its row on both servers, so the selection is cut to one row: the item
    // edits a group only for a single row.
    session->selectTargets({session->targetSelection()[0]});
    EXPECT_EQ(find(commands->targetMenu(), C::Group)->text.str(), sj("集計グループを編集"));
    commands->runTargetCommand(int(C::Group));
    ASSERT_EQ(sheet.edited.size(), 1u);
    session->selectTargets({0, 1, 2, 3});
    // With several rows the same command is worded as tidying up the groups, and it opens the
    // settings sheet on page 2 instead of the group editor.
    EXPECT_EQ(find(commands->targetMenu(), C::Group)->text.str(), sj("集計グループの整理"));
    commands->runTargetCommand(int(C::Group));
    EXPECT_EQ(sheet.pages, std::vector<int>{2});
    // Deleting with all rows selected removes both groups, and the list and its selection have to
    // be empty afterwards.
    commands->runTargetCommand(int(C::Delete));
    EXPECT_TRUE(session->engine().targetSettings().groups.empty());
    EXPECT_TRUE(session->targetRows().empty());
    EXPECT_TRUE(session->targetSelection().empty());
}

TEST_F(CommandsTest, TargetMenuEnabledStates)
{
    names.names[parseDottedQuad("192.0.2.1")] = "one.example";
    // SearchLog needs a single row and Group at least two. For a host, LookUp and BrowseHost
    // exclude each other: a host without a name can be looked up, and one with a name can be
    // browsed.
    const struct
    {
        T tab;
        std::vector<const char *> keys;
        C command;
        bool enabled;
    } cases[] = {
        {T::URL, {"/form.html"}, C::SearchLog, true},
        {T::URL, {"/form.html", "/a*b.html"}, C::SearchLog, false},
        {T::URL, {"/form.html"}, C::Group, false}, // one row: no group
        {T::URL, {"/form.html", "/a*b.html"}, C::Group, true},
        {T::URL, {"/form.html"}, C::Address, true},
        {T::URL, {}, C::Copy, false},
        {T::URL, {}, C::Delete, false},
        {T::URL, {}, C::Recount, true},
        {T::Host, {"192.0.2.1"}, C::LookUp, false}, // has a name
        {T::Host, {"192.0.2.1"}, C::BrowseHost, true},
        {T::Host, {"192.0.2.2"}, C::LookUp, true},
        {T::Host, {"192.0.2.2"}, C::BrowseHost, false},
        {T::Referer, {"http://friend.example/links.html"}, C::BrowseReferer, true},
        {T::Referer, {"http://friend.example/links.html"}, C::LocalDomain, true},
    };
    showOn(T::URL);
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.command));
        session->selectTargetTab(int(c.tab));
        std::vector<int> rows;
        for (size_t row = 0; row < session->targetRows().size(); ++row)
            for (const char *k : c.keys)
                if (session->targetRows()[row]->key == k)
                    rows.push_back(int(row));
        // Without this check a mistyped key would leave nothing selected, and a case that expects
        // a disabled item could pass for the wrong reason.
        ASSERT_EQ(rows.size(), c.keys.size());
        session->selectTargets(rows);
        const std::optional<StatsMenuItem> item = find(commands->targetMenu(), c.command);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->enabled, c.enabled);
    }
    // The default item is the tab's browse or look-up item.
    session->selectTargetTab(int(T::Host));
    EXPECT_TRUE(find(commands->targetMenu(), C::LookUp)->isDefault);
    EXPECT_FALSE(find(commands->targetMenu(), C::BrowseHost)->isDefault);
}

TEST_F(CommandsTest, DetailMenuTrackingAndKeywords)
{
    showOn(T::URL);
    selectKeys({"/index.html"});
    // Detail views are chosen by their position on the tab, so the wanted view is searched for.
    // The result is false if the tab does not have it.
    const auto toView = [&](DetailView v) {
        for (int p = 0; p < detailTabCount(int(T::URL)); ++p)
            if (detailViewAt(int(T::URL), p, false) == v) {
                session->selectDetailView(p);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(toView(DetailView::Host));
    session->selectDetailRows({0});
    const std::optional<StatsMenuItem> host = find(commands->detailMenu(), C::TrackHost);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->enabled);
    // Tracking from a detail row leaves the URL tab for the tab of the tracked kind.
    commands->runDetailCommand(int(C::TrackHost));
    EXPECT_EQ(session->currentTab(), int(T::Host));
    EXPECT_FALSE(selectedKey().empty());

    session->selectTargetTab(int(T::URL));
    selectKeys({"/index.html"});
    ASSERT_TRUE(toView(DetailView::Referer));
    // The page has several referers, so the row is found by its prefix instead of a fixed
    // position.
    for (size_t row = 0; row < session->tallyRows().size(); ++row)
        if (session->tallyRows()[row].key.view().starts_with("http://www.google"))
            session->selectDetailRows({int(row)});
    ASSERT_EQ(session->detailSelection().size(), 1u);
    const std::vector<RcString> words = commands->trackingKeywords();
    ASSERT_EQ(words.size(), 2u); // split into words, lower-cased
    EXPECT_EQ(words[0].str(), "blue");
    EXPECT_EQ(words[1].str(), "sky");
    const StatsMenuItem *keyword = nullptr;
    // Kept in a local because the pointer found below refers to an item inside it; a temporary
    // menu would be gone by the time it is used.
    const std::vector<StatsMenuItem> menu = commands->detailMenu();
    for (const StatsMenuItem &i : menu)
        if (!i.items.empty() && i.text.str() == sj("Keywordを追跡(&K)"))
            keyword = &i;
    ASSERT_TRUE(keyword); // several keywords: a submenu
    // The words are numbered from 0 behind the base id, so base + 1 is the second word, sky.
    commands->runDetailCommand(int(C::KeywordBase) + 1);
    EXPECT_EQ(session->currentTab(), int(T::Keyword));
    EXPECT_EQ(selectedKey(), "sky");
}

TEST_F(CommandsTest, AKeywordListIsCutAtThirtyTwo)
{
    std::string words;
    // Builds w0+w1 and so on up to w39, forty words where thirty-two are kept.
    for (int i = 0; i < 40; ++i)
        words += (i ? "+w" : "w") + std::to_string(i);
    ScratchFolder::write(
        logPath, siteLog() + logLine("192.0.2.9", "03/Jan/2026:13:00:00", "GET /index.html", 200,
                                     10, "http://www.google.com/search?q=" + words, "www"));
    // The rewritten log is loaded into a new set and attached again, so that the session counts
    // the added line.
    set = std::make_unique<LogSet>();
    LoadContext context{prompter, nullptr, false};
    ASSERT_TRUE(loadLogFiles(*set, {RcString(logPath)}, RcString(), context));
    session->attachLogSet(RcString(logPath), RcString(), set.get());
    showOn(T::URL);
    selectKeys({"/index.html"});
    for (int p = 0; p < detailTabCount(int(T::URL)); ++p)
        if (detailViewAt(int(T::URL), p, false) == DetailView::Referer)
            session->selectDetailView(p);
    // The longer prefix with .com leaves out the co.jp search referer that the page also has.
    for (size_t row = 0; row < session->tallyRows().size(); ++row)
        if (session->tallyRows()[row].key.view().starts_with("http://www.google.com"))
            session->selectDetailRows({int(row)});
    ASSERT_EQ(session->detailSelection().size(), 1u);
    // The optional flag tells the caller that words were dropped, which the returned size alone
    // cannot show.
    bool cut = false;
    EXPECT_EQ(commands->trackingKeywords(&cut).size(), 32u);
    EXPECT_TRUE(cut);
    const StatsMenuItem *keyword = nullptr;
    const std::vector<StatsMenuItem> menu = commands->detailMenu();
    for (const StatsMenuItem &i : menu)
        if (!i.items.empty() && i.text.str() == sj("Keywordを追跡(&K)"))
            keyword = &i;
    ASSERT_TRUE(keyword);
    ASSERT_EQ(keyword->items.size(), 36u); // cut, separator, 32 words, separator, cut
    // The notice about the cut stands at both ends of the submenu and cannot be chosen.
    EXPECT_EQ(keyword->items.front().id, int(C::KeywordsCut));
    EXPECT_FALSE(keyword->items.front().enabled);
    EXPECT_TRUE(keyword->items[1].separator());
    EXPECT_EQ(keyword->items.back().id, int(C::KeywordsCut));
}

TEST_F(CommandsTest, OptionTogglesWriteTheirKeys)
{
    showOn(T::Referer);
    // The two gather commands share one option with the values 1 and 2, and choosing the active
    // one again sets it to 0.
    commands->runTargetCommand(int(C::GatherSearch));
    EXPECT_EQ(session->engine().options().omitReferer, 1);
    // Read back from the settings, which shows that the command stored the option and did not just
    // change it in memory.
    EXPECT_EQ(readEngineOptions(*settings).omitReferer, 1);
    commands->runTargetCommand(int(C::GatherSearch));
    EXPECT_EQ(session->engine().options().omitReferer, 0); // twice: back to 0
    commands->runTargetCommand(int(C::GatherNonSearch));
    EXPECT_EQ(readEngineOptions(*settings).omitReferer, 2);

    session->selectTargetTab(int(T::Directory));
    // The directory level is added to the base id, so base + 3 sets level 3, and the menu item
    // with that id is the one that gets checked.
    commands->runTargetCommand(int(C::TargetDirectoryLevelBase) + 3);
    EXPECT_EQ(readEngineOptions(*settings).targetDirectoryLevel, 3);
    const std::optional<StatsMenuItem> level =
        find(commands->targetMenu(), C(int(C::TargetDirectoryLevelBase) + 3));
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->checked);
}

TEST_F(CommandsTest, SearchKindsReachTheViewer)
{
    showOn(T::User);
    selectKeys({"alice"});
    commands->searchKey(false);
    ASSERT_EQ(viewer.calls.size(), 1u);
    // The server comes from the selected row, as the test passes none.
    EXPECT_EQ(viewer.calls[0], "search 3 ftp alice");

    viewer.calls.clear();
    session->selectTargetTab(int(T::URL));
    selectKeys({"/form.html"});
    session->selectDetailView(0); // the Detail view
    session->selectDetailRows({0});
    commands->detailDoubleClicked();
    // A double click on an access in the Detail view shows that record, identified here by its
    // request line.
    EXPECT_EQ(viewer.calls, std::vector<std::string>{"record 1 GET /form.html"});
}

TEST_F(CommandsTest, TheViewersTargetCallsChangeTheSettings)
{
    showOn(T::URL);
    const size_t rows = session->targetRows().size();
    // A reference, so the checks below see each change without fetching the list again.
    std::vector<TargetAddress> &addresses = session->engine().targetSettings().addresses;
    const size_t stored = addresses.size();
    // The star is escaped for storing, since the caller means a literal path and the list holds
    // patterns.
    commands->addTargetAddress(RcString("www"), RcString("/new*.html"));
    ASSERT_EQ(addresses.size(), stored + 1);
    EXPECT_EQ(addresses.back().pattern.str(), "/new\\*.html");
    // The path occurs nowhere in the log, so the extra row comes from the setting alone.
    EXPECT_EQ(session->targetRows().size(), rows + 1); // shown on the URL tab: listed at once
    commands->addTargetAddress(RcString("www"), RcString("/new*.html")); // already there
    EXPECT_EQ(addresses.size(), stored + 1);
    // Removing takes the plain path as well, so it has to be escaped the same way before it can
    // equal the stored pattern.
    commands->removeTargetAddress(RcString("www"), RcString("/new*.html"));
    EXPECT_EQ(addresses.size(), stored);
    EXPECT_EQ(session->targetRows().size(), rows);

    // Given in capitals and found in lower case.
    commands->addTargetFileType(RcString("PDF"));
    EXPECT_TRUE(session->engine().targetSettings().hasExtension("pdf"));
    // An empty file type stands for directories, so it clears the dir flag and no extension is
    // involved.
    commands->removeTargetFileType(RcString(""));
    EXPECT_FALSE(session->engine().targetSettings().dir);
    // Loaded anew from the settings, which shows that both changes were stored for this log.
    const TargetSettings onDisk = loadTargetSettings(*settings, RcString(logPath), false);
    EXPECT_TRUE(onDisk.hasExtension("pdf"));
    EXPECT_FALSE(onDisk.dir);
}

TEST_F(CommandsTest, TheTotalTabAsksForItsCounting)
{
    showOn(T::URL);
    // Declining the question leaves the current tab open and the counting off.
    prompter.answers = {PromptAnswer::No};
    EXPECT_FALSE(commands->chooseTotalTab());
    EXPECT_EQ(questions(),
              std::vector<std::string>{sj("Total の集計が設定されていません。設定しますか？")});
    EXPECT_EQ(session->currentTab(), int(T::URL));
    // Yes opens the Total page without the recount prompt; still off: back to the tab.
    EXPECT_FALSE(commands->chooseTotalTab());
    EXPECT_EQ(sheet.pages, std::vector<int>{4});
}

} // namespace
} // namespace bv::test
