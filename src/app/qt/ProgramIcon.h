#pragma once

#include <QIcon>

namespace bv {

// The program's window icon in the small (16) and large (32) sizes and two more for docks:
// a log page with a blue band, drawn rather than loaded so that no image plugin is needed.
QIcon programIcon();

} // namespace bv
