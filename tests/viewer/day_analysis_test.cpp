/*
 * These tests follow a day from log lines to what the window shows. groupRuns() collects
 * neighbouring records of one visitor into runs, and mergeRuns() joins runs that belong together
 * into sessions; DaySessionBuilder has to give the same result in one step. Most other tests go
 * through Viewer, which loads a small log, sets the model's options and shows the newest day, and
 * then check rows, counters, selections and prompts. The last groups cover reading the day's lines
 * from the file and the texts of single cells.
 */
#include "support/TestNames.h"
#include "viewer/DayAnalysis.h"
#include "viewer/ViewerCells.h"
#include "viewer/ViewerModel.h"

#include "foundation/TextFormat.h"
#include "platform/TextCodec.h"
#include "support/Recording.h"
#include "viewer/DayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <set>

namespace bv {
namespace {

using test::Access;
using test::DayFixture;

// Private hosts are 10.x.x.x; names and the filter settings are recorded.
class TestServices : public ViewerServices
{
public:
    bool isPrivateHost(const HostKey &h) override { return (h.address >> 24) == 10; }
    // Each call replaces the batch before it, so a test sees the latest one only.
    void queueHosts(const std::vector<HostKey> &hosts) override { queued = hosts; }
    RcString displayName(const HostKey &h) override
    {
        return h.address == 0xC0000201u ? RcString("one.example.jp") : RcString();
    }
    void writeFilterSettings(int hostClass, bool hide0) override
    {
        written.push_back({hostClass, hide0});
    }
    std::vector<HostKey> queued;
    std::vector<std::pair<int, bool>> written;
};

// Ties one scratch log to one model and its recording helpers. A test calls show() with its
// accesses, or fills `day` itself and hands the set to the model.
struct Viewer
{
    explicit Viewer(const std::string &name) : day(name), model(prompter, &progress, services) {}

    // The defaults let a visitor pause for 600 seconds and keep every address apart, since the
    // mask has all its bits set.
    ViewerModel &show(const std::vector<Access> &accesses, int32_t sessionSeconds = 600,
                      uint32_t mask = 0xFFFFFFFFu)
    {
        day.load(accesses);
        // The pause and the mask are set before the day is shown, so the sessions are built with
        // them.
        model.setSessionSeconds(sessionSeconds);
        model.setHostMask(mask);
        model.setLogSet(&day.set());
        model.showNewestDay();
        return model;
    }
    // The shown sessions as "host count extent".
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int32_t i : model.shownSessions()) {
            const Session &s = model.sessions()[i];
            // The count is the session's own records, while the extent runs from its first record
            // to its last and includes those of others in between. A visitor with records 0 and 2
            // has count 2 and extent 3. A "*" after the host marks a session of several addresses.
            out.push_back(hostText(s.address, s.hostName, s.multiHost).str() + " " +
                          std::to_string(s.count) + " " + std::to_string(s.extent));
        }
        return out;
    }

    // The log, the prompter, the progress factory and the services come before the model, which is
    // built with references to the last three.
    DayFixture day;
    test::RecordingPrompter prompter;
    test::RecordingProgressFactory progress;
    TestServices services;
    ViewerModel model;
};

using Rows = std::vector<std::string>;

// --- grouping and merging -------------------------------------------------------------------

struct GroupingCase
{
    // Also names the scratch log of the case.
    const char *name;
    std::vector<Access> accesses;
    uint32_t mask;
    // The expected sessions in the form and order of Viewer::rows().
    Rows rows;
};

// The cases run under the suite name Sessions/Grouping, so the plain tests of the suite Grouping
// below can have another base class without a clash.
class Grouping : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(Grouping, GivesTheSessions)
{
    const GroupingCase &c = GetParam();
    Viewer v(c.name);
    v.show(c.accesses, 600, c.mask);
    EXPECT_EQ(v.rows(), c.rows);
}

