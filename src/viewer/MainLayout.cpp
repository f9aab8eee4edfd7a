/*
 * Computes where each main-window control goes for a given window size and divider position. The
 * constructor copies the template's rectangles and pairs them with anchor flags; place() then
 * starts from a fresh copy each time, so rounding never builds up between resizes. A divider must
 * go through clampDivider() before place(), and dividerStrip() reads the strip back from a
 * finished placement.
 */
#include "viewer/MainLayout.h"

#include <algorithm>

namespace bv {

namespace {

struct FlagRow
{
    MainControl id;
    unsigned flags;
};

// How each control of the main window follows the window and the divider.
constexpr FlagRow kFlags[] = {
    {MainControl::PathBox, 0x2},
    {MainControl::OpenButton, 0x1},
    {MainControl::DaySelector, 0x0},
    {MainControl::ServerSelector, 0x1},
    {MainControl::UserSelector, 0x1},
    {MainControl::SessionList, 0x202},
    {MainControl::AccessCounter, 0x108},
    {MainControl::SessionCounter, 0x100},
    {MainControl::ByteCounter, 0x10C},
    {MainControl::RefreshButton, 0x100},
    {MainControl::HostClassSelector, 0x100},
    {MainControl::HideZeroBox, 0x1102},
    {MainControl::StatisticsButton, 0x101},
    {MainControl::SettingButton, 0x101},
    {MainControl::LookupButton, 0x1},
    {MainControl::HostText, 0x81},
    {MainControl::ServerUserText, 0xC1},
    {MainControl::RecordCountText, 0x11},
    {MainControl::RecordBytesText, 0x11},
    {MainControl::RecordList, 0x221},
    {MainControl::RefererButton, 0x101},
    {MainControl::RefererText, 0x181},
    {MainControl::KeywordText, 0x141},
    {MainControl::AgentText, 0x1C1},
};

const Rect *findRect(const std::vector<MainLayout::Control> &controls, MainControl id)
{
    for (const auto &c : controls)
        if (c.id == controlId(id))
            return &c.rect;
    return nullptr;
}

} // namespace

unsigned MainLayout::anchorFlags(int control)
{
    for (const auto &row : kFlags)
        if (controlId(row.id) == control)
            return row.flags;
    // An id without a row stays where the template puts it.
    return 0;
}

MainLayout::MainLayout(const DialogTemplate &dialog) : m_w0(dialog.width), m_h0(dialog.height)
{
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        if (c.id < controlId(MainControl::PathBox) || c.id > controlId(MainControl::AgentText))
            continue;
        m_controls.push_back({c.id, Rect{c.x, c.y, c.width, c.height}, anchorFlags(c.id)});
    }
    // Looked up only after the loop, because push_back can move the elements these pointers refer
    // to. If either list is absent, gap and divider stay 0.
    const Rect *sessions = findRect(m_controls, MainControl::SessionList);
    const Rect *records = findRect(m_controls, MainControl::RecordList);
    if (sessions && records) {
        m_gap = records->x - sessions->right();
        m_c0 = (sessions->right() + records->x) / 2;
    }
}

int MainLayout::clampDivider(int c, int outerWidth) const
{
    // std::clamp needs an upper bound no lower than the lower one, hence the max. With c0 at 354,
    // width 800 allows 354 to 514, and width 600 only 354.
    return std::clamp(c, m_c0, std::max(m_c0, m_c0 + outerWidth - m_w0));
}

std::vector<MainLayout::Control> MainLayout::place(int outerWidth, int outerHeight,
                                                   int divider) const
{
    const int w = std::max(outerWidth, m_w0 - m_c0 + divider);
    const int h = std::max(outerHeight, m_h0);
    // Adding half the gap makes the session list end exactly at the divider: for width 800 and
    // divider 400, left is 46 + 4 = 50, the list ends at 350 + 50 = 400, and right is 160 - 50 =
    // 110.
    const int left = (divider - m_c0) + m_gap / 2;
    const int right = (w - m_w0) - left;
    const int tall = h - m_h0;

    std::vector<Control> placed = m_controls;
    for (auto &c : placed) {
        const Rect t = c.rect;
        const unsigned f = c.flags;
        Rect r = t;
        if (f & MoveByLeft)
            r.x += left;
        if (f & MoveByHalfLeft)
            r.x += left / 2;
        if (f & MoveByRight)
            r.x += right;
        if (f & MoveByHalfRight)
            r.x += right / 2;
        if (f & GrowByLeft)
            r.width += left;
        if (f & GrowByHalfLeft)
            r.width += left / 2;
        if (f & GrowByRight)
            r.width += right;
        if (f & GrowByHalfRight)
            r.width += right / 2;
        // At the template size with the divider at 354, right is -4; this floor stops such a value
        // from shrinking a control.
        r.width = std::max(r.width, t.width);
        if (f & CapWidth)
            r.width = std::min(r.width, t.width);
        if (f & MoveByHeight)
            r.y += tall;
        if (f & GrowByHeight)
            r.height += tall;
        if (f & CapHeight)
            r.height = std::min(r.height, t.height);
        c.rect = r;
    }
    // "Hide 0" ends one pixel before the "Statistics" button.
    Rect *hide0 = nullptr;
    const Rect *statistics = nullptr;
    for (auto &c : placed) {
        if (c.id == controlId(MainControl::HideZeroBox))
            hide0 = &c.rect;
        if (c.id == controlId(MainControl::StatisticsButton))
            statistics = &c.rect;
    }
    // Replaces the width from the loop, and has to come after it because the button has moved by
    // then: with left at 50 the button is at 264, giving 264 - 1 - 6 = 257.
    if (hide0 && statistics)
        hide0->width = std::max(0, statistics->x - 1 - hide0->x);
    return placed;
}

Rect MainLayout::dividerStrip(const std::vector<Control> &placed, int clientHeight)
{
    const Rect *sessions = findRect(placed, MainControl::SessionList);
    const Rect *records = findRect(placed, MainControl::RecordList);
    if (!sessions || !records)
        return {};
    return Rect{sessions->right(), 0, std::max(0, records->x - sessions->right()), clientHeight};
}

} // namespace bv
