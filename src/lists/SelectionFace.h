#pragma once

#include <cstdint>

namespace bv {

// The background of the selected rows of a list without the keyboard focus: the button face,
// unless it is so close to the window background that the selection cannot be told from the
// other rows (many desktop themes give both nearly the same light grey); then the face is
// darkened on a light background, lightened on a dark one, just enough to stand out.
// Colours are 0xRRGGBB.
uint32_t unfocusedSelectionFace(uint32_t buttonFace, uint32_t window);

// The perceived lightness 0..255 of a 0xRRGGBB colour (the ITU-R 601 weights).
int colorLightness(uint32_t rgb);

// The least difference in lightness that reads as a selected row.
inline constexpr int kSelectionContrast = 40;

} // namespace bv
