#include "stats/qt/StatsRowDelegate.h"

#include "lists/ListColors.h"
#include "lists/qt/SystemColors.h"
#include "stats/TallyText.h"
#include "stats/qt/StatsListModels.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPointF>

#include <algorithm>

namespace bv {

namespace {

// Longest text drawn in one cell.
constexpr int kMaxCellText = 1023;

QPen dottedPen(bool selectedRow)
{
    // Every other pixel, as the alternate-dot style draws it.
    QPen pen(selectedRow ? QColor(0xFF, 0xFF, 0x7F) : QColor(Qt::black));
    pen.setWidth(0);
    pen.setDashPattern({1.0, 1.0});
    return pen;
}

} // namespace

void StatsRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool listFocused = view && view->hasFocus();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focusedRow =
        view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    const QPalette &palette = option.palette;

    painter->save();
    const QColor background =
        selected ? (listFocused ? palette.color(QPalette::Active, QPalette::Highlight)
                                : unfocusedSelectionColor(palette))
                 : palette.color(QPalette::Active, QPalette::Base);
    painter->fillRect(option.rect, background);

    const QVariant bar = index.data(StatsHistogramRole);
    if (bar.isValid()) {
        const QPointF share = bar.toPointF();
        const int width =
            histogramBarWidth(option.rect.width(), uint64_t(share.x()), uint64_t(share.y()));
        const QRect fill(option.rect.left(), option.rect.top() + 1, width,
                         std::max(0, option.rect.height() - 2));
        painter->fillRect(fill, resolveColor(listColors().graphColor, palette));
    } else {
        QColor text;
        if (selected && listFocused) {
            text = palette.color(QPalette::Active, QPalette::HighlightedText);
        } else {
            const QVariant color = index.data(StatsCellColorRole);
            text = resolveColor(color.isValid() ? ColorValue(color.toInt()) : kWindowTextColor,
                                palette);
        }
        QRect textRect = option.rect.adjusted(4, 0, -4, 0);
        QString cell = index.data(Qt::DisplayRole).toString();
        if (cell.size() > kMaxCellText)
            cell.truncate(kMaxCellText);
        const QFontMetrics metrics(option.font);
        const bool rightAligned = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        bool fits = metrics.horizontalAdvance(cell) <= textRect.width();
        if (!fits && metrics.horizontalAdvance(cell) <= option.rect.width() - 2) {
            // A text that misses its room by less than the insets is drawn whole rather than
            // cut to an ellipsis (a percentage of "100.0%" in the narrow built-in column).
            textRect = option.rect.adjusted(1, 0, -1, 0);
            fits = true;
        }
        if (!fits)
            cell = metrics.elidedText(cell, Qt::ElideRight, std::max(0, textRect.width()));
        const int align =
            int(Qt::AlignVCenter) | int(fits && rightAligned ? Qt::AlignRight : Qt::AlignLeft);
        painter->setFont(option.font);
        painter->setPen(text);
        if (textRect.width() > 0)
            painter->drawText(textRect, align | Qt::TextSingleLine, cell);
    }

    if (listFocused && focusedRow) {
        QPen pen = dottedPen(selected);
        pen.setDashOffset(option.rect.left());
        painter->setPen(pen);
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
}

} // namespace bv
