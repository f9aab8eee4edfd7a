/*
 * Checks counting, the pass that reads the log files and leaves three results in the engine: the
 * kept records, the Total records and the hits per server. Some tests drive RecordList,
 * SessionBuilder and countChunk directly; the others write logs, count them and read the results.
 * In the Total records a session's status is its span in seconds, and an hourly record's status is
 * its number of accesses. The thread tests run the same logs with 0 threads first and take that
 * result as the reference, which other chunk sizes and thread numbers must give again.
 */
#include "stats/StatsFixture.h"
#include "support/TestNames.h"

#include "foundation/Ipv4.h"
#include "hosts/PrivateList.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "stats/ChunkedCounting.h"
#include "stats/TotalCounting.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace bv::test {
namespace {

struct TargetCase
{
    const char *path;
    // Whether a path whose last element has no type is a target.
    bool noExt;
    bool expected;
};

class IsTargetTest : public StatsFixture, public ::testing::WithParamInterface<TargetCase>
{
};

TEST_P(IsTargetTest, FollowsTheRules)
{
    engine->attachLogSet(RcString("test.log"), RcString(), nullptr);
    TargetSettings &s = engine->targetSettings();
    // Without address rules the path and its type decide alone; with those of the settings file
    // /favicon.ico would be a target.
    s.addresses.clear();
    s.noExt = GetParam().noExt;
    EXPECT_EQ(engine->isTarget(RcString("-"), GetParam().path), GetParam().expected)
        << GetParam().path;
}

// The type is taken from the last element: "/dir.d/file" has none, so noExt decides, as for
// "/readme". "/a.gif" has a type that is no target type, and noExt does not help it. A trailing
// slash or backslash marks a directory, and the case of the type is ignored.
INSTANTIATE_TEST_SUITE_P(
    Paths, IsTargetTest,
    ::testing::Values(TargetCase{"/", false, true}, TargetCase{"/a/", false, true},
                      TargetCase{"/a\\", false, true}, TargetCase{"/a.HTML", false, true},
                      TargetCase{"/a.cgi", false, true}, TargetCase{"/a.gif", false, false},
                      TargetCase{"/favicon.ico", false, false},
                      TargetCase{"/dir.d/file", false, false},
                      TargetCase{"/dir.d/file", true, true}, TargetCase{"/readme", true, true},
                      TargetCase{"/a.gif", true, false}));

TEST_F(StatsFixture, TargetAddressesMatchServerAndPattern)
{
    engine->attachLogSet(RcString("test.log"), RcString(), nullptr);
    EXPECT_TRUE(engine->isTarget(RcString("web2"), "/favicon.ico")); // "* /favicon.ico"
    TargetSettings &s = engine->targetSettings();
    // Replaces the rules from the settings file, so /favicon.ico stops being a target below. The
    // pattern is in upper case and still matches a.gif.
    s.addresses = {{RcString("web1"), RcString("/img/*.GIF")}};
    EXPECT_TRUE(engine->isTarget(RcString("web1"), "/img/a.gif"));
    EXPECT_FALSE(engine->isTarget(RcString("web2"), "/img/a.gif"));
    EXPECT_FALSE(engine->isTarget(RcString("web1"), "/favicon.ico"));
    // With directories off, "/a/" needs an address rule; one for server "*" holds for web1 too.
    s.dir = false;
    EXPECT_FALSE(engine->isTarget(RcString("web1"), "/a/"));
    s.addresses.push_back({RcString("*"), RcString("/a/")});
    EXPECT_TRUE(engine->isTarget(RcString("web1"), "/a/"));
    s.all = true;
    EXPECT_TRUE(engine->isTarget(RcString("web1"), "/x.png"));
}

TEST_F(StatsFixture, KeepsTargetsAndErrorsOnly)
{
    // One line for each outcome: a target, a failed non-target, a non-target that is dropped and a
    // failed target.
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.cgi?x=1", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /x.gif", 404) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:02", "GET /y.gif", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:03", "GET /gone.html", 404));
    count();
    const RecordList &kept = engine->targetRecords();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].tag, int(RecordKind::Target));
    EXPECT_EQ(kept[0].request, "GET /a.cgi?x=1");
    // The status alone does not tell Error from TargetError: both lines are 404, and the target
    // test makes the difference.
    EXPECT_EQ(kept[1].tag, int(RecordKind::Error));
    EXPECT_EQ(kept[2].tag, int(RecordKind::TargetError));
    // Errors that are no target do not count for their server.
    EXPECT_EQ(engine->serverCounts().at(RcString("-")), 2u);
    EXPECT_TRUE(engine->totalRecords().empty());

    // The failed non-target shows on the Error tab only; the failed target on both.
    EXPECT_EQ(hits(TargetTab::Error, "404"), 2u);
    EXPECT_EQ(hits(TargetTab::URL, "/x.gif"), 0u);
    EXPECT_EQ(hits(TargetTab::URL, "/gone.html"), 1u);
    EXPECT_EQ(hits(TargetTab::URL, "/a.cgi"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "000"), 2u);
}

// An error-log line whose message has no colon has no request; it must not be judged by the
// request of the line before it, with or without the Total statistics.
TEST_F(StatsFixture, EachLineIsJudgedByItsOwnRequest)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200) +
           "[Sun Oct 10 10:00:01 2004] [warn] [client 192.0.2.1] no colon here\n" +
           logLine("192.0.2.1", "10/Oct/2004:10:00:02", "GET /b.gif", 200) +
           "[Sun Oct 10 10:00:03 2004] [warn] [client 192.0.2.1] nor here\n");
    for (bool total : {false, true}) {
        count(total);
        ASSERT_EQ(engine->targetRecords().size(), 1u) << total;
        EXPECT_EQ(engine->targetRecords()[0].request, "GET /a.html");
        EXPECT_EQ(engine->serverCounts().at(RcString("-")), 1u);
    }
}

