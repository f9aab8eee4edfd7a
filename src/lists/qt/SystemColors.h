#pragma once

#include "lists/ListColors.h"

#include <QColor>
#include <QPalette>

namespace bv {

// A colour value of the lists as Qt paints it: RGB as it is, a system colour (negated index)
// from the palette of the widget it is drawn on.
QColor resolveColor(ColorValue color, const QPalette &palette);

} // namespace bv
