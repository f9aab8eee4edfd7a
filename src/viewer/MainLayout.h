#pragma once

#include "platform/DialogTemplate.h"
#include "viewer/MainControls.h"

#include <vector>

namespace bv {

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    bool operator==(const Rect &) const = default;
};

// Anchor flags of the main window's controls: how each follows the window and the divider.
enum AnchorFlag : unsigned
{
    MoveByLeft = 0x1,
    GrowByLeft = 0x2,
    MoveByHalfLeft = 0x4,
    GrowByHalfLeft = 0x8,
    MoveByRight = 0x10,
    GrowByRight = 0x20,
    MoveByHalfRight = 0x40,
    GrowByHalfRight = 0x80,
    MoveByHeight = 0x100,
    GrowByHeight = 0x200,
    CapWidth = 0x1000,
    CapHeight = 0x2000,
};

// The measurements of the main window's template and the layout that follows from them: the
// left pane grows with the divider, the right pane with the rest of the window.
class MainLayout
{
public:
    struct Control
    {
        int id;
        Rect rect; // template rectangle, or the placed one in place()'s result
        unsigned flags;
    };

    // Measures the template of the main window: controls 1000 to 1023 with their flags.
    explicit MainLayout(const DialogTemplate &dialog);

    int templateWidth() const { return m_w0; }
    int templateHeight() const { return m_h0; }
    int gap() const { return m_gap; }
    int startDivider() const { return m_c0; }

    // The divider position kept within [c0, max(c0, c0 + W - W0)] for an outer width W.
    int clampDivider(int c, int outerWidth) const;

    // Every control's rectangle for the window size W x H and divider c (already clamped).
    std::vector<Control> place(int outerWidth, int outerHeight, int divider) const;
    // The strip between the session list and the record list for a placement.
    static Rect dividerStrip(const std::vector<Control> &placed, int clientHeight);

    static unsigned anchorFlags(int control);

private:
    std::vector<Control> m_controls;
    int m_w0 = 0, m_h0 = 0, m_gap = 0, m_c0 = 0;
};

// Dialog 102: the main window.
const DialogTemplate &mainDialogTemplate();

} // namespace bv
