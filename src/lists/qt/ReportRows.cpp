#include "lists/qt/ReportRows.h"

#include "lists/qt/SystemColors.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace bv {

namespace {

// Longest text drawn in one cell.
constexpr int kMaxCellText = 1023;

struct CellPosition
{
    bool first = false; // first column in display order
    bool last = false;  // last visible column in display order
};

CellPosition cellPosition(const QAbstractItemView *view, int column)
{
    CellPosition p;
    const auto *table = qobject_cast<const QTableView *>(view);
    if (!table) {
        p.first = column == 0;
        p.last = true;
        return p;
    }
    const QHeaderView *header = table->horizontalHeader();
    const int visual = header->visualIndex(column);
    int firstVisible = -1, lastVisible = -1;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        if (firstVisible < 0)
            firstVisible = v;
        lastVisible = v;
    }
    p.first = visual == firstVisible;
    p.last = visual == lastVisible;
    return p;
}

} // namespace

ReportRowDelegate::ReportRowDelegate(QObject *parent, int colorRole, const CellTextInsets &insets)
    : QStyledItemDelegate(parent), m_colorRole(colorRole), m_insets(insets)
{
}

QPen ReportRowDelegate::focusPen(bool selectedRow)
{
    // Every other pixel, as the alternate-dot style draws it.
    QPen pen(selectedRow ? QColor(0xFF, 0xFF, 0x7F) : QColor(Qt::black));
    pen.setWidth(0);
    pen.setDashPattern({1.0, 1.0});
    return pen;
}

bool ReportRowDelegate::paintFigure(QPainter *, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    return false;
}

void ReportRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool listFocused = view && view->hasFocus();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focusedRow =
        view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    const QPalette &palette = option.palette;
    const CellPosition position = cellPosition(view, index.column());

    painter->save();

    // Background: the row from two pixels inside its left edge.
    QRect fill = option.rect;
    if (position.first)
        fill.setLeft(fill.left() + 2);
    const QColor background =
        selected ? (listFocused ? palette.color(QPalette::Active, QPalette::Highlight)
                                : unfocusedSelectionColor(palette))
                 : palette.color(QPalette::Active, QPalette::Base);
    painter->fillRect(fill, background);

    if (!paintFigure(painter, option, index)) {
        // Text: highlight text on a focused selection, else the cell's colour.
        QColor text;
        if (selected && listFocused) {
            text = palette.color(QPalette::Active, QPalette::HighlightedText);
        } else {
            const QVariant color = index.data(m_colorRole);
            text = resolveColor(color.isValid() ? ColorValue(color.toInt()) : kWindowTextColor,
                                palette);
        }
        QString cell = index.data(Qt::DisplayRole).toString();
        if (cell.size() > kMaxCellText)
            cell.truncate(kMaxCellText);
        const QFontMetrics metrics(option.font);
        const int alignment = index.data(Qt::TextAlignmentRole).toInt();
        const CellBox box{option.rect.left(),  option.rect.top(),
                          option.rect.width(), option.rect.height(),
                          position.first,      bool(alignment & Qt::AlignRight)};
        const CellTextSpan span = placeCellText(box, metrics.horizontalAdvance(cell), m_insets);
        if (!span.whole)
            cell = metrics.elidedText(cell, Qt::ElideRight, span.width);
        painter->setFont(option.font);
        painter->setPen(text);
        if (span.width > 0)
            painter->drawText(QRect(span.left, option.rect.top(), span.width, option.rect.height()),
                              int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, cell);
    }

    // The focus frame around the whole row, drawn piece by piece in each cell.
    if (listFocused && focusedRow) {
        QPen pen = focusPen(selected);
        pen.setDashOffset(option.rect.left());
        painter->setPen(pen);
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (position.first)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (position.last)
            painter->drawLine(r.topRight(), r.bottomRight());
    }
    painter->restore();
}

QFont reportListFont(const QFont &base)
{
    QFont font = base;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("IPAGothic"),
                      QStringLiteral("IPAゴシック"), base.family()});
    font.setPixelSize(11);
    return font;
}

} // namespace bv
