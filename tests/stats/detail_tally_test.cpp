/*
 * Checks how log records become the rows of a detail view. The first tests work on single values:
 * domain keys, labels, the key rule of each view with its options and tables, and the mapping from
 * tab position to view. The fixtures further down run DetailTallies over an engine in a fixed
 * order: add log lines, count, choose a target tab, select class keys, choose a view position and
 * tally. The tally holds the result of the last tallyDetail, so a name or host class that changes
 * is counted by the next one.
 */
#include "foundation/TextFormat.h"
#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "stats/DetailTally.h"
#include "stats/ScriptedNames.h"
#include "stats/StatsBFixture.h"
#include "stats/StatsFixture.h"
#include "stats/TableKeyAnalysis.h"

#include <map>
#include <set>

namespace bv::test {
namespace {

// Fills either the address or the host name, never both: a text that does not parse as a dotted
// quad is kept as a name. The key functions tell the two kinds of client apart by kNoAddress.
LogRecord clientRecord(const char *host)
{
    LogRecord r;
    r.address = parseDottedQuad(host);
    if (r.address == kNoAddress)
        r.hostName = host;
    return r;
}

// The fields are stored as given, with no range check, which lets the weekday cases pass month 0
// or 13 and day 32.
LogDateTime date(int y, int m, int d, int h = 0)
{
    LogDateTime t;
    t.year = uint16_t(y);
    t.month = uint8_t(m);
    t.day = uint8_t(d);
    t.hour = uint8_t(h);
    return t;
}

// ---- Domain keys ----

struct DomainCase
{
    const char *host;
    // The number of labels kept from the right end of the host name; a level above the number of
    // labels keeps the whole name.
    int level;
    const char *key;
    uint64_t pending;
};

class DomainKeyTest : public ::testing::TestWithParam<DomainCase>
{
};

// An address goes through the name source and ends in one of three ways: a name, which is cut and
// put in lower case; a lookup that found nothing, which gives "-"; or no lookup yet, which gives
// the querying key and adds 1 to pending.
TEST_P(DomainKeyTest, CutsTheNameAndCountsPendingLookups)
{
    ScriptedNames names;
    names.names[parseDottedQuad("192.0.2.1")] = "Host.Example.COM";
    names.names[parseDottedQuad("192.0.2.2")] = ""; // looked up, no name
    uint64_t pending = 0;
    EXPECT_EQ(domainKey(clientRecord(GetParam().host), GetParam().level, &names, &pending),
              GetParam().key);
    EXPECT_EQ(pending, GetParam().pending);
}

// A dot at the end leaves an empty last label. "a.b." at level 1 is therefore empty and shown as
// "-", while level 2 gives "b.". "Host.Example.COM" at level 2 gives "example.com".
INSTANTIATE_TEST_SUITE_P(
    Hosts, DomainKeyTest,
    ::testing::Values(DomainCase{"a.b.c.d", 2, "c.d", 0}, DomainCase{"a.b.c.d", 3, "b.c.d", 0},
                      DomainCase{"a.b.c.d", 8, "a.b.c.d", 0},
                      DomainCase{"localhost", 2, "localhost", 0}, DomainCase{"a.b.", 1, "-", 0},
                      DomainCase{"a.b.", 2, "b.", 0}, DomainCase{"192.0.2.1", 2, "example.com", 0},
                      DomainCase{"192.0.2.2", 2, "-", 0},
                      DomainCase{"192.0.2.9", 2, "- (Querying)", 1}));

// A null name source is allowed: addresses then count as not looked up. The counter is added to
// and not reset, so two calls make it 2, and a client logged by name leaves it unchanged.
TEST(DomainKey, WithoutNameServiceEveryAddressIsPending)
{
    uint64_t pending = 0;
    EXPECT_EQ(domainKey(clientRecord("192.0.2.1"), 2, nullptr, &pending), kQueryingKey);
    EXPECT_EQ(domainKey(clientRecord("192.0.2.1"), 2, nullptr, &pending), kQueryingKey);
    EXPECT_EQ(pending, 2u);
    EXPECT_EQ(domainKey(clientRecord("www.example.org"), 2, nullptr, &pending), "example.org");
    EXPECT_EQ(pending, 2u);
}

// ---- labels ----

struct SpanCase
{
    int64_t seconds;
    const char *label;
};

class SpanLabelTest : public ::testing::TestWithParam<SpanCase>
{
};

// Ranges include their upper end: 10 seconds belong to "0:01 - 0:10" and 11 start the next range.
// Zero has a label of its own, a negative span falls into the first range, and everything above 6
// hours shares the open last label.
TEST_P(SpanLabelTest, PicksTheRange)
{
    EXPECT_EQ(spanLabel(GetParam().seconds), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, SpanLabelTest,
    ::testing::Values(SpanCase{0, "   0:00"}, SpanCase{1, "   0:01 -    0:10"},
                      SpanCase{-5, "   0:01 -    0:10"}, SpanCase{10, "   0:01 -    0:10"},
                      SpanCase{11, "   0:11 -    0:30"}, SpanCase{60, "   0:31 -    1:00"},
                      SpanCase{61, "   1:01 -    2:00"}, SpanCase{600, "   5:01 -   10:00"},
                      SpanCase{601, "  10:01 -   15:00"}, SpanCase{3600, "  45:01 - 1:00:00"},
                      SpanCase{3601, "1:00:01 - 1:30:00"}, SpanCase{21600, "3:00:01 - 6:00:00"},
                      SpanCase{21601, "6:00:01 -"}, SpanCase{1LL << 40, "6:00:01 -"}));

// Two ranges with the same text would merge into one tally row. The set drops duplicates, so its
// size shows that all labels differ.
TEST(SpanLabel, EighteenDistinctLabels)
{
    std::set<std::string> labels;
    for (int i = 0; i < kSpanLabelCount; ++i)
        labels.insert(spanLabelAt(i).str());
    EXPECT_EQ(labels.size(), 18u);
}

struct WeekCase
{
    LogDateTime date;
    const char *label;
};

class WeekLabelTest : public ::testing::TestWithParam<WeekCase>
{
};

// The digit before the name is the weekday number with Sunday as 0, so labels sorted as text
// follow the week.
TEST_P(WeekLabelTest, NamesTheWeekday)
{
    EXPECT_EQ(weekLabel(weekdayOf(GetParam().date)), GetParam().label);
}

// The dates include a leap day, days before 1970 and 1900/03/01, which is a day off if 1900 is
// taken for a leap year. Month 13 of 2004 is read as 2005/01/01, a Saturday.
INSTANTIATE_TEST_SUITE_P(
    Dates, WeekLabelTest,
    ::testing::Values(WeekCase{date(2004, 5, 9), "0: Sun"}, WeekCase{date(2004, 5, 15), "6: Sat"},
                      WeekCase{date(1970, 1, 1), "4: Thu"}, WeekCase{date(2000, 2, 29), "2: Tue"},
                      WeekCase{date(1969, 12, 31), "3: Wed"}, WeekCase{date(1900, 3, 1), "4: Thu"},
                      // out-of-range fields carry over: 2004/00/01 is 2003/12/01, 2004/01/32 is
                      // 2004/02/01
                      WeekCase{date(2004, 0, 1), "1: Mon"}, WeekCase{date(2004, 1, 32), "0: Sun"},
                      WeekCase{date(2004, 13, 1), "6: Sat"}));

// Numbers are padded to a fixed width, the year with a blank, so year 999 gives " 999/12/31". An
// hour of 25 is written as it stands, while weekday 7 comes back as Sunday.
TEST(Labels, TimeTermMonthAndDayKeys)
{
    EXPECT_EQ(timeLabel(0), "00:00-00:59");
    EXPECT_EQ(timeLabel(9), "09:00-09:59");
    EXPECT_EQ(timeLabel(23), "23:00-23:59");
    EXPECT_EQ(timeLabel(25), "25:00-25:59");
    EXPECT_EQ(termKey(date(2004, 5, 6, 13)), "2004/05/06 13:00-13:59");
    EXPECT_EQ(monthKey(date(2004, 5, 6)), "2004/05");
    EXPECT_EQ(dayKey(date(2004, 5, 6)), "2004/05/06");
    EXPECT_EQ(dayKey(date(999, 12, 31)), " 999/12/31");
    EXPECT_EQ(weekLabel(7), "0: Sun");
}

// ---- key rules ----

struct KeyCase
{
    DetailView view;
    const char *request;
    const char *key;
    bool omitQuery = false;
};

class DetailKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

// Runs one view's key rule over a request line alone. The analysis is a plain KeyAnalysis, since
// the views in these cases do not read the tables.
TEST_P(DetailKeyTest, AppliesTheViewRule)
{
    EngineOptions options;
    options.omitRequestQuery = GetParam().omitQuery;
    TargetSettings settings;
    KeyAnalysis analysis;
    LogRecord r;
    r.request = GetParam().request;
    EXPECT_EQ(detailKey(GetParam().view, DetailKeyContext{options, settings, analysis}, r),
              GetParam().key);
}

// Slashes after the "?" do not count as directories, and with default options two directory levels
// are kept: "/a/b/c/d.html" gives "/a/b/". A file type is the lower-case text after the dot in the
// last path part, so the dot in "/a.b/c" gives none, and a URL that ends in a slash gives "/".
INSTANTIATE_TEST_SUITE_P(
    Views, DetailKeyTest,
    ::testing::Values(KeyCase{DetailView::Directory, "GET /a/b/c/d.html", "/a/b/"},
                      KeyCase{DetailView::Directory, "GET /a/x.html?q=/b/c/", "/a/"},
                      KeyCase{DetailView::Directory, "GET /x.html", "/"},
                      KeyCase{DetailView::FileType, "GET /dir/", "/"},
                      KeyCase{DetailView::FileType, "GET /Index.HTML", "html"},
                      KeyCase{DetailView::FileType, "GET /readme", ""},
                      KeyCase{DetailView::FileType, "GET /a.b/c", ""},
                      KeyCase{DetailView::Request, "GET /s?q=1", "GET /s", true},
                      KeyCase{DetailView::Request, "GET /a.html", "GET /a.html", true},
                      KeyCase{DetailView::Request, "GET /s?q=1", "GET /s?q=1", false}));

// The same URL must get the same key in a detail view as on the Directory and File Type target
// tabs, or their rows could not be compared. Each URL is therefore run through both paths and at
// directory levels 0 to 3.
TEST(DetailKey, DirectoryAndFileTypeFollowTheTargetTabKeys)
{
    TargetSettings settings;
    KeyAnalysis analysis;
    // Edge cases: empty path, missing first slash, backslash, double slash, a dot inside a
    // directory name or a query, and a very long extension. The three adjacent pieces near the end
    // join into the single text "/a/b/c/".
    const char *urls[] = {
        "/",
        "",
        "/a/b/c/d.html",
        "/a/x.html?q=/b/",
        "/x.HTML#top",
        "a/b/",
        "/dir.d/file",
        "/a.b\\c",
        "/s.cgi?x=1.2",
        "//",
        "/a/"
        "b/"
        "c/",
        "/long.ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP"};
    for (const char *url : urls) {
        LogRecord r;
        r.request = RcString("GET ") + url;
        std::string path(url);
        // directoryKey expects a path without query or fragment, so both are cut here first;
        // fileTypeKey gets the whole URL.
        path = path.substr(0, path.find_first_of("?#"));
        for (int level = 0; level <= 3; ++level) {
            EngineOptions options;
            options.detailDirectoryLevel = level;
            DetailKeyContext c{options, settings, analysis};
            EXPECT_EQ(detailKey(DetailView::Directory, c, r), directoryKey(path, level))
                << url << " " << level;
            EXPECT_EQ(detailKey(DetailView::FileType, c, r), fileTypeKey(url)) << url;
        }
    }
}

// The views that read the analysis tables, over the default settings.
struct TableKeyCase
{
    DetailView view;
    const char *referer;
    const char *agent;
    const char *key;
    int gatherReferer = 0;
    bool caseKeyword = false;
    bool omitQuery = false;
};

class TableKeyTest : public ::testing::TestWithParam<TableKeyCase>
{
};

TEST_P(TableKeyTest, ReadsTheTables)
{
    const TableKeyCase &c = GetParam();
    // Declared before the analysis that is built from its profile, so it is destroyed after it.
    DefaultStatsSettings files;
    TableKeyAnalysis analysis(files.profile());
    EngineOptions options;
    options.gatherReferer = c.gatherReferer;
    options.caseKeyword = c.caseKeyword;
    options.omitRefererQuery = c.omitQuery;
    TargetSettings settings;
    settings.domains = {RcString("www.example.jp")};
    settings.rebuildSets();
    LogRecord r;
    r.referer = c.referer;
    r.agent = c.agent;
    EXPECT_EQ(detailKey(c.view, DetailKeyContext{options, settings, analysis}, r), c.key);
}

const char *const kGoogle = "http://www.google.co.jp/search?q=Foo+Bar&hl=ja";
const char *const kIe6 = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

// Keywords are folded to lower case unless caseKeyword is set, and the plus sign stays. A referer
// that is no search engine gives an empty keyword. An unknown agent is kept inside "? (...)", so
// different unknown agents stay apart. With gatherReferer 1 the search engine's URL is gathered
// under one key, while a referer from the settings' own domains is gathered even with 0.
INSTANTIATE_TEST_SUITE_P(
    Defaults, TableKeyTest,
    ::testing::Values(TableKeyCase{DetailView::Browser, "-", kIe6, "IE6"},
                      TableKeyCase{DetailView::OS, "-", kIe6, "Windows XP"},
                      TableKeyCase{DetailView::OS, "-", "Wget/1.0", "? (Wget/1.0)"},
                      TableKeyCase{DetailView::Keyword, kGoogle, "-", "foo+bar"},
                      TableKeyCase{DetailView::Keyword, kGoogle, "-", "Foo+Bar", 0, true},
                      TableKeyCase{DetailView::Keyword, "http://a.example/x", "-", ""},
                      TableKeyCase{DetailView::Referer, kGoogle, "-", kGoogle},
                      TableKeyCase{DetailView::Referer, kGoogle, "-", "- (Search Engines)", 1},
                      TableKeyCase{DetailView::Referer, kGoogle, "-",
                                   "http://www.google.co.jp/search", 2, false, true},
                      TableKeyCase{DetailView::Referer, "http://www.example.jp/a?b", "-",
                                   "- (Local Domains)"}));

// The Host view must write an address as hostText does. The addresses use parts of one, two and
// three digits to catch padding or a wrong byte order.
TEST(DetailKey, HostKeysAreTheHostText)
{
    EngineOptions options;
    TargetSettings settings;
    KeyAnalysis analysis;
    DetailKeyContext c{options, settings, analysis};
    for (const char *host : {"0.0.0.0", "1.2.3.4", "10.20.30.40", "192.168.100.255",
                             "255.255.255.254", "name.example"}) {
        LogRecord r = clientRecord(host);
        EXPECT_EQ(detailKey(DetailView::Host, c, r), hostText(r.address, r.hostName)) << host;
    }
}

// ---- the Total tab's detail tabs ----

struct TabCase
{
    int tab;
    int position;
    // Whether a class that counts accesses or bytes is selected; it decides the view at position 0
    // of the Total tab.
    bool volume;
    DetailView view;
    // The number of the caption text, with 0 for a position that has none.
    int captionKey;
};

class DetailTabTest : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(DetailTabTest, MapsPositionsToViews)
{
    const TabCase &c = GetParam();
    EXPECT_EQ(detailViewAt(c.tab, c.position, c.volume), c.view);
    EXPECT_EQ(detailTabCaptionKey(c.tab, c.position), c.captionKey);
    // A position past the end falls back to Detail, which maps back to position 0, so the way back
    // is not checked for it. Position 9 is checked although its caption key is 0, because on the
    // Total tab it is a real view.
    if (c.captionKey != 0 || c.position == 9) {
        EXPECT_EQ(detailTabPosition(c.tab, c.view), c.position);
    }
}

// On tabs 0 to 7 the position equals the view's number. The Total tab inserts Span at position 5,
// so later views move up by one: Host is at 6 there and OS at 16. Its position 0 is Detail or
// Term, depending on volume.
INSTANTIATE_TEST_SUITE_P(
    Positions, DetailTabTest,
    ::testing::Values(
        TabCase{0, 0, false, DetailView::Detail, 1}, TabCase{3, 6, false, DetailView::Domain, 7},
        TabCase{7, 15, false, DetailView::OS, 16}, TabCase{2, 16, false, DetailView::Detail, 0},
        TabCase{8, 0, false, DetailView::Detail, 1}, TabCase{8, 0, true, DetailView::Term, 1},
        TabCase{8, 4, true, DetailView::Time, 5}, TabCase{8, 5, false, DetailView::Span, 18},
        TabCase{8, 6, false, DetailView::Host, 6}, TabCase{8, 9, false, DetailView::Request, 0},
        TabCase{8, 16, false, DetailView::OS, 16}, TabCase{8, 17, false, DetailView::Detail, 0}));

TEST(DetailTabs, CountsByTargetTab)
{
    for (int tab = 0; tab < 8; ++tab)
        EXPECT_EQ(detailTabCount(tab), 16);
    // The Total tab has one position more than the others for Span. Asking another tab for Span
    // gives -1.
    EXPECT_EQ(detailTabCount(8), 17);
    EXPECT_EQ(detailTabPosition(3, DetailView::Span), -1);
}

// ---- tallies over an engine ----

class TallyFixture : public StatsFixture
{
protected:
    // The engine exists after the base SetUp, so the tallies are made second. They keep a pointer
    // to names, which lets a test change the scripted names between two tallies.
    void SetUp() override
    {
        StatsFixture::SetUp();
        tallies = std::make_unique<DetailTallies>(*engine);
        tallies->setHostNames(&names);
    }
    void TearDown() override
    {
        // The tallies refer to the engine and have to go before the base class takes it down.
        tallies.reset();
        StatsFixture::TearDown();
    }

    // Selects the classes of the keys (server "-") on the current tab.
    bool select(std::initializer_list<const char *> keys)
    {
        std::vector<ClassKey> k;
        for (const char *key : keys)
            k.push_back(ClassKey{RcString("-"), RcString(key)});
        // The result tells whether the new selection changed the current view, which can happen at
        // position 0 of the Total tab.
        return tallies->setSelectionKeys(std::move(k));
    }
    // Tallies a view at a position of the current tab; key -> count.
    std::map<std::string, uint64_t> tally(int position)
    {
        tallies->selectDetailView(position);
        tallies->tallyDetail();
        std::map<std::string, uint64_t> out;
        for (const TallyEntry &e : tallies->tally().entries())
            out[e.key.str()] = e.count;
        return out;
    }
    void addDay(int y, int m, int d)
    {
        // The Day and Month views take their rows from this list of days, so a day without a
        // counted record still gets a row with 0. Note the order in DayKey: day, month, year.
        logs.days.push_back(DayEntry{DayKey{uint8_t(d), uint8_t(m), uint16_t(y)}, 0, 0});
    }

    ScriptedNames names;
    std::unique_ptr<DetailTallies> tallies;
};

TEST_F(TallyFixture, DayAndMonthListEveryDayOfTheLogs)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200) +
           logLine("192.0.2.1", "02/May/2004:10:00:00", "GET /a.html", 200) +
           logLine("192.0.2.1", "02/May/2004:11:00:00", "GET /a.html", 200) +
           logLine("192.0.2.1", "01/Jun/2004:10:00:00", "GET /a.html", 200));
    addDay(2004, 5, 1);
    addDay(2004, 5, 2);
    addDay(2004, 6, 1);
    count();
    // The period leaves the two records of 2 May, but the rows for the other days and for June
    // must remain with 0. The records are then marked for classification again, so that the new
    // period takes effect.
    engine->setPeriod({2004, 5, 2}, {2004, 5, 2});
    engine->markAllNeedClassification();
    engine->selectTargetTab(int(TargetTab::URL));
    select({"/a.html"});
    using M = std::map<std::string, uint64_t>;
    EXPECT_EQ(tally(int(DetailView::Day)),
              (M{{"2004/05/01", 0}, {"2004/05/02", 2}, {"2004/06/01", 0}}));
    EXPECT_EQ(tally(int(DetailView::Month)), (M{{"2004/05", 2}, {"2004/06", 0}}));
    EXPECT_EQ(tallies->tally().selectionTotal(), 2u);
    auto week = tally(int(DetailView::Week));
    // The size is checked before the rows are read, because operator[] on a map adds a missing key
    // with 0 and would hide a missing row.
    EXPECT_EQ(week.size(), 7u);
    EXPECT_EQ(week["0: Sun"], 2u); // 2004/05/02
    auto time = tally(int(DetailView::Time));
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time["10:00-10:59"], 1u);
    EXPECT_EQ(time["11:00-11:59"], 1u);
    EXPECT_EQ(tally(int(DetailView::Host)), (M{{"192.0.2.1", 2}}));
}

