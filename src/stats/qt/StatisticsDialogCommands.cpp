// The statistics window's menus, double-clicks and keys: the widgets' side of StatsCommands.
#include "stats/qt/StatisticsDialog.h"

#include "platform/qt/QtText.h"
#include "stats/TargetTabs.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTableView>

namespace bv {
namespace {

// Fills a menu level by level: an entry with entries of its own becomes a submenu, and the
// function calls itself on that. Separators and submenu titles get no data, which is how
// runMenuAction tells them from commands.
void addItems(QMenu &menu, const std::vector<StatsMenuItem> &items)
{
    for (const StatsMenuItem &item : items) {
        if (item.separator()) {
            menu.addSeparator();
            continue;
        }
        if (!item.items.empty()) {
            QMenu *sub = menu.addMenu(toQt(item.text.view()));
            addItems(*sub, item.items);
            continue;
        }
        QAction *action = menu.addAction(toQt(item.text.view()));
        // The command number goes in twice: as the object name, so that an entry can be found
        // whatever its caption, and as the data that runMenuAction reads back.
        action->setObjectName(QString::number(item.id));
        action->setData(item.id);
        action->setEnabled(item.enabled);
        if (item.checkable) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        if (item.isDefault) {
            // The item a double-click runs is drawn bold.
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            menu.setDefaultAction(action);
        }
    }
}

} // namespace

// Built anew from m_commands on each call, so enabled and checked states are those of the moment.
// The caller owns the menu although the dialog is its parent: a QObject deleted before its parent
// takes itself off the parent's list, so it is not deleted twice.
std::unique_ptr<QMenu> CStatisticsDialog::buildMenu(bool detailList)
{
    auto menu = std::make_unique<QMenu>(this);
    addItems(*menu, detailList ? m_commands->detailMenu() : m_commands->targetMenu());
    return menu;
}

void CStatisticsDialog::runMenuAction(bool detailList, QAction *action)
{
    // A menu closed without a choice gives a null action, and a submenu title has no data; both
    // end here, as does a disabled entry that a caller passes in directly.
    if (!action || !action->isEnabled() || !action->data().isValid())
        return;
    const int id = action->data().toInt();
    if (detailList)
        m_commands->runDetailCommand(id);
    else
        m_commands->runTargetCommand(id);
}

void CStatisticsDialog::connectCommands()
{
    auto *targets = control<QTableView>(StatsControl::TargetList);
    auto *detail = control<QTableView>(StatsControl::DetailList);
    for (QTableView *list : {targets, detail}) {
        const bool detailList = list == detail;
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list, detailList](const QPoint &at) {
                    std::unique_ptr<QMenu> menu = buildMenu(detailList);
                    // A scroll area reports the position in viewport coordinates, so the viewport
                    // does the mapping and not the list, whose origin lies above the header. The
                    // chosen action belongs to the menu, so the menu has to live until
                    // runMenuAction returns.
                    QAction *chosen = menu->exec(list->viewport()->mapToGlobal(at));
                    runMenuAction(detailList, chosen);
                });
        connect(list, &QAbstractItemView::doubleClicked, this, [this, detailList] {
            if (detailList)
                m_commands->detailDoubleClicked();
            else
                m_commands->targetDoubleClicked();
        });
        // Key presses reach eventFilter before the view handles them, which lets listKey replace
        // the view's own Ctrl+C and Ctrl+A.
        list->installEventFilter(this);
    }
}

void CStatisticsDialog::focusTargetList()
{
    control<QTableView>(StatsControl::TargetList)->setFocus();
}

void CStatisticsDialog::targetTabChosen(int tab)
{
    if (tab != int(TargetTab::Total)) {
        m_session->selectTargetTab(tab);
        return;
    }
    // The Total tab asks for its counting when it is off; No goes back to the previous tab.
    if (!m_commands->chooseTotalTab())
        showTargetTabs();
}

// True means the key is used up and the view does not see it; false leaves it to the view, such as
// a plain C or A for its search by typing.
bool CStatisticsDialog::listKey(bool detailList, QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true; // does nothing, and never closes the window
    case Qt::Key_C:
        if (!ctrl)
            return false;
        m_commands->copyKey(detailList);
        return true;
    case Qt::Key_A: {
        if (!ctrl)
            return false;
        auto *list =
            control<QTableView>(detailList ? StatsControl::DetailList : StatsControl::TargetList);
        list->selectAll();
        return true;
    }
    case Qt::Key_F2:
        m_commands->lookUpKey(detailList);
        return true;
    case Qt::Key_F3:
        m_commands->searchKey(detailList);
        return true;
    case Qt::Key_F5:
        m_session->recount();
        return true;
    default:
        return false;
    }
}

bool CStatisticsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == control<QTableView>(StatsControl::TargetList))
            return listKey(false, key);
        if (watched == control<QTableView>(StatsControl::DetailList))
            return listKey(true, key);
    }
    return QDialog::eventFilter(watched, event);
}

void CStatisticsDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter does nothing here either (a dialog would press its default button); the keys of
    // the lists apply to the target list when another control has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The lists answer F5 in listKey, so this serves the other controls when they leave the key
    // unused.
    if (event->key() == Qt::Key_F5) {
        m_session->recount();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace bv
