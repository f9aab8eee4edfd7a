#pragma once

#include "viewer/ColumnTable.h"

#include <QAbstractTableModel>

namespace bv {

class ViewerModel;
class ViewerServices;

// The record list (1019) over the model's detail records, decoded for display; each row in the
// colour of its status.
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RecordListModel(const ViewerModel &model, ViewerServices &services, const ColumnTable &columns,
                    QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void resetRows();

private:
    const ViewerModel &m_model;
    ViewerServices &m_services;
    const ColumnTable &m_columns;
};

} // namespace bv