// Even Week, which otherwise lists all seven days, has no rows when nothing is selected or when no
// selected key is found on the tab.
TEST_F(TallyFixture, NoSelectionLeavesTheTallyEmpty)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200));
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    select({});
    EXPECT_TRUE(tally(int(DetailView::Week)).empty());
    select({"/missing.html"});
    EXPECT_TRUE(tally(int(DetailView::Week)).empty());
    EXPECT_EQ(tallies->tally().selectionTotal(), 0u);
}

TEST_F(TallyFixture, DomainViewCountsPendingLookups)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200) +
           logLine("192.0.2.7", "01/May/2004:10:00:01", "GET /a.html", 200) +
           logLine("192.0.2.8", "01/May/2004:10:00:02", "GET /a.html", 200) +
           logLine("192.0.2.8", "01/May/2004:10:00:03", "GET /a.html", 200) +
           logLine("www.Example.org", "01/May/2004:10:00:04", "GET /a.html", 200));
    names.names[parseDottedQuad("192.0.2.1")] = "a.example.org";
    names.names[parseDottedQuad("192.0.2.7")] = "";
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    select({"/a.html"});
    using M = std::map<std::string, uint64_t>;
    EXPECT_EQ(tally(int(DetailView::Domain)),
              (M{{"example.org", 2}, {"-", 1}, {"- (Querying)", 2}}));
    EXPECT_EQ(tallies->tally().pendingCount(), 2u);
    EXPECT_EQ(tallies->tally().selectionTotal(), 5u);

    // A name that arrived is counted when the tally is built again.
    names.names[parseDottedQuad("192.0.2.8")] = "x.example.net";
    EXPECT_EQ(tally(int(DetailView::Domain)),
              (M{{"example.org", 2}, {"-", 1}, {"example.net", 2}}));
    EXPECT_EQ(tallies->tally().pendingCount(), 0u);
}

