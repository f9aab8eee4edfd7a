#pragma once

#include <array>
#include <cstdint>

// Sections, keys and defaults of the two settings files, in one place so that every reader
// agrees on a key's default. Read them through ProfileFile::get / put:
//   ProfileFile viewer(viewerSettingsPath());
//   int seconds = viewer.get(settings::viewer::Session);
namespace bv::settings {

struct IntKey
{
    const char *section;
    const char *key;
    int defaultValue;
};

struct StringKey
{
    const char *section;
    const char *key;
    const char *defaultValue;
};

// A numbered list: a count key plus keys prefix1 … prefixN (prefix "" gives 1 … N).
struct ListKey
{
    const char *section;
    const char *countKey;
    const char *prefix;
    int defaultCount;
};

// A column of a list: heading name (no blanks) and width in pixels; stored as "%d,%s".
struct ColumnDefault
{
    const char *name;
    int width;
};

// Stored column widths are taken over only within this range.
inline constexpr int MaxColumnWidth = 2048;

// Both files carry the version of the program that last wrote them here.
inline constexpr StringKey Version{"Setup", "Version", ""};

namespace viewer {

inline constexpr StringKey Path{"Setup", "Path", ""};
inline constexpr IntKey Server{"Setup", "Server", 1};
inline constexpr IntKey TimeZone{"Setup", "TimeZone", 0};
inline constexpr IntKey Session{"Setup", "Session", 600};
inline constexpr IntKey Ignore{"Setup", "Ignore", 0};
inline constexpr IntKey HostMask{"Setup", "HostMask", -1};
inline constexpr IntKey BrowseWait{"Setup", "BrowseWait", 250};
inline constexpr IntKey ThreadCount{"Setup", "nThread", 8};
inline constexpr IntKey LockQuery{"Setup", "LockQuery", 0};
inline constexpr IntKey NSDB{"Setup", "NSDB", 0};
inline constexpr IntKey NewLogMode{"Setup", "NewLog", 0}; // -1 ask, 0 last log, 1 latest log
inline constexpr IntKey OldLogAdded{"Setup", "OldLog", 0};
inline constexpr IntKey Access{"Setup", "Access", 0}; // 0 All Hosts, 1 Global, 2 Private
inline constexpr IntKey Hide0{"Setup", "Hide0", 0};

inline constexpr const char *WindowSection = "Window"; // X, Y, CX, CY (ProfileFile::getWindowRect)
inline constexpr IntKey WindowX{"Window", "X", 10};
inline constexpr IntKey WindowY{"Window", "Y", 10};
inline constexpr IntKey WindowCX{"Window", "CX", 640};
inline constexpr IntKey WindowCY{"Window", "CY", 480};
// `Center` defaults to the window's built-in split position, which only the window knows.
inline constexpr const char *CenterKey = "Center";

// Column tables: keys 1 … n of the section, "%d,%s".
inline constexpr const char *SessionColumnsSection = "Session";
inline constexpr const char *RecordColumnsSection = "Detail";
inline constexpr std::array<ColumnDefault, 6> SessionColumns{
    {{"Time", 50}, {"Span", 40}, {"RemoteIP", 96}, {"Server", 50}, {"User", 40}, {"Size", 50}}};
inline constexpr std::array<ColumnDefault, 7> RecordColumns{{{"Time", 50},
                                                             {"Request", 300},
                                                             {"HTTP", 30},
                                                             {"Status", 30},
                                                             {"Size", 65},
                                                             {"Referer", 200},
                                                             {"Agent", 100}}};

inline constexpr ListKey PathHistory{"Path", "nPath", "", 16};
inline constexpr ListKey Servers{"Server", "nServer", "", 0};    // "%s %s": name and URL
inline constexpr ListKey Privates{"Private", "nPrivate", "", 0}; // private addresses and names

// Latest log (section NewLog) and past logs (section OldLog).
inline constexpr StringKey NewLogDir{"NewLog", "Dir", ""};
inline constexpr IntKey NewLogMethod{"NewLog", "Method", 0}; // 0 naming rule, 1 file time
inline constexpr StringKey NewLogName{"NewLog", "Name", ""};
inline constexpr StringKey OldLogDir{"OldLog", "Dir", ""};
inline constexpr IntKey OldLogMethod{"OldLog", "Method", 0};
inline constexpr StringKey OldLogName{"OldLog", "Name", ""};
inline constexpr IntKey OldLogType{"OldLog", "Type", 4};
inline constexpr StringKey OldLogDate{"OldLog", "Date", ""};
inline constexpr IntKey OldLogFileCount{"OldLog", "nFile", 1};

// List colours: keys Log.nColor (default -1), Log.1 …, Log.Other, Host.1 … Host.4, Graph; the
// built-in colours belong to the colour table.
inline constexpr const char *ListColorSection = "ListColor";
inline constexpr IntKey LogColorCount{"ListColor", "Log.nColor", -1};

} // namespace viewer

namespace stats {

inline constexpr IntKey Total{"Setup", "Total", 0};
inline constexpr IntKey Access{"Setup", "Access", 0};
inline constexpr IntKey Method{"Setup", "Method", 0};
inline constexpr IntKey Status{"Setup", "Status", 0};
inline constexpr IntKey TargetDirectoryLevel{"Setup", "TargetDirectoryLevel", 1};
inline constexpr IntKey DetailDirectoryLevel{"Setup", "DetailDirectoryLevel", 2};
inline constexpr IntKey DetailDomainLevel{"Setup", "DetailDomainLevel", 2};
inline constexpr IntKey TargetDomainLevel{"Setup", "TargetDomainLevel", 1};
inline constexpr IntKey OmitRequestQuery{"Setup", "OmitRequestQuery", 0};
inline constexpr IntKey OmitRefererQuery{"Setup", "OmitRefererQuery", 0};
inline constexpr IntKey OmitLocal{"Setup", "OmitLocal", 1};
inline constexpr IntKey OmitReferer{"Setup", "OmitReferer", 0};
inline constexpr IntKey GatherLocal{"Setup", "GatherLocal", 1};
inline constexpr IntKey GatherReferer{"Setup", "GatherReferer", 0};
inline constexpr IntKey CaseKeyword{"Setup", "CaseKeyword", 0};
inline constexpr IntKey SplitKeyword{"Setup", "SplitKeyword", 1};

inline constexpr const char *WindowSection = "Window";
inline constexpr IntKey WindowX{"Window", "X", 200};
inline constexpr IntKey WindowY{"Window", "Y", 60};
inline constexpr IntKey WindowCX{"Window", "CX", 600};
inline constexpr IntKey WindowCY{"Window", "CY", 480};
inline constexpr const char *CenterKey = "Center";

// Section Total: Peek, the class names 1 … 4 and three column captions of the Total tab.
inline constexpr const char *TotalSection = "Total";
inline constexpr IntKey Peek{"Total", "Peek", 0};
inline constexpr std::array<const char *, 4> TotalClassNames{"Access", "Transfer", "Session",
                                                             "Peek"};
inline constexpr StringKey TotalHits{"Total", "Hits", "Count"};
inline constexpr StringKey TotalURL{"Total", "URL", "Entrance"};
inline constexpr StringKey TotalStatus{"Total", "Status", "Span"};

inline constexpr ListKey Methods{"Method", "nMethod", "", 3};
inline constexpr std::array<const char *, 3> DefaultMethods{"HEAD", "GET", "POST"};
inline constexpr ListKey Statuses{"Status", "nStatus", "", 3};
inline constexpr std::array<const char *, 3> DefaultStatuses{"200", "206", "304"};

// Tab order: keys 1 … n hold the tab names.
inline constexpr const char *TargetTabSection = "TargetTab";
inline constexpr const char *DetailTabSection = "DetailTab";
inline constexpr std::array<const char *, 9> TargetTabNames{
    "Summary", "Directory", "URL", "Host", "User", "Referer", "Keyword", "Error", "Total"};
inline constexpr std::array<const char *, 18> DetailTabNames{
    "Detail",    "Month",    "Day",     "Week",    "Time",  "Host",    "Domain", "User", "Request",
    "Directory", "FileType", "Referer", "Keyword", "Agent", "Browser", "OS",     "Term", "Span"};

// Column tables of the target list (section Target) and of the Detail view (section Detail).
inline constexpr const char *TargetColumnsSection = "Target";
inline constexpr const char *DetailColumnsSection = "Detail";
inline constexpr std::array<ColumnDefault, 3> TargetColumns{
    {{"Server", 50}, {"URL", 300}, {"Hits", 50}}};
inline constexpr std::array<ColumnDefault, 13> DetailColumns{{{"Date", 66},
                                                              {"Time", 54},
                                                              {"Host", 200},
                                                              {"User", 40},
                                                              {"Method", 44},
                                                              {"URL", 130},
                                                              {"Query", 70},
                                                              {"HTTP", 30},
                                                              {"Status", 40},
                                                              {"Size", 56},
                                                              {"Referer", 200},
                                                              {"Keyword", 70},
                                                              {"Agent", 200}}};

// Text sections.
inline constexpr const char *ResponseCodeSection = "Response-Code";
inline constexpr const char *QueryKeywordSection = "Query-Keyword";
inline constexpr const char *BrowserPatternSection = "Browser-Pattern";
inline constexpr const char *OSPatternSection = "OS-Pattern";

// Statistics targets: section "Default" (the common settings) or a per-log section.
inline constexpr const char *DefaultTargetSection = "Default";
inline constexpr const char *UseDefaultKey = "Default"; // 1: the log uses section Default
inline constexpr int UseDefaultDefault = 1;
inline constexpr const char *AllKey = "All";
inline constexpr int AllDefault = 0;
inline constexpr const char *DirKey = "Dir";
inline constexpr int DirDefault = 1;
inline constexpr const char *NoExtKey = "NoExt";
inline constexpr int NoExtDefault = 0;
inline constexpr const char *ExtCountKey = "nExt"; // Ext1 … ExtN
inline constexpr const char *ExtPrefix = "Ext";
inline constexpr const char *KeyCountKey = "nKey"; // Key1 … KeyN: "server pattern"
inline constexpr const char *KeyPrefix = "Key";
inline constexpr const char *SumCountKey = "nSum"; // Sum%d, Sum%d.nKey, Sum%d.Key%d
inline constexpr const char *SumPrefix = "Sum";
inline constexpr const char *DomainCountKey = "nDomain"; // Domain1 … DomainN
inline constexpr const char *DomainPrefix = "Domain";
inline constexpr const char *OpenTargetTabKey = "Open.TargetTab";
inline constexpr int OpenTargetTabDefault = 1;
inline constexpr const char *OpenDetailTabKey = "Open.DetailTab";
inline constexpr int OpenDetailTabDefault = 1;
inline constexpr const char *OpenTargetKey = "Open.Target";

// The built-in summary groups of section Default (keys in the older bare-pattern form).
struct SummaryGroupDefault
{
    const char *name;
    std::array<const char *, 12> keys; // unused slots are nullptr
};
inline constexpr std::array<SummaryGroupDefault, 7> DefaultSummaryGroups{{
    {"All entries", {"*"}},
    {"Page views", {"*/", "*.asp", "*.htm", "*.html", "*.php"}},
    {"CGI calls", {"*.cgi", "*.pl"}},
    {"File downloads",
     {"*.arc", "*.arj", "*.bin", "*.com", "*.dll", "*.exe", "*.gz", "*.lzh", "*.pdf", "*.rar",
      "*.tar", "*.zip"}},
    {"Image accesses", {"*.gif", "*.jpg", "*.jpeg", "*.png"}},
    {"Bookmarks", {"/favicon.ico"}},
    {"Robots", {"/robots.txt"}},
}};

} // namespace stats

} // namespace bv::settings
