#pragma once

#include "platform/DialogTemplate.h"

#include <array>

namespace bv {

// The pages of the statistics settings sheet "統計の設定", in tab order. Page 1 leaves the sheet
// while every access is a target and comes back in its place.
enum class TargetPage
{
    Base = 0,      // CTargetBase, dialog 140
    Addresses = 1, // CTargetURL, dialog 142
    Summary = 2,   // CTargetSummary, dialog 168
    Domains = 3,   // CTargetDomain, dialog 143
    Total = 4,     // CTargetTotal, dialog 172
    Filter = 5,    // CTargetFilter, dialog 159
    Etc = 6,       // CTargetEtc, dialog 176
};
inline constexpr int kTargetPageCount = 7;

struct TargetPageDef
{
    TargetPage page;
    const char *className;
    int dialog;
    const char *caption; // UTF-8: the tab's caption
};
extern const std::array<TargetPageDef, kTargetPageCount> kTargetPages;

// Control numbers of the pages and of the summary group editor. Every widget carries its
// number as object name. Static texts without a number of their own take numbers from 1900.

// Page 0, dialog 140 "基本設定".
enum class TargetBaseControl
{
    OwnSettings = 1127,    // "ログファイル毎の個別設定"
    CommonSettings = 1128, // "システムの共通設定"
    Register = 1116,       // "共通設定として登録"
    CopyCommon = 1117,     // "共通設定をコピー"
    All = 1103,
    Dir = 1102,
    NoExt = 1109,
    TypeLabel = 1901,
    Type = 1105,
    TypeList = 1104,
    Add = 1106,
    Change = 1107,
    Remove = 1108,
};

// Page 1, dialog 142 "個別対象アドレス".
enum class TargetUrlControl
{
    ServerLabel = 1901,
    Server = 1003,
    UrlLabel = 1902,
    Url = 1112,
    List = 1110,
    Add = 1113,
    Change = 1115,
    Remove = 1114,
    Note = 1903,
};

// Page 2, dialog 168 "集計グループ".
enum class TargetSummaryControl
{
    List = 1160,
    New = 1164,
    Edit = 1165,
    Copy = 1166,
    Up = 1109,
    Down = 1110,
    Remove = 1162,
};

// Page 3, dialog 143 "ローカルドメイン".
enum class TargetDomainControl
{
    Label = 1901,
    Domain = 1115,
    List = 1119,
    Add = 1120,
    Change = 1121,
    Remove = 1122,
    Note = 1902,
};

// Page 4, dialog 172 "Total の設定".
enum class TargetTotalControl
{
    Total = 1174,
    Peek = 1180,
    NamesLabel = 1901,
    AccessLabel = 1902,
    AccessName = 1176,
    TransferLabel = 1903,
    TransferName = 1008,
    SessionLabel = 1904,
    SessionName = 1005,
    PeekLabel = 1905,
    PeekName = 1179,
};

// Page 5, dialog 159 "カスタマイズ".
enum class TargetFilterControl
{
    MethodLabel = 1901,
    Methods = 1153,
    StatusLabel = 1902,
    Statuses = 1157,
    Note = 1903,
};

// Page 6, dialog 176 "その他".
enum class TargetEtcControl
{
    TargetDirectoryLabel = 1901,
    TargetDirectoryLevel = 1212,
    DetailDirectoryLabel = 1902,
    DetailDirectoryLevel = 1213,
    DetailDomainLabel = 1903,
    DetailDomainLevel = 1214,
    OmitRequestQuery = 1210,
    OmitRefererQuery = 1211,
    ClassifyGroup = 1904,
    OmitLocal = 1224,
    OmitSearch = 1219,
    OmitNonSearch = 1220,
    TallyGroup = 1905,
    GatherLocal = 1221,
    GatherSearch = 1222,
    GatherNonSearch = 1223,
    CaseKeyword = 1216,
    SplitKeyword = 1217,
};

// Dialog 170 "集計グループの編集".
enum class SummaryEditControl
{
    ServerLabel = 1901,
    Server = 1003,
    NameLabel = 1902,
    Name = 1163,
    ConditionLabel = 1903,
    Field = 1217,
    Subject = 1904, // "が"
    Pattern = 1167,
    Particle = 1216, // "に" / "を"
    Mode = 1214,
    Note = 1215,
    List = 1168,
    Add = 1169,
    Change = 1171,
    Remove = 1170,
    Ok = 1,
    Cancel = 2,
};

inline constexpr int kTargetPageWidth = 440;
inline constexpr int kTargetPageHeight = 320;

// The page template of a dialog number of kTargetPages.
const DialogTemplate &targetPageTemplate(TargetPage page);
const DialogTemplate &summaryEditTemplate();

constexpr int ctl(TargetBaseControl c)
{
    return int(c);
}
constexpr int ctl(TargetUrlControl c)
{
    return int(c);
}
constexpr int ctl(TargetSummaryControl c)
{
    return int(c);
}
constexpr int ctl(TargetDomainControl c)
{
    return int(c);
}
constexpr int ctl(TargetTotalControl c)
{
    return int(c);
}
constexpr int ctl(TargetFilterControl c)
{
    return int(c);
}
constexpr int ctl(TargetEtcControl c)
{
    return int(c);
}
constexpr int ctl(SummaryEditControl c)
{
    return int(c);
}

} // namespace bv