TEST_F(TallyFixture, HostClassFilterSkipsRecordsAndSetsTheTotal)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200) +
           logLine("10.0.0.1", "01/May/2004:10:00:00", "GET /a.html", 200) +
           logLine("intra.example", "01/May/2004:10:00:00", "GET /a.html", 200));
    engine->setPrivateTest([](uint32_t a, const RcString &name) {
        return name == "intra.example" || (a >> 24) == 10;
    });
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    select({"/a.html"});
    using M = std::map<std::string, uint64_t>;
    engine->setHostClass(HostClass::Private);
    EXPECT_EQ(tally(int(DetailView::Host)), (M{{"10.0.0.1", 1}, {"intra.example", 1}}));
    EXPECT_EQ(tallies->tally().selectionTotal(), 2u);
    engine->setHostClass(HostClass::Global);
    EXPECT_EQ(tally(int(DetailView::Host)), (M{{"192.0.2.1", 1}}));
    EXPECT_EQ(tallies->tally().selectionTotal(), 1u);
    // The Detail view collects pointers to the records instead of counted entries. The host class
    // filter applies there as well, so one of the three records is left.
    tallies->selectDetailView(int(DetailView::Detail));
    tallies->tallyDetail();
    ASSERT_EQ(tallies->tally().recordCount(), 1u);
    EXPECT_EQ(tallies->tally().records()[0]->address, parseDottedQuad("192.0.2.1"));
}

