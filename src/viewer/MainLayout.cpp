#include "viewer/MainLayout.h"

#include <algorithm>

namespace bv {

namespace {

struct FlagRow
{
    int id;
    unsigned flags;
};

// How each control of the main window follows the window and the divider.
constexpr FlagRow kFlags[] = {
    {1000, 0x2},   {1001, 0x1},   {1002, 0x0},   {1003, 0x1},   {1004, 0x1},   {1005, 0x202},
    {1006, 0x108}, {1007, 0x100}, {1008, 0x10C}, {1009, 0x100}, {1010, 0x100}, {1011, 0x1102},
    {1012, 0x101}, {1013, 0x101}, {1014, 0x1},   {1015, 0x81},  {1016, 0xC1},  {1017, 0x11},
    {1018, 0x11},  {1019, 0x221}, {1020, 0x101}, {1021, 0x181}, {1022, 0x141}, {1023, 0x1C1},
};

const Rect *findRect(const std::vector<MainLayout::Control> &controls, int id)
{
    for (const auto &c : controls)
        if (c.id == id)
            return &c.rect;
    return nullptr;
}

} // namespace

unsigned MainLayout::anchorFlags(int controlId)
{
    for (const auto &row : kFlags)
        if (row.id == controlId)
            return row.flags;
    return 0;
}

MainLayout::MainLayout(const DialogTemplate &dialog) : m_w0(dialog.width), m_h0(dialog.height)
{
    for (int i = 0; i < dialog.controlCount; ++i) {
        const ControlTemplate &c = dialog.controls[i];
        if (c.id < 1000 || c.id > 1023)
            continue;
        m_controls.push_back({c.id, Rect{c.x, c.y, c.width, c.height}, anchorFlags(c.id)});
    }
    const Rect *sessions = findRect(m_controls, 1005);
    const Rect *records = findRect(m_controls, 1019);
    if (sessions && records) {
        m_gap = records->x - sessions->right();
        m_c0 = (sessions->right() + records->x) / 2;
    }
}

int MainLayout::clampDivider(int c, int outerWidth) const
{
    return std::clamp(c, m_c0, std::max(m_c0, m_c0 + outerWidth - m_w0));
}

std::vector<MainLayout::Control> MainLayout::place(int outerWidth, int outerHeight,
                                                   int divider) const
{
    const int w = std::max(outerWidth, m_w0 - m_c0 + divider);
    const int h = std::max(outerHeight, m_h0);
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
        if (c.id == 1011)
            hide0 = &c.rect;
        if (c.id == 1012)
            statistics = &c.rect;
    }
    if (hide0 && statistics)
        hide0->width = std::max(0, statistics->x - 1 - hide0->x);
    return placed;
}

Rect MainLayout::dividerStrip(const std::vector<Control> &placed, int clientHeight)
{
    const Rect *sessions = findRect(placed, 1005);
    const Rect *records = findRect(placed, 1019);
    if (!sessions || !records)
        return {};
    return Rect{sessions->right(), 0, std::max(0, records->x - sessions->right()), clientHeight};
}

} // namespace bv
