#pragma once

#include "viewer/ColumnTable.h"

#include <QAbstractTableModel>

#include <vector>

namespace bv {

class ViewerModel;
class ViewerServices;

// The session list (1005) over the shown sessions of the model: a virtual list that formats
// only the cells asked for. The RemoteIP cell takes the colour of its host's lookup state.
class SessionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    SessionListModel(const ViewerModel &model, ViewerServices &services, const ColumnTable &columns,
                     QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The model's rows were replaced or reordered.
    void resetRows();
    // Repaints one column's cell in each of the rows (a host name arrived).
    void repaintCells(const std::vector<int> &rows, int column);

private:
    const ViewerModel &m_model;
    ViewerServices &m_services;
    const ColumnTable &m_columns;
};

} // namespace bv