TEST_F(TallyFixture, SummaryRecordCountingTwiceAddsTwice)
{
    // "All entries" and "Page views" both hold /index.html; "Page views" holds /dir/ once.
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /index.html", 200) +
           logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /dir/", 200));
    count();
    engine->selectTargetTab(int(TargetTab::Summary));
    select({"000", "001"});
    using M = std::map<std::string, uint64_t>;
    // The two records belong to both selected classes, so each is counted once per class: 2 for
    // each file type and a total of 4.
    EXPECT_EQ(tally(int(DetailView::FileType)), (M{{"html", 2}, {"/", 2}}));
    EXPECT_EQ(tallies->tally().selectionTotal(), 4u);
}

// Total tab: host A sends 100 + 50 bytes in one 20 s session, host B one empty access.
class TotalTallyFixture : public TallyFixture
{
protected:
    void countTotal(bool peek)
    {
        addLog(logLine("192.0.2.1", "10/May/2004:10:00:00", "GET /a.png", 200, 100) +
               logLine("192.0.2.2", "10/May/2004:10:00:10", "GET /b.png", 304, 0) +
               logLine("192.0.2.1", "10/May/2004:10:00:20", "GET /c.png", 200, 50) +
               logLine("192.0.2.1", "10/May/2004:13:30:00", "GET /d.png", 200, 7));
        // Peek decides how sessions are classed while counting, so it has to be set before count.
        engine->options().peek = peek;
        count(true);
        engine->selectTargetTab(int(TargetTab::Total));
    }
};

