#pragma once

#include "lists/CellTip.h"

#include <QFont>
#include <QPen>
#include <QStyledItemDelegate>

namespace bv {

// The rows of both windows' report lists drawn as one piece: the highlight, button-face or
// window background (from two pixels inside the row's left edge), each cell's text in the
// row's colour or the cell's own (the colour role's ColorValue), placed by placeCellText with
// the delegate's insets and cut with an ellipsis, and the dotted focus frame around the
// focused row. The cell tips of a list take the same insets, so a tip shows exactly where the
// drawn text is cut.
class ReportRowDelegate : public QStyledItemDelegate
{
public:
    ReportRowDelegate(QObject *parent, int colorRole, const CellTextInsets &insets = {});

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;

    const CellTextInsets &textInsets() const { return m_insets; }

    // The one-pixel dotted pens of the focus frame: light yellow on a selected row, black on
    // an unselected one.
    static QPen focusPen(bool selectedRow);

protected:
    // A cell that shows something other than its text (a bar) draws it here over the row's
    // background and returns true; text cells return false.
    virtual bool paintFigure(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const;

private:
    int m_colorRole;
    CellTextInsets m_insets;
};

// The font of the report lists: narrow, 11 pixels, Japanese from the Gothic. The built-in
// column widths fit their texts in it (digits about 5.5 pixels wide).
QFont reportListFont(const QFont &base);

} // namespace bv
