/*
 * Runs the functions that turn a statistics row into the text of a cell, a time span or a status
 * line, and compares the results with literal strings. The cell tests fill the fixture's names
 * map, build an entry or a record, and pass the shared texts object to the cell functions. The
 * text that comes out depends on the tab, the column and the form asked for. The status line tests
 * need no fixture, as they work from plain numbers.
 */
#include "stats/ListFixture.h"

#include "platform/TextCodec.h"

namespace bv::test {
namespace {

constexpr int kSummary = 0, kDirectory = 1, kUrl = 2, kHost = 3, kUser = 4, kError = 7, kTotal = 8;

struct TargetCellCase
{
    int tab;
    const char *key;
    int column;
    // For a host with a known name, Drawn gives the name alone and Text gives the name followed by
    // the address.
    CellForm use;
    const char *text;
};

TEST_F(ListFixture, TargetListCells)
{
    names["192.0.2.1"] = "one.example.jp";
    names["192.0.2.9"] = "192.0.2.9"; // a look-up that found no name
    // Percent escapes are decoded in directories and URLs, but a user key such as %41 stays as it
    // is.
    const TargetCellCase cases[] = {
        {kSummary, "001", 1, CellForm::Text, "Page views"},
        {kDirectory, "/%7Euser/", 1, CellForm::Text, "/~user/"},
        {kUrl, "/a%20b.html", 1, CellForm::Drawn, "/a b.html"},
        {kHost, "192.0.2.1", 1, CellForm::Drawn, "one.example.jp"},
        {kHost, "192.0.2.1", 1, CellForm::Text, "one.example.jp 192.0.2.1"},
        {kHost, "192.0.2.2", 1, CellForm::Drawn, "192.0.2.2"},
        {kHost, "192.0.2.2", 1, CellForm::Text, "192.0.2.2"},
        {kHost, "192.0.2.9", 1, CellForm::Text, "192.0.2.9"},
        {kHost, "name.example", 1, CellForm::Text, "name.example"},
        {kUser, "%41", 1, CellForm::Text, "%41"},
        {kError, "404", 1, CellForm::Text, "404: Not Found"},
        {kError, "599", 1, CellForm::Text, "599: (Unknown)"},
        {kTotal, "1", 1, CellForm::Text, "Access"},
        {kTotal, "4", 1, CellForm::Text, "Peek"},
        {kTotal, "2", 2, CellForm::Text, "1.50 KB"},
        {kTotal, "1", 2, CellForm::Text, "1,536"},
        {kUrl, "/a.html", 2, CellForm::Text, "1,536"},
        {kUrl, "/a.html", 0, CellForm::Text, "web"},
    };
    for (const auto &c : cases) {
        // AllHosts adds the two counts: 1000 + 536 = 1536, shown as 1,536 hits, or as 1536 / 1024
        // = 1.50 KB for key 2 of the Total tab.
        const ClassEntry e = entry("web", c.key, 1000, 536);
        EXPECT_EQ(targetCellText(*texts, c.tab, e, c.column, c.use, HostClass::AllHosts).str(),
                  c.text)
            << c.tab << " " << c.key << " " << c.column;
    }
}

TEST_F(ListFixture, TargetHitsFollowTheHostClass)
{
    // Global reads the first count, Private the second, and AllHosts their sum: 12345 + 7 = 12352.
    const ClassEntry e = entry("-", "/a.html", 12345, 7);
    EXPECT_EQ(targetCellText(*texts, kUrl, e, 2, CellForm::Text, HostClass::Global).str(),
              "12,345");
    EXPECT_EQ(targetCellText(*texts, kUrl, e, 2, CellForm::Text, HostClass::Private).str(), "7");
    EXPECT_EQ(targetCellText(*texts, kUrl, e, 2, CellForm::Text, HostClass::AllHosts).str(),
              "12,352");
}

struct DetailCellCase
{
    int tab;
    DetailColumn column;
    CellForm use;
    const char *text;
};

// On the Host, User, URL and Error tabs the column that the tab itself is about comes out empty.
TEST_F(ListFixture, DetailCellsOfAnAccess)
{
    names["192.0.2.1"] = "one.example.jp";
    LogRecord r = record("192.0.2.1", "GET /a%20b.html?q=%41", 404, 1234);
    r.ratio = 50;
    r.user = RcString("tanaka");
    r.referer = RcString("http://s.example/?q=%E6%8A%B9%E8%8C%B6");
    const DetailCellCase cases[] = {
        {kSummary, DetailColumn::Date, CellForm::Text, "2004/05/09"},
        {kSummary, DetailColumn::Time, CellForm::Text, "13:05:07"},
        {kSummary, DetailColumn::Host, CellForm::Drawn, "one.example.jp"},
        {kSummary, DetailColumn::Host, CellForm::Text, "one.example.jp 192.0.2.1"},
        {kHost, DetailColumn::Host, CellForm::Text, ""},
        {kSummary, DetailColumn::User, CellForm::Text, "tanaka"},
        {kUser, DetailColumn::User, CellForm::Text, ""},
        {kSummary, DetailColumn::Method, CellForm::Text, "GET"},
        {kSummary, DetailColumn::URL, CellForm::Text, "/a b.html"},
        {kUrl, DetailColumn::URL, CellForm::Text, ""},
        {kSummary, DetailColumn::Query, CellForm::Text, "q=A"},
        {kSummary, DetailColumn::HTTP, CellForm::Text, "1.1"},
        {kSummary, DetailColumn::Status, CellForm::Drawn, "404"},
        {kSummary, DetailColumn::Status, CellForm::Text, "404: Not Found"},
        {kError, DetailColumn::Status, CellForm::Text, ""},
        {kSummary, DetailColumn::Size, CellForm::Text, "1,234 (50%)"},
        {kSummary, DetailColumn::Referer, CellForm::Text, "http://s.example/?q=抹茶"},
        {kSummary, DetailColumn::Keyword, CellForm::Text, "抹茶"},
        {kSummary, DetailColumn::Agent, CellForm::Text, "Agent/1"},
    };
    // Cell text is in code page 932 while the literals are UTF-8, so without the conversion the
    // two Japanese cases would not match.
    for (const auto &c : cases)
        EXPECT_EQ(cp932ToUtf8(detailCellText(*texts, c.tab, r, c.column, c.use).view()), c.text)
            << c.tab << " " << int(c.column);
}

TEST_F(ListFixture, DetailHostAndStatusForms)
{
    names["192.0.2.1"] = "192.0.2.1";
    // A status of -1 is shown as a dash, and a size of 0 as a bare 0 with no ratio behind it.
    LogRecord failed = record("192.0.2.1", "GET /", -1, 0);
    EXPECT_EQ(detailCellText(*texts, kSummary, failed, DetailColumn::Host, CellForm::Text).str(),
              "192.0.2.1");
    EXPECT_EQ(detailCellText(*texts, kSummary, failed, DetailColumn::Status, CellForm::Text).str(),
              "-");
    EXPECT_EQ(detailCellText(*texts, kSummary, failed, DetailColumn::Size, CellForm::Text).str(),
              "0");
    // 3,000,000,000 lies above the signed 32-bit limit of 2,147,483,647, so a size narrowed on its
    // way to the cell would show up here.
    LogRecord named = record("Proxy.Example.net", "GET /", 200, 3000000000LL);
    EXPECT_EQ(detailCellText(*texts, kSummary, named, DetailColumn::Host, CellForm::Text).str(),
              "Proxy.Example.net");
    EXPECT_EQ(detailCellText(*texts, kSummary, named, DetailColumn::Size, CellForm::Text).str(),
              "3,000,000,000");
}

struct SpanCase
{
    int seconds;
    const char *text;
};

TEST_F(ListFixture, DetailCellsOfASession)
{
    // Hours appear only above 3600 seconds, so 3600 is still 60:00 and 3601 is 1:00:01. There is
    // no day part: 90061 = 25 * 3600 + 61 gives 25:01:01. A negative span gets one sign in front
    // of the digits of its absolute value.
    const SpanCase spans[] = {{0, "0:00"},        {59, "0:59"},        {3600, "60:00"},
                              {3601, "1:00:01"},  {90061, "25:01:01"}, {-75, "-1:15"},
                              {-3661, "-1:01:01"}};
    for (const auto &c : spans)
        EXPECT_EQ(detailSpanText(c.seconds).str(), c.text) << c.seconds;

    // For a session the Status column shows the 3601 seconds as a span. The URL column holds the
    // whole request with its method and query, and the columns for those two are empty.
    const LogRecord s = session("192.0.2.1", "GET /in%20dex.html?x=1", 3601, 1536);
    const DetailCellCase cases[] = {
        {kTotal, DetailColumn::Status, CellForm::Text, "1:00:01"},
        {kTotal, DetailColumn::Size, CellForm::Text, "2 KB"},
        {kTotal, DetailColumn::URL, CellForm::Text, "GET /in dex.html?x=1"},
        {kTotal, DetailColumn::Method, CellForm::Text, ""},
        {kTotal, DetailColumn::Query, CellForm::Text, ""},
        {kTotal, DetailColumn::Host, CellForm::Text, "192.0.2.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detailCellText(*texts, c.tab, s, c.column, c.use).str(), c.text) << int(c.column);
}

struct StatusLineCase
{
    StatusLineCounts counts;
    const char *text;
};

TEST(StatusLine, PartsByViewAndSelection)
{
    // With nothing selected the average covers all entries and stands in brackets, 10 / 4 = 2.5;
    // with a selection it covers the selected ones, 1500 / 2 = 750.0. The false flag drops the
    // hits and average parts. A zero total gives 0.0% and zero entries give an average of 0.0.
    const StatusLineCase cases[] = {
        {{0, 1, 7, 0, 12, false, 0, 0, 0}, "Summaries: 1 / 7,  Entries: 0 / 12."},
        {{1, 2, 3, 0, 4, true, 1500, 0, 10},
         "Directories: 2 / 3,  Entries: 0 / 4,  Hits: 0 / 1,500 (0.0%),  (Average: 2.5)."},
        {{3, 1, 9, 2, 4, true, 2000, 1500, 2000},
         "Hosts: 1 / 9,  Entries: 2 / 4,  Hits: 1,500 / 2,000 (75.0%),  Average: 750.0."},
        {{8, 1, 4, 1, 24, true, 0, 5, 5},
         "Totals: 1 / 4,  Entries: 1 / 24,  Counts: 5 / 0 (0.0%),  Average: 5.0."},
        {{7, 0, 0, 0, 0, true, 0, 0, 0},
         "Errors: 0 / 0,  Entries: 0 / 0,  Hits: 0 / 0 (0.0%),  (Average: 0.0)."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusLineText(c.counts).str(), c.text);
}

TEST(StatusLine, LookupStatus)
{
    // Having no threads wins over the pending count; with threads, an empty queue gives an empty
    // text.
    EXPECT_EQ(lookupStatusText(false, 5).str(), "No Lookup Threads.");
    EXPECT_EQ(lookupStatusText(true, 12).str(), "Querying 12 host names...");
    EXPECT_EQ(lookupStatusText(true, 0).str(), "");
}

} // namespace
} // namespace bv::test