// At position 0 the view is Term as soon as class 1 or 2 is selected, and Detail otherwise. select
// returns true when this changes the view: going from "1" and "3" to "2" stays in Term and returns
// false.
TEST_F(TotalTallyFixture, PositionZeroFollowsTheSelection)
{
    countTotal(false);
    EXPECT_EQ(tallies->selectDetailView(0), DetailView::Detail);
    EXPECT_TRUE(select({"1", "3"}));
    EXPECT_EQ(tallies->view(), DetailView::Term);
    EXPECT_FALSE(select({"2"}));
    EXPECT_TRUE(select({"3"}));
    EXPECT_EQ(tallies->view(), DetailView::Detail);
    // Other positions stay as they are.
    tallies->selectDetailView(5);
    EXPECT_EQ(tallies->view(), DetailView::Span);
    EXPECT_FALSE(select({"1"}));
    EXPECT_EQ(tallies->view(), DetailView::Span);
    // The position is kept although class 1 cannot be shown by Span; the view is marked as
    // disabled instead of being replaced.
    EXPECT_TRUE(tallies->viewDisabled());
}

// Class 1 adds 1 for each access, class 2 adds the bytes. The hour from 10:00 therefore holds 3
// accesses, or 100 + 0 + 50 = 150 bytes.
TEST_F(TotalTallyFixture, VolumeClassesAddCountsOrBytes)
{
    countTotal(false);
    using M = std::map<std::string, uint64_t>;
    select({"1"});
    auto time = tally(4);
    EXPECT_EQ(time["10:00-10:59"], 3u);
    EXPECT_EQ(time["13:00-13:59"], 1u);
    EXPECT_FALSE(tallies->countsBytes());
    select({"2"});
    time = tally(4);
    EXPECT_EQ(time["10:00-10:59"], 150u);
    EXPECT_EQ(time["13:00-13:59"], 7u);
    EXPECT_TRUE(tallies->countsBytes());
    EXPECT_EQ(tallies->tally().selectionTotal(), 157u);
    select({"1"});
    EXPECT_EQ(tally(0), (M{{"2004/05/10 10:00-10:59", 3}, {"2004/05/10 13:00-13:59", 1}}));
    // Views other than Month, Day, Week, Time and Term stay empty and disabled.
    EXPECT_TRUE(tally(6).empty());
    EXPECT_TRUE(tallies->viewDisabled());
    select({"3"});
    // The position is still 6, the Host view. It is disabled for the volume classes and usable
    // again once sessions are selected.
    EXPECT_FALSE(tallies->viewDisabled());
    // The Entrance view lists the sessions' first requests.
    EXPECT_EQ(tally(9), (M{{"GET /a.png", 1}, {"GET /b.png", 1}, {"GET /d.png", 1}}));
}

