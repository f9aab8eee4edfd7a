#pragma once

#include <Qt>

namespace bv {

// Item data roles of the viewer's lists beyond Qt's own: the cell's longer text form (for
// fitting, copying and tips) and the colour value its text is drawn in (ColorValue).
enum ListRole
{
    CellTextRole = Qt::UserRole + 1,
    CellColorRole,
};

} // namespace bv
