/*
 * Supplies the record list's rows, cell texts and status colours from the viewer model's detail
 * records, each of which is an index into the records of the day.
 */
#include "viewer/qt/RecordListModel.h"

#include "lists/ListColors.h"
#include "viewer/ViewerModel.h"

namespace bv {

RecordListModel::RecordListModel(const ViewerModel &model, ViewerServices &services,
                                 const ColumnTable &columns, QObject *parent)
    : VirtualListModel(model, services, columns, kRecordColumnCount, parent)
{
}

size_t RecordListModel::rowTotal() const
{
    return m_model.detailRecords().size();
}

bool RecordListModel::holdsRow(int row) const
{
    // The row must lie within the detail list, and the index it holds within the day's records. A
    // negative row turns into a huge size_t and fails the first test.
    const auto &rows = m_model.detailRecords();
    return size_t(row) < rows.size() && size_t(rows[size_t(row)]) < m_model.dayRecords().size();
}

RcString RecordListModel::cellText(int row, int column, CellUse use) const
{
    return recordCellText(m_model.detailRecord(row), RecordColumn(column), use, &m_services);
}

int32_t RecordListModel::cellColor(int row, int /*column*/) const
{
    return listColors().statusColor(m_model.detailRecord(row).status);
}

bool RecordListModel::alignsRight(int column) const
{
    return RecordColumn(column) == RecordColumn::Size;
}

} // namespace bv
