#pragma once

#include "foundation/RcString.h"
#include "logs/LogRecord.h"
#include "viewer/LogSearch.h"
#include "viewer/MainControls.h"
#include "viewer/SettingsPort.h"
#include "viewer/StatisticsPort.h"

#include <map>
#include <vector>

namespace bv {

class ProfileFile;
class ViewerModel;
class ViewerServices;
struct Session;

// --- clipboard texts ------------------------------------------------------------------------

// One session as a CSV line: date, time, span in seconds, host, "known name", ["server",]
// "user", bytes. Fields written bare are quoted when they hold a comma, a quote, CR or LF.
RcString sessionCsvLine(const Session &session, ViewerServices &services, bool serverSetting);
// One access as a CSV line: date, time, host, "known name", ["server",] "user", method,
// "path", "query", "protocol", status, size, "referer", "keyword", "agent" (path, query and
// referer decoded).
RcString recordCsvLine(const LogRecord &record, ViewerServices &services, bool serverSetting);
// Lines joined by CR LF, without a line end after the last.
RcString joinLines(const std::vector<RcString> &lines);

// --- server URLs ----------------------------------------------------------------------------

// The base URL of each server (section Server); "*" stands for every server.
class ServerUrls
{
public:
    void read(const ProfileFile &viewerSettings);
    void set(const RcString &server, const RcString &url) { m_urls[server] = url; }
    // The server's URL, else the "*" entry's; empty when neither exists.
    RcString baseFor(const RcString &server) const;

private:
    std::map<RcString, RcString> m_urls;
};

// The URL browsed for a request: the base with "http://" put before it unless it begins with
// "http" (any case), without its last "/", followed by the URL's backslash escapes undone.
RcString browseTarget(const RcString &base, const RcString &url);
// Only these schemes are handed to the desktop's opener (the text may come from a log).
bool isBrowsableUrl(const RcString &url);

// --- context menus --------------------------------------------------------------------------

struct MenuEntry
{
    ViewerCommand command = ViewerCommand::Separator;
    RcString text; // code page 932; empty for a separator
    bool enabled = false;
    bool checked = false;
    bool isDefault = false;
    int index = -1;                 // the keyword of a submenu entry
    std::vector<MenuEntry> submenu; // the keywords of "Keywordを追跡(&K)"

    bool separator() const { return command == ViewerCommand::Separator; }
};

// What the session list's menu depends on.
struct SessionMenuState
{
    int selected = 0; // selected sessions
    bool browseMode = false;
    bool multiHost = false; // the one selected session joined several addresses
    bool expanded = false;  // a network is expanded
    int privateCount = 0;   // selected sessions that are private
    bool userGiven = false; // the one selected session's user is neither empty nor "-"
};
std::vector<MenuEntry> sessionMenu(const SessionMenuState &state);

// What the record list's menu depends on.
struct RecordMenuState
{
    bool searchSet = false;
    bool recordSelected = false;
    bool refererGiven = false; // neither empty nor "-"
    TargetTest target = TargetTest::NotTarget;
    std::vector<RcString> keywords; // of the referer, as the Keyword target takes them
};
std::vector<MenuEntry> recordMenu(const RecordMenuState &state);

// The built-in text of a command (its text in menus that give none).
RcString commandText(ViewerCommand command);

// --- the commands ---------------------------------------------------------------------------

// What the commands need of the window besides the model: the clipboard, the desktop's
// opener, reloading, the settings sheet and the search dialog.
class ViewerWindowPort : public FindDialogPort
{
public:
    virtual void setClipboardText(const RcString &text) = 0;
    // Opens a URL with the desktop (the browse wait included); false when it failed.
    virtual bool openWithShell(const RcString &url) = 0;
    // "Refresh": reloads by the open route.
    virtual void refresh() = 0;
    // The settings sheet at a page, with the viewer's answer to what its pages report (the
    // settings read again, the reload, the analysis or the repaint it needs).
    virtual void openSettings(SettingsPage page, const RcString &server) = 0;
};

// The commands of the main window's buttons, keys and context menus. The window builds the
// menus from sessionMenu()/recordMenu() and runs the chosen entry here.
class ViewerCommands
{
public:
    ViewerCommands(ViewerModel &model, LogSearch &search, ViewerWindowPort &window,
                   ProfileFile &viewerSettings);

    void setStatisticsPort(StatisticsPort *port) { m_statistics = port ? port : &m_noStatistics; }
    StatisticsPort &statistics() { return *m_statistics; }
    // Reads the server URLs again (with the viewer settings).
    void readServerUrls();
    const ServerUrls &serverUrls() const { return m_urls; }

    SessionMenuState sessionMenuState() const;
    RecordMenuState recordMenuState() const;
    // Runs an entry of the session list's menu or of the record list's menu.
    void runSessionCommand(ViewerCommand command, int index = -1);
    void runRecordCommand(ViewerCommand command, int index = -1);

    // The buttons and keys.
    void lookupOrBrowse(); // "Lookup" / "www", F2, 1030, 1032
    void openReferer();    // "Referer", 1033
    void showStatistics(); // "Statistics", 1047 of the session list
    // The settings sheet (the window runs it), then the server URLs read again.
    void openSettings(SettingsPage page = SettingsPage::LastShown, const RcString &server = {});
    void copySelectedSessions(); // Ctrl+C in the session list, 1037
    void copySelectedRecord();   // Ctrl+C in the record list, 1037
    void copyRemoteIps();        // 1048
    void copySessionContent();   // 1049
    void copyUrl();              // 1045
    void expandOrCollapse();     // 1046
    void togglePrivate();        // 1050
    // The record list's double-click and 1031: the request's URL on the record's server.
    void browseUrl(const RcString &server, const RcString &url);
    void browseSelectedRecord();

private:
    const Session *singleSelectedSession() const;
    void changeTarget(bool adding);
    void trackFromRecord(ViewerCommand command, int index);

    ViewerModel &m_model;
    LogSearch &m_search;
    ViewerWindowPort &m_window;
    ProfileFile &m_settings;
    ServerUrls m_urls;
    NoStatistics m_noStatistics;
    StatisticsPort *m_statistics = &m_noStatistics;
};

} // namespace bv
