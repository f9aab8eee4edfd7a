/*
 * Lays out the search dialog as one constant table of controls and hands it out wrapped in a
 * template with the caption and size. Each of the three input rows pairs a label with the control
 * whose id closes the label's entry.
 */
#include "platform/DialogTemplate.h"
#include "viewer/MainControls.h"

#include <iterator>

namespace bv {

namespace {

// Rows stand 28 apart, and the right edge is 320 in each row (90+230, 220+100, 242+78), which
// leaves 10 of the dialog's 330.
const ControlTemplate kFindControls[] = {
    {controlId(FindControl::Label), ControlKind::Label, "サーバー:", 10, 12, 76, 18, nullptr, 'S',
     controlId(FindControl::ServerSelector)},
    {controlId(FindControl::ServerSelector), ControlKind::EditableCombo, nullptr, 90, 10, 230, 22,
     "検索するサーバー"},
    {controlId(FindControl::Label), ControlKind::Label, "文字列:", 10, 40, 76, 18, nullptr, 'T',
     controlId(FindControl::Text)},
    {controlId(FindControl::Text), ControlKind::Edit, nullptr, 90, 38, 230, 22, "検索する文字列"},
    {controlId(FindControl::Label), ControlKind::Label, "検索対象:", 10, 68, 76, 18, nullptr, 'F',
     controlId(FindControl::TargetSelector)},
    {controlId(FindControl::TargetSelector), ControlKind::ComboBox, nullptr, 90, 66, 126, 22,
     "検索する項目"},
    {controlId(FindControl::CopyFromLog), ControlKind::Button, "ログからコピー", 220, 66, 100, 22,
     "選択中のアクセスから検索条件をコピー", 'C'},
    {controlId(FindControl::Ok), ControlKind::DefaultButton, "検索", 156, 102, 78, 26, nullptr},
    {controlId(FindControl::Cancel), ControlKind::Button, "キャンセル", 242, 102, 78, 26, nullptr},
};

} // namespace

const DialogTemplate &findDialogTemplate()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const DialogTemplate t{157, "検索",        330,
                                  138, kFindControls, static_cast<int>(std::size(kFindControls))};
    return t;
}

} // namespace bv
