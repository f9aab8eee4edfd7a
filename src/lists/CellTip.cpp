/*
 * Works out in plain integer arithmetic where a cell's text goes, whether the cell needs a tip,
 * and where that tip stands. Both later steps go through placeCellText, the decision with the
 * drawn text's width and the tip's rectangle with the tip text's width, so the two texts line up.
 * Nothing is kept between calls.
 */
#include "lists/CellTip.h"

#include <algorithm>

namespace bv {

CellTextSpan placeCellText(const CellBox &cell, int textWidth, const CellTextInsets &insets)
{
    const int left = cell.firstColumn ? insets.firstLeft : insets.left;
    const int right = cell.firstColumn ? insets.firstRight : insets.right;
    const int room = cell.width - left - right;
    if (textWidth <= room) {
        if (cell.rightAligned)
            return {cell.left + cell.width - right - textWidth, textWidth, true};
        return {cell.left + left, textWidth, true};
    }
    // With the default insets a 40 pixel column that is not the first has 28 pixels of room. A
    // left-aligned text of 30 misses that, but 40 - 6 - 1 = 33 holds it, so it is drawn whole from
    // the usual left inset.
    if (insets.slack) {
        // The slack leaves one pixel on the open side, or on both.
        const int slackLeft = insets.slackBothSides || cell.rightAligned ? 1 : left;
        const int slackRight = insets.slackBothSides || !cell.rightAligned ? 1 : right;
        if (textWidth <= cell.width - slackLeft - slackRight) {
            if (cell.rightAligned)
                return {cell.left + cell.width - slackRight - textWidth, textWidth, true};
            return {cell.left + slackLeft, textWidth, true};
        }
    }
    return {cell.left + left, std::max(0, room), false};
}

bool cellNeedsTip(const CellTipQuery &query, const CellTextInsets &insets)
{
    const CellTextSpan span = placeCellText(query.cell, query.drawnTextWidth, insets);
    // An empty text still stands somewhere: one pixel at its edge.
    const int end = span.left + std::max(1, span.width);
    // This comes before the test of force, so even a forced tip is refused for a text with no
    // pixel inside the client area.
    if (end <= 0 || span.left >= query.clientWidth)
        return false;
    if (query.force || !span.whole || query.tipSaysMore)
        return true;
    return span.left < 0 || end > query.clientWidth;
}

ScreenRect placeCellTip(const CellTipQuery &query, const CellTextInsets &insets,
                        const TipFrame &frame, int originX, int originY, const ScreenRect &screen)
{
    const CellTextSpan text = placeCellText(query.cell, query.tipTextWidth, insets);
    ScreenRect tip;
    tip.width = query.tipTextWidth + frame.left + frame.right;
    tip.height = query.cell.height + 2 * frame.border;
    tip.left = originX + text.left - frame.left;
    tip.top = originY + query.cell.top - frame.border;
    tip.left = std::max(std::min(tip.left, screen.left + screen.width - tip.width), screen.left);
    tip.top = std::max(std::min(tip.top, screen.top + screen.height - tip.height), screen.top);
    return tip;
}

} // namespace bv
