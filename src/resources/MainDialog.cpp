/*
 * Defines the main window's layout as a constant table of control rows, which one function wraps
 * in a template and hands out by reference. Each row gives a control's number, kind, caption,
 * pixel rectangle and tool tip. Widgets are looked up by number, so a number must stay unique
 * within the table.
 */
#include "viewer/MainLayout.h"

#include <iterator>

namespace bv {

namespace {

// Left pane: selectors and the session list; right pane: the details and the record list.
// The gap between the two lists is the divider.
const ControlTemplate kMainControls[] = {
    {1000, ControlKind::EditableCombo, nullptr, 8, 8, 300, 24,
     "ログファイル名の入力（ワイルドカード可）・選択、過去ログの追加表示"},
    {1001, ControlKind::Button, "...", 312, 8, 28, 24, "ログファイルの読込（複数選択可）"},
    {1002, ControlKind::ComboBox, nullptr, 8, 38, 110, 24, "表示する日付の選択"},
    {1003, ControlKind::ComboBox, nullptr, 122, 38, 104, 24, "表示するサーバーの選択"},
    {1004, ControlKind::ComboBox, nullptr, 230, 38, 110, 24, "表示するユーザーの選択"},
    {1005, ControlKind::ReportList, nullptr, 8, 68, 332, 400, nullptr},
    {1006, ControlKind::ReadOnlyEdit, nullptr, 8, 474, 164, 22,
     "当日のアクセス数 / ログ全体の総アクセス数"},
    {1008, ControlKind::ReadOnlyEdit, nullptr, 176, 474, 164, 22,
     "当日の送信量 / ログ全体の総送信量"},
    {1007, ControlKind::ReadOnlyEdit, nullptr, 8, 500, 92, 22,
     "選択中のセッションの位置 / 当日のセッション数"},
    {1009, ControlKind::Button, "Refresh", 104, 500, 64, 24, "ログの再読込"},
    {1010, ControlKind::ComboBox, nullptr, 172, 500, 96, 24,
     "表示するセッションをアクセス元により限定"},
    {1011, ControlKind::CheckBox, "Hide 0", 8, 528, 120, 22, "送信量が０のセッションを非表示"},
    {1012, ControlKind::Button, "Statistics", 196, 528, 76, 24, "アクセス統計の集計"},
    {1013, ControlKind::Button, "Setting", 276, 528, 64, 24, "設定"},
    {1014, ControlKind::Button, "Lookup", 348, 8, 60, 24, "ホスト名の逆引きと閲覧"},
    {1015, ControlKind::ReadOnlyEdit, nullptr, 412, 8, 236, 24, "ホスト名"},
    {1016, ControlKind::ReadOnlyEdit, nullptr, 652, 8, 240, 24, "ユーザー名とサーバー名"},
    {1017, ControlKind::ReadOnlyEdit, nullptr, 712, 38, 76, 24, "セッション全体のアクセス数"},
    {1018, ControlKind::ReadOnlyEdit, nullptr, 792, 38, 100, 24, "セッション全体の送信量"},
    {1019, ControlKind::SingleReportList, nullptr, 348, 68, 544, 454, nullptr},
    {1020, ControlKind::Button, "Referer", 348, 528, 60, 24, "Refererの閲覧"},
    {1021, ControlKind::ReadOnlyEdit, nullptr, 412, 528, 236, 22, "Referer"},
    {1022, ControlKind::ReadOnlyEdit, nullptr, 652, 528, 100, 22, "検索キーワード"},
    {1023, ControlKind::ReadOnlyEdit, nullptr, 756, 528, 136, 22, "Agent"},
};

} // namespace

// Row order, not number order, sets the Tab sequence: 1008 stands before 1007 because 1006 and
// 1008 share the line at y 474, while 1007 begins the next at y 500.
const DialogTemplate &mainDialogTemplate()
{
    // The rows are placed for this 900 by 560 size. The session list ends at x 8 + 332 = 340 and
    // the record list starts at 348, which leaves the 8-pixel divider; the record list ends at 348
    // + 544 = 892, 8 short of the right edge.
    static const DialogTemplate t{102, "Brisvane",    900,
                                  560, kMainControls, static_cast<int>(std::size(kMainControls))};
    return t;
}

} // namespace bv
