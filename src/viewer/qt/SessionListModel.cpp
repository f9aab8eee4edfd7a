#include "viewer/qt/SessionListModel.h"

#include "hosts/HostKey.h"
#include "platform/qt/QtText.h"
#include "settings_ui/ListColors.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/ListRoles.h"

namespace bv {

SessionListModel::SessionListModel(const ViewerModel &model, ViewerServices &services,
                                   const ColumnTable &columns, QObject *parent)
    : QAbstractTableModel(parent), m_model(model), m_services(services), m_columns(columns)
{
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_model.shownSessions().size());
}

int SessionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kSessionColumnCount;
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    const auto &shown = m_model.shownSessions();
    if (!index.isValid() || size_t(index.row()) >= shown.size() ||
        size_t(shown[size_t(index.row())]) >= m_model.sessions().size())
        return {};
    const Session &s = m_model.shownSession(index.row());
    const auto column = SessionColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return toQt(sessionCellText(s, column, CellUse::Paint, &m_services).view());
    case CellTextRole:
        return toQt(sessionCellText(s, column, CellUse::Text, &m_services).view());
    case CellColorRole:
        if (column == SessionColumn::RemoteIP)
            return int(
                listColors().hostColor(m_services.lookupState(HostKey(s.address, s.hostName))));
        return int(kWindowTextColor);
    case Qt::TextAlignmentRole:
        if (column == SessionColumn::Span || column == SessionColumn::Size)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SessionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return toQt(m_columns.columns[size_t(section)].name.view());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void SessionListModel::resetRows()
{
    beginResetModel();
    endResetModel();
}

void SessionListModel::repaintCells(const std::vector<int> &rows, int column)
{
    for (int row : rows) {
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, CellColorRole});
    }
}

} // namespace bv
