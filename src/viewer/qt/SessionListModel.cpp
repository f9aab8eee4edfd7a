/*
 * Supplies the session list from the shown sessions, each an index into all sessions, and colours
 * the remote host by the state of its lookup. When a name arrives, repaintCells makes the view ask
 * for those cells again through the base class.
 */
#include "viewer/qt/SessionListModel.h"

#include "hosts/HostKey.h"
#include "lists/ListColors.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/ListRoles.h"

namespace bv {

SessionListModel::SessionListModel(const ViewerModel &model, ViewerServices &services,
                                   const ColumnTable &columns, QObject *parent)
    : VirtualListModel(model, services, columns, kSessionColumnCount, parent)
{
}

size_t SessionListModel::rowTotal() const
{
    return m_model.shownSessions().size();
}

bool SessionListModel::holdsRow(int row) const
{
    const auto &shown = m_model.shownSessions();
    return size_t(row) < shown.size() && size_t(shown[size_t(row)]) < m_model.sessions().size();
}

RcString SessionListModel::cellText(int row, int column, CellUse use) const
{
    return sessionCellText(m_model.shownSession(row), SessionColumn(column), use, &m_services);
}

int32_t SessionListModel::cellColor(int row, int column) const
{
    if (SessionColumn(column) != SessionColumn::RemoteIP)
        return kWindowTextColor;
    // The state is looked up at each request and not kept here, so a repaint is enough to show a
    // new colour.
    const Session &s = m_model.shownSession(row);
    return listColors().hostColor(m_services.lookupState(HostKey(s.address, s.hostName)));
}

bool SessionListModel::alignsRight(int column) const
{
    const auto c = SessionColumn(column);
    return c == SessionColumn::Span || c == SessionColumn::Size;
}

void SessionListModel::repaintCells(const std::vector<int> &rows, int column)
{
    for (int row : rows) {
        const QModelIndex cell = index(row, column);
        // A host name changes both the text and the colour, so both roles are announced.
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, CellColorRole});
    }
}

} // namespace bv
