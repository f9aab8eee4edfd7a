/*
 * Checks the column layout of the statistics lists: built-in names and widths, display order,
 * hiding, loading and saving, and the sort state behind header clicks. A layout starts from the
 * built-in values, load lays the stored width and name pairs over them, and save writes them back.
 * Two names exist for a column: the stored one, which is what save writes, and the caption, which
 * the options or the current tab may replace. Tests that touch storage use a profile file in a
 * scratch folder of their own.
 */
#include "stats/StatsColumns.h"

#include "settings/ProfileFile.h"
#include "stats/EngineOptions.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test {
namespace {

constexpr int kSummary = 0, kDirectory = 1, kUrl = 2, kHost = 3, kUser = 4, kReferer = 5,
              kKeyword = 6, kError = 7, kTotal = 8;

// Both lists are indexed by column number, so names[i] and widths[i] describe the same column.
struct BuiltInCase
{
    DetailView view;
    std::vector<std::string> names;
    std::vector<int> widths;
};

TEST(StatsColumns, BuiltInColumnsOfEveryView)
{
    // The tally views share one shape: the key column, then a number and a percentage of width 50
    // each. The number is called Count for Term and Span and Hits for the other tallies listed.
    const BuiltInCase cases[] = {
        {DetailView::Detail,
         {"Date", "Time", "Host", "User", "Method", "URL", "Query", "HTTP", "Status", "Size",
          "Referer", "Keyword", "Agent"},
         {66, 54, 200, 40, 44, 130, 70, 30, 40, 56, 200, 70, 200}},
        {DetailView::Month, {"Month", "Hits", "%"}, {66, 50, 50}},
        {DetailView::Time, {"Time", "Hits", "%"}, {66, 50, 50}},
        {DetailView::Host, {"Host", "Hits", "%"}, {200, 50, 50}},
        {DetailView::Domain, {"Domain", "Hits", "%"}, {160, 50, 50}},
        {DetailView::User, {"User", "Hits", "%"}, {100, 50, 50}},
        {DetailView::FileType, {"FileType", "Hits", "%"}, {66, 50, 50}},
        {DetailView::Agent, {"Agent", "Hits", "%"}, {200, 50, 50}},
        {DetailView::OS, {"OS", "Hits", "%"}, {100, 50, 50}},
        {DetailView::Term, {"Term", "Count", "%"}, {132, 50, 50}},
        {DetailView::Span, {"Span", "Count", "%"}, {92, 50, 50}},
    };
    for (const auto &c : cases) {
        // Collecting into whole lists makes a missing or extra column fail the comparison too, not
        // just a changed value.
        std::vector<std::string> names;
        std::vector<int> widths;
        for (const auto &d : viewColumnDefaults(c.view)) {
            names.push_back(d.name);
            widths.push_back(d.width);
        }
        EXPECT_EQ(names, c.names) << int(c.view);
        EXPECT_EQ(widths, c.widths) << int(c.view);
    }
}

// The order lists hidden columns as well, at its end; the exported list leaves them out.
struct OrderCase
{
    int tab;
    std::vector<int> order;
    std::vector<int> exported;
};

TEST(StatsColumns, DetailDisplayOrderAndHiddenColumnsByTarget)
{
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A tab about one column hides that column: URL hides 5, Host 2, User 3 and Error 8. Total
    // hides Method (4) and Query (6), and also moves Status (8) up behind the time and Size (9) in
    // front of the URL.
    const OrderCase cases[] = {
        {kSummary, all, all},
        {kDirectory, all, all},
        {kReferer, all, all},
        {kKeyword, all, all},
        {kUrl, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 5}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
        {kHost,
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2},
         {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kUser,
         {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3},
         {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {kError,
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 8},
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
        {kTotal, {0, 1, 8, 2, 3, 9, 5, 7, 10, 11, 12, 4, 6}, {0, 1, 8, 2, 3, 9, 5, 7, 10, 11, 12}},
    };
    for (const auto &c : cases) {
        ViewColumns columns(c.tab, DetailView::Detail);
        EXPECT_EQ(columns.displayOrder(), c.order) << c.tab;
        EXPECT_EQ(columns.exportedColumns(), c.exported) << c.tab;
        // Comparing the two truth values checks both directions: a hidden column has width 0, and
        // a visible one does not.
        for (int col = 0; col < kDetailColumnCount; ++col)
            EXPECT_EQ(columns.width(col) == 0, isHiddenDetailColumn(c.tab, col)) << c.tab;
    }
    // Tally views hide nothing and keep their order.
    ViewColumns month(kHost, DetailView::Month);
    EXPECT_EQ(month.exportedColumns(), (std::vector<int>{0, 1, 2}));
}

TEST(StatsColumns, StoredNamesAndWidths)
{
    ScratchFolder dir;
    ProfileFile file(dir.file("Quenmark.ini"));
    // Keys count from 1 and columns from 0, so key 1 belongs to column 0. A value is the width, a
    // comma and the name.
    file.putStringAt("Month", 1, "0,Monat");
    file.putStringAt("Month", 2, "3000,Zugriffe");
    file.putStringAt("Detail", 3, "150,Client");
    // A value with neither a usable width nor a name leaves both built-in ones in place: 130 and
    // URL.
    file.putStringAt("Detail", 6, "-1");
    // With the stored value held to 255 bytes, the three bytes of "90," leave 255 - 3 = 252 for
    // the name.
    file.putStringAt("Detail", 13, "90," + std::string(300, 'n'));
    EngineOptions options;
    // These names replace captions on the Total tab only; the stored names stay as loaded.
    options.hitsName = RcString("Anzahl");
    options.urlName = RcString("Eingang");
    options.statusName = RcString("Dauer");

    ViewColumns month(kSummary, DetailView::Month);
    month.load(file, options);
    EXPECT_EQ(month.width(0), 0);
    EXPECT_EQ(month.storedName(0).str(), "Monat");
    EXPECT_EQ(month.width(1), 50); // out of range: the built-in width stays
    EXPECT_EQ(month.storedName(1).str(), "Zugriffe");
    // A width of 0 that came from the file keeps a column out of the export, just as a hidden
    // column is.
    EXPECT_EQ(month.exportedColumns(), (std::vector<int>{1, 2}));
    // Only the widths go back to the built-in values; a name from the file survives.
    month.useBuiltInWidths();
    EXPECT_EQ(month.width(0), 66);
    EXPECT_EQ(month.storedName(0).str(), "Monat");

    ViewColumns detail(kTotal, DetailView::Detail);
    detail.load(file, options);
    EXPECT_EQ(detail.width(2), 150);
    EXPECT_EQ(detail.storedName(2).str(), "Client");
    EXPECT_EQ(detail.width(5), 130);
    EXPECT_EQ(detail.width(12), 90);
    EXPECT_EQ(detail.storedName(12).size(), 252u); // the stored value holds 255 bytes
    EXPECT_EQ(detail.caption(5).str(), "Eingang");
    EXPECT_EQ(detail.storedName(5).str(), "URL");
    EXPECT_EQ(detail.caption(8).str(), "Dauer");
    EXPECT_EQ(detail.align(8), ColumnAlign::Right);
    EXPECT_EQ(detail.align(9), ColumnAlign::Right);
    EXPECT_EQ(detail.align(2), ColumnAlign::Left);

    // The file and the options both name this column, and the caption follows the options.
    ViewColumns totalMonth(kTotal, DetailView::Month);
    totalMonth.load(file, options);
    EXPECT_EQ(totalMonth.caption(1).str(), "Anzahl");
    EXPECT_EQ(totalMonth.storedName(1).str(), "Zugriffe");
    EXPECT_EQ(totalMonth.align(0), ColumnAlign::Left);
    EXPECT_EQ(totalMonth.align(2), ColumnAlign::Right);

    // The same options on another tab: the Status caption and its left alignment are unaffected.
    ViewColumns errorDetail(kError, DetailView::Detail);
    errorDetail.load(file, options);
    EXPECT_EQ(errorDetail.caption(8).str(), "Status");
    EXPECT_EQ(errorDetail.align(8), ColumnAlign::Left);
}

TEST(StatsColumns, SavingKeepsTheHiddenColumnsKeys)
{
    ScratchFolder dir;
    ProfileFile file(dir.file("Quenmark.ini"));
    // Keys 5 and 7 belong to Method and Query, which are hidden on the Total tab. Saving must not
    // write a width of 0 over them, or the other tabs would lose their columns.
    file.putStringAt("Detail", 5, "44,Method");
    file.putStringAt("Detail", 7, "99,Query");
    ViewColumns detail(kTotal, DetailView::Detail);
    detail.load(file, EngineOptions());
    detail.setWidth(0, 80);
    detail.setWidth(4, 120); // hidden: ignored
    // A width set too large comes back as 2048, whereas a stored one out of range is dropped for
    // the built-in width.
    detail.setWidth(1, 5000);
    ASSERT_TRUE(detail.save(file));
    EXPECT_EQ(file.getStringAt("Detail", 1).str(), "80,Date");
    EXPECT_EQ(file.getStringAt("Detail", 2).str(), "2048,Time");
    EXPECT_EQ(file.getStringAt("Detail", 5).str(), "44,Method");
    EXPECT_EQ(file.getStringAt("Detail", 7).str(), "99,Query");
    EXPECT_EQ(file.getStringAt("Detail", 9).str(), "40,Status"); // the stored name, not "Span"
    // Nothing stored or set this column, yet save writes it: visible columns are written even with
    // built-in values.
    EXPECT_EQ(file.getStringAt("Detail", 6).str(), "130,URL");
}

TEST(StatsColumns, TargetListColumns)
{
    ScratchFolder dir;
    ProfileFile file(dir.file("Quenmark.ini"));
    file.putStringAt("Target", 1, "70,Site");
    EngineOptions options;
    TargetColumns single;
    // With false for a single server the first column gets width 0, although the file says 70; its
    // stored name is still read.
    single.load(file, false);
    single.setTab(kDirectory, RcString("Verzeichnis"), options);
    EXPECT_EQ(single.width(0), 0);
    EXPECT_EQ(single.storedName(0).str(), "Site");
    EXPECT_EQ(single.caption(1).str(), "Verzeichnis");
    EXPECT_EQ(single.caption(2).str(), "Hits");
    EXPECT_EQ(single.align(2), ColumnAlign::Right);
    // The tab's caption is cut to 255 bytes, so 300 characters come back as 255.
    single.setTab(kTotal, RcString(std::string(300, 'x')), options);
    EXPECT_EQ(single.caption(1).size(), 255u);
    EXPECT_EQ(single.caption(2).str(), "Count");

    // The key is changed behind the loaded object's back. If save wrote the first column, the
    // value would turn back into one named Site.
    file.putStringAt("Target", 1, "10,Other");
    ASSERT_TRUE(single.save(file));
    EXPECT_EQ(file.getStringAt("Target", 1).str(), "10,Other"); // one server: key 1 untouched
    EXPECT_EQ(file.getStringAt("Target", 2).str(), "300,URL");

    TargetColumns several;
    several.load(file, true);
    EXPECT_EQ(several.width(0), 10);
    // Switching to one server hides the first column, and it is made visible again before its
    // width is set and saved.
    several.setMultiServer(false);
    EXPECT_EQ(several.width(0), 0);
    several.setMultiServer(true);
    several.setWidth(0, 64);
    ASSERT_TRUE(several.save(file));
    EXPECT_EQ(file.getStringAt("Target", 1).str(), "64,Other");
}

// Each pair is a column and the Ctrl state of the click; the expected state lists column,
// descending and ctrl.
struct ClickCase
{
    std::vector<std::pair<int, bool>> clicks;
    ListSortState after;
};

// A click on the current column with an unchanged Ctrl state flips the direction. A click on
// another column, or with another Ctrl state, starts ascending again.
TEST(StatsColumns, SortClicksAndDefaults)
{
    const ClickCase cases[] = {
        // A fresh Directory list (hits descending): the first click on hits sorts ascending.
        {{{2, false}}, {2, false, false}},
        {{{2, false}, {2, false}}, {2, true, false}},
        {{{1, false}}, {1, false, false}},
        {{{1, false}, {1, false}}, {1, true, false}},
        // A changed Ctrl state resets the direction and is stored.
        {{{2, true}}, {2, false, true}},
        {{{2, true}, {2, true}}, {2, true, true}},
        {{{1, false}, {1, false}, {1, true}}, {1, false, true}},
        {{{1, true}, {1, false}}, {1, false, false}},
    };
    for (const auto &c : cases) {
        // A fresh state per case, so that clicks do not carry over into the next sequence.
        ListSortState s = defaultTargetSort(kDirectory);
        for (auto [column, ctrl] : c.clicks)
            s.click(column, ctrl);
        EXPECT_EQ(s.column, c.after.column);
        EXPECT_EQ(s.descending, c.after.descending);
        EXPECT_EQ(s.ctrl, c.after.ctrl);
    }
    const int ascendingTabs[] = {kSummary, kTotal};
    for (int tab : ascendingTabs) {
        EXPECT_EQ(defaultTargetSort(tab).column, 0);
        EXPECT_FALSE(defaultTargetSort(tab).descending);
    }
    EXPECT_TRUE(defaultTargetSort(kHost).descending);
    const TargetViewState state = defaultTargetViewState(kUser);
    for (int view = 0; view < kDetailViewCount; ++view) {
        // Views 5 to 15 start with the highest count first, in column 1; the others start
        // ascending by column 0.
        const bool byCount = view >= 5 && view <= 15;
        EXPECT_EQ(state.views[size_t(view)].sort.column, byCount ? 1 : 0) << view;
        EXPECT_EQ(state.views[size_t(view)].sort.descending, byCount) << view;
    }
    EXPECT_EQ(state.selectedTarget, 0);
    EXPECT_EQ(state.detailPosition, 0);
    EXPECT_EQ(state.views[6].sort.column, 1);
    // -1 means that no row is selected, as 0 is already the first row.
    EXPECT_EQ(state.views[6].selectedRow, -1);
}

} // namespace
} // namespace bv::test
