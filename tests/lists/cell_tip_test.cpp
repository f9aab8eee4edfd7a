/*
 * Checks the pixel arithmetic of cell tips without any window, in tables of cases that run through
 * three functions. placeCellText says where a cell's text is drawn and whether all of it shows,
 * cellNeedsTip decides from that kind of geometry whether a tip is due, and placeCellTip gives the
 * tip's rectangle on the screen. Cells are given in client coordinates, and only the last step
 * adds the list's origin. The expected numbers follow from the insets, so a change to the default
 * insets or to the tip frame changes them too.
 */
#include "lists/CellTip.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

constexpr CellTextInsets kInsets; // the row painter's: 4/2 in the first column, 6/6 elsewhere

// Top 20 and height 15 are the same for all cells, so the vertical results in the placement cases
// vary only with the screen.
CellBox cell(int left, int width, bool first = false, bool right = false)
{
    return CellBox{left, 20, width, 15, first, right};
}

struct PlaceTextCase
{
    const char *name;
    CellBox cell;
    int textWidth;
    // Whether the text may run into the inset on its open side, up to one pixel from the cell's
    // edge.
    bool slack;
    CellTextSpan expected;
};

TEST(CellText, PlacedWhereTheRowPainterDrawsIt)
{
    // The room is the width less both insets: 60 - 6 - 6 = 48, or 50 - 4 - 2 = 44 in the first
    // column. Right-aligned text ends at the right inset, so 30 pixels start at 160 - 6 - 30 =
    // 124, and the slack lies on its left: 53 pixels start at 101. Text that is cut falls back to
    // the plain room and starts at the left inset, whatever its alignment.
    const PlaceTextCase cases[] = {
        {"left column, room to spare", cell(100, 60), 30, true, {106, 30, true}},
        {"left column, exactly its room", cell(100, 60), 48, true, {106, 48, true}},
        // 60 - 1 - 6 = 53 with the slack of the open right side.
        {"left column, within the slack", cell(100, 60), 53, true, {106, 53, true}},
        {"left column, past the slack", cell(100, 60), 54, true, {106, 48, false}},
        {"left column, no slack", cell(100, 60), 49, false, {106, 48, false}},
        {"right column, room to spare", cell(100, 60, false, true), 30, true, {124, 30, true}},
        {"right column, within the slack", cell(100, 60, false, true), 53, true, {101, 53, true}},
        {"right column, cut starts left", cell(100, 60, false, true), 70, true, {106, 48, false}},
        {"first column", cell(0, 50, true), 44, true, {4, 44, true}},
        // 50 - 1 - 4 = 45.
        {"first column, within the slack", cell(0, 50, true), 45, true, {4, 45, true}},
        {"first column, past the slack", cell(0, 50, true), 46, true, {4, 44, false}},
        {"first column, right-aligned", cell(0, 50, true, true), 20, true, {28, 20, true}},
        {"column narrower than its insets", cell(100, 8), 5, true, {106, 0, false}},
        {"hidden column, empty text", cell(100, 0), 0, true, {106, 0, false}},
        {"empty text", cell(100, 60), 0, true, {106, 0, true}},
    };
    for (const PlaceTextCase &c : cases) {
        CellTextInsets insets;
        insets.slack = c.slack;
        const CellTextSpan span = placeCellText(c.cell, c.textWidth, insets);
        // The case name goes into the message because a failed EXPECT does not stop the loop;
        // several cases can fail in one run.
        EXPECT_EQ(span.left, c.expected.left) << c.name;
        EXPECT_EQ(span.width, c.expected.width) << c.name;
        EXPECT_EQ(span.whole, c.expected.whole) << c.name;
    }
}

TEST(CellText, SlackOnBothSides)
{
    // 4 pixels on either side, one pixel each in the slack: 60 - 2 = 58.
    const CellTextInsets insets{4, 4, 4, 4, true, true};
    // Text keeps its start at 104 while it ends by 159, one pixel inside the edge at 160: 55
    // pixels just do, even when right-aligned. With 58 pixels the start has to move left to 159 -
    // 58 = 101. At 59 not even both slacks suffice, and the text is cut to 52.
    const PlaceTextCase cases[] = {
        {"left, its room", cell(100, 60), 52, true, {104, 52, true}},
        {"left, within the slack", cell(100, 60), 58, true, {101, 58, true}},
        {"left, past the slack", cell(100, 60), 59, true, {104, 52, false}},
        {"right, its room", cell(100, 60, false, true), 52, true, {104, 52, true}},
        {"right, within the slack", cell(100, 60, false, true), 55, true, {104, 55, true}},
        {"right, past the slack", cell(100, 60, false, true), 59, true, {104, 52, false}},
        {"first column alike", cell(0, 60, true), 58, true, {1, 58, true}},
    };
    for (const PlaceTextCase &c : cases) {
        const CellTextSpan span = placeCellText(c.cell, c.textWidth, insets);
        EXPECT_EQ(span.left, c.expected.left) << c.name;
        EXPECT_EQ(span.width, c.expected.width) << c.name;
        EXPECT_EQ(span.whole, c.expected.whole) << c.name;
    }
}

struct FitCase
{
    const char *name;
    CellBox cell;
    int clientWidth;
    int drawnWidth;
    // Set where the tip's text holds more than the cell draws; this calls for a tip even if the
    // drawn text fits.
    bool tipSaysMore;
    // Asks for a tip over a text that fits, but not over one that is out of view.
    bool force;
    bool tip;
};