// Rows stand in order of first access. In the case "names", host.example.jp has records 1 and 3
// with the upper-case host between them, which makes count 2 and extent 3.
INSTANTIATE_TEST_SUITE_P(
    Sessions, Grouping,
    ::testing::Values(
        // The second pause is 601 seconds; a pause of exactly 600 continues.
        GroupingCase{
            "pause",
            {{"192.0.2.1", "10:00:00"}, {"192.0.2.1", "10:10:00"}, {"192.0.2.1", "10:20:01"}},
            0xFFFFFFFFu,
            {"192.0.2.1 2 2", "192.0.2.1 1 1"}},
        // Interleaved visitors: the merge joins A's two runs over B's access.
        GroupingCase{
            "interleaved",
            {{"192.0.2.1", "10:00:00"}, {"192.0.2.2", "10:01:00"}, {"192.0.2.1", "10:02:00"}},
            0xFFFFFFFFu,
            {"192.0.2.1 2 3", "192.0.2.2 1 1"}},
        // Under a /24 mask two addresses form one session, marked with "*".
        GroupingCase{
            "mask",
            {{"192.0.2.1", "10:00:00"}, {"192.0.2.7", "10:00:05"}, {"198.51.100.1", "10:00:06"}},
            0xFFFFFF00u,
            {"192.0.2.1* 2 2", "198.51.100.1 1 1"}},
        // A name never joins an address, and names compare with their case.
        GroupingCase{"names",
                     {{"192.0.2.1", "10:00:00"},
                      {"host.example.jp", "10:00:01"},
                      {"HOST.example.jp", "10:00:02"},
                      {"host.example.jp", "10:00:03"}},
                     0xFFFFFFFFu,
                     {"192.0.2.1 1 1", "host.example.jp 2 3", "HOST.example.jp 1 1"}},
        // The same host with another user is another visitor.
        GroupingCase{"users",
                     {{"192.0.2.1", "10:00:00"}, {"192.0.2.1", "10:00:01", "www", "tanaka"}},
                     0xFFFFFFFFu,
                     {"192.0.2.1 1 1", "192.0.2.1 1 1"}}),
    bv::test::CaseName());

TEST(Grouping, InterleavedSessionListsOnlyItsOwnRecords)
{
    Viewer v("own_records");
    ViewerModel &m =
        v.show({{"192.0.2.1", "10:00:00"}, {"192.0.2.2", "10:01:00"}, {"192.0.2.1", "10:02:00"}});
    // The session's extent covers records 0 to 2, so the list has to leave out record 1, which
    // belongs to the other visitor.
    EXPECT_EQ(m.sessionRecords(m.sessions()[0]), (std::vector<int32_t>{0, 2}));
}

TEST(Grouping, ExpandingANetworkSplitsOnlyThatNetwork)
{
    Viewer v("expand");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00"},
                             {"192.0.2.7", "10:00:05"},
                             {"198.51.100.1", "10:00:06"},
                             {"198.51.100.9", "10:00:07"}},
                            600, 0xFFFFFF00u);
    ASSERT_TRUE(m.sessions()[0].multiHost);
    m.analyseDay(m.sessions()[0].address & m.hostMask());
    EXPECT_EQ(m.expandedNetwork(), 0xC0000200u);
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1 1 1", "192.0.2.7 1 1", "198.51.100.1* 2 2"}));
    // Without an argument no network is expanded, and the two addresses share a row again.
    m.analyseDay();
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1* 2 2", "198.51.100.1* 2 2"}));
}

TEST(Grouping, SpansAndTheirTexts)
{
    Viewer v("spans");
    // The second visitor's lines are out of time order.
    ViewerModel &m = v.show({{"192.0.2.1", "23:58:00"},
                             {"192.0.2.1", "23:59:59"},
                             {"192.0.2.2", "12:00:30"},
                             {"192.0.2.2", "12:00:00"}});
    ASSERT_EQ(m.sessions().size(), 2u);
    const Session &a = m.sessions()[0];
    // From 23:58:00 to 23:59:59 is 119 seconds.
    EXPECT_EQ(a.span, 119);
    // The end field holds the length of the session as hours, minutes and seconds, here 0:01:59,
    // and not the clock time of the last access.
    EXPECT_EQ(a.end.hour * 3600 + a.end.minute * 60 + a.end.second, 119);
    // Minutes below ten get a space in front when there are no hours. A negative span puts its
    // sign before that space, as in "- 0:30" below.
    EXPECT_EQ(sessionCellText(a, SessionColumn::Span, CellUse::Paint, nullptr).str(), " 1:59");
    const Session &b = m.sessions()[1];
    // The lines are taken in file order, 12:00:30 and then 12:00:00, so the span is negative.
    // Going back in time does not start a new session here.
    EXPECT_EQ(b.span, -30);
    EXPECT_EQ(sessionCellText(b, SessionColumn::Span, CellUse::Paint, nullptr).str(), "- 0:30");

    // Sorting by span is numeric, and descending is the exact reverse.
    m.sortSessions(SessionColumn::Span, false);
    EXPECT_EQ(m.shownSession(0).span, -30);
    m.sortSessions(SessionColumn::Span, true);
    EXPECT_EQ(m.shownSession(0).span, 119);
}

