#pragma once

#ifndef BRISVANE_STATS_WINDOWS
#error "the statistics window is for its own library and the application's"
#endif

#include <QStyledItemDelegate>

namespace bv {

// The rows of the statistics lists drawn as one piece: the highlight, button-face or window
// background, each cell's text in its colour (status colours, host-name colours), and the
// histogram cell as a bar in the list colours' Graph colour, one pixel inside the cell at top
// and bottom, as wide as its count's share of the percentage base.
class StatsRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace bv