TEST(CellTipFit, TipOnlyWhereTheCellDoesNotShowItsWholeText)
{
    // What counts is the text's position, not the cell's. At cell left 350 a text of 50 runs from
    // 356 to 406, past the client edge at 400, and needs a tip; at 346 a text of 48 ends at
    // exactly 400 and needs none. At -50 a text of 40 ends at -4, so nothing of it is in view and
    // no tip appears, although part of the cell is.
    const FitCase cases[] = {
        {"fits", cell(100, 60), 400, 40, false, false, false},
        {"fits within the slack", cell(100, 60), 400, 53, false, false, false},
        {"cut", cell(100, 60), 400, 54, false, false, true},
        {"cut right-aligned", cell(100, 60, false, true), 400, 80, false, false, true},
        {"scrolled partly out on the left", cell(-20, 60), 400, 30, false, false, true},
        {"scrolled partly out on the right", cell(350, 60), 400, 50, false, false, true},
        {"text ends at the client edge", cell(346, 60), 400, 48, false, false, false},
        {"right-aligned, its text still inside", cell(-20, 60, false, true), 400, 20, false, false,
         false},
        {"wholly left of the client area", cell(-80, 60), 400, 40, false, false, false},
        {"text wholly left, cell partly in", cell(-50, 60), 400, 40, false, false, false},
        {"right-aligned text wholly right", cell(360, 60, false, true), 400, 10, false, false,
         false},
        {"wholly right of the client area", cell(400, 60), 400, 40, false, false, false},
        {"forced although it fits", cell(100, 60), 400, 40, false, true, true},
        {"forced but out of view", cell(400, 60), 400, 40, false, true, false},
        {"the full form says more", cell(100, 96), 400, 40, true, false, true},
        {"empty cell", cell(100, 60), 400, 0, false, false, false},
    };
    for (const FitCase &c : cases) {
        CellTipQuery query;
        query.cell = c.cell;
        query.clientWidth = c.clientWidth;
        query.drawnTextWidth = c.drawnWidth;
        // Both widths are the same here, so in the case of the fuller form the flag alone brings
        // the tip.
        query.tipTextWidth = c.drawnWidth;
        query.tipSaysMore = c.tipSaysMore;
        query.force = c.force;
        EXPECT_EQ(cellNeedsTip(query, kInsets), c.tip) << c.name;
    }
}

struct PlaceTipCase
{
    const char *name;
    CellBox cell;
    int tipWidth;
    int originX;
    ScreenRect screen;
    ScreenRect expected;
};

TEST(CellTipPlacement, OverTheCellAndOnTheScreen)
{
    const ScreenRect wide{0, 0, 1920, 1080};
    const TipFrame frame; // 3 pixels to the text on either side, 1 above and below
    // The top is 500 + 20 - 1 = 519, the height 15 + 2 = 17 and the width the text's plus 6. A
    // right-aligned text of 40 ends at 500 + 160 - 6 = 654, so its tip starts at 654 - 40 - 3 =
    // 611. A tip that would leave the screen is pushed back: 1920 - 406 = 1514 on the right, 530 -
    // 17 = 513 at the bottom. If it is wider than the screen, the left edge wins, so that the
    // start of the text can be read.
    const PlaceTipCase cases[] = {
        // The tip's text starts where the cell's does: origin 500 + 106 - 3.
        {"left-aligned", cell(100, 60), 90, 500, wide, {603, 519, 96, 17}},
        {"first column", cell(0, 60, true), 90, 500, wide, {501, 519, 96, 17}},
        // The whole text fits the cell's room: it ends where the drawn text ends.
        {"right-aligned, fits", cell(100, 60, false, true), 40, 500, wide, {611, 519, 46, 17}},
        {"right-aligned, wider than the cell",
         cell(100, 60, false, true),
         90,
         500,
         wide,
         {603, 519, 96, 17}},
        {"scrolled partly out on the left", cell(-40, 60), 90, 500, wide, {463, 519, 96, 17}},
        {"at the right screen edge", cell(100, 60), 400, 1600, wide, {1514, 519, 406, 17}},
        {"at the left screen edge", cell(-40, 60), 90, 10, wide, {0, 519, 96, 17}},
        {"screen not at the origin",
         cell(-40, 60),
         90,
         1930,
         {1920, 0, 1280, 1024},
         {1920, 519, 96, 17}},
        {"wider than the screen", cell(100, 60), 2000, 500, wide, {0, 519, 2006, 17}},
        {"below the screen's bottom",
         cell(100, 60),
         90,
         500,
         {0, 0, 1920, 530},
         {603, 513, 96, 17}},
    };
    for (const PlaceTipCase &c : cases) {
        CellTipQuery query;
        query.cell = c.cell;
        query.clientWidth = 400;
        query.drawnTextWidth = c.tipWidth;
        query.tipTextWidth = c.tipWidth;
        const ScreenRect tip = placeCellTip(query, kInsets, frame, c.originX, 500, c.screen);
        EXPECT_EQ(tip.left, c.expected.left) << c.name;
        EXPECT_EQ(tip.top, c.expected.top) << c.name;
        EXPECT_EQ(tip.width, c.expected.width) << c.name;
        EXPECT_EQ(tip.height, c.expected.height) << c.name;
    }
}

} // namespace
} // namespace bv