// Sizes of 2^63 - 1 (a damaged or hostile log) do not wrap the byte sums into negative
// numbers: the sessions, the counters and the record list's total hold at 2^63 - 1.
TEST(Grouping, ByteSumsHoldAtTheLargestSize)
{
    constexpr long long kMax = 9223372036854775807LL;
    Viewer v("huge");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www", "-", 200, kMax},
                             {"192.0.2.1", "10:00:10", "www", "-", 200, kMax},
                             {"192.0.2.2", "10:00:20", "www", "-", 200, kMax}});
    // This total is summed by the fixture with saturatingAdd(), the sums below by the code under
    // test.
    EXPECT_EQ(v.day.set().byteTotal, kMax);
    ASSERT_EQ(m.sessions().size(), 2u);
    // The first session adds two of the largest sizes and the second has just one, so both end at
    // the same value.
    for (const Session &s : m.sessions())
        EXPECT_EQ(s.bytes, kMax);
    const RcString most = formatBytesShort(kMax);
    EXPECT_EQ(m.counterText(MainControl::ByteCounter).str(), most.str() + " / " + most.str());
    // With both rows selected, the detail adds up the records of both sessions, which is one more
    // sum that could overflow.
    m.selectSessionRows({0, 1}, 0, 0);
    EXPECT_EQ(m.detail().recordBytes, most);
}

// The merge with its index over run starts gives exactly what the plain scan gives, also for
// lines out of time order and for negative and zero continuation times.
TEST(Grouping, IndexedMergeEqualsPlainScan)
{
    // The fixed seed lets a failing round be repeated; the round number is in the message.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<LogRecord> records(1 + random() % 300);
        int t = 36000;
        for (LogRecord &r : records) {
            // Time moves on by 0 to 399 seconds, and about one step in ten also goes back by 900,
            // so the lines are often out of order.
            t += int(random() % 400) - (random() % 10 == 0 ? 900 : 0);
            // Keeps the time within one day: 86399 is 23:59:59, and the start value 36000 is
            // 10:00:00.
            t = std::clamp(t, 0, 86399);
            r.dateTime = {2026, 1, 10, uint8_t(t / 3600), uint8_t(t / 60 % 60), uint8_t(t % 60)};
            r.address = 0xC0000200u + random() % 6;
            if (random() % 8 == 0) {
                // A named host has all address bits set and is told apart by its name.
                r.address = 0xFFFFFFFFu;
                r.hostName = random() % 2 ? RcString("a.example.jp") : RcString("b.example.jp");
            }
            r.server = random() % 4 ? RcString("www") : RcString("www2");
            r.user = DashValue();
            r.size = random() % 1000;
        }
        // The cycles of 4, 3 and 5 rounds have no common factor, so every combination of pause,
        // mask and expansion comes up within 60 rounds.
        const int32_t seconds = std::array<int32_t, 4>{600, 60, 0, -5}[round % 4];
        // The mask 0xFFFFFFFC joins .0 to .3 and .4 to .5. The second value is the expanded
        // network: 0xC0000204 splits .4 and .5 again, and 0xFFFFFFFF stands for none.
        const HostRule rule{round % 3 ? 0xFFFFFFFCu : 0xFFFFFFFFu,
                            round % 5 == 0 ? 0xC0000204u : 0xFFFFFFFFu};
        std::vector<Session> runs1, runs2, indexed, scanned;
        groupRuns(records, seconds, rule, runs1);
        // Each merge gets its own copy of the runs, so neither can see what the other did to them.
        runs2 = runs1;
        mergeRuns(runs1, seconds, rule, indexed);
        mergeRunsByScan(runs2, seconds, rule, scanned);
        // Stops the test on different sizes, since the loop below uses one index for both lists.
        ASSERT_EQ(indexed.size(), scanned.size()) << "round " << round;
        for (size_t i = 0; i < indexed.size(); ++i) {
            EXPECT_EQ(indexed[i].firstRecord, scanned[i].firstRecord);
            EXPECT_EQ(indexed[i].extent, scanned[i].extent);
            EXPECT_EQ(indexed[i].count, scanned[i].count);
            EXPECT_EQ(indexed[i].bytes, scanned[i].bytes);
            EXPECT_EQ(indexed[i].span, scanned[i].span);
            EXPECT_EQ(indexed[i].multiHost, scanned[i].multiHost);
        }
    }
}