class SpanPeekTest : public TotalTallyFixture, public ::testing::WithParamInterface<bool>
{
};

// Without peek, class 3 holds both sessions of length 0. With peek, the one that sent no bytes
// moves to class 4, while the 13:30 session with 7 bytes stays, so each class shows one.
TEST_P(SpanPeekTest, SpanTallyFollowsPeek)
{
    const bool peek = GetParam();
    countTotal(peek);
    select({"3"});
    auto span = tally(5);
    // All span labels are listed, also those with a count of 0.
    EXPECT_EQ(span.size(), 18u);
    EXPECT_EQ(span["  10:01 -   15:00"], 0u);
    EXPECT_EQ(span["   0:11 -    0:30"], 1u);   // host A, 20 s
    EXPECT_EQ(span["   0:00"], peek ? 1u : 2u); // B's empty session goes to Peek
    select({"4"});
    EXPECT_EQ(tally(5)["   0:00"], peek ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Peek, SpanPeekTest, ::testing::Bool());

// Repeated referers and agents must lead to the same counts as working out the key for every
// record separately, so the expected map is built that way with detailKey.
TEST_F(TallyFixture, RepeatedTextsGiveTheKeysOfTheirRecords)
{
    DefaultStatsSettings files;
    TableKeyAnalysis analysis(files.profile());
    engine->setAnalysis(&analysis);
    const char *google = "http://www.google.co.jp/search?q=Foo+Bar";
    const char *ie = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
    std::string log;
    for (int i = 0; i < 3; ++i) {
        log += logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200, 1, google, "-", "-",
                       ie);
        log += logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200, 1,
                       "http://a.example/x?y", "-", "-", i == 2 ? "Wget/1.0" : ie);
    }
    addLog(log);
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    select({"/a.html"});
    for (DetailView view :
         {DetailView::Referer, DetailView::Keyword, DetailView::Browser, DetailView::OS}) {
        std::map<std::string, uint64_t> expected;
        DetailKeyContext c{engine->options(), engine->targetSettings(), analysis};
        // All records of the log request /a.html, so going over every target record matches the
        // selection.
        for (const LogRecord &r : engine->targetRecords())
            ++expected[detailKey(view, c, r).str()];
        EXPECT_EQ(tally(int(view)), expected) << detailViewDef(view).defaultName;
    }
    // Six records are logged and the last one has the other agent, which leaves five.
    EXPECT_EQ(tally(int(DetailView::Browser))["IE6"], 5u);
    // The engine holds a pointer to the local analysis. It is cleared here because the fixture's
    // TearDown runs after the local has been destroyed.
    engine->setAnalysis(nullptr);
}