// With the server field switched off, an NCSA line's server is "-" for the target test in the
// partial parse as in the full one, so the targets do not change when Total is switched on.
TEST_F(StatsFixture, TargetsIgnoreTheServerFieldWhenItIsOff)
{
    const test::ParseSettingsGuard parse(false, false);
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /x.gif", 200, 1, "-", "web1") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /y.gif", 200, 1, "-", "web1"));
    for (bool total : {false, true}) {
        // The first count binds the logs; the rules are replaced after it and take effect in
        // recount.
        count(total);
        // /x.gif has a rule for web1, the server written in the line, and /y.gif one for "-". A
        // .gif is no target by type, so the record kept tells which server name the test used.
        engine->targetSettings().addresses = {{RcString("web1"), RcString("/x.gif")},
                                              {RcString("-"), RcString("/y.gif")}};
        engine->recount();
        ASSERT_EQ(engine->targetRecords().size(), 1u) << total;
        EXPECT_EQ(engine->targetRecords()[0].request, "GET /y.gif") << total;
        EXPECT_EQ(engine->serverCounts().at(RcString("-")), 1u) << total;
    }
}

TEST_F(StatsFixture, TotalOffLeavesTotalRecordsEmpty)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200) +
           logLine("192.0.2.2", "10/Oct/2004:11:00:00", "GET /b.png", 200));
    count(false);
    EXPECT_TRUE(engine->totalRecords().empty());
    count(true);
    EXPECT_FALSE(engine->totalRecords().empty());
}

TEST_F(StatsFixture, ServerListStandsInDescendingOrder)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200, 1, "-", "alpha") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200, 1, "-", "gamma") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200, 1, "-", "beta"));
    count();
    // Three servers and the entry for all of them, which stands first, outside the descending
    // order.
    std::vector<RcString> list = engine->serverList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "All Servers");
    EXPECT_EQ(list[1], "gamma");
    EXPECT_EQ(list[3], "alpha");
}

// ---- Total sessions ----

struct SessionCase
{
    const char *name;
    std::vector<std::string> lines; // host and time pairs "host hh:mm:ss" on 10/Oct/2004
    int files;                      // lines split evenly over this many files
    std::vector<int> spans;         // expected session spans, in order
};

class SessionTest : public StatsFixture, public ::testing::WithParamInterface<SessionCase>
{
};

TEST_P(SessionTest, BuildsAndMerges)
{
    const SessionCase &c = GetParam();
    std::vector<std::string> texts(c.files);
    for (size_t i = 0; i < c.lines.size(); ++i) {
        std::string host = c.lines[i].substr(0, c.lines[i].find(' '));
        std::string when = c.lines[i].substr(c.lines[i].find(' ') + 1);
        // A time alone, "10:00:00", has 8 characters and gets day 10. A longer text starts with
        // its own day: "11 00:00:05" gives day 11 and, from the fourth character on, the time
        // 00:00:05.
        std::string day = when.size() > 8 ? when.substr(0, 2) : "10";
        std::string time = when.size() > 8 ? when.substr(3) : when;
        texts[i * c.files / c.lines.size()] +=
            logLine(host, day + "/Oct/2004:" + time, "GET /", 200, 10);
    }
    for (const std::string &t : texts)
        addLog(t);
    count(true);
    std::vector<int> spans;
    // The Total records also hold the hourly cells, so the tag picks out the sessions.
    for (const LogRecord &r : engine->totalRecords())
        if (r.tag == int(RecordKind::Session))
            spans.push_back(r.status);
    EXPECT_EQ(spans, c.spans) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionTest,
    ::testing::Values(
        SessionCase{"600 s apart", {"192.0.2.1 10:00:00", "192.0.2.1 10:10:00"}, 1, {600}},
        SessionCase{"601 s apart", {"192.0.2.1 10:00:00", "192.0.2.1 10:10:01"}, 1, {0, 0}},
        SessionCase{"interleaved host joins",
                    {"192.0.2.1 10:00:00", "192.0.2.2 10:00:10", "192.0.2.1 10:00:20"},
                    1,
                    {20, 0}},
        SessionCase{"midnight", {"192.0.2.1 10 23:59:50", "192.0.2.1 11 00:00:05"}, 1, {0, 0}},
        SessionCase{"file boundary", {"192.0.2.1 10:00:00", "192.0.2.1 10:00:05"}, 2, {0, 0}},
        SessionCase{"chain through merges",
                    {"192.0.2.1 10:00:00", "192.0.2.2 10:05:00", "192.0.2.1 10:09:00",
                     "192.0.2.2 10:12:00", "192.0.2.1 10:18:00", "192.0.2.3 10:30:00",
                     "192.0.2.1 10:40:00"},
                    1,
                    {1080, 420, 0, 0}}),
    bv::test::CaseName());