// The builder's threads give the sessions of both passes, field by field: random days with the
// same texts in several buffers (as threads pool them), times out of order and falling for long
// stretches, sizes whose sums saturate, negative and zero continuation times, masks and an
// expanded network. Each builder keeps its scratch memory from one day to the next.
TEST(SessionThreads, BuilderEqualsBothPasses)
{
    std::mt19937 random(11);
    // Texts with equal bytes may or may not share a buffer, so a comparison by buffer address
    // alone would split visitors that belong together.
    const auto text = [&](const char *bytes) {
        // A shared buffer or a fresh one with the same bytes.
        static const RcString shared[] = {RcString("www"), RcString("www2"),
                                          RcString("a.example.jp"), RcString("b.example.jp"),
                                          RcString("john")};
        for (const RcString &s : shared)
            if (s == bytes && random() % 2)
                return s;
        return RcString(bytes);
    };
    // The builders live through all rounds, so anything left in their scratch memory from an
    // earlier day would show up as a difference.
    DaySessionBuilder builders[] = {DaySessionBuilder(1), DaySessionBuilder(2),
                                    DaySessionBuilder(3), DaySessionBuilder(8)};
    for (int round = 0; round < 150; ++round) {
        // One round in ten may have up to 5000 records and the others up to 400, so short days
        // follow long ones in the same builder.
        std::vector<LogRecord> records(1 + random() % (round % 10 == 0 ? 5000 : 400));
        int t = 36000;
        const bool falling = round % 7 == 0;
        for (size_t i = 0; i < records.size(); ++i) {
            LogRecord &r = records[i];
            // In every seventh round the first 200 of each 300 records step back by 0 to 29
            // seconds each, and the next 100 move as in the other rounds.
            if (falling && i % 300 < 200)
                t -= int(random() % 30);
            else
                t += int(random() % 400) - (random() % 10 == 0 ? 900 : 0);
            t = std::clamp(t, 0, 86399);
            r.dateTime = {2026, 1, 10, uint8_t(t / 3600), uint8_t(t / 60 % 60), uint8_t(t % 60)};
            r.address = 0xC0000200u + random() % 6;
            if (random() % 8 == 0) {
                r.address = 0xFFFFFFFFu;
                r.hostName = text(random() % 2 ? "a.example.jp" : "b.example.jp");
            }
            r.server = text(random() % 4 ? "www" : "www2");
            // About two thirds get DashValue(), a sixth a separately made "-" and a sixth "john".
            r.user = random() % 3 ? DashValue() : random() % 2 ? RcString("-") : text("john");
            // About one size in 50 lies within 2 of the largest value, and some others are zero or
            // negative. With both kinds the order of saturating sums matters: max + max - 5 gives
            // max - 5, but max + (max - 5) gives max. The builder's byte sums must therefore agree
            // with those of the two passes even then.
            r.size = random() % 50 == 0
                         ? std::numeric_limits<int64_t>::max() - int64_t(random() % 3)
                     : random() % 60 == 0 ? -int64_t(random() % 1000)
                                          : int64_t(random() % 1000);
        }
        const int32_t seconds = std::array<int32_t, 4>{600, 60, 0, -5}[round % 4];
        const HostRule rule{round % 3 ? 0xFFFFFFFCu : 0xFFFFFFFFu,
                            round % 5 == 0 ? 0xC0000204u : 0xFFFFFFFFu};
        std::vector<Session> runs, expected;
        groupRuns(records, seconds, rule, runs);
        // The two passes, one after the other, give the expected sessions for every builder.
        mergeRuns(runs, seconds, rule, expected);
        for (DaySessionBuilder &builder : builders) {
            std::vector<Session> built;
            builder.build(records, seconds, rule, built);
            ASSERT_EQ(built.size(), expected.size()) << "round " << round;
            for (size_t i = 0; i < built.size(); ++i) {
                const Session &a = built[i], &b = expected[i];
                // The first difference ends the test, and the message gives the round and the
                // session.
                ASSERT_TRUE(a.start == b.start && a.end == b.end) << round << " " << i;
                ASSERT_EQ(a.address, b.address) << round << " " << i;
                ASSERT_EQ(a.hostName, b.hostName) << round << " " << i;
                ASSERT_EQ(a.server, b.server) << round << " " << i;
                ASSERT_EQ(a.user, b.user) << round << " " << i;
                ASSERT_EQ(a.firstRecord, b.firstRecord) << round << " " << i;
                ASSERT_EQ(a.extent, b.extent) << round << " " << i;
                ASSERT_EQ(a.count, b.count) << round << " " << i;
                ASSERT_EQ(a.bytes, b.bytes) << round << " " << i;
                ASSERT_EQ(a.multiHost, b.multiHost) << round << " " << i;
                ASSERT_EQ(a.visible, b.visible) << round << " " << i;
                ASSERT_EQ(a.span, b.span) << round << " " << i;
            }
        }
    }
    // The output starts with one session in it, so an empty day has to clear the list and not just
    // add nothing. The builder used has worked through all the rounds before.
    std::vector<Session> none{Session()};
    builders[3].build({}, 600, HostRule{}, none);
    EXPECT_TRUE(none.empty());
}

