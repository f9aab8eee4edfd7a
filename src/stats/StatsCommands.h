#pragma once

#include "foundation/RcString.h"
#include "stats/SummaryCondition.h"

#include <functional>
#include <optional>
#include <vector>

namespace bv {

class Prompter;
class StatisticsSession;
class TargetSheetPort;

// Command numbers of the statistics window's menus. The numbers are shared with the viewer's
// menus; each menu binds them itself (1046 and 1047 differ between the two lists).
enum class StatsCommand : int
{
    SearchLog = 1029,
    LookUp = 1030,
    BrowseUrl = 1031,
    BrowseHost = 1032,
    BrowseReferer = 1033,
    Recount = 1035,
    Settings = 1036,
    Copy = 1037,
    Export = 1038,
    Delete = 1039,
    TrackDirectory = 1040,
    TrackUrl = 1041,
    TrackHost = 1042,
    TrackUser = 1043,
    TrackReferer = 1044,
    OpenTimeSelection = 1045,
    Group = 1046,           // target list: register / edit / organise; detail: request query
    Address = 1047,         // target list: individual address; detail: referer query
    LocalDomain = 1048,     // target list only
    GatherLocal = 1055,     // OmitLocal (target list), GatherLocal (detail list)
    GatherSearch = 1056,    // OmitReferer / GatherReferer 1
    GatherNonSearch = 1057, // OmitReferer / GatherReferer 2
    CaseKeyword = 1065,
    SplitKeyword = 1066,
    PauseUpdate = 1144,
    TrackKeyword = 2045,
    // The submenus' items, which have no number of their own: level n is base + n, the
    // keyword i of the tracking submenu KeywordBase + i.
    TargetDirectoryLevelBase = 3000,
    DetailDomainLevelBase = 3100,
    DetailDirectoryLevelBase = 3200,
    KeywordBase = 3300,
    KeywordsCut = 3399, // "全てを列挙していません", never enabled
};

// One entry of a context menu as the window builds it. A separator has id 0 and no text; a
// submenu has items (and id 0).
struct StatsMenuItem
{
    int id = 0;
    RcString text; // code page 932
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    bool isDefault = false;
    std::vector<StatsMenuItem> items;

    bool separator() const { return id == 0 && items.empty() && text.empty(); }
};

// The kinds trackTarget takes: the target tabs Directory to Keyword, or the open-time
// selection.
inline constexpr int kTrackOpenSelection = -1;

// The viewer's search kind of a target tab and of a detail view (-1: none).
int searchKindOfTab(int tab);
int searchKindOfView(int view);

// Escapes the wildcard characters of a text so that it matches itself only.
RcString escapeWildcards(std::string_view text);

// The commands of the statistics window's lists: the context menus with their enabled,
// checked and default states, what each item does, the double-clicks and keys, the copy
// texts, the summary group registration, the calls of the viewer and trackTarget. It works on
// the session; the window only shows the menus and hands the chosen number back.
class StatsCommands
{
public:
    struct Services
    {
        Prompter *prompter = nullptr;
        TargetSheetPort *sheet = nullptr;               // null: no settings sheet
        std::function<void(const RcString &)> copyText; // the clipboard
        std::function<void()> exportCommand;            // Export (the window's file dialog)
        // Setting / 1036 (page, with the recount prompt); the window's own flow when set.
        std::function<void(int page, bool askRecount)> settingsCommand;
    };

    StatsCommands(StatisticsSession &session, Services services);

    void setSheet(TargetSheetPort *sheet) { m_services.sheet = sheet; }

    std::vector<StatsMenuItem> targetMenu() const;
    std::vector<StatsMenuItem> detailMenu() const;
    void runTargetCommand(int id);
    void runDetailCommand(int id);

    // Double-clicks (the default item) and keys.
    void targetDoubleClicked();
    void detailDoubleClicked();
    void lookUpKey(bool detailList); // F2
    void searchKey(bool detailList); // F3
    void copyKey(bool detailList);   // Ctrl+C

    RcString copyTargetRows() const;
    RcString copyDetailRows() const;

    // The group "集計グループとして登録" makes of the selected rows (none on other tabs).
    std::optional<SummaryGroup> groupFromSelection() const;
    // The keywords of the selected detail rows for "Keywordを追跡(&K)", and whether the list
    // was cut at 32.
    std::vector<RcString> trackingKeywords(bool *cut = nullptr) const;

    // ---- the viewer's calls ----
    void addTargetAddress(const RcString &server, const RcString &path);
    void removeTargetAddress(const RcString &server, const RcString &path);
    void addTargetFileType(const RcString &extension);
    void removeTargetFileType(const RcString &extension);
    // The viewer's "Statistics" button and tracking items: the window is shown (counting and
    // taking its open-time selection when it was hidden), then a given key is tracked.
    bool trackFromViewer(int kind, const RcString &server, const RcString &key);
    // Selects the target; false when it was not found (after the questions).
    bool trackTarget(int kind, const RcString &server, const RcString &key);

    // Choosing the Total tab: false when the tab set is to go back to the previous tab.
    bool chooseTotalTab();

private:
    std::vector<StatsMenuItem> trackingItems() const;
    void registerGroup();
    void editGroups();
    void deleteTargets();
    void storeOpenTimeSelection();
    bool openTimeSelectionChecked() const;
    void addAddresses();
    void addLocalDomains();
    void lookUpTargets();
    void browseTargets();
    void openTargetReferers();
    void lookUpDetailHosts();
    void browseDetail();
    void openDetailReferers();
    void searchFromTarget();
    void searchFromDetail();
    void showDetailRecord();
    void trackFromDetail(int id);
    void setOption(int id, bool detailList);
    void saveOptions();
    void settings(int page, bool askRecount);
    bool findTracked(const RcString &server, const RcString &key);
    bool ask(const char *utf8Text);

    StatisticsSession &m_session;
    Services m_services;
};

} // namespace bv