// Kept records never move while the list grows past its blocks, and keep their order.
TEST(RecordList, RecordsStayInPlaceAndInOrder)
{
    RecordList list;
    EXPECT_TRUE(list.empty());
    std::vector<const LogRecord *> places;
    const size_t n = 3 * RecordList::kBlock + 5;
    for (size_t i = 0; i < n; ++i) {
        LogRecord r;
        r.status = static_cast<int32_t>(i);
        list.push_back(std::move(r));
        places.push_back(&list.back());
    }
    ASSERT_EQ(list.size(), n);
    size_t i = 0;
    for (const LogRecord &r : list) {
        // Iterating and indexing must both reach the object first placed, not a moved one.
        ASSERT_EQ(&r, places[i]);
        ASSERT_EQ(r.status, static_cast<int32_t>(i));
        ASSERT_EQ(&list[i], places[i]);
        ++i;
    }
    EXPECT_EQ(i, n);
    EXPECT_EQ(list.front().status, 0);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

// Batches taken over whole keep their records where the batch made them; small ones, single
// records and drops mix with them in any order, and every index finds its record.
TEST(RecordList, TakenBatchesKeepTheirPlacesAmongSingleRecords)
{
    RecordList list;
    std::vector<const LogRecord *> places;
    int32_t next = 0;
    // Appends n numbered records and tells whether the list took over the vector's memory: the
    // first record then has the address it had in the batch. An empty batch has no address to
    // compare and counts as taken.
    auto batch = [&](size_t n) {
        std::vector<LogRecord> records(n);
        for (LogRecord &r : records)
            r.status = next++;
        const LogRecord *first = records.data();
        const size_t before = list.size();
        list.append(std::move(records));
        EXPECT_TRUE(records.empty());
        for (size_t i = 0; i < n; ++i)
            places.push_back(&list[before + i]);
        return n == 0 || &list[before] == first;
    };
    // A record made in the list itself; next runs on, so the status of a record is its index
    // throughout.
    auto single = [&] {
        list.emplace_back().status = next++;
        places.push_back(&list.back());
    };
    EXPECT_TRUE(batch(5000)); // taken over
    single();
    EXPECT_FALSE(batch(3)); // moved into the open block
    EXPECT_TRUE(batch(RecordList::kBlock / 4));
    EXPECT_TRUE(batch(RecordList::kBlock * 3 + 17));
    // Added and dropped without using a number, so the statuses stay equal to the indexes.
    list.emplace_back().status = -1;
    list.pop_back();
    for (int i = 0; i < 5000; ++i)
        single();
    EXPECT_TRUE(batch(9000));
    EXPECT_TRUE(batch(0));
    single();
    // A batch's last record dropped, and then the batch's whole block.
    EXPECT_TRUE(batch(RecordList::kBlock / 2));
    // Takes back the whole batch just added, the test's places and numbers with it, so that the
    // next single record follows the one before the batch.
    for (size_t i = 0; i < RecordList::kBlock / 2; ++i) {
        list.pop_back();
        places.pop_back();
        --next;
    }
    single();
    ASSERT_EQ(list.size(), places.size());
    size_t i = 0;
    for (const LogRecord &r : list) {
        ASSERT_EQ(r.status, static_cast<int32_t>(i));
        ASSERT_EQ(&r, places[i]);
        ASSERT_EQ(&list[i], places[i]);
        ++i;
    }
    EXPECT_EQ(i, size_t(next));
    EXPECT_EQ(list.back().status, next - 1);
    // A walk over any range gives the same records, and stops where it is told.
    for (auto [from, to] : {std::pair<size_t, size_t>{0, list.size()},
                            {4999, 5004},
                            {7, 7},
                            {RecordList::kBlock * 3, list.size() - 1}}) {
        // The ranges are half open. From 4999 to 5004 covers the last record of the first batch,
        // the single one at 5000 and the three moved ones at 5001 to 5003; from 7 to 7 visits
        // nothing and still returns true.
        std::vector<const LogRecord *> walked;
        EXPECT_TRUE(list.forEachIn(from, to, [&](const LogRecord &r, size_t at) {
            EXPECT_EQ(&r, places[at]);
            walked.push_back(&r);
            return true;
        }));
        EXPECT_EQ(walked,
                  std::vector<const LogRecord *>(places.begin() + from, places.begin() + to));
    }
    size_t visits = 0;
    // The tenth call returns false, which ends the walk and becomes its result.
    EXPECT_FALSE(
        list.forEachIn(0, list.size(), [&](const LogRecord &, size_t) { return ++visits < 10; }));
    EXPECT_EQ(visits, 10u);
}

// A record dropped right after it was placed (a full-parse counting pass parses every line in
// place) leaves the list as if it had never been added, also when it was a block's first one.
TEST(RecordList, DroppedRecordsLeaveNoTrace)
{
    RecordList list;
    std::vector<const LogRecord *> places;
    const size_t n = 2 * RecordList::kBlock + 3;
    for (size_t i = 0; i < n; ++i) {
        LogRecord &kept = list.emplace_back();
        kept.status = static_cast<int32_t>(i);
        places.push_back(&kept);
        // A dropped record follows each kept one, so at a full block it is the dropped one that
        // opens the next block, and the kept record after it must still find its right place.
        list.emplace_back().status = -1;
        list.pop_back();
    }
    ASSERT_EQ(list.size(), n);
    size_t i = 0;
    for (const LogRecord &r : list) {
        ASSERT_EQ(&r, places[i]);
        ASSERT_EQ(r.status, static_cast<int32_t>(i));
        ++i;
    }
    EXPECT_EQ(i, n);
}

// The two phases as plainly written: build over the whole file, then merge by walking the
// following sessions of every surviving session.
std::vector<LogRecord> plainSessions(const std::vector<LogRecord> &accesses, int continuation,
                                     uint32_t mask)
{
    // One session being built: start and last are seconds of the day, without a date, which is why
    // the dates are compared beside them.
    struct S
    {
        LogRecord first;
        int64_t start, last, bytes;
        bool merged = false;
    };
    auto seconds = [](const LogRecord &r) {
        return r.dateTime.hour * 3600 + r.dateTime.minute * 60 + r.dateTime.second;
    };
    auto sameDate = [](const LogRecord &a, const LogRecord &b) {
        return StatsDate::of(a.dateTime) == StatsDate::of(b.dateTime);
    };
    auto sameVisitor = [&](const LogRecord &a, const LogRecord &b) {
        return isSameHost(a, b, mask) && a.server == b.server && a.user == b.user;
    };
    // The merge joins sessions of one visitor: the same-host test holds both ways (so a host
    // with neither name nor address never joins a named one).
    auto mergeable = [&](const LogRecord &a, const LogRecord &b) {
        return sameVisitor(a, b) && isSameHost(b, a, mask);
    };
    std::vector<S> built;
    for (const LogRecord &a : accesses) {
        const int64_t t = seconds(a);
        if (!built.empty()) {
            S &s = built.back();
            // The visitor is compared with the session's first access. An access earlier than
            // s.last also passes the time test and then moves last back, so a span can shrink when
            // times run out of order.
            if (sameDate(a, s.first) && t <= s.last + continuation && sameVisitor(a, s.first)) {
                s.last = t;
                s.bytes += a.size;
                continue;
            }
        }
        // Only the newest session can grow here, so one access of another visitor in between
        // splits a session in two; the merge below joins the parts again.
        built.push_back({a, t, t, a.size});
    }
    std::vector<LogRecord> out;
    for (size_t i = 0; i < built.size(); ++i) {
        S &s = built[i];
        if (s.merged)
            continue;
        // The latest second at which a later session may begin and still join; it is set anew from
        // each session merged in.
        int64_t limit = s.last + continuation;
        for (size_t k = i + 1; k < built.size(); ++k) {
            S &r = built[k];
            // The walk ends at the first session of another date or beginning past the limit, even
            // if a later one would fit again, which can happen with times out of order.
            if (!sameDate(r.first, s.first) || r.start > limit)
                break;
            // A session already merged or of another visitor is passed over and does not end the
            // walk.
            if (r.merged || !mergeable(r.first, s.first))
                continue;
            s.last = r.last;
            s.bytes += r.bytes;
            // Marked, so that the outer loop makes no session of its own from it and no other
            // session takes it.
            r.merged = true;
            limit = s.last + continuation;
        }
        LogRecord rec = s.first;
        rec.tag = int(RecordKind::Session);
        rec.status = int32_t(s.last - s.start);
        rec.size = s.bytes;
        out.push_back(rec);
    }
    return out;
}

// The merge done while reading gives the sessions of the plain merge over the whole file, also
// for times out of order, several dates, masks, named hosts, and hosts that have neither name
// nor address.
TEST(SessionBuilder, MatchesThePlainMergeOnRandomAccesses)
{
    // The fixed seed repeats the same rounds, so a failure can be found again by its round number.
    std::mt19937 rng(7);
    const char *names[] = {"", "a.example.jp", "b.example.jp"};
    const char *servers[] = {"-", "web1"};
    const char *users[] = {"-", "ann"};
    for (int round = 0; round < 300; ++round) {
        const int continuation = int(rng() % 4) * 100 + 1;
        const uint32_t mask = rng() % 2 ? 0xFFFFFFFFu : 0xFFFFFF00u;
        const bool ordered = rng() % 2;
        std::vector<LogRecord> accesses(rng() % 300);
        int clock = 36000;
        for (LogRecord &a : accesses) {
            const unsigned pick = rng() % 10;
            // About two in ten accesses have a name without an address, one in ten has neither,
            // and the rest have an address.
            if (pick < 2) {
                a.hostName = names[1 + rng() % 2];
                a.address = kNoAddress;
            } else if (pick == 2) {
                a.hostName = names[0];
                a.address = kNoAddress;
            } else {
                a.address = 0xC0000200u + rng() % 6 + (rng() % 2) * 0x100;
            }
            a.server = servers[rng() % 2];
            a.user = users[rng() % 2];
            // Ordered rounds step 0 to 119 s forward; the others step anywhere from 150 s back to
            // 249 s forward.
            clock += ordered ? int(rng() % 120) : int(rng() % 400) - 150;
            // Keeps the clock within one day, 0 to 86399 s, so the hour, minute and second made
            // from it are valid.
            clock = std::clamp(clock, 0, 86399);
            a.dateTime = {2004,
                          10,
                          uint8_t(10 + (rng() % 9 == 0 ? 1 : 0) * (ordered ? 0 : 1)),
                          uint8_t(clock / 3600),
                          uint8_t(clock / 60 % 60),
                          uint8_t(clock % 60)};
            // A stray later date in an ordered round: the next access is mostly back on the 10th,
            // so the date changes twice.
            if (ordered && rng() % 97 == 0)
                a.dateTime.day = 11;
            a.size = rng() % 3 == 0 ? 0 : rng() % 1000;
        }
        SessionBuilder builder(continuation, mask);
        RecordList got;
        for (const LogRecord &a : accesses)
            builder.add(a, got);
        // Sessions still pending at the end of the file are handed over here, which the
        // pendingCount of 0 below confirms.
        builder.finishFile(got);
        const std::vector<LogRecord> want = plainSessions(accesses, continuation, mask);
        ASSERT_EQ(got.size(), want.size()) << round;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i], want[i]) << round << " " << i;
            ASSERT_EQ(got[i].tag, want[i].tag);
        }
        EXPECT_EQ(builder.pendingCount(), 0u);
    }
}