// --- filters, counters and navigation -----------------------------------------------------

TEST(Filters, ServerPrefixAndHostClass)
{
    Viewer v("filters");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www"},
                             {"192.0.2.2", "10:00:01", "www2"},
                             {"10.0.0.1", "10:00:02", "shop"}});
    // The servers are sorted by name, not by their order in the log, and the entry for all servers
    // comes first. That makes "www" number 2.
    EXPECT_EQ(m.serverSelector().items,
              (std::vector<RcString>{"All Servers", "shop", "www", "www2"}));
    m.chooseServer(2); // www also passes www2
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1 1 1", "192.0.2.2 1 1"}));
    // Takes the server filter off first, so the rows below depend on the host class alone.
    m.chooseServer(0);
    m.chooseHostClass(2);
    EXPECT_EQ(v.rows(), (Rows{"10.0.0.1 1 1"}));
    m.chooseHostClass(1);
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1 1 1", "192.0.2.2 1 1"}));
    // Choosing a class also writes the filter settings; the last pair is class 1 with hide0 off.
    EXPECT_EQ(v.services.written.back(), (std::pair<int, bool>{1, false}));
}

TEST(Filters, CountersAndLookupBatch)
{
    Viewer v("counters");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www", "-", 200, 1000},
                             {"192.0.2.1", "10:00:01", "www", "-", 200, 1048},
                             {"192.0.2.2", "10:00:02", "www", "-", 304, 0},
                             {"192.0.2.3", "10:00:03", "www", "-", 200, 2000}});
    EXPECT_EQ(m.counterText(MainControl::AccessCounter).str(), "4 / 4");
    // The refresh selects the latest session, which sets 1007 to its position.
    EXPECT_EQ(m.counterText(MainControl::SessionCounter).str(), "3 / 3");
    // 1000 + 1048 + 0 + 2000 is 4048 bytes, or 3.95 KB, shown as 4.0KB.
    EXPECT_EQ(m.counterText(MainControl::ByteCounter).str(), "4.0KB / 4.0KB");
    // Four accesses but three hosts: a host is queued once.
    ASSERT_EQ(v.services.queued.size(), 3u);
    EXPECT_EQ(v.services.queued.front().address, 0xC0000203u); // latest session first

    m.chooseHide0(true);
    EXPECT_EQ(m.counterText(MainControl::AccessCounter).str(), "3 / 4");
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1 2 2", "192.0.2.3 1 1"}));
}

