/*
 * Answers a Qt view's questions about a flat table whose rows live in the viewer model. data()
 * first asks holdsRow and then gets one cell's text, colour or alignment from the subclass, so no
 * cell text is stored here. Whoever changes the rows calls resetRows afterwards.
 */
#include "viewer/qt/VirtualListModel.h"

#include "platform/qt/QtText.h"
#include "viewer/qt/ListRoles.h"

namespace bv {

VirtualListModel::VirtualListModel(const ViewerModel &model, ViewerServices &services,
                                   const ColumnTable &columns, int columnCount, QObject *parent)
    : QAbstractTableModel(parent), m_model(model), m_services(services), m_columns(columns),
      m_columnCount(columnCount)
{
}

int VirtualListModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : int(rowTotal());
}

int VirtualListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant VirtualListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !holdsRow(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return toQt(cellText(index.row(), index.column(), CellUse::Paint).view());
    case CellTextRole:
        return toQt(cellText(index.row(), index.column(), CellUse::Text).view());
    case CellColorRole:
        return int(cellColor(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        if (alignsRight(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant VirtualListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return toQt(m_columns.columns[size_t(section)].name.view());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void VirtualListModel::resetRows()
{
    // The rows have already changed in the viewer model, so nothing stands between begin and end;
    // the reset makes the view read counts and cells anew.
    beginResetModel();
    endResetModel();
}

} // namespace bv
