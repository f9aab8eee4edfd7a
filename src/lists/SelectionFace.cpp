/*
 * Chooses the background of selected rows by comparing the weighted lightness of the button face
 * and the window. A face at least kSelectionContrast away is returned unchanged; a closer one has
 * its channels moved towards black or white to reach that distance.
 */
#include "lists/SelectionFace.h"

#include <algorithm>
#include <cstdlib>

namespace bv {

namespace {

uint32_t channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}

uint32_t mapChannels(uint32_t rgb, double (*f)(double, double), double k)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = std::clamp(f(double(channel(rgb, shift)), k), 0.0, 255.0);
        out |= uint32_t(c + 0.5) << shift;
    }
    return out;
}

} // namespace

int colorLightness(uint32_t rgb)
{
    // The weights add up to 1000 and the 500 rounds to nearest, so white gives exactly 255.
    return int((299 * channel(rgb, 16) + 587 * channel(rgb, 8) + 114 * channel(rgb, 0) + 500) /
               1000);
}

uint32_t unfocusedSelectionFace(uint32_t buttonFace, uint32_t window)
{
    buttonFace &= 0xFFFFFF;
    const int face = colorLightness(buttonFace);
    const int back = colorLightness(window & 0xFFFFFF);
    if (std::abs(face - back) >= kSelectionContrast)
        return buttonFace;
    if (back >= 128) {
        // Darker: scale every channel towards black.
        const int target = std::max(0, back - kSelectionContrast);
        if (face == 0)
            return buttonFace;
        // Face 0xF0F0F0 on white: 240 against 255 is too close, the target is 215, and scaling by
        // 215/240 gives 0xD7D7D7.
        return mapChannels(
            buttonFace, [](double c, double k) { return c * k; }, double(target) / face);
    }
    // Lighter: move every channel towards white by the same share.
    const int target = std::min(255, back + kSelectionContrast);
    if (face >= 255)
        return buttonFace;
    return mapChannels(
        buttonFace, [](double c, double k) { return c + (255.0 - c) * k; },
        double(target - face) / (255 - face));
}

} // namespace bv
