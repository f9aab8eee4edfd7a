#include "viewer/qt/RecordListModel.h"

#include "platform/qt/QtText.h"
#include "settings_ui/ListColors.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/ListRoles.h"

namespace bv {

RecordListModel::RecordListModel(const ViewerModel &model, ViewerServices &services,
                                 const ColumnTable &columns, QObject *parent)
    : QAbstractTableModel(parent), m_model(model), m_services(services), m_columns(columns)
{
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_model.detailRecords().size());
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kRecordColumnCount;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    const auto &rows = m_model.detailRecords();
    if (!index.isValid() || size_t(index.row()) >= rows.size() ||
        size_t(rows[size_t(index.row())]) >= m_model.dayRecords().size())
        return {};
    const LogRecord &r = m_model.detailRecord(index.row());
    const auto column = RecordColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return toQt(recordCellText(r, column, CellUse::Paint, &m_services).view());
    case CellTextRole:
        return toQt(recordCellText(r, column, CellUse::Text, &m_services).view());
    case CellColorRole:
        return int(listColors().statusColor(r.status));
    case Qt::TextAlignmentRole:
        if (column == RecordColumn::Size)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= m_columns.columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return toQt(m_columns.columns[size_t(section)].name.view());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void RecordListModel::resetRows()
{
    beginResetModel();
    endResetModel();
}

} // namespace bv
