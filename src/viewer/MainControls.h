#pragma once

namespace bv {

// The controls of dialog 102, the main window. The values are the dialog's control numbers,
// which are also the widgets' object names.
enum class MainControl
{
    PathBox = 1000,
    OpenButton = 1001,
    DaySelector = 1002,
    ServerSelector = 1003,
    UserSelector = 1004,
    SessionList = 1005,
    AccessCounter = 1006,
    SessionCounter = 1007,
    ByteCounter = 1008,
    RefreshButton = 1009,
    HostClassSelector = 1010,
    HideZeroBox = 1011,
    StatisticsButton = 1012,
    SettingButton = 1013,
    LookupButton = 1014,
    HostText = 1015,
    ServerUserText = 1016,
    RecordCountText = 1017,
    RecordBytesText = 1018,
    RecordList = 1019,
    RefererButton = 1020,
    RefererText = 1021,
    KeywordText = 1022,
    AgentText = 1023,
};

// The controls of dialog 157, the search dialog "検索".
enum class FindControl
{
    Label = -1, // the static texts before the controls
    Ok = 1,     // "検索"
    Cancel = 2,
    ServerSelector = 1003,
    Text = 1148,
    CopyFromLog = 1151, // "ログからコピー"
    TargetSelector = 1164,
};

// The commands of the main window's context menus. A number may mean one thing in one menu and
// another in the other (1047, 1049), so both names stand for it.
enum class ViewerCommand
{
    Find = 1025,
    FindNext = 1026,
    FindPrevious = 1027,
    LookupHost = 1030,
    BrowseUrl = 1031,
    BrowseHost = 1032,
    BrowseReferer = 1033,
    Refresh = 1034,
    Settings = 1036,
    Copy = 1037,
    TrackDirectory = 1040,
    TrackUrl = 1041,
    TrackHost = 1042,
    TrackUser = 1043,
    TrackReferer = 1044,
    CopyUrl = 1045,
    ExpandHosts = 1046,
    Statistics = 1047,          // session list
    AddStatisticsTarget = 1047, // record list
    CopyRemoteIp = 1048,
    CopySessionContent = 1049,     // session list
    RemoveStatisticsTarget = 1049, // record list
    TogglePrivate = 1050,
    TrackKeyword = 2045,
    Separator = 2048,
};

struct DialogTemplate;
// Dialog 157, the search dialog.
const DialogTemplate &findDialogTemplate();

} // namespace bv
