#pragma once

#include "lists/CellTip.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <initializer_list>
#include <vector>

class QLabel;
class QTableView;
class QWidget;

namespace bv {

// Tips over the cells of a window's report lists whose text the cell does not show whole: cut,
// scrolled partly out of view, or holding less than the cell's full text form (a host's
// resolved name). The tip lies over the cell with its text over the drawn one, stays while the
// mouse stays in the cell, moves with it to the next cell, and hides when the mouse leaves the
// cell's list, the list scrolls or changes, or the window is no longer the active one.
//
// A list's model gives the drawn text as Qt::DisplayRole and the alignment as
// Qt::TextAlignmentRole; the tip shows `tipTextRole` (the full text form), or the drawn text
// where the model has none. `insets` are where the list's row painter draws its text.
class CellTipManager : public QObject
{
    Q_OBJECT
public:
    // A manager for the lists of `owner`, which owns and outlives it.
    explicit CellTipManager(QWidget *owner);
    ~CellTipManager() override;

    // One line for a window: a manager of `owner` serving `lists`.
    static CellTipManager *attachTo(QWidget *owner, std::initializer_list<QTableView *> lists,
                                    int tipTextRole = Qt::DisplayRole,
                                    const CellTextInsets &insets = {});

    // Serves one more list (of the owner's window, with its model already set).
    void registerList(QTableView *list, int tipTextRole = Qt::DisplayRole,
                      const CellTextInsets &insets = {});

    void hideTip();
    // The next tip shows even over a cell that shows its whole text.
    void forceNextTip() { m_force = true; }

    // The tip on show (null, an invalid cell and an empty text when there is none).
    QTableView *tipList() const;
    QModelIndex tipCell() const;
    QWidget *tipWindow() const;
    QString tipText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list and its tip are held as plain widgets: while either is being destroyed it still
    // sends events, and is no longer of its own class.
    struct Entry
    {
        QPointer<QWidget> listWidget;
        QWidget *viewport = nullptr;
        int tipTextRole = Qt::DisplayRole;
        CellTextInsets insets;
        QPointer<QWidget> tipWidget;

        QTableView *list() const;
        QLabel *tip() const;
    };

    // The entry whose list or viewport this is, or -1.
    int entryOf(const QObject *object) const;
    // The mouse moved to `pos` of the entry's viewport; true when a tip was shown for it.
    bool mouseMoved(int entry, const QPoint &pos);
    bool showTip(Entry &entry, const QModelIndex &cell);
    void cellsChanged(const QTableView *list, const QModelIndex &topLeft,
                      const QModelIndex &bottomRight);
    void hideTipOf(const QTableView *list);
    // Hands the tip's mouse events to the list under it; true when the event was one.
    bool forwardFromTip(Entry &entry, QEvent *event);
    // Where the pointer is now, for a tip on show: the next cell's tip, or none outside.
    void followPointer();

    QPointer<QWidget> m_owner;
    std::vector<Entry> m_entries;
    int m_current = -1; // the entry whose cell the mouse is over
    int m_row = -1;
    int m_column = -1;
    bool m_shown = false;
    bool m_force = false;
    QTimer m_pointerWatch;
};

} // namespace bv
