/*
 * Computes where the controls of the statistics window go for a given client size, and reads and
 * writes its placement in the settings. One static table holds every control's position at the
 * base size of 600 by 460; the layout adds the extra width and height to those rectangles. The
 * divider between the two lists is clamped wherever it is placed or loaded, so the stored value
 * may be out of range for the current window.
 */
#include "stats/StatsLayout.h"

#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <algorithm>
#include <iterator>

namespace bv {

namespace {

namespace keys = settings::stats;

// The size of the window in the default settings file ([Window] CX, CY is 600 by 480).
constexpr int kWidth = 600;
constexpr int kHeight = 460;
// Must match the table, where the target list ends at 84 + 150 = 234 and the detail tabs start at
// 240.
constexpr int kBandHeight = 6; // between the target list and the detail tabs
constexpr int kTabHeight = 24;

// The first column is the number a StatsControl value is cast to for the lookup.
const ControlTemplate kStatsControls[] = {
    {1050, ControlKind::ComboBox, nullptr, 6, 6, 100, 22, "集計期間の開始日の選択"},
    {1051, ControlKind::ComboBox, nullptr, 110, 6, 100, 22, "集計期間の終了日の選択"},
    {1052, ControlKind::ComboBox, "ALL", 214, 6, 160, 22, "集計するサーバーの選択"},
    {1054, ControlKind::ComboBox, nullptr, 6, 32, 100, 22, "アクセス元により集計対象を限定"},
    {1056, ControlKind::ComboBox, nullptr, 110, 32, 100, 22, "アクセス方法により集計対象を限定"},
    {1057, ControlKind::ComboBox, nullptr, 214, 32, 100, 22, "アクセス結果により集計対象を限定"},
    {1053, ControlKind::Button, "Re-count", 458, 6, 66, 22, "ログの再集計", 'R'},
    {1055, ControlKind::Button, "Setting", 528, 6, 66, 22, "集計対象の設定", 't'},
    {1058, ControlKind::Button, "Export", 528, 32, 66, 22, "表示中の集計結果をCSVファイルに保存",
     'E'},
    {1059, ControlKind::TabBar, nullptr, 6, 60, 588, kTabHeight, "分類タブ"},
    {1060, ControlKind::ReportList, nullptr, 6, 84, 588, 150, nullptr},
    {1061, ControlKind::TabBar, nullptr, 6, 240, 588, kTabHeight, "集計タブ"},
    {1062, ControlKind::ReportList, nullptr, 6, 264, 588, 170, nullptr},
    {1063, ControlKind::Label, "Info...", 6, 438, 396, 18,
     "選択中の分類数 / 総分類数、選択中の集計数 / 総集計数、選択中の集計のヒット数 / "
     "選択中の分類のヒット数 、選択中の集計のヒット数の平均"},
    {1064, ControlKind::Label, "Querying 888888 host names...", 406, 438, 188, 18, nullptr},
};

// The id must have a row in the table, because the result of find is dereferenced directly.
const ControlTemplate &at(StatsControl id)
{
    return *statisticsDialogTemplate().find(int(id));
}

StatsRect rectOf(StatsControl id)
{
    const ControlTemplate &c = at(id);
    return {c.x, c.y, c.width, c.height};
}

} // namespace

const DialogTemplate &statisticsDialogTemplate()
{
    static const DialogTemplate t{
        134,     "Quenmark",     kWidth,
        kHeight, kStatsControls, static_cast<int>(std::size(kStatsControls))};
    return t;
}

StatsLayout::StatsLayout()
{
    // The divider starts at the lower edge of the target list, 234, which is also its smallest
    // allowed value.
    const StatsRect list = rectOf(StatsControl::TargetList);
    m_initialDivider = list.y + list.height;
}

int StatsLayout::clampDivider(int divider, int clientHeight) const
{
    // Only height beyond 460 can be given to the target list: a client height of 560 allows 234 to
    // 334. The lower bound of 0 keeps the clamp's limits in order for smaller windows.
    const int grow = std::max(0, clientHeight - kHeight);
    return std::clamp(divider, m_initialDivider, m_initialDivider + grow);
}

StatsRect StatsLayout::dividerBand(int clientWidth, int divider) const
{
    return {0, divider, std::max(clientWidth, kWidth), kBandHeight};
}

std::map<StatsControl, StatsRect> StatsLayout::place(int clientWidth, int clientHeight, int divider,
                                                     int lookupTextWidth) const
{
    // A client area below the base size is laid out at the base size, so dx and dy are never
    // negative.
    const int width = std::max(clientWidth, kWidth);
    const int height = std::max(clientHeight, kHeight);
    const int dx = width - kWidth, dy = height - kHeight;
    divider = clampDivider(divider, height);
    std::map<StatsControl, StatsRect> out;
    for (StatsControl fixed : {StatsControl::StartDay, StatsControl::EndDay, StatsControl::Server,
                               StatsControl::HostClass, StatsControl::Method, StatsControl::Status})
        out[fixed] = rectOf(fixed);
    for (StatsControl right :
         {StatsControl::Recount, StatsControl::Setting, StatsControl::Export}) {
        StatsRect r = rectOf(right);
        r.x += dx;
        out[right] = r;
    }
    StatsRect tabs = rectOf(StatsControl::TargetTabs);
    tabs.width += dx;
    out[StatsControl::TargetTabs] = tabs;

    StatsRect targets = rectOf(StatsControl::TargetList);
    targets.width += dx;
    targets.height = divider - targets.y;
    out[StatsControl::TargetList] = targets;

    StatsRect detailTabs = rectOf(StatsControl::DetailTabs);
    detailTabs.width += dx;
    detailTabs.y = divider + kBandHeight;
    out[StatsControl::DetailTabs] = detailTabs;

    StatsRect detail = rectOf(StatsControl::DetailList);
    // The bottom edge follows the window, not the divider. With 100 extra pixels it is 534, so the
    // list is 270 high with the divider at 234 and 170 at 334.
    const int detailBottom = detail.y + detail.height + dy;
    detail.width += dx;
    detail.y = detailTabs.y + detailTabs.height;
    detail.height = std::max(0, detailBottom - detail.y);
    out[StatsControl::DetailList] = detail;

    StatsRect lookup = rectOf(StatsControl::LookupStatus);
    lookup.x += dx;
    lookup.y += dy;
    // A narrower text shrinks the field but keeps its right edge: width 100 moves x from 406 to
    // 494. A negative width keeps the template's size.
    if (lookupTextWidth >= 0 && lookupTextWidth < lookup.width) {
        lookup.x += lookup.width - lookupTextWidth;
        lookup.width = lookupTextWidth;
    }
    out[StatsControl::LookupStatus] = lookup;
    StatsRect status = rectOf(StatsControl::StatusLine);
    const StatsRect templateLookup = rectOf(StatsControl::LookupStatus);
    // Taken from the template, before the status line is resized: 406 - (6 + 396) = 4. The status
    // line then fills whatever the lookup text leaves free.
    const int gap = templateLookup.x - (status.x + status.width);
    status.y += dy;
    status.width = std::max(0, lookup.x - gap - status.x);
    out[StatsControl::StatusLine] = status;
    return out;
}

std::optional<StatsRect> storedWindowRect(const ProfileFile &settings, int screenWidth,
                                          int screenHeight)
{
    const char *section = keys::WindowSection;
    // All four keys are required, so the zero defaults below never stand in for a missing one.
    for (const char *key : {"X", "Y", "CX", "CY"})
        if (!settings.hasKey(section, key))
            return std::nullopt;
    StatsRect r{settings.getInt(section, "X", 0), settings.getInt(section, "Y", 0),
                settings.getInt(section, "CX", 0), settings.getInt(section, "CY", 0)};
    // The size is raised first because the position limits depend on it. A window 600 wide stored
    // at x = -900 moves to -568, leaving 32 pixels to the right of the screen's left edge.
    r.width = std::max(r.width, 32);
    r.height = std::max(r.height, 32);
    r.x = std::max(r.x, 32 - r.width);
    r.y = std::max(r.y, 32 - r.height);
    // The size comparisons are strict, so a rectangle as wide or as high as the screen is rejected
    // too.
    const bool onScreen = r.x + r.width >= 0 && r.x < screenWidth && r.width < screenWidth &&
                          r.y + r.height >= 0 && r.y < screenHeight && r.height < screenHeight;
    if (!onScreen)
        return std::nullopt;
    return r;
}

int storedDivider(const ProfileFile &settings, const StatsLayout &layout, int clientHeight)
{
    // Without a stored value the initial divider is used. One saved in a taller window is pulled
    // back to what this height allows.
    const int stored =
        settings.getInt(keys::WindowSection, keys::CenterKey, layout.initialDivider());
    return layout.clampDivider(stored, clientHeight);
}

void writeWindowPlacement(ProfileFile &settings, const StatsRect &rect, bool writeRect, int divider)
{
    const char *section = keys::WindowSection;
    // When the rectangle is not written, the stored one stays as it was; the divider is saved
    // either way.
    if (writeRect) {
        settings.putInt(section, "X", rect.x);
        settings.putInt(section, "Y", rect.y);
        settings.putInt(section, "CX", rect.width);
        settings.putInt(section, "CY", rect.height);
    }
    settings.putInt(section, keys::CenterKey, divider);
}

} // namespace bv
