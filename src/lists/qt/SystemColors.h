#pragma once

#include "lists/ListColors.h"

#include <QColor>
#include <QPalette>

namespace bv {

// A colour value of the lists as Qt paints it: RGB as it is, a system colour (negated index)
// from the palette of the widget it is drawn on.
QColor resolveColor(ColorValue color, const QPalette &palette);

// The background of selected rows in a list without the focus: the button face, made to stand
// out from the window background where the theme gives both nearly the same colour.
QColor unfocusedSelectionColor(const QPalette &palette);

} // namespace bv