TEST_F(StatsFixture, SessionRecordsCarryTheFirstAccessAndTheirBytes)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /first.html", 200, 100) +
           logLine("192.0.2.2", "10/Oct/2004:10:00:01", "GET /other.html", 200, 7) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:30", "GET /second.gif", 200, 50));
    count(true);
    std::vector<const LogRecord *> sessions;
    for (const LogRecord &r : engine->totalRecords())
        if (r.tag == int(RecordKind::Session))
            sessions.push_back(&r);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->request, "GET /first.html");
    EXPECT_EQ(sessions[0]->size, 150);
    EXPECT_EQ(sessions[0]->status, 30);
    EXPECT_EQ(sessions[1]->address, parseDottedQuad("192.0.2.2"));
}

// A session of accesses of 2^63 - 1 bytes each holds its bytes at 2^63 - 1 (the build phase
// and the merge of two build sessions alike) instead of wrapping to a negative size.
TEST_F(StatsFixture, SessionBytesHoldAtTheLargestSize)
{
    constexpr int64_t kMax = INT64_MAX;
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200, kMax) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /b.html", 200, kMax) +
           logLine("192.0.2.2", "10/Oct/2004:10:00:02", "GET /c.html", 200, 1) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:03", "GET /d.html", 200, kMax));
    count(true);
    std::vector<const LogRecord *> sessions;
    for (const LogRecord &r : engine->totalRecords())
        if (r.tag == int(RecordKind::Session))
            sessions.push_back(&r);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->size, kMax);
    EXPECT_EQ(sessions[1]->size, 1);
}

TEST_F(StatsFixture, SameHostUsesTheViewerMaskAndNames)
{
    engine->setSessionRulesSource([] { return SessionRules{600, 0xFFFFFF00u}; });
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200) +
           logLine("192.0.2.7", "10/Oct/2004:10:00:10", "GET /", 200) +
           logLine("host.example", "10/Oct/2004:10:00:20", "GET /", 200) +
           logLine("HOST.example", "10/Oct/2004:10:00:30", "GET /", 200));
    count(true);
    int sessions = 0;
    for (const LogRecord &r : engine->totalRecords())
        sessions += r.tag == int(RecordKind::Session);
    EXPECT_EQ(sessions, 3);
}

