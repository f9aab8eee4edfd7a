#pragma once

#ifndef BRISVANE_STATS_WINDOWS
#error "the statistics window is for its own library and the application's"
#endif

#include "stats/CellForm.h"

#include <QAbstractTableModel>

#include <vector>

namespace bv {

class StatisticsSession;

// Roles of the statistics lists beyond Qt's own.
enum StatsListRole
{
    StatsCellTextRole = Qt::UserRole + 1, // the longer text form (copying, tips)
    StatsCellColorRole,                   // the ColorValue the text is drawn in
    StatsHistogramRole,                   // the bar's share of the cell: a QPointF (count, base)
};

// The two virtual lists of the statistics window: rows and texts come from the session as
// the view asks for them; nothing is stored per cell.
class StatsListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Which
    {
        Targets,
        Detail
    };
    StatsListModel(const StatisticsSession &session, Which which, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The session's rows or columns were replaced or reordered.
    void resetRows();
    // Exactly these rows (one cell, or whole rows with column -1) are drawn again.
    void repaintRows(const std::vector<int> &rows, int column);

private:
    const StatisticsSession &m_session;
    Which m_which;
};

} // namespace bv
