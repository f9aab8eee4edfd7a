/*
 * Holds the column layout of the target list and of each detail view: widths, captions, alignment,
 * display order and the first sort states. ViewColumns and TargetColumns start from built-in
 * defaults, take stored widths and names through load, accept clamped width changes and write them
 * back through save. Columns are addressed by a fixed index throughout; the display order only
 * maps screen positions to those indexes. A column hidden on a tab reports width 0 but keeps its
 * stored width.
 */
#include "stats/StatsColumns.h"

#include "settings/ProfileFile.h"
#include "stats/EngineOptions.h"
#include "stats/TargetTabs.h"

#include <algorithm>

namespace bv {

namespace {

namespace keys = settings::stats;
using CD = settings::ColumnDefault;

using Order = std::array<int, kDetailColumnCount>;
// Each order lists column indexes by screen position and must name every column exactly once. If
// the column count grows and an order is not extended, the missing places are filled with 0 and
// column 0 repeats. The URL, Host, User and Error orders differ from this one only by moving one
// column to the end.
constexpr Order kInsertionOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr Order kUrlOrder{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 5};
constexpr Order kHostOrder{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2};
constexpr Order kUserOrder{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};
constexpr Order kErrorOrder{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 8};
// Read by position: the third place on screen shows column 8, and columns 4 and 6 come last.
constexpr Order kTotalOrder{0, 1, 8, 2, 3, 9, 5, 7, 10, 11, 12, 4, 6};

// The key, count and percentage columns of every tally view, from the views' table.
const std::array<std::array<CD, 3>, kDetailViewCount> &tallyColumns()
{
    // Built once on the first call and kept for the program's life, because viewColumnDefaults
    // hands out spans into it.
    static const auto table = [] {
        std::array<std::array<CD, 3>, kDetailViewCount> t{};
        for (int v = 0; v < kDetailViewCount; ++v) {
            const DetailViewDef &def = detailViewDef(v);
            t[size_t(v)] = {
                {{def.keyColumnName, def.keyColumnWidth}, {def.countColumnName, 50}, {"%", 50}}};
        }
        return t;
    }();
    return table;
}

const char *sectionOf(DetailView view)
{
    // The section is the built-in name, not the name from the settings that viewName shows, so
    // renaming a view does not detach its stored columns.
    return detailViewDef(view).defaultName;
}

} // namespace

std::span<const settings::ColumnDefault> viewColumnDefaults(DetailView view)
{
    // Detail has its own column table; its entry in the tally table is filled but not returned
    // here.
    if (view == DetailView::Detail)
        return keys::DetailColumns;
    return tallyColumns()[static_cast<size_t>(view)];
}

bool isHiddenDetailColumn(int targetTab, int column)
{
    if (column < 0 || column >= kDetailColumnCount)
        return false;
    // A column is hidden on at most one tab, and a column without such a tab is shown everywhere.
    const std::optional<TargetTab> hiddenOn = detailColumnDef(column).hiddenOn;
    return hiddenOn && static_cast<int>(*hiddenOn) == targetTab;
}

const std::array<int, kDetailColumnCount> &detailDisplayOrder(int targetTab)
{
    switch (static_cast<TargetTab>(targetTab)) {
    case TargetTab::URL:
        return kUrlOrder;
    case TargetTab::Host:
        return kHostOrder;
    case TargetTab::User:
        return kUserOrder;
    case TargetTab::Error:
        return kErrorOrder;
    case TargetTab::Total:
        return kTotalOrder;
    default:
        return kInsertionOrder;
    }
}

// ---- ViewColumns ----

ViewColumns::ViewColumns(int targetTab, DetailView view)
    : m_tab(targetTab), m_view(detailViewDef(view).view), m_table(viewColumnDefaults(m_view)),
      m_hitsCaption(keys::TotalHits.defaultValue), m_urlCaption(keys::TotalURL.defaultValue),
      m_statusCaption(keys::TotalStatus.defaultValue)
{
}

void ViewColumns::load(const ProfileFile &file, const EngineOptions &options)
{
    // The section depends on the view alone, so all target tabs read the same stored columns. The
    // three captions come from the options and are used only on the Total tab.
    m_table.load(file, sectionOf(m_view));
    m_hitsCaption = options.hitsName;
    m_urlCaption = options.urlName;
    m_statusCaption = options.statusName;
}

void ViewColumns::useBuiltInWidths()
{
    for (int c = 0; c < count(); ++c)
        m_table.columns[static_cast<size_t>(c)].width = m_table.builtInWidth(c);
}

bool ViewColumns::save(ProfileFile &file) const
{
    auto batch = file.batch();
    bool ok = true;
    for (int c = 0; c < count(); ++c) {
        // Hidden columns are not written. Tabs share the section, so the entry stored while
        // another tab showed the column stays as it was.
        if (isHidden(c))
            continue;
        // Stored as width and name under a key counted from 1: column 2 of a tally view with its
        // defaults is written under key 3 as "50,%".
        RcString text = RcString::format("%d,%s", def(c).width, def(c).name.c_str());
        // The write stands before the && so that one failure does not keep the remaining columns
        // from being written.
        ok = file.putStringAt(sectionOf(m_view), c + 1, text.view()) && ok;
    }
    return ok;
}

bool ViewColumns::isHidden(int column) const
{
    return m_view == DetailView::Detail && isHiddenDetailColumn(m_tab, column);
}

int ViewColumns::width(int column) const
{
    return isHidden(column) ? 0 : def(column).width;
}

void ViewColumns::setWidth(int column, int width)
{
    // Without the hidden test, a width of 0 reported for a hidden column and handed back here
    // would wipe out its stored width.
    if (column < 0 || column >= count() || isHidden(column))
        return;
    m_table.columns[static_cast<size_t>(column)].width =
        std::clamp(width, 0, settings::MaxColumnWidth);
}

RcString ViewColumns::caption(int column) const
{
    // On the Total tab a tally view renames only its count column, and the Detail view only the
    // columns whose definition asks for it. The others fall through to the stored name.
    if (m_tab == static_cast<int>(TargetTab::Total)) {
        if (m_view != DetailView::Detail)
            return column == 1 ? m_hitsCaption : def(column).name;
        switch (detailColumnDef(column).totalCaption) {
        case TotalCaption::Url:
            return m_urlCaption;
        case TotalCaption::Status:
            return m_statusCaption;
        case TotalCaption::None:
            break;
        }
    }
    return def(column).name;
}

ColumnAlign ViewColumns::align(int column) const
{
    if (m_view != DetailView::Detail)
        return column > 0 ? ColumnAlign::Right : ColumnAlign::Left;
    const DetailColumnDef &d = detailColumnDef(column);
    return m_tab == static_cast<int>(TargetTab::Total) ? d.totalAlign : d.align;
}

std::vector<int> ViewColumns::displayOrder() const
{
    if (m_view == DetailView::Detail) {
        const auto &order = detailDisplayOrder(m_tab);
        return std::vector<int>(order.begin(), order.end());
    }
    std::vector<int> order(static_cast<size_t>(count()));
    for (int c = 0; c < count(); ++c)
        order[static_cast<size_t>(c)] = c;
    return order;
}

// Keeps the screen order and leaves out every column of width 0, whether the tab hides it or the
// user has narrowed it to nothing.
std::vector<int> ViewColumns::exportedColumns() const
{
    std::vector<int> out;
    for (int c : displayOrder())
        if (width(c) > 0)
            out.push_back(c);
    return out;
}

// ---- TargetColumns ----

TargetColumns::TargetColumns()
    : m_table(keys::TargetColumns), m_keyCaption(keys::TargetColumns[1].name),
      m_hitsCaption(keys::TargetColumns[2].name)
{
}

void TargetColumns::load(const ProfileFile &file, bool multiServer)
{
    m_table.load(file, keys::TargetColumnsSection);
    m_multiServer = multiServer;
}

void TargetColumns::setTab(int tab, const RcString &tabCaption, const EngineOptions &options)
{
    // The key column takes the tab's caption, cut to its first 255 characters. It is held apart
    // from the table, so the stored column name is not changed.
    m_keyCaption = RcString(tabCaption.view().substr(0, 255));
    m_hitsCaption = tab == static_cast<int>(TargetTab::Total) ? options.hitsName : RcString("Hits");
}

bool TargetColumns::save(ProfileFile &file) const
{
    // With a single server the argument is 0, the index of the server column, which width reports
    // as 0 in that case.
    return m_table.save(file, keys::TargetColumnsSection, m_multiServer ? -1 : 0);
}

RcString TargetColumns::caption(int column) const
{
    switch (column) {
    case 1:
        return m_keyCaption;
    case 2:
        return m_hitsCaption;
    default:
        return storedName(0);
    }
}

int TargetColumns::width(int column) const
{
    // The server column takes no room while there is one server; its stored width stays and
    // returns when load is told of several.
    if (column == 0 && !m_multiServer)
        return 0;
    return m_table.columns[static_cast<size_t>(column)].width;
}

void TargetColumns::setWidth(int column, int width)
{
    // The server column ignores changes while it is out of sight, so its stored width survives.
    if (column < 0 || column >= kTargetColumnCount || (column == 0 && !m_multiServer))
        return;
    m_table.columns[static_cast<size_t>(column)].width =
        std::clamp(width, 0, settings::MaxColumnWidth);
}

// ---- sort states ----

ListSortState defaultTargetSort(int tab)
{
    if (tab == static_cast<int>(TargetTab::Summary) || tab == static_cast<int>(TargetTab::Total))
        return {0, false, false};
    return {2, true, false};
}

TargetViewState defaultTargetViewState(int tab)
{
    TargetViewState state;
    state.sort = defaultTargetSort(tab);
    // Each detail view has its own sort, stored at the view's number, so sorting one view does not
    // disturb another on the same tab.
    for (int v = 0; v < kDetailViewCount; ++v)
        state.views[static_cast<size_t>(v)].sort = defaultDetailSort(static_cast<DetailView>(v));
    return state;
}

} // namespace bv
