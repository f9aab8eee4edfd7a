#include "lists/qt/SystemColors.h"

#include "lists/SelectionFace.h"

namespace bv {

namespace {

// The palette role that stands for each system colour index the settings may name.
QPalette::ColorRole systemRole(int index, QPalette::ColorGroup &group)
{
    group = QPalette::Active;
    switch (index) {
    case 1:  // desktop
    case 12: // application workspace
        return QPalette::Dark;
    case 4:  // menu
    case 15: // button face
        return QPalette::Button;
    case 5: // window
        return QPalette::Base;
    case 6:  // window frame
    case 16: // button shadow
        return QPalette::Shadow;
    case 7:  // menu text
    case 18: // button text
        return QPalette::ButtonText;
    case 9:  // caption text
    case 14: // highlight text
        return QPalette::HighlightedText;
    case 13: // highlight
    case 2:  // active caption
        return QPalette::Highlight;
    case 17: // grey text
        group = QPalette::Disabled;
        return QPalette::Text;
    case 20: // button highlight
        return QPalette::Light;
    case 23: // tool tip text
        return QPalette::ToolTipText;
    case 24: // tool tip background
        return QPalette::ToolTipBase;
    case 8: // window text
    default:
        return QPalette::Text;
    }
}

} // namespace

QColor resolveColor(ColorValue color, const QPalette &palette)
{
    if (color >= 0) {
        const uint32_t c = uint32_t(color);
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    QPalette::ColorGroup group;
    const QPalette::ColorRole role = systemRole(-color, group);
    return palette.color(group, role);
}

QColor unfocusedSelectionColor(const QPalette &palette)
{
    const QRgb face = palette.color(QPalette::Active, QPalette::Button).rgb();
    const QRgb window = palette.color(QPalette::Active, QPalette::Base).rgb();
    return QColor::fromRgb(unfocusedSelectionFace(face, window));
}

} // namespace bv
