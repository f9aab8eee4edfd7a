/*
 * Lays out the main window as data: a table with one row per control, giving its id, kind,
 * caption, starting rectangle and a Japanese description, joined with the 640 x 480 window size
 * into one shared template. MainLayout copies the rectangles and moves or stretches them from
 * there, so they are the baseline of each later placement. The two lists matter most, since the
 * space between them sets the divider.
 */
#include "viewer/MainControls.h"
#include "viewer/MainLayout.h"

#include <iterator>

namespace bv {

namespace {

// Left pane: selectors and the session list; right pane: the details and the record list.
// The gap between the two lists is the divider.
const ControlTemplate kMainControls[] = {
    {controlId(MainControl::PathBox), ControlKind::EditableCombo, nullptr, 6, 6, 316, 22,
     "ログファイル名の入力（ワイルドカード可）・選択、過去ログの追加表示"},
    {controlId(MainControl::OpenButton), ControlKind::Button, "...", 326, 6, 24, 22,
     "ログファイルの読込（複数選択可）"},
    {controlId(MainControl::DaySelector), ControlKind::ComboBox, nullptr, 6, 32, 104, 22,
     "表示する日付の選択"},
    {controlId(MainControl::ServerSelector), ControlKind::ComboBox, nullptr, 114, 32, 116, 22,
     "表示するサーバーの選択"},
    {controlId(MainControl::UserSelector), ControlKind::ComboBox, nullptr, 234, 32, 116, 22,
     "表示するユーザーの選択"},
    {controlId(MainControl::SessionList), ControlKind::ReportList, "Sessions", 6, 58, 344, 340,
     nullptr},
    {controlId(MainControl::AccessCounter), ControlKind::ReadOnlyEdit, nullptr, 6, 402, 170, 20,
     "当日のアクセス数 / ログ全体の総アクセス数"},
    {controlId(MainControl::ByteCounter), ControlKind::ReadOnlyEdit, nullptr, 180, 402, 170, 20,
     "当日の送信量 / ログ全体の総送信量"},
    {controlId(MainControl::SessionCounter), ControlKind::ReadOnlyEdit, nullptr, 6, 426, 92, 22,
     "選択中のセッションの位置 / 当日のセッション数"},
    {controlId(MainControl::RefreshButton), ControlKind::Button, "Refresh", 102, 426, 64, 22,
     "ログの再読込", 'R'},
    {controlId(MainControl::HostClassSelector), ControlKind::ComboBox, nullptr, 170, 426, 96, 22,
     "表示するセッションをアクセス元により限定"},
    {controlId(MainControl::HideZeroBox), ControlKind::CheckBox, "Hide 0", 6, 452, 120, 22,
     "送信量が０のセッションを非表示", 'H'},
    {controlId(MainControl::StatisticsButton), ControlKind::Button, "Statistics", 214, 452, 72, 22,
     "アクセス統計の集計", 'S'},
    {controlId(MainControl::SettingButton), ControlKind::Button, "Setting", 290, 452, 60, 22,
     "設定", 't'},
    {controlId(MainControl::LookupButton), ControlKind::Button, "Lookup", 358, 6, 56, 22,
     "ホスト名の逆引きと閲覧", 'L'},
    {controlId(MainControl::HostText), ControlKind::ReadOnlyEdit, nullptr, 418, 6, 106, 22,
     "ホスト名"},
    {controlId(MainControl::ServerUserText), ControlKind::ReadOnlyEdit, nullptr, 528, 6, 106, 22,
     "ユーザー名とサーバー名"},
    {controlId(MainControl::RecordCountText), ControlKind::ReadOnlyEdit, nullptr, 470, 32, 64, 22,
     "セッション全体のアクセス数"},
    {controlId(MainControl::RecordBytesText), ControlKind::ReadOnlyEdit, nullptr, 538, 32, 96, 22,
     "セッション全体の送信量"},
    {controlId(MainControl::RecordList), ControlKind::SingleReportList, "Requests", 358, 58, 276,
     390, nullptr},
    {controlId(MainControl::RefererButton), ControlKind::Button, "Referer", 358, 452, 56, 22,
     "Refererの閲覧", 'e'},
    {controlId(MainControl::RefererText), ControlKind::ReadOnlyEdit, nullptr, 418, 452, 104, 22,
     "Referer"},
    {controlId(MainControl::KeywordText), ControlKind::ReadOnlyEdit, nullptr, 526, 452, 50, 22,
     "検索キーワード"},
    {controlId(MainControl::AgentText), ControlKind::ReadOnlyEdit, nullptr, 580, 452, 54, 22,
     "Agent"},
};

} // namespace

// The session list ends at 6 + 344 = 350 and the record list starts at 358, so MainLayout measures
// a gap of 8 and a starting divider of 354. Moving or resizing either list can shift both values,
// and with them the controls that follow the divider.
const DialogTemplate &mainDialogTemplate()
{
    // The row count comes from the table, so a new row needs no edit here. It does need an id from
    // PathBox to AgentText, or MainLayout skips it, and an entry in MainLayout's flag table, or it
    // keeps its template rectangle at any window size.
    static const DialogTemplate t{102, "Brisvane",    640,
                                  480, kMainControls, static_cast<int>(std::size(kMainControls))};
    return t;
}

} // namespace bv
