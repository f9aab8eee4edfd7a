/*
 * Describes the controls of the settings pages and of two separate dialogs as constant tables, and
 * hands them out as dialog templates. A row holds the control number, kind, text, x, y, width and
 * height, then a descriptive text for controls without their own, a shortcut letter and, for a
 * label, the number of the control it belongs to. The templates are built on the first call of
 * their function and live until the program ends, so callers may keep the references.
 */
#include "sheets/SettingDialogs.h"

#include <iterator>

namespace bv {

namespace {

using K = ControlKind;

// A scoped enum does not convert to int by itself, so each number needs the cast. The macro is
// undefined after the last table to keep such a short name from leaking.
#define C(enumValue) static_cast<int>(enumValue)

// A label names its field in the last value, as SessionLabel does with Session. Letters are
// distinct within each table; a repeated one would make the shortcut ambiguous. On a shared line
// the columns must not overlap: the label ends at 16 + 224 = 240, the field runs from 244 to 324
// and the unit starts at 330.
const ControlTemplate kBase[] = {
    {C(BaseControl::ServerName), K::CheckBox, "Remote logname フィールドを Server name と見なす",
     16, 16, 388, 22, nullptr, 'R'},
    {C(BaseControl::TimeZone), K::CheckBox, "サーバータイムをローカルタイムに変換して表示する", 16,
     44, 388, 22, nullptr, 'L'},
    {C(BaseControl::Ignore), K::CheckBox,
     "不当なフォーマットのログファイルについての警告を表示しない", 16, 72, 388, 22, nullptr, 'W'},
    {C(BaseControl::SessionLabel), K::Label, "継続とみなす時間", 16, 112, 224, 22, nullptr, 'S',
     C(BaseControl::Session)},
    {C(BaseControl::Session), K::Edit, nullptr, 244, 112, 80, 22, "継続とみなす時間（秒）"},
    {C(BaseControl::SessionUnit), K::Label, "秒", 330, 112, 40, 22, nullptr},
    {C(BaseControl::HostMaskLabel), K::Label, "同一ホストとみなすアドレスマスク", 16, 144, 224, 22,
     nullptr, 'M', C(BaseControl::HostMask)},
    {C(BaseControl::HostMask), K::IpAddress, nullptr, 244, 144, 130, 22,
     "同一ホストとみなすアドレスマスク"},
};

// The combo box is editable, so a server that serverChoices does not offer can still be typed. The
// URL field, the buttons and the note share the right edge 404, for example 352 + 52, so widening
// the list means moving the buttons too.
const ControlTemplate kServer[] = {
    {C(ServerControl::ServerLabel), K::Label, "Server", 16, 14, 120, 18, nullptr, 'S',
     C(ServerControl::Server)},
    {C(ServerControl::Server), K::EditableCombo, nullptr, 16, 32, 120, 22, "Server"},
    {C(ServerControl::UrlLabel), K::Label, "URL", 144, 14, 260, 18, nullptr, 'U',
     C(ServerControl::Url)},
    {C(ServerControl::Url), K::Edit, nullptr, 144, 32, 260, 22, "URL"},
    {C(ServerControl::List), K::SingleReportList, "サーバーのURLの一覧", 16, 62, 330, 180, nullptr},
    {C(ServerControl::Add), K::Button, "追加", 352, 62, 52, 24, nullptr, 'A'},
    {C(ServerControl::Change), K::Button, "変更", 352, 92, 52, 24, nullptr, 'C'},
    {C(ServerControl::Remove), K::Button, "削除", 352, 122, 52, 24, nullptr, 'D'},
    {C(ServerControl::Note), K::Label, "※  「URLをブラウズ」のコマンド実行時に参照されます。", 16,
     252, 388, 18, nullptr},
};

// Control numbers are unique only within one dialog: Change is 1135 here, and so is ServerName on
// the basic page. A lookup by number therefore has to start from the page, not from the whole
// sheet. The list ends at 62 + 200 = 262, which leaves room for the host name button from 268 to
// 292 on a page 300 high.
const ControlTemplate kLocal[] = {
    {C(LocalControl::AddressLabel), K::Label, "IP アドレス", 16, 14, 130, 18, nullptr, 'I',
     C(LocalControl::Address)},
    {C(LocalControl::Address), K::IpAddress, nullptr, 16, 32, 130, 22, "IP アドレス"},
    {C(LocalControl::MaskLabel), K::Label, "ネットマスク", 154, 14, 130, 18, nullptr, 'M',
     C(LocalControl::Mask)},
    {C(LocalControl::Mask), K::IpAddress, nullptr, 154, 32, 130, 22, "ネットマスク"},
    {C(LocalControl::List), K::ReportList, "プライベートとみなすアドレスとホスト名", 16, 62, 320,
     200, nullptr},
    {C(LocalControl::Add), K::Button, "追加", 344, 62, 64, 24, nullptr, 'A'},
    {C(LocalControl::Change), K::Button, "変更", 344, 92, 64, 24, nullptr, 'C'},
    {C(LocalControl::Tidy), K::Button, "整理", 344, 122, 64, 24, nullptr, 'T'},
    {C(LocalControl::Remove), K::Button, "削除", 344, 152, 64, 24, nullptr, 'D'},
    {C(LocalControl::AddName), K::Button, "（ホスト名を追加）", 16, 268, 160, 24, nullptr, 'H'},
};

// Note has neither a text nor a description here, so its text has to be set once the control
// exists. The buttons end at 344 + 110 = 454, close to the page width of 460. The two reset
// buttons stand apart from the upper pair, 90 below instead of the usual 30.
const ControlTemplate kColor[] = {
    {C(ColorControl::TargetLabel), K::Label, "表示色を設定する対象", 16, 16, 140, 22, nullptr, 'T',
     C(ColorControl::Target)},
    {C(ColorControl::Target), K::ComboBox, nullptr, 160, 16, 200, 22, "表示色を設定する対象"},
    {C(ColorControl::List), K::ReportList, "表示色の一覧", 16, 46, 320, 200, nullptr},
    {C(ColorControl::Change), K::Button, "変更", 344, 46, 110, 24, nullptr, 'C'},
    {C(ColorControl::Standard), K::Button, "標準色", 344, 76, 110, 24, nullptr, 'S'},
    {C(ColorControl::Reset), K::Button, "リセット", 344, 166, 110, 24, nullptr, 'R'},
    {C(ColorControl::ResetAll), K::Button, "すべてリセット", 344, 196, 110, 24, nullptr, 'L'},
    {C(ColorControl::Note), K::Label, nullptr, 16, 256, 392, 18, nullptr},
};

// Two tabs share this table, since kSettingPages lists dialog 173 twice; a change here shows on
// both. The five radio buttons make two separate choices, three for the start and two for judging
// the newest log. The controls of the second choice must stay inside the group box, which spans
// 138 to 248 vertically.
const ControlTemplate kManage[] = {
    {C(ManageControl::AskEveryStart), K::RadioButton, "起動のたびに選択する", 16, 12, 388, 20,
     nullptr, 'A'},
    {C(ManageControl::LastLog), K::RadioButton, "最後に読んでいたログファイルを読み込む", 16, 34,
     388, 20, nullptr, 'L'},
    {C(ManageControl::LatestLog), K::RadioButton, "最新のログファイルを読み込む", 16, 56, 388, 20,
     nullptr, 'N'},
    {C(ManageControl::FolderLabel), K::Label, "最新ログの置き場所", 16, 86, 388, 18, nullptr, 'F',
     C(ManageControl::Folder)},
    {C(ManageControl::Folder), K::Edit, nullptr, 16, 106, 318, 22, "ログファイルの置き場所"},
    {C(ManageControl::Browse), K::Button, "参照", 340, 105, 64, 24, nullptr, 'B'},
    {C(ManageControl::JudgeGroup), K::GroupBox, "最新ログの判定", 16, 138, 388, 110, nullptr},
    {C(ManageControl::ByName), K::RadioButton, "命名規則から判定", 28, 158, 160, 20, nullptr, 'R'},
    {C(ManageControl::Rule), K::Edit, nullptr, 190, 157, 200, 22, "命名規則"},
    {C(ManageControl::RuleHint), K::Label, "※ 年を YYYY、月を MM、日を DD で指定してください。", 46,
     184, 350, 18, nullptr},
    {C(ManageControl::ByTime), K::RadioButton, "ファイルの更新日時から判定", 28, 212, 300, 20,
     nullptr, 'T'},
    {C(ManageControl::PastNote), K::Label, "※  「過去ログの追加表示」で参照されます。", 16, 258,
     388, 18, nullptr},
};

// The button beside the field starts one unit higher because it is two units taller: 15 + 12 and
// 16 + 11 both put the middle at 27. The browse button of the table above follows the same rule.
const ControlTemplate kHistory[] = {
    {C(HistoryControl::Field), K::Edit, nullptr, 16, 16, 318, 22, "参照履歴に追加するパス"},
    {C(HistoryControl::List), K::ListBox, "参照履歴", 16, 46, 318, 230, nullptr},
    {C(HistoryControl::Add), K::Button, "追加", 340, 15, 64, 24, nullptr, 'A'},
    {C(HistoryControl::Clear), K::Button, "クリア", 340, 46, 64, 24, nullptr, 'L'},
    {C(HistoryControl::Remove), K::Button, "削除", 340, 76, 64, 24, nullptr, 'D'},
};

// DatabaseNote2 continues DatabaseNote, and its leading wide space lines it up behind the mark, so
// the two texts belong together. The numbers 1151 to 1153 also occur in the log management table.
const ControlTemplate kSystem[] = {
    {C(SystemControl::LockQuery), K::CheckBox, "ホスト名の照会を排他的に実行する。", 16, 16, 388,
     22, nullptr, 'X'},
    {C(SystemControl::ThreadLabel), K::Label, "・ホスト名照会スレッドの数", 16, 46, 200, 22,
     nullptr, 'T', C(SystemControl::ThreadCount)},
    {C(SystemControl::ThreadCount), K::Edit, nullptr, 220, 46, 60, 22, "ホスト名照会スレッドの数"},
    {C(SystemControl::NextStartNote), K::Label,
     "※ ホスト名照会に対する設定は、次回起動時に反映されます。", 16, 76, 388, 18, nullptr},
    {C(SystemControl::NSDB), K::CheckBox, "ホスト名データベースを使用する。", 16, 116, 388, 22,
     nullptr, 'D'},
    {C(SystemControl::DatabaseNote), K::Label,
     "※ 照会したホスト名をローカルなデータベースに保存します。", 16, 144, 388, 18, nullptr},
    {C(SystemControl::DatabaseNote2), K::Label, "　次回起動時に読み込んで再照会の手間を省きます。",
     16, 164, 388, 18, nullptr},
};

// Unlike the sheet pages, this dialog brings its own OK and Cancel, numbered 1 and 2 as in the
// sheet frame. Note1 with Note2 and Note4 with Note5 are single explanations split over two
// labels, 18 apart.
const ControlTemplate kLocalDomain[] = {
    {C(LocalDomainControl::Label), K::Label, "プライベートとみなすホスト名：", 12, 12, 400, 18,
     nullptr, 'H', C(LocalDomainControl::Pattern)},
    {C(LocalDomainControl::Pattern), K::Edit, nullptr, 12, 32, 400, 22,
     "プライベートとみなすホスト名"},
    {C(LocalDomainControl::Note1), K::Label,
     "※  ログファイルの Remote host フィールドがドメイン名の場合にのみ参照されます。", 12, 64, 430,
     18, nullptr},
    {C(LocalDomainControl::Note2), K::Label,
     "　Remote host フィールドがIPアドレスの場合には参照されません。", 12, 82, 430, 18, nullptr},
    {C(LocalDomainControl::Note3), K::Label, "※  ワイルドカードも使用できます。", 12, 104, 430, 18,
     nullptr},
    {C(LocalDomainControl::Note4), K::Label,
     "たとえ、IPアドレスの逆引き結果が上記のホスト名と一致しても、", 12, 126, 430, 18, nullptr},
    {C(LocalDomainControl::Note5), K::Label, "　プライベートとはみなされないので注意してください。",
     12, 144, 430, 18, nullptr},
    {C(LocalDomainControl::Ok), K::DefaultButton, "OK", 284, 174, 72, 24, nullptr},
    {C(LocalDomainControl::Cancel), K::Button, "ｷｬﾝｾﾙ", 362, 174, 72, 24, nullptr},
};

// RecentLabel has no text because its wording depends on the log location;
// PastLogDialogRules::recentLabel supplies it. The date and number fields sit beside the radio
// buttons they belong to, one unit higher for the same middle line.
const ControlTemplate kPastLog[] = {
    {C(PastLogControl::ThisWeek), K::RadioButton, "今週分を追加して表示", 16, 14, 300, 20, nullptr,
     'W'},
    {C(PastLogControl::ThisMonth), K::RadioButton, "今月分を追加して表示", 16, 38, 300, 20, nullptr,
     'M'},
    {C(PastLogControl::ThisYear), K::RadioButton, "今年分を追加して表示", 16, 62, 300, 20, nullptr,
     'Y'},
    {C(PastLogControl::SinceDate), K::RadioButton, "指定の日付", 16, 86, 110, 20, nullptr, 'D'},
    {C(PastLogControl::Date), K::DateEdit, nullptr, 130, 85, 110, 22, "指定の日付"},
    {C(PastLogControl::SinceLabel), K::Label, "以降を追加して表示", 246, 86, 140, 20, nullptr},
    {C(PastLogControl::Recent), K::RadioButton, "最近の", 16, 112, 110, 20, nullptr, 'R'},
    {C(PastLogControl::FileCount), K::SpinBox, nullptr, 130, 111, 70, 22, "追加する過去ログの数"},
    {C(PastLogControl::RecentLabel), K::Label, nullptr, 206, 112, 180, 20, nullptr},
    {C(PastLogControl::Settings), K::Button, "過去ログ設定", 16, 148, 110, 26, nullptr, 'S'},
    {C(PastLogControl::Ok), K::DefaultButton, "OK", 216, 148, 76, 26, nullptr},
    {C(PastLogControl::Cancel), K::Button, "キャンセル", 298, 148, 76, 26, nullptr},
};

#undef C

// N is deduced from the array, so the count follows the table when rows are added or removed.
template <size_t N>
DialogTemplate page(int dialog, const char *caption, const ControlTemplate (&controls)[N])
{
    return DialogTemplate{
        dialog, caption, kSettingPageWidth, kSettingPageHeight, controls, static_cast<int>(N)};
}

} // namespace

const DialogTemplate &settingPageTemplate(int dialog)
{
    // The first call builds all seven templates, whichever number it asks for.
    static const DialogTemplate base = page(107, "基本設定", kBase);
    static const DialogTemplate server = page(171, "サーバーのURL", kServer);
    static const DialogTemplate local = page(144, "プライベートとみなすIPアドレス", kLocal);
    static const DialogTemplate color = page(174, "ログの表示色", kColor);
    // The two tabs that use this template have their own captions in kSettingPages.
    static const DialogTemplate manage = page(173, "ログ管理", kManage);
    static const DialogTemplate history = page(139, "参照履歴の整理", kHistory);
    static const DialogTemplate system = page(158, "高度", kSystem);
    switch (dialog) {
    case 171:
        return server;
    case 144:
        return local;
    case 174:
        return color;
    case 173:
        return manage;
    case 139:
        return history;
    case 158:
        return system;
    // This covers 107 and also any unknown number, so a new page without its own case shows the
    // basic page instead of failing.
    default:
        return base;
    }
}

const DialogTemplate &editLocalDomainTemplate()
{
    // A dialog of its own does not take the page size: Cancel ends at 362 + 72 = 434, leaving the
    // same margin of 12 as on the left.
    static const DialogTemplate t{175,          "プライベートとみなすホスト名",           446, 208,
                                  kLocalDomain, static_cast<int>(std::size(kLocalDomain))};
    return t;
}

const DialogTemplate &pastLogDialogTemplate()
{
    static const DialogTemplate t{
        155, "過去ログの追加表示", 390, 188, kPastLog, static_cast<int>(std::size(kPastLog))};
    return t;
}

} // namespace bv