TEST_F(StatsFixture, HourlyRecordsSplitByHostClass)
{
    // Hour 10 has two global accesses, 100 + 3 = 103 bytes with the failed one included, and one
    // private access of 20 bytes. None of the .png files is a target, and the hourly totals count
    // them all the same.
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.png", 200, 100) +
           logLine("10.0.0.1", "10/Oct/2004:10:30:00", "GET /b.png", 200, 20) +
           logLine("192.0.2.9", "10/Oct/2004:10:59:59", "GET /c.png", 404, 3) +
           logLine("192.0.2.1", "10/Oct/2004:13:00:00", "GET /d.png", 200, 5) +
           // A damaged hour still counts, in the day's last hour (the grid has 24).
           logLine("192.0.2.1", "10/Oct/2004:25:10:00", "GET /e.png", 200, 7));
    count(true);
    // Address, hour, number of accesses and bytes of a cell; the address here only tells global
    // from private.
    std::vector<std::tuple<uint32_t, int, int, int64_t>> cells;
    for (const LogRecord &r : engine->totalRecords())
        if (r.tag == int(RecordKind::HourlyTotal))
            cells.emplace_back(r.address, r.dateTime.hour, r.status, r.size);
    using C = std::tuple<uint32_t, int, int, int64_t>;
    EXPECT_EQ(cells,
              (std::vector<C>{C{kGlobalCellAddress, 10, 2, 103}, C{kPrivateCellAddress, 10, 1, 20},
                              C{kGlobalCellAddress, 13, 1, 5}, C{kGlobalCellAddress, 23, 1, 7}}));
}

// ---- progress and abort ----

TEST_F(StatsFixture, LargeLogsShowProgressAndCanBeAborted)
{
    // Longer than 5,242,880 bytes, so that the count opens a progress window, unlike the one-line
    // log of SmallLogsShowNoProgress.
    std::string text;
    while (text.size() <= 5242880 + 100)
        text += logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /page.html", 200);
    addLog(text);
    addLog(logLine("192.0.2.1", "11/Oct/2004:10:00:00", "GET /later.html", 200));
    progress.abortAfterPumps = 2;
    // On one thread no pump comes from waiting for the counting threads.
    engine->setWorkSplit({0});
    count();
    ASSERT_EQ(progress.created.size(), 1u);
    const ProgressRecord &p = *progress.created[0];
    EXPECT_EQ(p.caption, sj("ログファイルの集計中..."));
    EXPECT_EQ(p.text, sj("ログファイルを集計しています..."));
    EXPECT_TRUE(p.closed);
    EXPECT_TRUE(engine->aborted());
    // Two pumps of 1,024 lines each: the pass stopped there and skipped the second file.
    EXPECT_EQ(engine->targetRecords().size(), 2048u);
    EXPECT_EQ(engine->titleText(RcString("Quenmark")), "Quenmark - test.log <ABORTED>");
}

TEST_F(StatsFixture, AbortWithCountingThreadsKeepsWholePumpsOfTheFirstFile)
{
    std::string text;
    uint64_t lines = 0;
    for (; text.size() <= 5242880 + 100; ++lines)
        text += logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /page.html", 200);
    addLog(text);
    addLog(logLine("192.0.2.1", "11/Oct/2004:10:00:00", "GET /later.html", 200));
    progress.abortAfterPumps = 3;
    // With counting threads a pump may also come while waiting for them, so the test cannot name
    // an exact number of records as the one-thread test above does.
    engine->setWorkSplit({3, 65536});
    count();
    EXPECT_TRUE(engine->aborted());
    const size_t kept = engine->targetRecords().size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, lines);
    // Each line is a target, so the kept records count the lines; a remainder would mean that the
    // pass stopped between two pumps.
    EXPECT_EQ(kept % 1024, 0u);
    EXPECT_EQ(engine->targetRecords().back().request, "GET /page.html");
}

// Lines of every form, damaged ones, CR LF ends, a long line and a last line without its line
// feed: with small chunks most of them stand across a chunk boundary somewhere.
std::string awkwardLog(unsigned seed)
{
    std::mt19937 random(seed);
    const char *paths[] = {"/",      "/a.html",     "/b/c.cgi?q=%82%A0",
                           "/x.gif", "/dir.d/file", "/robots.txt"};
    const char *hosts[] = {"192.0.2.1", "10.0.0.7", "client.example.jp", "192.0.2.99"};
    const char *servers[] = {"-", "www", "mail"};
    std::string text;
    for (int i = 0; i < 800; ++i) {
        const int minute = i / 20, second = i % 60;
        char time[32];
        std::snprintf(time, sizeof time, "10/Oct/2004:%02d:%02d:%02d", 10 + minute / 60,
                      minute % 60, second);
        switch (random() % 12) {
        case 0:
            text += "[Sun Oct 10 10:00:00 2004] [error] [client 192.0.2.5] File does not exist: "
                    "/x\n";
            break;
        case 1:
            text += "192.0.2.8, www, -, 2004/10/10, 10:00:0" + std::to_string(i % 10) +
                    ", W3SVC1, WEB, 192.0.2.2, 10, 100, 200, 404, 0, GET, /c.html, -,\n";
            break;
        case 2:
            text += "garbage line " + std::to_string(i) + "\r\n";
            break;
        case 3:
            text += "\n";
            break;
        // 1,000 to 3,999 letters make the line longer than the small chunks of 13 and 97 bytes, so
        // it spans many of them.
        case 4:
            text +=
                logLine(hosts[random() % 4], time,
                        std::string("GET /long?") + std::string(1000 + random() % 3000, 'x'), 200);
            break;
        default: {
            std::string line =
                logLine(hosts[random() % 4], time, std::string("GET ") + paths[random() % 6],
                        random() % 5 == 0 ? 404 : 200, random() % 5000,
                        random() % 2 ? "http://www.google.co.jp/search?q=abc" : "-",
                        servers[random() % 3], random() % 3 ? "-" : "john smith");
            // Put before the line feed, which gives the line a CR LF end.
            if (random() % 4 == 0)
                line.insert(line.end() - 1, '\r');
            text += line;
        }
        }
    }
    text += logLine("192.0.2.1", "10/Oct/2004:23:59:59", "GET /last.html", 200);
    text.pop_back(); // no line feed after the last line
    return text;
}

