#include "viewer/MainLayout.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

Rect rectOf(const std::vector<MainLayout::Control> &placed, int id)
{
    for (const auto &c : placed)
        if (c.id == id)
            return c.rect;
    ADD_FAILURE() << "no control " << id;
    return {};
}

} // namespace

TEST(MainLayout, MeasuresTheTemplate)
{
    MainLayout layout(mainDialogTemplate());
    EXPECT_EQ(layout.gap(), 8);
    EXPECT_EQ(layout.startDivider(), 344);
    EXPECT_EQ(layout.templateWidth(), 900);
}

TEST(MainLayout, TemplateSizeKeepsTemplateRectangles)
{
    MainLayout layout(mainDialogTemplate());
    auto placed = layout.place(900, 560, layout.startDivider());
    // Left growth is half the gap even at the start position.
    EXPECT_EQ(rectOf(placed, 1005), (Rect{8, 68, 336, 400}));
    EXPECT_EQ(rectOf(placed, 1019).x, 352);
    EXPECT_EQ(rectOf(placed, 1019).width, 544); // never below the template width
    // Hide 0 ends one pixel before Statistics.
    EXPECT_EQ(rectOf(placed, 1011).right(), rectOf(placed, 1012).x - 1);
}

TEST(MainLayout, DividerAndWindowGrowth)
{
    MainLayout layout(mainDialogTemplate());
    const int c = layout.startDivider() + 100;
    auto placed = layout.place(1200, 700, c);
    const int left = 100 + 4, right = 300 - left, tall = 140;
    EXPECT_EQ(rectOf(placed, 1005), (Rect{8, 68, 332 + left, 400 + tall}));
    EXPECT_EQ(rectOf(placed, 1019), (Rect{348 + left, 68, 544 + right, 454 + tall}));
    EXPECT_EQ(rectOf(placed, 1008), (Rect{176 + left / 2, 474 + tall, 164 + left / 2, 22}));
    EXPECT_EQ(rectOf(placed, 1016), (Rect{652 + left + right / 2, 8, 240 + right / 2, 24}));
    EXPECT_EQ(rectOf(placed, 1017).x, 712 + left + right);
    EXPECT_EQ(rectOf(placed, 1011).height, 22);
    Rect strip = MainLayout::dividerStrip(placed, 700);
    EXPECT_EQ(strip.x, rectOf(placed, 1005).right());
    EXPECT_EQ(strip.width, 8);
}

TEST(MainLayout, DividerLimits)
{
    MainLayout layout(mainDialogTemplate());
    const int c0 = layout.startDivider();
    struct Case
    {
        int wanted, width, expected;
    } cases[] = {
        {c0 - 50, 900, c0}, // never left of the start
        {c0 + 50, 900, c0}, // at the template size it cannot move right either
        {c0 + 50, 1000, c0 + 50}, {c0 + 500, 1000, c0 + 100},
        {c0 + 10, 800, c0}, // a window smaller than the template
    };
    for (const auto &k : cases)
        EXPECT_EQ(layout.clampDivider(k.wanted, k.width), k.expected) << k.wanted << " " << k.width;
}