TEST(Filters, RefreshKeepsTheSelectedSessions)
{
    Viewer v("keep");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00"},
                             {"192.0.2.2", "10:00:01", "www", "-", 304, 0},
                             {"192.0.2.3", "10:00:02"},
                             {"192.0.2.4", "10:00:03"}});
    m.sessionSelectionChanged({0, 2}, 2);
    // These are record numbers within the day, not rows, so they stay the same below when the rows
    // move.
    EXPECT_EQ(m.detailRecords(), (std::vector<int32_t>{0, 2}));
    m.chooseHide0(true); // row 2 moves up to row 1
    EXPECT_EQ(m.selectedSessionRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.detailRecords(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m.detail().recordCount.str(), "2");
}

TEST(Navigation, Hide0IsUncheckedOnceToShowARecord)
{
    Viewer v("hide0");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00"},
                             {"192.0.2.2", "10:00:01", "www", "-", 304, 0},
                             {"192.0.2.3", "10:00:02"}});
    m.chooseHide0(true);
    ASSERT_EQ(m.shownSessions().size(), 2u);
    // quiet: no question, not shown
    EXPECT_EQ(m.locateRecord(1, true), ViewerModel::Located::NotShown);
    EXPECT_TRUE(v.prompter.messages.empty());
    EXPECT_EQ(m.locateRecord(1, false), ViewerModel::Located::Shown);
    ASSERT_EQ(v.prompter.messages.size(), 1u);
    EXPECT_EQ(v.prompter.messages[0].caption, "Brisvane");
    EXPECT_EQ(v.prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(v.prompter.messages[0].text,
              sj("セッションが非表示なっているので、「Hide 0」のチェックを外します。"));
    EXPECT_FALSE(m.hide0());
    // With hide0 off all three sessions are listed again, and the one that holds record 1 is row
    // 1.
    EXPECT_EQ(m.selectedSessionRows(), (std::vector<int>{1}));
    EXPECT_EQ(m.detailRecord(m.selectedRecordRow()).tag, 1);
}

TEST(Navigation, FilteredSessionAsksBeforeWideningTheFilters)
{
    Viewer v("widen");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www"}, {"192.0.2.2", "10:00:01", "shop"}});
    m.chooseServer(m.serverSelector().find(RcString("www")));
    // Only the first question has a prepared answer.
    v.prompter.answers = {PromptAnswer::No};
    EXPECT_EQ(m.locateRecord(1, false), ViewerModel::Located::NotShown);
    EXPECT_EQ(v.prompter.messages.back().buttons, PromptButtons::YesNo);
    EXPECT_EQ(m.locateRecord(1, false), ViewerModel::Located::Shown); // answered Yes
    // Entry 0 is "All Servers", so the Yes has widened the server filter.
    EXPECT_EQ(m.serverSelector().selected, 0);
    // The day has just records 0 and 1, so no session holds record 99.
    EXPECT_EQ(m.locateRecord(99, false), ViewerModel::Located::NoSession);
}

TEST(Navigation, ShowRecordSelectsItsDay)
{
    Viewer v("show_record");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www", "-", 200, 1, "09/Jan/2026"},
                             {"192.0.2.2", "11:00:00", "www", "-", 200, 2, "09/Jan/2026"},
                             {"192.0.2.1", "10:00:00"}});
    // The log has two days, and the newest, number 1, is shown first.
    ASSERT_EQ(m.selectedDay(), 1);
    m.chooseDay(0);
    // A copy, because choosing another day replaces the day's records.
    const LogRecord wanted = m.dayRecords()[1];
    m.chooseDay(1);
    const LogRecord *shown = m.showRecord(wanted, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(m.selectedDay(), 0);
    // The tag is the line's position in the index: the second line of the first day has 1.
    EXPECT_EQ(shown->tag, 1);
}

