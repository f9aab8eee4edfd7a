/*
 * Answers a table view's questions for either statistics list straight from the StatisticsSession,
 * keeping only a reference to it and which list is served, so the session must outlive the model.
 * Text, colour, alignment and bar of one cell come from separate data() calls, one for each role.
 * The view does not notice changes in the session by itself: resetRows has to follow new rows or
 * columns, and repaintRows new contents in rows that stay.
 */
#include "stats/qt/StatsListModels.h"

#include "lists/ListColors.h"
#include "platform/qt/QtText.h"
#include "stats/StatisticsSession.h"

#include <QPointF>

namespace bv {

namespace {

constexpr int kHostColumnOfDetail = int(DetailColumn::Host);

} // namespace

StatsListModel::StatsListModel(const StatisticsSession &session, Which which, QObject *parent)
    : QAbstractTableModel(parent), m_session(session), m_which(which)
{
}

int StatsListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_which == Which::Targets ? int(m_session.targetRows().size())
                                     : int(m_session.detailRowCount());
}

int StatsListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_which == Which::Targets ? kTargetColumnCount : m_session.detailColumnCount();
}

QVariant StatsListModel::data(const QModelIndex &index, int role) const
{
    // A view may still ask with an index from before the session's rows shrank, so the row is
    // checked against the present count.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row(), column = index.column();
    const bool targets = m_which == Which::Targets;
    const bool histogram =
        !targets && m_session.tallyView() && column == int(TallyColumn::Histogram);
    switch (role) {
    case Qt::DisplayRole: {
        if (histogram)
            return {};
        const RcString text = targets ? m_session.targetCell(row, column, CellForm::Drawn)
                                      : m_session.detailCell(row, column, CellForm::Drawn);
        return toQt(text.view());
    }
    case Qt::AccessibleTextRole:
    case StatsCellTextRole: {
        const RcString text = targets ? m_session.targetCell(row, column, CellForm::Text)
                                      : m_session.detailCell(row, column, CellForm::Text);
        // The bar has no text to read out, so accessibility gets the row's percentage instead.
        if (histogram && role == Qt::AccessibleTextRole)
            return toQt(
                m_session.detailCell(row, int(TallyColumn::Percent), CellForm::Text).view());
        return toQt(text.view());
    }
    case StatsCellColorRole: {
        const ListColors &colors = listColors();
        int status = targets ? m_session.targetRowStatus(row) : m_session.detailRowStatus(row);
        const bool hostCell =
            targets ? column == 1
                    : (m_session.tallyView() ? column == 0 : column == kHostColumnOfDetail);
        if (hostCell) {
            const int state =
                targets ? m_session.targetHostState(row) : m_session.detailHostState(row);
            // A negative state means there is no host colour, and the cell goes on to the row's
            // colour below.
            if (state >= 0)
                return int(colors.hostColor(LookupState(state)));
        }
        // Tally rows take no status colour: apart from their host cell they are drawn in the
        // window text colour.
        if (status >= 0 && (targets || !m_session.tallyView()))
            return int(colors.statusColor(status));
        return int(kWindowTextColor);
    }
    case StatsHistogramRole: {
        if (!histogram)
            return {};
        const TallyEntry &entry = m_session.tallyRows()[size_t(row)];
        return QPointF(double(entry.count), double(m_session.tallyContext().base));
    }
    case Qt::TextAlignmentRole: {
        // The histogram column lies past the columns that detailColumns() describes, so it is not
        // looked up there and stays left.
        ColumnAlign align = ColumnAlign::Left;
        if (targets)
            align = m_session.targetColumns().align(column);
        else if (column < m_session.detailColumns().count())
            align = m_session.detailColumns().align(column);
        return int((align == ColumnAlign::Right ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant StatsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole) {
        if (m_which == Which::Targets)
            return toQt(m_session.targetColumns().caption(section).view());
        if (section >= m_session.detailColumns().count())
            return QString(); // the histogram column
        return toQt(m_session.detailColumns().caption(section).view());
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void StatsListModel::resetRows()
{
    // The session has already changed by now, so nothing stands between the two calls; the reset
    // makes the view ask for everything again and drops its selection.
    beginResetModel();
    endResetModel();
}

void StatsListModel::repaintRows(const std::vector<int> &rows, int column)
{
    const int columns = columnCount();
    // Without columns the last column would come out as -1, and no valid index could be made from
    // it.
    if (columns == 0)
        return;
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        // With 6 columns, column -1 spans 0 to 5, while column 2 spans just 2 to 2.
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? columns - 1 : column;
        Q_EMIT dataChanged(index(row, first), index(row, last), {Qt::DisplayRole});
    }
}

} // namespace bv
