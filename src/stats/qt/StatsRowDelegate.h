#pragma once

#ifndef BRISVANE_STATS_WINDOWS
#error "the statistics window is for its own library and the application's"
#endif

#include "lists/qt/ReportRows.h"

namespace bv {

// Where the statistics lists draw their cell texts: 4 pixels in on both sides, and a text
// that misses its room by less than that still drawn whole with one pixel left on each side
// (a "100.0%" in the narrow built-in column). The cell tips measure by the same insets.
inline constexpr CellTextInsets kStatsCellInsets{4, 4, 4, 4, true, true};

// The rows of the statistics lists: as every report list's (status colours, host-name
// colours), and the histogram cell as a bar in the list colours' Graph colour, one pixel
// inside the cell at top and bottom, as wide as its count's share of the percentage base.
class StatsRowDelegate : public ReportRowDelegate
{
public:
    explicit StatsRowDelegate(QObject *parent);

protected:
    bool paintFigure(QPainter *painter, const QStyleOptionViewItem &option,
                     const QModelIndex &index) const override;
};

} // namespace bv