TEST(Selection, SortKeepsTheSelectedSessionsAndNamesRepaintTheirRows)
{
    Viewer v("sort");
    ViewerModel &m = v.show({{"192.0.2.1", "10:00:00", "www", "-", 200, 5000},
                             {"192.0.2.2", "10:00:01", "www", "-", 200, 100},
                             {"192.0.2.1", "10:20:00", "www", "-", 200, 300}});
    // Showing the day selects the latest session, the one of 300 bytes. The checks below follow
    // it.
    ASSERT_EQ(m.selectedSessionRows(), (std::vector<int>{2}));
    m.sortSessions(SessionColumn::Size, true);
    EXPECT_EQ(v.rows(), (Rows{"192.0.2.1 1 1", "192.0.2.1 1 1", "192.0.2.2 1 1"}));
    EXPECT_EQ(m.shownSession(0).bytes, 5000);
    // Descending sizes are 5000, 300, 100, which puts the selected session in row 1. Ascending it
    // is in row 1 again.
    EXPECT_EQ(m.selectedSessionRows(), (std::vector<int>{1}));
    m.sortSessions(SessionColumn::Size, false);
    EXPECT_EQ(m.shownSession(0).bytes, 100);

    EXPECT_EQ(m.hostResolved(0xC0000201u, RcString("one.example.jp")), (std::vector<int>{1, 2}));
    EXPECT_EQ(m.detail().host.str(), "one.example.jp");
    EXPECT_TRUE(m.detail().browseMode);
    m.refreshSessions(true); // shows first-access order again, keeps the selection
    EXPECT_EQ(m.shownSession(0).bytes, 5000);
    // In order of first access the session of 300 bytes is the last row again.
    EXPECT_EQ(m.selectedSessionRows(), (std::vector<int>{2}));
    EXPECT_FALSE(m.detail().browseMode);
}

// --- reading the day --------------------------------------------------------------------------

// A day of `bytes` bytes of lines of one visitor (the last line is padded to fit).
std::string dayOfBytes(size_t bytes)
{
    std::string text;
    const std::string line = test::accessLine({"192.0.2.1", "10:00:00"});
    // Stops while one to two lines of room are left, so the last line always fits and is padded by
    // less than its own length. With lines of 100 bytes and a target of 350, two lines are added
    // here and the last one gets 50 extra bytes. The target must be at least one line long.
    while (text.size() + 2 * line.size() <= bytes)
        text += line;
    std::string last = line;
    // The padding goes in before the newline, so the number of lines does not change.
    last.insert(last.size() - 1, std::string(bytes - text.size() - line.size(), 'x'));
    text += last;
    EXPECT_EQ(text.size(), bytes);
    return text;
}

TEST(Reading, ProgressWindowAboveFiveMebibytes)
{
    // The first size is exactly 5 MiB and gets no progress window; the second is 6 MiB and does.
    for (size_t bytes : {size_t(5242880), size_t(6 * 1048576)}) {
        Viewer v("progress" + std::to_string(bytes));
        v.day.loadText(dayOfBytes(bytes));
        v.model.setLogSet(&v.day.set());
        v.model.showNewestDay();
        if (bytes == 5242880) {
            EXPECT_TRUE(v.progress.created.empty());
            continue;
        }
        ASSERT_EQ(v.progress.created.size(), 1u);
        const auto &p = *v.progress.created[0];
        EXPECT_EQ(p.caption, sj("ログデータの分析中..."));
        EXPECT_EQ(p.text, sj("2026/01/10のログデータを分析しています..."));
        const int64_t t = int64_t(bytes) / 20;
        // The range is the bytes read plus two shares of a twentieth each: 6291456 + 2 * 314572 =
        // 6920600.
        EXPECT_EQ(p.high, int64_t(bytes) + 2 * t);
        EXPECT_EQ(p.position, p.high);
        // One pump for each full 1024 records; a shorter rest at the end adds none.
        EXPECT_EQ(p.pumps, int(v.model.dayRecords().size() / 1024));
        EXPECT_TRUE(p.closed);
    }
}

TEST(Reading, AbortKeepsWhatWasRead)
{
    Viewer v("abort");
    // Set before the day is read. Two pumps of 1024 records each leave 2048 records.
    v.progress.abortAfterPumps = 2;
    v.day.loadText(dayOfBytes(6 * 1048576));
    v.model.setLogSet(&v.day.set());
    v.model.showNewestDay();
    EXPECT_EQ(v.model.dayRecords().size(), 2048u);
    // Sessions are still built from the part that was read. All lines have the same host and time,
    // so there is one.
    ASSERT_EQ(v.model.sessions().size(), 1u);
    EXPECT_EQ(v.model.sessions()[0].count, 2048);
    // Compares only the eight characters up to the slash, as the number after it depends on the
    // length of a line.
    EXPECT_EQ(v.model.counterText(MainControl::AccessCounter).str().substr(0, 8), "2,048 / ");
}

