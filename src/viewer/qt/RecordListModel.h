#pragma once

#include "viewer/qt/VirtualListModel.h"

namespace bv {

// The record list (1019) over the model's detail records, decoded for display; each row in the
// colour of its status.
class RecordListModel : public VirtualListModel
{
    Q_OBJECT
public:
    RecordListModel(const ViewerModel &model, ViewerServices &services, const ColumnTable &columns,
                    QObject *parent = nullptr);

private:
    size_t rowTotal() const override;
    bool holdsRow(int row) const override;
    RcString cellText(int row, int column, CellUse use) const override;
    int32_t cellColor(int row, int column) const override;
    bool alignsRight(int column) const override;
};

} // namespace bv
