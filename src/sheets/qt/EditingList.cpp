/*
 * Connects the input fields, list and buttons of a settings page to m_pattern, which decides which
 * buttons may be pressed. Typing, selecting and pressing a button each report to m_pattern, and
 * applyButtons then copies its answer to the widgets. The editing itself is done by the page's
 * hooks, which return the row to select next. Selections made by the program are marked with
 * m_selecting so that they are not taken for the user's. A page that gives its list a model later
 * has to call refreshButtons afterwards, since that is where selection changes get connected.
 */
#include "sheets/qt/EditingList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace bv {

EditingList::EditingList(QAbstractItemView *list, QPushButton *add, QPushButton *change,
                         QPushButton *remove, Hooks hooks)
    : QObject(list), m_list(list), m_add(add), m_change(change), m_remove(remove),
      m_hooks(std::move(hooks))
{
    m_list->installEventFilter(this);
    connect(m_add, &QPushButton::clicked, this, [this] { run(m_hooks.add); });
    if (m_change)
        connect(m_change, &QPushButton::clicked, this, [this] { run(m_hooks.change); });
    if (m_remove)
        connect(m_remove, &QPushButton::clicked, this, [this] {
            // Removal does not go through run(), where a negative row means refusal. Here -1 just
            // leaves nothing selected, and the pattern is told 0 rows. Selecting comes first
            // because removed() gets the count that remains.
            if (!m_hooks.remove)
                return;
            const int row = m_hooks.remove();
            selectRow(row);
            m_pattern.removed(int(selectedRows().size()));
            applyButtons();
        });
    applyButtons();
}

void EditingList::watchInput(QWidget *input)
{
    m_inputs.push_back(input);
    input->installEventFilter(this);
}

void EditingList::watchTyping(QLineEdit *field)
{
    watchInput(field);
    connect(field, &QLineEdit::textEdited, this, &EditingList::typed);
}

void EditingList::watchTyping(QComboBox *combo)
{
    // The combo must already be editable, since lineEdit() is null otherwise. Choosing from its
    // list does not emit textEdited, hence the second connection.
    watchTyping(combo->lineEdit());
    connect(combo, &QComboBox::activated, this, &EditingList::typed);
}

void EditingList::typed()
{
    // A page without these hooks counts as having an empty input that is not in the list.
    const bool empty = m_hooks.inputEmpty ? m_hooks.inputEmpty() : true;
    const bool inList = m_hooks.inputInList ? m_hooks.inputInList() : false;
    m_pattern.typed(empty, inList, int(selectedRows().size()));
    applyButtons();
}

std::vector<int> EditingList::selectedRows() const
{
    std::vector<int> rows;
    if (!m_list->selectionModel())
        return rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model gives no promise about order. Rows picked as 5 then 2 become 2, 5, and
    // currentRow() returns 2.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int EditingList::currentRow() const
{
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? -1 : rows.front();
}

// A row outside the model, including -1, just clears the selection. The pattern is not informed,
// so callers report the outcome themselves.
void EditingList::selectRow(int row)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    if (!selection)
        return;
    m_selecting = true;
    selection->clearSelection();
    if (row >= 0 && row < m_list->model()->rowCount()) {
        const QModelIndex index = m_list->model()->index(row, 0);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollTo(index);
    }
    m_selecting = false;
}

// Can be called after each refill: the old connection is dropped first, otherwise userSelected
// would run once more per selection for every earlier call.
void EditingList::refreshButtons()
{
    if (!m_list->selectionModel()) {
        applyButtons();
        return;
    }
    // Listen to the model's selection once it exists (the page sets its model after us).
    disconnect(m_list->selectionModel(), nullptr, this, nullptr);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { userSelected(); });
    m_pattern.selected(int(selectedRows().size()));
    applyButtons();
}

// The pattern keeps its state while the group is off, so switching on brings back the buttons that
// fit the input.
void EditingList::setGroupEnabled(bool on)
{
    m_enabled = on;
    m_list->setEnabled(on);
    for (QWidget *input : m_inputs)
        input->setEnabled(on);
    applyButtons();
}

bool EditingList::confirmLeave(Prompter &prompter) const
{
    return !m_enabled || confirmLeavingWithInput(buttons(), prompter);
}

void EditingList::userSelected()
{
    if (m_selecting)
        return;
    const std::vector<int> rows = selectedRows();
    // With no row or several rows selected, the input keeps its text.
    if (rows.size() == 1 && m_hooks.showEntry)
        m_hooks.showEntry(rows.front());
    m_pattern.selected(int(rows.size()));
    applyButtons();
}

void EditingList::run(const std::function<int()> &action)
{
    if (!action)
        return;
    const int row = action();
    // A hook may have refilled the list and so reset the pattern; typed() derives the buttons from
    // the input again.
    if (row < 0) { // refused: the input stays as typed
        typed();
        return;
    }
    selectRow(row);
    m_pattern.applied();
    applyButtons();
}

void EditingList::applyButtons()
{
    const EditButtons &b = m_pattern.buttons();
    m_add->setEnabled(m_enabled && b.add);
    if (m_change)
        m_change->setEnabled(m_enabled && b.change);
    // canRemove is asked only when the pattern already allows removal.
    if (m_remove)
        m_remove->setEnabled(m_enabled && b.remove && (!m_hooks.canRemove || m_hooks.canRemove()));
    if (m_hooks.buttonsChanged)
        m_hooks.buttonsChanged();
}

bool EditingList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_list && key->key() == Qt::Key_Delete) {
        if (m_remove && m_remove->isEnabled())
            m_remove->click();
        // Delete is consumed even when the remove button is disabled or absent.
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && std::find(m_inputs.begin(), m_inputs.end(), watched) != m_inputs.end()) {
        if (m_pattern.enterAdds() && m_add->isEnabled())
            m_add->click();
        return true; // Enter in an input never closes the sheet
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bv