// A chunk that starts inside a long line skips only its own part of that line: it stops at
// its end when no line begins in it, so the chunks inside one line of 4 MiB read it once
// between them, not once each to its end. The chunk where the line begins counts it.
TEST(ChunkedCountingChunks, AChunkInsideALongLineReadsNoFurtherThanItsEnd)
{
    ScratchFolder dir;
    const std::string first = logLine("192.0.2.1", "10/Oct/2004:13:55:36", "GET /a.html", 200);
    const std::string longLine = "x" + std::string(4u << 20, 'y') + "\n";
    const std::string last = logLine("192.0.2.2", "10/Oct/2004:13:55:37", "GET /b.html", 200);
    ScratchFolder::write(dir.file("long.log"), first + longLine + last);
    LogFile file;
    ASSERT_TRUE(file.open(dir.file("long.log")));
    const std::vector<int64_t> sizes{file.fileSize()};
    // 4 MiB holds 64 chunks of 64 KiB, so more than 60 are planned, most of them wholly inside the
    // long line.
    const std::vector<CountingChunk> chunks = planChunks(sizes, 64 * 1024);
    ASSERT_GT(chunks.size(), 60u);
    LineRules rules;
    rules.full = true;
    // With everything a target, the long line, which is in no log format, is counted as well;
    // hence the 3 records below.
    rules.target.all = true;
    const std::atomic<bool> never{false};
    SharedTexts shared;
    // Built on shared, which must therefore be declared before it and outlive it.
    ThreadTexts texts(shared);
    size_t records = 0;
    FileOffset lineBytes = 0;
    for (size_t k = 0; k < chunks.size(); ++k) {
        // Each chunk has a reader of its own, so tell() shows how far this chunk alone has read.
        LogFile reader;
        ASSERT_TRUE(reader.openSameFile(file));
        CountedBatch batch;
        countChunk(reader, chunks[k], rules, texts, never, batch);
        records += batch.records.size();
        lineBytes += batch.lineBytes;
        // The long line begins at offset first.size(), so the chunk holding that offset reads on
        // to the end of the line. The first and last chunks hold the short lines. Such chunks may
        // read past their end and are left out of the check.
        const bool holdsALineStart =
            k == 0 || k + 1 == chunks.size() || chunks[k].begin <= first.size();
        if (!holdsALineStart) {
            EXPECT_LE(reader.tell(), chunks[k].end) << "chunk " << k;
        }
    }
    EXPECT_EQ(records, 3u);
    // The bytes add up to the file size exactly, so no line was counted twice or skipped between
    // chunks.
    EXPECT_EQ(lineBytes, first.size() + longLine.size() + last.size());
}

// The results of one count, copied out of the engine, since the next recount replaces them. Tags
// stand in lists of their own, so that a difference in the kind of a record is checked by itself.
struct CountedResult
{
    std::vector<LogRecord> kept, total;
    std::vector<int32_t> keptTags, totalTags;
    std::map<RcString, uint64_t> servers;
};

CountedResult resultOf(const StatisticsEngine &engine)
{
    CountedResult r;
    for (const LogRecord &rec : engine.targetRecords()) {
        r.kept.push_back(rec);
        r.keptTags.push_back(rec.tag);
    }
    for (const LogRecord &rec : engine.totalRecords()) {
        r.total.push_back(rec);
        r.totalTags.push_back(rec.tag);
    }
    r.servers = engine.serverCounts();
    return r;
}

struct ThreadedCase
{
    const char *name;
    bool total;
    bool all;
    bool serverField;
};

class ThreadedCountingTest : public StatsFixture, public ::testing::WithParamInterface<ThreadedCase>
{
};

TEST_P(ThreadedCountingTest, GivesWhatOneThreadGives)
{
    addLog(awkwardLog(1));
    // An empty file between the two must add nothing and not upset the order of the records.
    addLog("");
    addLog(awkwardLog(2));
    const test::ParseSettingsGuard parse(GetParam().serverField, false);
    auto countWith = [&](int threads, uint64_t chunk) {
        engine->setWorkSplit({threads, chunk});
        engine->attachLogSet(RcString("test.log"), RcString(), &logs);
        engine->options().total = GetParam().total;
        engine->targetSettings().all = GetParam().all;
        engine->recount();
        EXPECT_FALSE(engine->aborted());
        return resultOf(*engine);
    };
    const CountedResult one = countWith(0, 1u << 20);
    ASSERT_FALSE(one.kept.empty());
    EXPECT_EQ(one.total.empty(), !GetParam().total);
    // 13 bytes is less than an ordinary line, so many chunks hold no line start; 4095, 4096 and
    // 4097 move the boundaries by one byte around a power of two; 65536 holds many lines.
    for (uint64_t chunk : {13ull, 97ull, 4095ull, 4096ull, 4097ull, 65536ull}) {
        const CountedResult many = countWith(3, chunk);
        EXPECT_EQ(many.kept, one.kept) << "chunk " << chunk;
        // Equality covers the order too: records of chunks finished out of turn must still be
        // listed in file order.
        EXPECT_EQ(many.keptTags, one.keptTags) << "chunk " << chunk;
        EXPECT_EQ(many.total, one.total) << "chunk " << chunk;
        EXPECT_EQ(many.totalTags, one.totalTags) << "chunk " << chunk;
        EXPECT_EQ(many.servers, one.servers) << "chunk " << chunk;
    }
}

