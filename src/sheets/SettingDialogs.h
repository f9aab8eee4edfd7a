#pragma once

#include "platform/DialogTemplate.h"

namespace bv {

// Control numbers of the viewer settings sheet, its pages and its two dialogs. Every widget
// carries its number as object name.

// The sheet frame (both settings sheets).
enum class SheetControl
{
    Ok = 1,
    Cancel = 2,
    Help = 9, // "情報"
    Pages = 12320,
};

// Page 0, dialog 107 "基本設定".
enum class BaseControl
{
    ServerName = 1135,
    TimeZone = 1143,
    Ignore = 1142,
    SessionLabel = 1006,
    Session = 1005,
    SessionUnit = 1007,
    HostMaskLabel = 1130,
    HostMask = 1129,
};

// Page 1, dialog 171 "サーバーのURL".
enum class ServerControl
{
    ServerLabel = 1116,
    Server = 1003,
    UrlLabel = 1117,
    Url = 1112,
    List = 1110,
    Add = 1113,
    Change = 1115,
    Remove = 1114,
    Note = 1118,
};

// Page 2, dialog 144 "プライベートとみなすIPアドレス".
enum class LocalControl
{
    AddressLabel = 1139,
    Address = 1131,
    MaskLabel = 1140,
    Mask = 1136,
    List = 1134,
    Add = 1132,
    Change = 1135, // "変更", "編集" while a host name entry is selected
    Tidy = 1137,
    Remove = 1133,
    AddName = 1138,
};

// Page 3, dialog 174 "ログの表示色".
enum class ColorControl
{
    TargetLabel = 1190,
    Target = 1191,
    List = 1192,
    Change = 1193,
    Standard = 1194,
    Reset = 1195,
    ResetAll = 1196,
    Note = 1197,
};

// Pages 4 and 5, dialog 173 "ログ管理".
enum class ManageControl
{
    AskEveryStart = 1150,
    LastLog = 1151,
    LatestLog = 1152,
    FolderLabel = 1153,
    Folder = 1154,
    Browse = 1155,
    JudgeGroup = 1156,
    ByName = 1157,
    ByTime = 1158,
    Rule = 1159,
    RuleHint = 1160,
    PastNote = 1161,
};

// Page 6, dialog 139 "参照履歴の整理".
enum class HistoryControl
{
    Field = 1126,
    List = 1123,
    Add = 1125,
    Clear = 1130,
    Remove = 1124,
};

// Page 7, dialog 158 "高度".
enum class SystemControl
{
    LockQuery = 1209,
    ThreadLabel = 1151,
    ThreadCount = 1152,
    NextStartNote = 1153,
    NSDB = 1210,
    DatabaseNote = 1211,
    DatabaseNote2 = 1212,
};

// Dialog 175, CEditLocalDomain "プライベートとみなすホスト名".
enum class LocalDomainControl
{
    Ok = 1,
    Cancel = 2,
    Label = 1207,
    Pattern = 1208,
    Note1 = 1213,
    Note2 = 1214,
    Note3 = 1215,
    Note4 = 1216,
    Note5 = 1217,
};

// Dialog 155 "過去ログの追加表示".
enum class PastLogControl
{
    Ok = 1,
    Cancel = 2,
    ThisWeek = 1170,
    ThisMonth = 1171,
    ThisYear = 1172,
    SinceDate = 1173,
    Date = 1174,
    SinceLabel = 1175,
    Recent = 1176,
    FileCount = 1177, // the number field with its spin control
    RecentLabel = 1178,
    Settings = 1179, // "過去ログ設定"
};

constexpr int ctl(SheetControl c)
{
    return int(c);
}
constexpr int ctl(BaseControl c)
{
    return int(c);
}
constexpr int ctl(ServerControl c)
{
    return int(c);
}
constexpr int ctl(LocalControl c)
{
    return int(c);
}
constexpr int ctl(ColorControl c)
{
    return int(c);
}
constexpr int ctl(ManageControl c)
{
    return int(c);
}
constexpr int ctl(HistoryControl c)
{
    return int(c);
}
constexpr int ctl(SystemControl c)
{
    return int(c);
}
constexpr int ctl(LocalDomainControl c)
{
    return int(c);
}
constexpr int ctl(PastLogControl c)
{
    return int(c);
}

// Page templates by dialog number (107, 171, 144, 174, 173, 139, 158); the page's caption is
// its tab's.
const DialogTemplate &settingPageTemplate(int dialog);
const DialogTemplate &editLocalDomainTemplate(); // 175
const DialogTemplate &pastLogDialogTemplate();   // 155

// The size of every page of the sheet.
inline constexpr int kSettingPageWidth = 460;
inline constexpr int kSettingPageHeight = 300;

} // namespace bv