// A selection tallied in parts on several threads (split across classes and inside them)
// gives what one thread gives, for every view, with and without the host class filter.
TEST_F(TallyFixture, ThreadsTallyAsOneThread)
{
    DefaultStatsSettings files;
    TableKeyAnalysis analysis(files.profile());
    engine->setAnalysis(&analysis);
    // One of the five hosts is private, so the second pass tallies a fifth of the records.
    engine->setPrivateTest([](uint32_t a, const RcString &) { return (a >> 24) == 10; });
    const char *hosts[] = {"192.0.2.1", "10.0.0.7", "client.example.jp", "192.0.2.99",
                           "198.51.100.4"};
    const char *paths[] = {"/a.html", "/b/c.cgi?q=%82%A0", "/dir/", "/d.html"};
    const char *referers[] = {"-", "http://www.google.co.jp/search?q=Foo+Bar",
                              "http://a.example/x?y"};
    const char *agents[] = {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", "Wget/1.0", "-"};
    names.names[parseDottedQuad("192.0.2.1")] = "a.example.org";
    names.names[parseDottedQuad("192.0.2.99")] = "";
    std::string log;
    // The remainders spread hosts, paths, referers, agents and users differently, so the classes
    // have unequal sizes and each view gets several keys. For i = 3 the path is /d.html and the
    // agent is "-".
    for (int i = 0; i < 600; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "%02d/May/2004:%02d:%02d:00", 1 + i % 9, i % 24, i % 60);
        log +=
            logLine(hosts[i % 5], time, std::string("GET ") + paths[i % 4 == 3 ? 3 : i % 3], 200, i,
                    referers[i % 3], "-", i % 7 ? "-" : "john", agents[i % 3 ? 0 : i % 2 + 1]);
    }
    addLog(log);
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    // The class key of the request with a query is its path alone, "/b/c.cgi".
    select({"/a.html", "/d.html", "/dir/", "/b/c.cgi"});
    for (HostClass hostClass : {HostClass::AllHosts, HostClass::Private}) {
        engine->setHostClass(hostClass);
        // View 0 is left out because Detail fills the records and not the entries that are
        // compared here.
        for (int view = 1; view < 16; ++view) {
            auto tallyWith = [&](StatisticsEngine::WorkSplit split) {
                engine->setWorkSplit(split);
                tallies->selectDetailView(view);
                tallies->tallyDetail();
                // A vector keeps the order of the rows, so the threaded tally has to match the
                // single thread in order as well as in counts. Pending and total are added as two
                // more rows.
                std::vector<std::pair<std::string, uint64_t>> out;
                for (const TallyEntry &e : tallies->tally().entries())
                    out.emplace_back(e.key.str(), e.count);
                out.emplace_back("pending", tallies->tally().pendingCount());
                out.emplace_back("total", tallies->tally().selectionTotal());
                return out;
            };
            const auto one = tallyWith({0});
            // Two rows are added in any case, so more than two means that the view really had
            // entries to compare.
            EXPECT_GT(one.size(), 2u) << view;
            for (int threads : {2, 7})
                EXPECT_EQ(tallyWith({threads, 1u << 20, 1}), one)
                    << detailViewDef(view).defaultName << ", " << threads << " threads";
        }
    }
    engine->setAnalysis(nullptr);
}

