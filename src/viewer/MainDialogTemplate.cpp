#include "viewer/MainLayout.h"

#include <iterator>

namespace bv {

namespace {

// Left pane: selectors and the session list; right pane: the details and the record list.
// The gap between the two lists is the divider.
const ControlTemplate kMainControls[] = {
    {1000, ControlKind::EditableCombo, nullptr, 6, 6, 316, 22,
     "ログファイル名の入力（ワイルドカード可）・選択、過去ログの追加表示"},
    {1001, ControlKind::Button, "...", 326, 6, 24, 22, "ログファイルの読込（複数選択可）"},
    {1002, ControlKind::ComboBox, nullptr, 6, 32, 104, 22, "表示する日付の選択"},
    {1003, ControlKind::ComboBox, nullptr, 114, 32, 116, 22, "表示するサーバーの選択"},
    {1004, ControlKind::ComboBox, nullptr, 234, 32, 116, 22, "表示するユーザーの選択"},
    {1005, ControlKind::ReportList, nullptr, 6, 58, 344, 340, nullptr},
    {1006, ControlKind::ReadOnlyEdit, nullptr, 6, 402, 170, 20,
     "当日のアクセス数 / ログ全体の総アクセス数"},
    {1008, ControlKind::ReadOnlyEdit, nullptr, 180, 402, 170, 20,
     "当日の送信量 / ログ全体の総送信量"},
    {1007, ControlKind::ReadOnlyEdit, nullptr, 6, 426, 92, 22,
     "選択中のセッションの位置 / 当日のセッション数"},
    {1009, ControlKind::Button, "Refresh", 102, 426, 64, 22, "ログの再読込"},
    {1010, ControlKind::ComboBox, nullptr, 170, 426, 96, 22,
     "表示するセッションをアクセス元により限定"},
    {1011, ControlKind::CheckBox, "Hide 0", 6, 452, 120, 22, "送信量が０のセッションを非表示"},
    {1012, ControlKind::Button, "Statistics", 214, 452, 72, 22, "アクセス統計の集計"},
    {1013, ControlKind::Button, "Setting", 290, 452, 60, 22, "設定"},
    {1014, ControlKind::Button, "Lookup", 358, 6, 56, 22, "ホスト名の逆引きと閲覧"},
    {1015, ControlKind::ReadOnlyEdit, nullptr, 418, 6, 106, 22, "ホスト名"},
    {1016, ControlKind::ReadOnlyEdit, nullptr, 528, 6, 106, 22, "ユーザー名とサーバー名"},
    {1017, ControlKind::ReadOnlyEdit, nullptr, 470, 32, 64, 22, "セッション全体のアクセス数"},
    {1018, ControlKind::ReadOnlyEdit, nullptr, 538, 32, 96, 22, "セッション全体の送信量"},
    {1019, ControlKind::SingleReportList, nullptr, 358, 58, 276, 390, nullptr},
    {1020, ControlKind::Button, "Referer", 358, 452, 56, 22, "Refererの閲覧"},
    {1021, ControlKind::ReadOnlyEdit, nullptr, 418, 452, 104, 22, "Referer"},
    {1022, ControlKind::ReadOnlyEdit, nullptr, 526, 452, 50, 22, "検索キーワード"},
    {1023, ControlKind::ReadOnlyEdit, nullptr, 580, 452, 54, 22, "Agent"},
};

} // namespace

const DialogTemplate &mainDialogTemplate()
{
    static const DialogTemplate t{102, "Brisvane",    640,
                                  480, kMainControls, static_cast<int>(std::size(kMainControls))};
    return t;
}

} // namespace bv
