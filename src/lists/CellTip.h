#pragma once

namespace bv {

// Where a report list's row painter draws a cell's text: the room between the cell's edges and
// these insets. With `slack`, a text that misses its room is still drawn whole when it fits
// with the inset of its open side (the side it is not aligned to) cut to one pixel, or with
// `slackBothSides` both insets cut to one pixel (narrow columns then hold "404" or "100.0%").
struct CellTextInsets
{
    int firstLeft = 4; // the first column in display order
    int firstRight = 2;
    int left = 6; // every other column
    int right = 6;
    bool slack = true;
    bool slackBothSides = false;
};

// One cell as the list lays it out, in the list's client coordinates.
struct CellBox
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool firstColumn = false;
    bool rightAligned = false;
};

// The drawn text: its left edge, its width, and whether it is drawn whole; a text that is not
// is cut to the room and ends in an ellipsis.
struct CellTextSpan
{
    int left = 0;
    int width = 0;
    bool whole = true;
};

// Where the text of `textWidth` pixels goes in the cell. A whole text in a right-aligned
// column ends at the right inset; every other text starts at the left one.
CellTextSpan placeCellText(const CellBox &cell, int textWidth, const CellTextInsets &insets);

// What decides whether a cell gets a tip, and where.
struct CellTipQuery
{
    CellBox cell;
    int clientWidth = 0;      // the list's client area is [0, clientWidth)
    int drawnTextWidth = 0;   // the text the cell draws
    int tipTextWidth = 0;     // the text of its tip, the cell's full text form
    bool tipSaysMore = false; // the tip's text is not the drawn one (a host with its name)
    bool force = false;       // show the tip even when the cell shows all of its text
};

// True when the cell does not show all of its text: the drawn text is cut, lies partly outside
// the client area, or the full text form says more than the drawn one. A drawn text wholly
// outside the client area never gets a tip.
bool cellNeedsTip(const CellTipQuery &query, const CellTextInsets &insets);

// The tip window's edges around its text: from its outer left and right edges to the text,
// and the border it adds above and below the cell's height.
struct TipFrame
{
    int left = 3;
    int right = 3;
    int border = 1;
};

struct ScreenRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The tip window's rectangle in screen coordinates, given the screen position of the list's
// client origin. The tip covers the cell's height and lays its text over the drawn one: from
// the left inset, or ending at the right inset in a right-aligned column whose room holds the
// whole text. It is moved left rather than run off the screen's right edge, and never starts
// left of the screen's left edge (a tip wider than the screen is cut on the right).
ScreenRect placeCellTip(const CellTipQuery &query, const CellTextInsets &insets,
                        const TipFrame &frame, int originX, int originY, const ScreenRect &screen);

} // namespace bv
