#pragma once

#include "foundation/RcString.h"
#include "lists/ColumnTable.h"
#include "settings/SettingsCatalogue.h"
#include "stats/DetailColumns.h"
#include "stats/DetailViews.h"
#include "stats/TallySort.h"

#include <array>
#include <span>
#include <vector>

namespace bv {

class ProfileFile;
struct EngineOptions;

// The columns of the target list: server, key, hits.
inline constexpr int kTargetColumnCount = 3;

// The built-in columns of one detail view: the 13 of Detail, or key, count and percentage (the
// histogram column is no data column).
std::span<const settings::ColumnDefault> viewColumnDefaults(DetailView view);

// The Detail view column a target tab hides (width 0): URL for URL, Host for Host, User for
// User, Status for Error, Method and Query for Total.
bool isHiddenDetailColumn(int targetTab, int column);
// Display order of the 13 Detail view columns for a target tab; hidden columns stand last.
const std::array<int, kDetailColumnCount> &detailDisplayOrder(int targetTab);

// The data columns of one detail view as the list shows them for one target tab: the stored
// names and widths (section named by the view), the widths in use (hidden columns 0), the
// captions, the alignment and the display order.
class ViewColumns
{
public:
    ViewColumns(int targetTab, DetailView view);

    // Reads keys 1 … n of the view's section; `options` gives the Total captions.
    void load(const ProfileFile &file, const EngineOptions &options);
    // Back to the built-in widths (hidden columns stay 0); stored names are kept.
    void useBuiltInWidths();
    // Writes "%d,%s" (width, stored name) for every column the target does not hide.
    bool save(ProfileFile &file) const;

    int targetTab() const { return m_tab; }
    DetailView view() const { return m_view; }
    int count() const { return static_cast<int>(m_table.columns.size()); }
    const RcString &storedName(int column) const { return def(column).name; }
    int width(int column) const;
    // A width the user gave (kept within 0 … 2,048); hidden columns stay 0.
    void setWidth(int column, int width);
    bool isHidden(int column) const;
    // The heading shown: the stored name, but for the Total target its own captions.
    RcString caption(int column) const;
    ColumnAlign align(int column) const;
    // Column numbers in display order.
    std::vector<int> displayOrder() const;
    // The columns an export writes: display order, width above 0.
    std::vector<int> exportedColumns() const;

private:
    const ColumnDef &def(int column) const { return m_table.columns[static_cast<size_t>(column)]; }

    int m_tab;
    DetailView m_view;
    ColumnTable m_table;
    RcString m_hitsCaption, m_urlCaption, m_statusCaption;
};

// The three columns of the target list: server, the tab's caption, hits.
class TargetColumns
{
public:
    TargetColumns();

    // Reads section Target keys 1 to 3. The server column is shown (its stored width) only when
    // the log set has more than one server.
    void load(const ProfileFile &file, bool multiServer);
    // After every counting pass: the server column shows only for more than one server.
    void setMultiServer(bool multiServer) { m_multiServer = multiServer; }
    // Column 1 gets the tab's caption (cut to 255 bytes), column 2 "Count" ([Total] Hits) for the
    // Total tab and "Hits" otherwise.
    void setTab(int tab, const RcString &tabCaption, const EngineOptions &options);
    // "%d,%s" (width, stored name); key 1 only when the server column is shown.
    bool save(ProfileFile &file) const;

    const RcString &storedName(int column) const { return m_table.columns[size_t(column)].name; }
    RcString caption(int column) const;
    int width(int column) const;
    void setWidth(int column, int width);
    ColumnAlign align(int column) const
    {
        return column == 2 ? ColumnAlign::Right : ColumnAlign::Left;
    }

private:
    ColumnTable m_table;
    bool m_multiServer = false;
    RcString m_keyCaption, m_hitsCaption;
};

// The window's sort and selection states (ListSortState::click is the column-click rule).
struct DetailViewState
{
    ListSortState sort;
    int selectedRow = -1;
};

struct TargetViewState
{
    ListSortState sort;
    int selectedTarget = 0;
    int detailPosition = 0;
    std::array<DetailViewState, kDetailViewCount> views;
};

// Summary and Total by column 0 ascending, the other tabs by hits descending.
ListSortState defaultTargetSort(int tab);
// The defaults of every state of a target tab (detail views by defaultDetailSort).
TargetViewState defaultTargetViewState(int tab);

} // namespace bv
