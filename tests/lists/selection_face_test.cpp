#include "lists/SelectionFace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bv {
namespace {

struct FaceCase
{
    const char *name;
    uint32_t face;
    uint32_t window;
    uint32_t expected;
};

TEST(UnfocusedSelection, StandsOutFromTheWindowBackground)
{
    const FaceCase cases[] = {
        // A face with contrast enough stays as the theme gives it.
        {"classic grey on white", 0xC0C0C0, 0xFFFFFF, 0xC0C0C0},
        {"dark face on white", 0x404040, 0xFFFFFF, 0x404040},
        // Near-white faces on white (the usual light themes) are darkened to 215.
        {"light grey on white", 0xEFEFEF, 0xFFFFFF, 0xD7D7D7},
        {"face equal to the window", 0xFFFFFF, 0xFFFFFF, 0xD7D7D7},
        {"tinted face keeps its hue", 0xF0F0FF, 0xFFFFFF, 0xD5D5E3},
        // Dark themes: the face is lightened above the background.
        {"dark grey on black", 0x202020, 0x000000, 0x282828},
        {"black on black", 0x000000, 0x000000, 0x282828},
        {"the alpha byte is ignored", 0xFFEFEFEF, 0xFFFFFFFF, 0xD7D7D7},
    };
    for (const FaceCase &c : cases) {
        const uint32_t face = unfocusedSelectionFace(c.face, c.window);
        EXPECT_EQ(face, c.expected) << c.name;
        EXPECT_GE(std::abs(colorLightness(face) - colorLightness(c.window & 0xFFFFFF)),
                  kSelectionContrast - 1)
            << c.name;
    }
}

} // namespace
} // namespace bv
