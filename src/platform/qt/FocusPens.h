#pragma once

#include <QPen>

namespace bv {

// The two pens of the focus frame around a list row: one pixel, every other pixel set; light
// yellow (0x7FFFFF as 0x00BBGGRR) over a selected row, black over the others.
struct FocusPens
{
    QPen selected;
    QPen unselected;
};

// Made once at start-up and dropped at the end; focusPens() makes them on first use when the
// program did not (window tests build lists without the program around them).
void createFocusPens();
void deleteFocusPens();
const FocusPens &focusPens();

} // namespace bv
