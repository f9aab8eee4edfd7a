#pragma once

#include "viewer/qt/VirtualListModel.h"

#include <vector>

namespace bv {

// The session list (1005) over the shown sessions of the model. The RemoteIP cell takes the
// colour of its host's lookup state.
class SessionListModel : public VirtualListModel
{
    Q_OBJECT
public:
    SessionListModel(const ViewerModel &model, ViewerServices &services, const ColumnTable &columns,
                     QObject *parent = nullptr);

    // Repaints one column's cell in each of the rows (a host name arrived).
    void repaintCells(const std::vector<int> &rows, int column);

private:
    size_t rowTotal() const override;
    bool holdsRow(int row) const override;
    RcString cellText(int row, int column, CellUse use) const override;
    int32_t cellColor(int row, int column) const override;
    bool alignsRight(int column) const override;
};

} // namespace bv
