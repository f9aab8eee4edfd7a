/*
 * Checks the arithmetic that places the main window's controls for a given window size and divider
 * position. Each test measures the dialog template, asks for a placement or a clamped divider, and
 * compares plain rectangles, so no window is needed.
 */
#include "viewer/MainLayout.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

// Finds a placed control by its number. A missing one is reported with ADD_FAILURE, since the
// fatal assertions need a function returning void, and an empty rectangle lets the test run on.
Rect rectOf(const std::vector<MainLayout::Control> &placed, MainControl id)
{
    for (const auto &c : placed)
        if (c.id == controlId(id))
            return c.rect;
    ADD_FAILURE() << "no control " << controlId(id);
    return {};
}

} // namespace

TEST(MainLayout, MeasuresTheTemplate)
{
    MainLayout layout(mainDialogTemplate());
    EXPECT_EQ(layout.gap(), 8);
    // This is the session list's right edge at template size: 6 + 348.
    EXPECT_EQ(layout.startDivider(), 354);
    EXPECT_EQ(layout.templateWidth(), 640);
    EXPECT_EQ(layout.templateHeight(), 480);
}

TEST(MainLayout, TemplateSizeKeepsTemplateRectangles)
{
    MainLayout layout(mainDialogTemplate());
    auto placed = layout.place(640, 480, layout.startDivider());
    // Left growth is half the gap even at the start position.
    EXPECT_EQ(rectOf(placed, MainControl::SessionList), (Rect{6, 58, 348, 340}));
    EXPECT_EQ(rectOf(placed, MainControl::RecordList).x, 362);
    EXPECT_EQ(rectOf(placed, MainControl::RecordList).width, 276); // never below the template width
    // Hide 0 ends one pixel before Statistics.
    EXPECT_EQ(rectOf(placed, MainControl::HideZeroBox).right(),
              rectOf(placed, MainControl::StatisticsButton).x - 1);
}

TEST(MainLayout, DividerAndWindowGrowth)
{
    MainLayout layout(mainDialogTemplate());
    const int c = layout.startDivider() + 100;
    auto placed = layout.place(1200, 700, c);
    // The window is 560 wider and 220 taller than the template. Moving the divider by 100, plus
    // half the gap of 8, gives the left pane 104, and the right pane gets the remaining 456.
    const int left = 100 + 4, right = 560 - left, tall = 220;
    EXPECT_EQ(rectOf(placed, MainControl::SessionList), (Rect{6, 58, 344 + left, 340 + tall}));
    EXPECT_EQ(rectOf(placed, MainControl::RecordList),
              (Rect{358 + left, 58, 276 + right, 390 + tall}));
    // Controls side by side share their pane's growth: this one moves by 52 and widens by 52.
    EXPECT_EQ(rectOf(placed, MainControl::ByteCounter),
              (Rect{180 + left / 2, 402 + tall, 170 + left / 2, 20}));
    // Moves with the whole left growth and half of the right: 528 + 104 + 228 = 860. With a width
    // of 334 it ends at 1194, level with the record list.
    EXPECT_EQ(rectOf(placed, MainControl::ServerUserText),
              (Rect{528 + left + right / 2, 6, 106 + right / 2, 22}));
    EXPECT_EQ(rectOf(placed, MainControl::RecordCountText).x, 470 + left + right);
    EXPECT_EQ(rectOf(placed, MainControl::HideZeroBox).height, 22);
    Rect strip = MainLayout::dividerStrip(placed, 700);
    EXPECT_EQ(strip.x, rectOf(placed, MainControl::SessionList).right());
    EXPECT_EQ(strip.width, 8);
}

TEST(MainLayout, DividerLimits)
{
    MainLayout layout(mainDialogTemplate());
    const int c0 = layout.startDivider();
    struct Case
    {
        // The upper limit is the start plus the width gained over the template: at 740 that is c0
        // + 100. At 540 it would fall to c0 - 100, and there the start wins.
        int wanted, width, expected;
    } cases[] = {
        {c0 - 50, 640, c0}, // never left of the start
        {c0 + 50, 640, c0}, // at the template size it cannot move right either
        {c0 + 50, 740, c0 + 50}, {c0 + 500, 740, c0 + 100},
        {c0 + 10, 540, c0}, // a window smaller than the template
    };
    for (const auto &k : cases)
        EXPECT_EQ(layout.clampDivider(k.wanted, k.width), k.expected) << k.wanted << " " << k.width;
}
