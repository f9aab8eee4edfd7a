#pragma once

#include "platform/Prompter.h"

namespace bv {

// The buttons of a settings page that edits a list through an input: "追加", "変更", "削除".
struct EditButtons
{
    bool add = false;
    bool change = false;
    bool remove = false;

    // Input typed but neither added nor put in place of the selected entry.
    bool unapplied() const { return add || change; }
    friend bool operator==(const EditButtons &, const EditButtons &) = default;
};

// The enable rules shared by the pages of both settings sheets.
//
// Typing: "追加" when the input is not empty and not in the list yet, "変更" when in addition
// exactly one entry is selected. Selecting copies the entry into the input (which then is in the
// list), so only "削除" is enabled, for one or more selected entries. After adding or changing,
// "追加" and "変更" are off and the new entry is the selection.
class EditingPattern
{
public:
    // The input's text changed by the user.
    void typed(bool inputEmpty, bool inputInList, int selectedCount)
    {
        m_buttons.add = !inputEmpty && !inputInList;
        m_buttons.change = m_buttons.add && selectedCount == 1;
        m_buttons.remove = selectedCount > 0;
    }
    // The selection changed (the input now shows the selected entry, or is left as it was).
    void selected(int selectedCount)
    {
        m_buttons.add = m_buttons.change = false;
        m_buttons.remove = selectedCount > 0;
    }
    // An entry was added or changed and is now the selection.
    void applied() { selected(1); }
    // Entries were removed; `selectedCount` entries are selected afterwards.
    void removed(int selectedCount) { selected(selectedCount); }

    const EditButtons &buttons() const { return m_buttons; }
    // Enter in the input adds only after typing.
    bool enterAdds() const { return m_buttons.add; }

private:
    EditButtons m_buttons;
};

// Leaving a page with unapplied input: asks
// "入力内容が設定に反映されていませんが、よろしいですか？" (caption "確認", Yes/No). True when the
// page may be left.
bool confirmLeavingWithInput(const EditButtons &buttons, Prompter &prompter);

} // namespace bv
