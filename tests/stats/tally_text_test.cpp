/*
 * Checks how a tally of keys and counts turns into list cells, how its rows are ordered, and when
 * the list is rebuilt as host names arrive. Most tests are driven by tables: a struct pairs one
 * input with its expected result, a parameterized fixture carries it, and the test body makes the
 * calls and compares. Where host names matter, the test fills a ScriptedNames table first and
 * passes its address to the text or sort function. The refresh rule gets the time as a plain
 * number, so its five second limit is tested without waiting.
 */
#include "stats/DetailTally.h"
#include "stats/DomainRefresh.h"
#include "stats/ScriptedNames.h"
#include "stats/TallySort.h"
#include "stats/TallyText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bv::test {
namespace {

// ---- numbers ----

struct BarCase
{
    // All three results come from count over base. For 2 over 3 the share is 66.67 percent: the
    // characters and the percent text round, giving 67 and 66.7%, while the pixel width drops its
    // fraction, 133.3 becoming 133.
    uint64_t count;
    uint64_t base;
    // One character stands for one percent, and the text may pass 100: a count of 5 on a base
    // taken as 1 gives 500 characters. It stops growing at kHistogramTextLimit.
    size_t bars;
    const char *percent;
    int width; // in a cell of 200 pixels
};

class HistogramTest : public ::testing::TestWithParam<BarCase>
{
};

TEST_P(HistogramTest, TextPercentAndBar)
{
    const BarCase &c = GetParam();
    EXPECT_EQ(histogramText(c.count, c.base).str(), std::string(c.bars, '|'));
    EXPECT_EQ(tallyPercentText(c.count, c.base), c.percent);
    EXPECT_EQ(histogramBarWidth(200, c.count, c.base), c.width);
}

// The two huge counts guard the arithmetic. 2^62 times 100 does not fit in 64 bits, so multiplying
// first in integers would wrap and spoil the full bar. 2^40 over 1 is 109951162777600 percent,
// which the percent text shows in full while the characters and the pixels stop at their limits.
INSTANTIATE_TEST_SUITE_P(
    Shares, HistogramTest,
    ::testing::Values(BarCase{0, 10, 0, "0.0%", 0}, BarCase{10, 10, 100, "100.0%", 200},
                      BarCase{1, 3, 33, "33.3%", 66}, BarCase{2, 3, 67, "66.7%", 133},
                      BarCase{1, 200, 1, "0.5%", 1},     // 0.5 bars round up
                      BarCase{1, 201, 0, "0.5%", 0},     // just below half a bar
                      BarCase{5, 0, 500, "500.0%", 200}, // base 0 counts as 1; bar cut to the cell
                      BarCase{uint64_t(1) << 62, uint64_t(1) << 62, 100, "100.0%", 200},
                      BarCase{uint64_t(1) << 40, 1, kHistogramTextLimit, "109951162777600.0%",
                              200}));

TEST(TallyCells, CountFormsAndColumns)
{
    EXPECT_EQ(tallyCountText(1234567, false), "1,234,567");
    // The flag asks for a byte size: 1536 / 1024 is 1.50 KB. Below 1024 the number stays in bytes
    // and, unlike a plain count, gets no comma.
    EXPECT_EQ(tallyCountText(1536, true), "1.50 KB");
    EXPECT_EQ(tallyCountText(1000, true), "1000 B");

    TallyTextContext c;
    c.view = DetailView::Directory;
    // On a base of 8 the entry's count of 2 is 25 percent, which decides both the percent column
    // and the length of the bar.
    c.base = 8;
    TallyEntry e{RcString("/%7Euser/"), 2};
    // Column 0 is the key, and this view decodes percent escapes in it, so %7E is shown as a
    // tilde.
    EXPECT_EQ(tallyCellText(e, 0, CellForm::Text, c), "/~user/");
    EXPECT_EQ(tallyCellText(e, 1, CellForm::Text, c), "2");
    EXPECT_EQ(tallyCellText(e, 2, CellForm::Text, c), "25.0%");
    EXPECT_EQ(tallyCellText(e, 3, CellForm::Text, c).str(), std::string(25, '|'));
    // A drawn cell has no characters in the bar column; they appear in the Text form alone.
    EXPECT_EQ(tallyCellText(e, 3, CellForm::Drawn, c), "");
    c.view = DetailView::Agent; // not decoded
    EXPECT_EQ(tallyCellText(e, 0, CellForm::Text, c), "/%7Euser/");
}

// The two forms differ just where an address has a known name: Text then adds the address after
// the name.
struct HostTextCase
{
    const char *key;
    const char *drawn;
    const char *text;
};

class HostKeyTextTest : public ::testing::TestWithParam<HostTextCase>
{
};

TEST_P(HostKeyTextTest, ShowsTheKnownName)
{
    ScriptedNames names;
    names.names[parseDottedQuad("192.0.2.1")] = "www.example.com";
    names.names[parseDottedQuad("192.0.2.2")] = ""; // failed
    TallyTextContext c;
    c.view = DetailView::Host;
    c.names = &names;
    RcString key(GetParam().key);
    EXPECT_EQ(tallyKeyText(key, CellForm::Drawn, c), GetParam().drawn);
    EXPECT_EQ(tallyKeyText(key, CellForm::Text, c), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HostKeyTextTest,
    ::testing::Values(HostTextCase{"192.0.2.1", "www.example.com", "www.example.com 192.0.2.1"},
                      HostTextCase{"192.0.2.2", "192.0.2.2", "192.0.2.2"},
                      HostTextCase{"192.0.2.3", "192.0.2.3", "192.0.2.3"},
                      HostTextCase{"named.example", "named.example", "named.example"}));

// ---- sorting ----

struct ClickCase
{
    ListSortState before;
    int column;
    bool ctrl;
    ListSortState after;
};

class SortClickTest : public ::testing::TestWithParam<ClickCase>
{
};

// A click on the sorted column with the same Ctrl state flips the direction. A change of column or
// of Ctrl starts again in ascending order, so {0, true, true} clicked on column 0 without Ctrl
// becomes {0, false, false}.
TEST_P(SortClickTest, TogglesAndResets)
{
    ListSortState s = GetParam().before;
    s.click(GetParam().column, GetParam().ctrl);
    EXPECT_EQ(s.column, GetParam().after.column);
    EXPECT_EQ(s.descending, GetParam().after.descending);
    EXPECT_EQ(s.ctrl, GetParam().after.ctrl);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SortClickTest,
    ::testing::Values(ClickCase{{1, true, false}, 1, false, {1, false, false}}, // fresh Host view
                      ClickCase{{0, false, false}, 0, false, {0, true, false}},
                      ClickCase{{0, true, false}, 2, false, {2, false, false}},
                      ClickCase{{0, false, false}, 0, true, {0, false, true}}, // Ctrl resets
                      ClickCase{{0, false, true}, 0, true, {0, true, true}},
                      ClickCase{{0, true, true}, 0, false, {0, false, false}}));

TEST(SortDefaults, ByView)
{
    for (DetailView v : {DetailView::Detail, DetailView::Month, DetailView::Day, DetailView::Week,
                         DetailView::Time, DetailView::Term, DetailView::Span}) {
        ListSortState s = defaultDetailSort(v);
        EXPECT_EQ(s.column, 0);
        EXPECT_FALSE(s.descending);
    }
    // Walks the views by enum value, so a view placed between Host and OS is covered too and has
    // to start with the largest counts first.
    for (int v = int(DetailView::Host); v <= int(DetailView::OS); ++v) {
        ListSortState s = defaultDetailSort(DetailView(v));
        EXPECT_EQ(s.column, 1);
        EXPECT_TRUE(s.descending);
    }
}

struct OrderCase
{
    // Selects the rows as well as the way keys compare: Host has rows of its own, and the other
    // views share the second set.
    DetailView view;
    ListSortState state;
    std::vector<std::string> keys; // expected order
};

class TallySortTest : public ::testing::TestWithParam<OrderCase>
{
};

// Rows in key order; 192.0.2.1 is named b.example.ORG, 192.0.2.2 a.example.com.
TEST_P(TallySortTest, OrdersRowsWithTies)
{
    ScriptedNames names;
    names.names[parseDottedQuad("192.0.2.1")] = "b.example.ORG";
    names.names[parseDottedQuad("192.0.2.2")] = "a.example.com";
    std::vector<TallyEntry> rows;
    if (GetParam().view == DetailView::Host) {
        rows = {{RcString("192.0.2.1"), 3},
                {RcString("192.0.2.2"), 3},
                {RcString("A.example.org"), 1},
                {RcString("z.example.com"), 5}};
    } else {
        // The last key begins with byte 0x82, which is negative as a signed char. Comparing signed
        // values would put it before "B" instead of at the end.
        rows = {{RcString("B"), 2},
                {RcString("a"), 2},
                {RcString("b"), 1},
                {RcString("example.com"), 2},
                {RcString("www.example.ORG"), 2},
                {RcString("\x82\xa0"), 1}};
    }
    // The sort under test starts from key order. For equal counts, keeping the incoming order and
    // comparing the keys then give the same result.
    std::sort(rows.begin(), rows.end(), [](const TallyEntry &a, const TallyEntry &b) {
        return RcString::compare(a.key, b.key) < 0;
    });
    sortTallyEntries(rows, GetParam().view, GetParam().state, &names);
    std::vector<std::string> keys;
    for (const TallyEntry &e : rows)
        keys.push_back(e.key.str());
    EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TallySortTest,
    ::testing::Values(
        // Key in byte order (high bytes last).
        OrderCase{DetailView::User,
                  {0, false, false},
                  {"B", "a", "b", "example.com", "www.example.ORG", "\x82\xa0"}},
        OrderCase{DetailView::User,
                  {0, true, false},
                  {"\x82\xa0", "www.example.ORG", "example.com", "b", "a", "B"}},
        // Count, ties by key ascending in both directions.
        OrderCase{DetailView::User,
                  {1, false, false},
                  {"b", "\x82\xa0", "B", "a", "example.com", "www.example.ORG"}},
        OrderCase{DetailView::User,
                  {2, true, false},
                  {"B", "a", "example.com", "www.example.ORG", "b", "\x82\xa0"}},
        // Domain view with Ctrl: labels from the right without case; B and b tie by count.
        OrderCase{DetailView::Domain,
                  {0, false, true},
                  {"a", "b", "B", "example.com", "www.example.ORG", "\x82\xa0"}},
        // Domain view without Ctrl: bytes.
        OrderCase{DetailView::Domain,
                  {0, false, false},
                  {"B", "a", "b", "example.com", "www.example.ORG", "\x82\xa0"}},
        // Host view: known names without case; equal names tie by count.
        OrderCase{DetailView::Host,
                  {0, false, false},
                  {"192.0.2.2", "A.example.org", "192.0.2.1", "z.example.com"}},
        OrderCase{DetailView::Host,
                  {0, true, false},
                  {"z.example.com", "192.0.2.1", "A.example.org", "192.0.2.2"}},
        // Host view with Ctrl: com before org; a. and b. under org.
        OrderCase{DetailView::Host,
                  {0, false, true},
                  {"192.0.2.2", "z.example.com", "A.example.org", "192.0.2.1"}},
        OrderCase{DetailView::Host,
                  {1, true, false},
                  {"z.example.com", "192.0.2.1", "192.0.2.2", "A.example.org"}}));

TEST(TallySort, EqualHostNamesTieByCount)
{
    ScriptedNames names;
    names.names[parseDottedQuad("192.0.2.1")] = "same.example";
    // The address comes in first and has the larger count, so neither keeping the incoming order
    // nor reversing the tie would give the expected rows.
    std::vector<TallyEntry> rows = {{RcString("192.0.2.1"), 9}, {RcString("Same.Example"), 2}};
    sortTallyEntries(rows, DetailView::Host, ListSortState{0, true, false}, &names);
    // Descending reverses the names only: the tie stays by ascending count.
    EXPECT_EQ(rows[0].key, "Same.Example");
    EXPECT_EQ(rows[1].key, "192.0.2.1");
}

struct LabelCase
{
    const char *a;
    const char *b;
    // Exactly -1, 0 or 1 and not just a sign, because the test compares for equality and negates
    // the value for the swapped call.
    int order;
};

class DomainLabelTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(DomainLabelTest, ComparesFromTheRight)
{
    EXPECT_EQ(compareDomainLabels(GetParam().a, GetParam().b), GetParam().order);
    EXPECT_EQ(compareDomainLabels(GetParam().b, GetParam().a), -GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Names, DomainLabelTest,
                         ::testing::Values(LabelCase{"a.example.com", "b.example.com", -1},
                                           LabelCase{"z.example.com", "a.example.org", -1},
                                           LabelCase{"example.com", "www.example.com", -1},
                                           LabelCase{"WWW.Example.COM", "www.example.com", 0},
                                           LabelCase{"com", "com.", 1}, LabelCase{"", "a", -1}));

} // namespace
} // namespace bv::test

namespace bv::test {
namespace {

struct RefreshCase
{
    bool paused;
    int pending;
    bool queryingRowWaits;
    int64_t sinceLastMs; // -1: never rebuilt
    bool rebuild;
};

class DomainRefreshTest : public ::testing::TestWithParam<RefreshCase>
{
};

TEST_P(DomainRefreshTest, RebuildsAtMostEveryFiveSecondsUntilTheLastName)
{
    const RefreshCase &c = GetParam();
    DomainRefresh refresh;
    refresh.setPaused(c.paused);
    // Not smaller than the largest age in the table, so the time of the last rebuild does not go
    // below 0.
    const int64_t now = 100000;
    // Without this call the object has no earlier rebuild to wait for, and the first name rebuilds
    // at once.
    if (c.sinceLastMs >= 0)
        refresh.rebuilt(now - c.sinceLastMs);
    EXPECT_EQ(refresh.nameArrived(c.pending, c.queryingRowWaits, now), c.rebuild);
}

// An age of 4999 ms still waits and 5000 is enough. At 100 ms a rebuild needs the querying row to
// wait and no more than one name to be pending. Pausing overrules both: the last case meets either
// condition and still gives false.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, DomainRefreshTest,
    ::testing::Values(
        RefreshCase{false, 5, true, 100, false}, RefreshCase{false, 5, true, 4999, false},
        RefreshCase{false, 5, true, 5000, true}, RefreshCase{false, 5, true, -1, true},
        RefreshCase{false, 0, false, 100, false}, // no row waits: throttled
        RefreshCase{false, 1, true, 100, true},   // the last pending name
        RefreshCase{false, 0, true, 100, true}, RefreshCase{true, 0, true, 100000, false}));

TEST(DomainRefresh, FindsTheQueryingRow)
{
    std::vector<TallyEntry> rows = {{RcString("example.com"), 3}, {RcString(kQueryingKey), 2}};
    // The result is an index into the rows, or -1 when none has the querying key.
    EXPECT_EQ(queryingRow(rows), 1);
    rows.pop_back();
    EXPECT_EQ(queryingRow(rows), -1);
}

} // namespace
} // namespace bv::test