TEST(Reading, UndatedLineTakesThePositionOfTheLineBefore)
{
    Viewer v("undated");
    std::string text = test::accessLine({"192.0.2.1", "10:00:00"}) + "garbage line\n" +
                       test::accessLine({"192.0.2.1", "10:00:01"});
    LogSet &set = v.day.loadText(text);
    // The garbage line has no date: index it as a load would (two dated lines).
    set = LogSet();
    auto file = std::make_unique<LogFile>();
    ASSERT_TRUE(file->open(v.day.path()));
    set.files.append(std::move(file));
    // The search starts at 10 to skip the host at the start of the text, and so finds the start of
    // the second dated line.
    const FileOffset second = text.find("192.0.2.1", 10);
    set.lineIndex.push_back(LinePos(0, 0));
    set.lineIndex.push_back(LinePos(0, second));
    // The end entry, at the length of the text, marks where the last line stops.
    set.lineIndex.push_back(LinePos(0, text.size()));
    // The day covers index entries 0 and 1. The garbage line lies between their offsets, so it is
    // read with the day but has no entry of its own.
    set.days.push_back({DayKey{10, 1, 2026}, 0, 2});
    v.model.setLogSet(&set);
    v.model.showNewestDay();
    ASSERT_EQ(v.model.dayRecords().size(), 3u);
    EXPECT_EQ(v.model.dayRecords()[0].tag, 0);
    // The garbage line gets position 0 from the line before it, and the next dated line goes on
    // with 1.
    EXPECT_EQ(v.model.dayRecords()[1].tag, 0);
    EXPECT_EQ(v.model.dayRecords()[2].tag, 1);
}

// --- cell texts -----------------------------------------------------------------------------

TEST(Cells, SessionAndRecordTexts)
{
    Session s;
    s.start = {2026, 1, 10, 9, 5, 7};
    s.address = 0xC0000201u;
    s.multiHost = true;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    s.span = 3723;
    s.bytes = 1536;
    TestServices services;
    EXPECT_EQ(sessionCellText(s, SessionColumn::Time, CellUse::Paint, nullptr).str(), "09:05:07");
    EXPECT_EQ(sessionCellText(s, SessionColumn::Span, CellUse::Paint, nullptr).str(), "1:02:03");
    EXPECT_EQ(sessionCellText(s, SessionColumn::RemoteIP, CellUse::Paint, &services).str(),
              "192.0.2.1*");
    // The text form adds the host's name to the address; the painted form above leaves it out
    // although the same services are given.
    EXPECT_EQ(sessionCellText(s, SessionColumn::RemoteIP, CellUse::Text, &services).str(),
              "192.0.2.1* one.example.jp");
    // 1536 bytes are 1.5 KB, shown as a whole number.
    EXPECT_EQ(sessionCellText(s, SessionColumn::Size, CellUse::Paint, nullptr).str(), "2 KB");
    s.span = 45;
    EXPECT_EQ(sessionCellText(s, SessionColumn::Span, CellUse::Paint, nullptr).str(), " 0:45");

    LogRecord r;
    r.size = 123456;
    r.ratio = 42;
    r.status = 404;
    EXPECT_EQ(recordCellText(r, RecordColumn::Size, CellUse::Paint, nullptr).str(),
              "123,456 (42%)");
    EXPECT_EQ(recordCellText(r, RecordColumn::Status, CellUse::Paint, &services).str(), "404");
    EXPECT_EQ(recordCellText(r, RecordColumn::Status, CellUse::Text, &services).str(),
              "404: (Unknown)");
    // A ratio of 0 drops the brackets, and a status of -1 is shown as "-".
    r.ratio = 0;
    r.status = -1;
    EXPECT_EQ(recordCellText(r, RecordColumn::Size, CellUse::Paint, nullptr).str(), "123,456");
    EXPECT_EQ(recordCellText(r, RecordColumn::Status, CellUse::Text, &services).str(), "-");
    // The separator appears only when both server and user are present; if one is DashValue(), the
    // other stands alone.
    EXPECT_EQ(serverUserText(RcString("www"), RcString("tanaka")).str(), "www : tanaka");
    EXPECT_EQ(serverUserText(DashValue(), RcString("tanaka")).str(), "tanaka");
    EXPECT_EQ(serverUserText(RcString("www"), DashValue()).str(), "www");
}

} // namespace
} // namespace bv
