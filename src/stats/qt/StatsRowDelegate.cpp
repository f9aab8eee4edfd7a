/*
 * Draws the histogram cells of the statistics lists as filled bars and leaves other cells to
 * ReportRowDelegate, telling them apart by whether the model answers StatsHistogramRole.
 */
#include "stats/qt/StatsRowDelegate.h"

#include "lists/ListColors.h"
#include "lists/qt/SystemColors.h"
#include "stats/TallyText.h"
#include "stats/qt/StatsListModels.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>

namespace bv {

StatsRowDelegate::StatsRowDelegate(QObject *parent)
    : ReportRowDelegate(parent, StatsCellColorRole, kStatsCellInsets)
{
}

bool StatsRowDelegate::paintFigure(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QVariant bar = index.data(StatsHistogramRole);
    if (!bar.isValid())
        return false;
    const QPointF share = bar.toPointF();
    const int width =
        histogramBarWidth(option.rect.width(), uint64_t(share.x()), uint64_t(share.y()));
    // A cell 18 pixels high gets a bar of 16; the maximum keeps the height from going negative in
    // a row under 2 pixels.
    const QRect fill(option.rect.left(), option.rect.top() + 1, width,
                     std::max(0, option.rect.height() - 2));
    painter->fillRect(fill, resolveColor(listColors().graphColor, option.palette));
    return true;
}

} // namespace bv