TEST_P(ThreadedCountingTest, ClassifiesAsOneThread)
{
    addLog(awkwardLog(3));
    const test::ParseSettingsGuard parse(GetParam().serverField, false);
    engine->attachLogSet(RcString("test.log"), RcString(), &logs);
    engine->options().total = GetParam().total;
    engine->targetSettings().all = GetParam().all;
    engine->recount();
    // What is compared of a class. The record pointers can be compared because the rounds classify
    // again without a recount, so the kept records are the same objects.
    struct Class
    {
        std::string server, key;
        uint64_t global, priv;
        int valueType;
        std::vector<const LogRecord *> records;
        bool operator==(const Class &) const = default;
    };
    auto classesWith = [&](StatisticsEngine::WorkSplit split, int tab) {
        engine->setWorkSplit(split);
        // Without this, selectTargetTab would show the classes of the round before, and the new
        // split would go untested.
        engine->markAllNeedClassification();
        engine->selectTargetTab(tab);
        std::vector<Class> out;
        for (const auto &[k, e] : engine->result(tab).classes)
            out.push_back({e.server.str(), e.key.str(), e.globalHits, e.privateHits,
                           static_cast<int>(e.valueType), e.records});
        return out;
    };
    for (int tab = 0; tab < kTargetTabCount; ++tab) {
        const std::vector<Class> one = classesWith({0}, tab);
        // Without the window's analyses no referer gives a keyword.
        if (tab != static_cast<int>(TargetTab::Keyword) &&
            (tab != static_cast<int>(TargetTab::Total) || GetParam().total)) {
            EXPECT_FALSE(one.empty()) << "tab " << tab;
        }
        for (int threads : {2, 5})
            EXPECT_EQ(classesWith({threads, 1u << 20, 1}, tab), one)
                << "tab " << tab << ", " << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ThreadedCountingTest,
                         ::testing::Values(ThreadedCase{"Default", false, false, true},
                                           ThreadedCase{"Total", true, false, true},
                                           ThreadedCase{"All", false, true, true},
                                           ThreadedCase{"NoServerField", false, false, false}),
                         bv::test::CaseName());

// An abort stops at the same line pump on several threads as on one (the bar's positions are
// those of the same chunks): the kept records, the Total records and the server counts are
// those of one thread, though the pump falls inside a counted batch.
class AbortedCountingTest : public StatsFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(AbortedCountingTest, OnThreadsKeepsTheLinesOfOneThread)
{
    std::string text;
    const char *hosts[] = {"192.0.2.1", "10.0.0.7", "client.example.jp"};
    const char *servers[] = {"-", "www", "mail"};
    // The line number i goes into the size field, so a kept record tells which line it came from.
    // The times run at ten lines a second.
    for (int i = 0; text.size() <= 5242880 + 100; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "10/Oct/2004:%02d:%02d:%02d", 10 + i / 36000, i / 600 % 60,
                      i / 10 % 60);
        text += logLine(hosts[i % 3], time, i % 4 ? "GET /page.html" : "GET /x.gif",
                        i % 7 ? 200 : 404, i, "-", servers[i % 5 % 3]);
    }
    addLog(text);
    addLog(logLine("192.0.2.1", "11/Oct/2004:10:00:00", "GET /later.html", 200));
    const test::ParseSettingsGuard parse(true, false);
    progress.abortFrom = static_cast<int64_t>(text.size() / 3);
    auto countWith = [&](int threads) {
        engine->setWorkSplit({threads, 65536});
        engine->attachLogSet(RcString("test.log"), RcString(), &logs);
        engine->options().total = GetParam();
        engine->recount();
        EXPECT_TRUE(engine->aborted());
        return resultOf(*engine);
    };
    const CountedResult one = countWith(0);
    ASSERT_FALSE(one.kept.empty());
    // The lines kept are those before a pump: the targets and errors among the first `pumped`
    // lines (each line's size is its number), and with Total the grid counts every one of them.
    const int64_t last = one.kept.back().size;
    // Rounds up to the end of the pump. The last line of a pump has a number such as 1023 or 2047,
    // never a multiple of 4, so it is kept: last = 2047 gives (1 + 1) * 1024 = 2048.
    const int64_t pumped = (last / 1024 + 1) * 1024;
    std::vector<int64_t> expected;
    for (int64_t i = 0; i < pumped; ++i)
        if (i % 4 != 0 || i % 7 == 0)
            expected.push_back(i);
    std::vector<int64_t> kept;
    for (const LogRecord &r : one.kept)
        kept.push_back(r.size);
    EXPECT_EQ(kept, expected);
    EXPECT_LT(pumped, static_cast<int64_t>(text.size() / 100)); // the first file's lines
    int64_t gridCount = 0;
    for (const LogRecord &r : one.total)
        if (r.tag == int(RecordKind::HourlyTotal))
            gridCount += r.status;
    // The grid also counts the successful .gif lines, which the kept list leaves out, so its sum
    // is the whole number of lines.
    EXPECT_EQ(gridCount, GetParam() ? pumped : 0);
    uint64_t served = 0;
    for (const auto &[server, count] : one.servers)
        served += count;
    // Failed non-targets are kept but give their server no hit, so they are taken out of the sum.
    EXPECT_EQ(served, static_cast<uint64_t>(
                          std::count_if(one.keptTags.begin(), one.keptTags.end(), [](int32_t tag) {
                              return tag != int(RecordKind::Error);
                          })));
    for (int threads : {1, 3}) {
        const CountedResult many = countWith(threads);
        EXPECT_EQ(many.kept, one.kept) << threads << " threads";
        EXPECT_EQ(many.keptTags, one.keptTags) << threads << " threads";
        EXPECT_EQ(many.total, one.total) << threads << " threads";
        EXPECT_EQ(many.totalTags, one.totalTags) << threads << " threads";
        EXPECT_EQ(many.servers, one.servers) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(TotalOnOrOff, AbortedCountingTest, ::testing::Bool());

// Enough classes that the parts' tables are joined in key ranges on several threads: the
// classes, their hits and their records (in list order) are those of one thread.
TEST_F(StatsFixture, ThreadedClassificationJoinsManyClassesAsOneThread)
{
    std::string log;
    std::mt19937 random(7);
    for (int i = 0; i < 50000; ++i)
        log += logLine(i % 3 ? "192.0.2.1" : "10.0.0.2", "10/Oct/2004:10:00:00",
                       "GET /page" + std::to_string(random() % 30000) + ".html", 200, i);
    addLog(log);
    engine->attachLogSet(RcString("test.log"), RcString(), &logs);
    engine->recount();
    struct Class
    {
        std::string key;
        uint64_t global, priv;
        std::vector<const LogRecord *> records;
        bool operator==(const Class &) const = default;
    };
    auto classesWith = [&](StatisticsEngine::WorkSplit split) {
        engine->setWorkSplit(split);
        engine->markAllNeedClassification();
        engine->selectTargetTab(int(TargetTab::URL));
        std::vector<Class> out;
        for (const auto &[k, e] : engine->result(int(TargetTab::URL)).classes)
            out.push_back({e.key.str(), e.globalHits, e.privateHits, e.records});
        return out;
    };
    const std::vector<Class> one = classesWith({0});
    ASSERT_GT(one.size(), 20000u);
    for (int threads : {2, 3, 4})
        EXPECT_EQ(classesWith({threads, 1u << 20, 1000}), one) << threads << " threads";
}

// The private test of each pass comes from a snapshot of the list taken when it starts: eight
// threads class the hosts as one does, and a change of the list counts from the next pass on.
TEST_F(StatsFixture, PrivateSnapshotClassesAsOneThreadAndFollowsTheNextPass)
{
    addLog(awkwardLog(4));
    PrivateList list;
    list.add(PrivateEntry::network(0xC0000200u, 0xFFFFFF00u)); // 192.0.2.0/24
    list.add(PrivateEntry::hostName(RcString("*.example.jp")));
    // Called for each pass. The test it returns captures the snapshot by value and not the list,
    // so a later change of the list does not reach a pass already running.
    engine->setPrivateTestSource([&list] {
        auto snapshot = list.snapshot();
        return [snapshot](uint32_t address, const RcString &name) {
            return snapshot->isPrivateHost(address, name.view());
        };
    });
    engine->attachLogSet(RcString("test.log"), RcString(), &logs);
    const int host = static_cast<int>(TargetTab::Host);
    auto hitsWith = [&](int threads) {
        engine->setWorkSplit({threads, 1u << 20, 1});
        // Recounts as well, so the kept records are new in each round; this is why hit numbers,
        // global first and private second, are compared here and not record pointers.
        engine->recount();
        engine->markAllNeedClassification();
        engine->selectTargetTab(host);
        std::map<std::string, std::pair<uint64_t, uint64_t>> hits;
        for (const auto &[k, e] : engine->result(host).classes)
            hits[e.server.str() + " " + e.key.str()] = {e.globalHits, e.privateHits};
        return hits;
    };
    const auto one = hitsWith(0);
    EXPECT_GT(one.at("- 192.0.2.1").second, 0u);
    EXPECT_EQ(one.at("- 192.0.2.1").first, 0u);
    EXPECT_GT(one.at("- client.example.jp").second, 0u);
    EXPECT_GT(one.at("- 10.0.0.7").second, 0u); // a built-in private block
    EXPECT_EQ(hitsWith(8), one);

    // The engine is not told of the change; it sees it because hitsWith starts new passes.
    list.clear();
    const auto cleared = hitsWith(8);
    EXPECT_EQ(cleared.at("- 192.0.2.1").second, 0u);
    EXPECT_GT(cleared.at("- 192.0.2.1").first, 0u);
    EXPECT_EQ(cleared.at("- client.example.jp").second, 0u);
}

// A file that cannot be positioned (a pipe) is left out with a warning; a file whose read fails
// (/proc/self/mem reads fail at address 0) is warned about once; the other files still count.
TEST_F(StatsFixture, SeekAndReadErrorsWarnAndTheOtherFilesCount)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Reports a failed open instead of asserting as addLog does, so that the test can be skipped
    // where /proc/self/mem does not open.
    auto addFile = [&](const std::string &path) {
        auto file = std::make_unique<LogFile>();
        if (!file->open(path))
            return false;
        logs.fileNames.push_back(RcString(path.c_str()));
        logs.files.append(std::move(file));
        return true;
    };
    // Only regular files open, so the pipe takes the place of an opened file's descriptor: the
    // open takes the lowest free descriptor, which is found first.
    ScratchFolder pipeDir;
    ScratchFolder::write(pipeDir.file("pipe.log"), "x\n");
    // dup returns the lowest free descriptor; closing it frees the number again, and the next open
    // takes it. Nothing may open a file between the close and addFile.
    const int slot = ::dup(0);
    ASSERT_GE(slot, 0);
    ::close(slot);
    ASSERT_TRUE(addFile(pipeDir.file("pipe.log")));
    struct stat opened, named;
    ASSERT_EQ(::fstat(slot, &opened), 0);
    ASSERT_EQ(::stat(pipeDir.file("pipe.log").c_str(), &named), 0);
    // Shows by the inode that slot is the log file's descriptor. Otherwise dup3 below would put
    // the pipe over some other descriptor of the process.
    ASSERT_EQ(opened.st_ino, named.st_ino) << "the log file did not take the free descriptor";
    // Closes the regular file behind slot and puts the pipe there in one step; the LogFile keeps
    // its descriptor number and now reaches a pipe, on which lseek fails.
    ASSERT_EQ(::dup3(pipeEnds[0], slot, O_CLOEXEC), slot);
    if (!addFile("/proc/self/mem"))
        GTEST_SKIP() << "this system does not open its own memory as a file";
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /b.html", 200));
    for (int threads : {0, 3}) {
        prompter.messages.clear();
        engine->setWorkSplit({threads});
        count();
        // One message per bad file, in file order; the good file added after them must still give
        // its record.
        ASSERT_EQ(prompter.messages.size(), 2u) << threads << " threads";
        EXPECT_EQ(prompter.messages[0].text,
                  sj("ログファイルのシークエラーが発生しました。このファイルを無視します。"));
        EXPECT_EQ(
            prompter.messages[1].text,
            sj("ログファイルの読み込みエラーが発生しました。ログデータを最後まで読み込めません。"));
        ASSERT_EQ(engine->targetRecords().size(), 2u);
        EXPECT_EQ(engine->targetRecords()[1].request, "GET /b.html");
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(StatsFixture, SmallLogsShowNoProgress)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /", 200));
    count();
    EXPECT_TRUE(progress.created.empty());
    EXPECT_FALSE(engine->aborted());
    EXPECT_EQ(engine->titleText(RcString("Quenmark")), "Quenmark - test.log");
}

} // namespace
} // namespace bv::test
