#pragma once

#include "foundation/RcString.h"
#include "lists/ColumnTable.h"
#include "viewer/ViewerCells.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>

namespace bv {

class ViewerModel;
class ViewerServices;

// What the session and record lists share: a virtual list over rows the viewer model holds,
// under the headings of a column table, that formats only the cells the view asks for. A
// subclass says how many rows there are and what one cell shows.
class VirtualListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    int rowCount(const QModelIndex &parent = {}) const final;
    int columnCount(const QModelIndex &parent = {}) const final;
    QVariant data(const QModelIndex &index, int role) const final;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const final;

    // The model's rows were replaced or reordered.
    void resetRows();

protected:
    VirtualListModel(const ViewerModel &model, ViewerServices &services, const ColumnTable &columns,
                     int columnCount, QObject *parent);

    virtual size_t rowTotal() const = 0;
    // The row is shown and still stands for an item of the model (the view may ask for a row
    // while the model's lists are being replaced).
    virtual bool holdsRow(int row) const = 0;
    virtual RcString cellText(int row, int column, CellUse use) const = 0;
    // A ColorValue of the list colours.
    virtual int32_t cellColor(int row, int column) const = 0;
    virtual bool alignsRight(int column) const = 0;

    const ViewerModel &m_model;
    ViewerServices &m_services;

private:
    const ColumnTable &m_columns;
    const int m_columnCount;
};

} // namespace bv
