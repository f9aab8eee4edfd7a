#pragma once

#include "platform/Prompter.h"
#include "sheets/EditingPattern.h"

#include <QObject>

#include <functional>
#include <vector>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace bv {

// The editing pattern of a settings page on its widgets: an input (one or more fields), a list
// and the buttons "追加", "変更", "削除". Typing enables the buttons by EditingPattern's rules,
// Enter in an input adds after typing (and never closes the sheet), the Delete key on the list
// deletes, and selecting an entry lets the page copy it into the input. The page supplies what
// the rules ask and does the editing; both settings sheets use it.
class EditingList : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<bool()> inputEmpty;
        std::function<bool()> inputInList;
        // The entry's text into the input (the user selected one entry).
        std::function<void(int row)> showEntry;
        // Each returns the row to select afterwards (-1: none).
        std::function<int()> add;
        std::function<int()> change;
        std::function<int()> remove;
        // Further limits "削除" (e.g. an entry that may not go); null: any selection.
        std::function<bool()> canRemove;
        // After the buttons were set again (pages with more buttons follow here).
        std::function<void()> buttonsChanged;
    };

    // `change` and `remove` may be null for pages without them.
    EditingList(QAbstractItemView *list, QPushButton *add, QPushButton *change, QPushButton *remove,
                Hooks hooks);

    // An input whose edits count as typing and in which Enter adds.
    void watchInput(QWidget *input);
    // A field watched as an input whose text edits are typing.
    void watchTyping(QLineEdit *field);
    // An editable combo watched as an input: editing its text and choosing from its list are
    // typing.
    void watchTyping(QComboBox *combo);
    // The user's edit of an input (connect textEdited to it).
    void typed();

    // The program selects a row (-1: none) without it counting as the user's choice.
    void selectRow(int row);
    std::vector<int> selectedRows() const;
    int currentRow() const; // the first selected row, or -1

    // After the program refilled the list or the input.
    void refreshButtons();
    // Turns the whole group on or off (buttons follow the rules again when on).
    void setGroupEnabled(bool on);

    const EditButtons &buttons() const { return m_pattern.buttons(); }
    // Leaving the page: asks when input is unapplied; true to leave.
    bool confirmLeave(Prompter &prompter) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userSelected();
    void applyButtons();
    void run(const std::function<int()> &action);

    QAbstractItemView *m_list;
    QPushButton *m_add, *m_change, *m_remove;
    Hooks m_hooks;
    EditingPattern m_pattern;
    std::vector<QWidget *> m_inputs;
    bool m_selecting = false;
    bool m_enabled = true;
};

} // namespace bv