TEST_F(TallyFixture, ResetEmptiesTallyAndSelection)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200));
    count();
    engine->selectTargetTab(int(TargetTab::URL));
    select({"/a.html"});
    EXPECT_FALSE(tally(int(DetailView::Week)).empty());
    // A recount builds the classes anew, so the tallies drop their selection and their rows with
    // it.
    engine->recount();
    EXPECT_TRUE(tallies->selection().empty());
    EXPECT_EQ(tallies->tally().entryCount(), 0u);
    // A class selected on another tab is not found on this one.
    select({"/a.html"});
    // The selection is kept as keys and looked up on the current tab, and "/a.html" is no key of
    // the Directory tab.
    engine->selectTargetTab(int(TargetTab::Directory));
    EXPECT_TRUE(tally(int(DetailView::Week)).empty());
}

// DetailTallies registers a reset hook with the engine that outlives it. The hook must notice that
// its object is gone; the test passes if recount returns without touching it.
TEST_F(TallyFixture, AnEndedStageIsNotResetAgain)
{
    addLog(logLine("192.0.2.1", "01/May/2004:10:00:00", "GET /a.html", 200));
    count();
    {
        DetailTallies passing(*engine);
    }
    engine->recount(); // the hook of the ended stage does nothing
    SUCCEED();
}

// The cache stores a failed lookup as the address's own text. The name source turns this into an
// empty name with lookedUp set, so that a failure is told apart from an address that was never
// looked up.
TEST(HostsNameSource, TellsNamesFailuresAndUnknownAddresses)
{
    ScriptedResolver resolver;
    Hosts hosts(resolver);
    hosts.nameCache().store(HostKey(parseDottedQuad("192.0.2.1")), RcString("www.example.com"));
    hosts.nameCache().store(HostKey(parseDottedQuad("192.0.2.2")), RcString("192.0.2.2"));
    HostsNameSource names(hosts);
    KnownHostName found = names.nameOf(parseDottedQuad("192.0.2.1"));
    EXPECT_EQ(found.name, "www.example.com");
    EXPECT_TRUE(found.lookedUp);
    KnownHostName failed = names.nameOf(parseDottedQuad("192.0.2.2"));
    EXPECT_TRUE(failed.name.empty());
    EXPECT_TRUE(failed.lookedUp);
    KnownHostName unknown = names.nameOf(parseDottedQuad("192.0.2.3"));
    EXPECT_TRUE(unknown.name.empty());
    EXPECT_FALSE(unknown.lookedUp);
    uint64_t pending = 0;
    // The difference decides the domain key: the failed address gives "-" and adds nothing, the
    // unknown one gives the querying key and makes pending 1.
    EXPECT_EQ(domainKey(clientRecord("192.0.2.2"), 2, &names, &pending), "-");
    EXPECT_EQ(domainKey(clientRecord("192.0.2.3"), 2, &names, &pending), kQueryingKey);
    EXPECT_EQ(pending, 1u);
}

} // namespace
} // namespace bv::test
