#pragma once

#include <QPen>
#include <QStyledItemDelegate>

namespace bv {

// The rows of the report lists drawn as one piece: the highlight, button-face or window
// background, each cell's text in the row's colour (or the cell's own, for the RemoteIP cell),
// inset and cut with an ellipsis, and the dotted focus frame around the focused row.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The one-pixel dotted pens of the focus frame: light yellow on a selected row, black on
    // an unselected one.
    static QPen focusPen(bool selectedRow);
};

} // namespace bv
