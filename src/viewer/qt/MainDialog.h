#pragma once

#include "foundation/RcString.h"
#include "logs/LogSet.h"
#include "settings/ProfileFile.h"
#include "viewer/OpenRoute.h"
#include "viewer/SettingsPort.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTableView;

namespace bv {

class HostNotifications;
class Hosts;
class KeyAnalysis;
class LogSearch;
class SettingsPort;
class StatisticsPort;
class ViewerCommands;
class ViewerModel;
class ViewerServices;

// Clicks on the column headings of one list: a click on another column sorts it ascending, and
// each further click on the same column reverses the order.
struct HeadingClicks
{
    int column = -1;
    int clicks = 0;

    // Counts a click on the column; true when the list is now to be sorted descending.
    bool click(int clicked)
    {
        if (clicked == column) {
            ++clicks;
        } else {
            column = clicked;
            clicks = 1;
        }
        return clicks % 2 == 0;
    }
};

// Dialog 102, the log viewer: the selectors and the sessions of the shown day on the left, the
// selected sessions' details and requests on the right. The window owns the log set and the
// day's model; it shows what the model holds and reports the user's changes to it.
//
// Before constructing it the program has created and upgraded the settings files and read the
// list colours; the constructor reads the viewer settings, the columns, the filters, the path
// history and the placement. The host look-up threads and the first log are the program's.
class CMainDialog : public QDialog
{
    Q_OBJECT
public:
    // What tests replace: the services (default: the host service, the private list and the
    // settings file of the program) and the viewer settings file (default: the program's).
    // The window takes the rest of the program from `services` when given (tests), else it
    // builds the program's services over `hosts`; one of the two is needed.
    struct Options
    {
        ViewerServices *services = nullptr; // not owned
        std::string settingsPath;           // empty: viewerSettingsPath()
        Hosts *hosts = nullptr;             // not owned; the program's look-up service
    };

    CMainDialog(QWidget *parent, const Options &options);
    ~CMainDialog() override;

    QWidget *widget() { return this; }

    // --- opening logs -----------------------------------------------------------------------
    // A typed path or pattern: expanded, loaded, titled and entered into the history; a
    // warning when nothing matches. True when a log was loaded.
    bool openPath(const RcString &pathOrPattern);
    // The open-file dialog ("..."); one or several files.
    void openLogDialog();
    // The newest log of section NewLog; true (and the open route 1) when it was loaded.
    bool loadLatestLog();
    // Names dropped on the window (Unicode file names); `adding` (Ctrl or Shift held) keeps
    // the loaded files. True when the new set was loaded.
    bool dropFiles(const QStringList &localFiles, bool adding);
    // "Refresh" / F5: reloads by the open route (0 the current path, 1 the latest log).
    void refresh();
    void setOpenRoute(OpenRoute route) { m_openRoute = route; }
    OpenRoute openRoute() const { return m_openRoute; }

    // --- what the window shows --------------------------------------------------------------
    void setLogTitle(const RcString &path, const RcString &displayName);
    void updatePathHistory();
    const RcString &currentPath() const { return m_currentPath; }
    const RcString &displayName() const { return m_displayName; }
    const std::vector<RcString> &pathHistory() const { return m_history; }
    // The window's caption when it was created.
    const QString &baseTitle() const { return m_baseTitle; }

    // After the settings sheet was confirmed: the viewer settings kept in memory, the Server
    // column and selector, and the path history are read again.
    void reloadSettings();
    // The settings sheet; "Setting" is enabled once it is reachable. Not owned.
    void setSettingsPort(SettingsPort *port);
    SettingsPort *settingsPort() const { return m_settingsPort; }
    // Adds the past logs of the stored choice (section OldLog) to the current path's files;
    // true when the larger set was loaded.
    bool addPastLogs();
    // The shown day analysed again (a session setting changed).
    void analyseDayAgain();
    // Both lists drawn again (the colours changed).
    void repaintLists();

    // Writes the divider, the placement (unless minimised or maximised), both column tables
    // (the Server column only while the Server setting is on) and the past-log mark.
    void writeState();

    // The window's look-up notifications (called on worker threads, handled on this one).
    HostNotifications *hostNotifications();
    // A name arrived for an address (on this thread).
    void hostResolved(uint32_t address, const RcString &text);

    // The statistics' keyword and response texts (the statistics window's, once it exists;
    // nullptr: the window's own over the statistics settings file).
    void setKeyAnalysis(const KeyAnalysis *analysis);

    ViewerModel &model();
    ViewerServices &services();
    // The log search and the commands of the menus, buttons and keys.
    LogSearch &logSearch();
    ViewerCommands &commands();
    // The statistics window and the settings sheet (not owned; nullptr: none yet, and their
    // buttons stay disabled).
    void setStatisticsPort(StatisticsPort *port);
    // The context menu of a list as it would open now (entries named by command number).
    std::unique_ptr<QMenu> buildMenu(bool sessionMenu);
    void runMenuAction(bool sessionMenu, QAction *action);
    LogSet &logSet() { return m_logSet; }
    ProfileFile &settings() { return m_settings; }

    // --- layout -----------------------------------------------------------------------------
    // The divider position c, and moving it (clamped to the window's width).
    int divider() const { return m_divider; }
    void setDivider(int c);
    // Places every control for the current size and divider.
    void layoutControls();

    // --- commands of the buttons and keys ---------------------------------------------------
    void lookupOrBrowse(); // "Lookup" / "www", F2
    void openReferer();    // "Referer"
    void selectAllSessions();

Q_SIGNALS:
    // A new log set was loaded and titled (the statistics window takes it over).
    void logSetChanged();
    // The path box's last entry "過去ログの追加表示..." was chosen.
    void pastLogsRequested();
    // "Setting", menu 1036, or the server page asked for by "URLをブラウズ": the settings sheet
    // at the page (LastShown: the one shown last), `server` pre-entered on the server page.
    // The program runs the sheet and the viewer's answer to its report.
    void settingsRequested(bv::SettingsPage page, const bv::RcString &server);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Impl;
    friend struct Impl;
    class LogPort;

    // Construction (MainDialog.cpp, MainDialogState.cpp).
    void buildLists();
    void giveMnemonics();
    void connectControls();
    void readSettings();
    void readColumns();
    void applyColumns();
    void restorePlacement();
    void readPathHistory();

    // Mirroring the model (MainDialog.cpp).
    void modelChanged(unsigned what);
    void showDays();
    void showSelectors();
    void showFilters();
    void showSessionSelection();
    void showRecordSelection();
    void showCounters();
    void showDetail();
    void userSelectedSessions();
    void userSelectedRecord();
    void sortSessionsBy(int column);
    void sortRecordsBy(int column);
    bool sessionListKey(QKeyEvent *event);
    bool recordListKey(QKeyEvent *event);
    bool commandKey(QKeyEvent *event);
    void showContextMenu(bool sessionMenu, const QPoint &viewportPos);
    bool pathBoxKey(QKeyEvent *event);
    void pathEntryChosen(int index);
    void scrollSelectedSessions();

    // Loading (MainDialogOpen.cpp).
    bool loadNames(const std::vector<RcString> &names, const RcString &displayName);
    void showLoadedSet();
    bool openName(const RcString &path);
    bool openNames(const std::vector<RcString> &names, const RcString &displayName, bool typed);
    QTableView *sessionList() const;
    QTableView *recordList() const;

    std::unique_ptr<Impl> m_impl;
    SettingsPort *m_settingsPort = nullptr;
    ProfileFile m_settings;
    LogSet m_logSet;
    QString m_baseTitle;
    RcString m_currentPath;
    RcString m_displayName;
    std::vector<RcString> m_history;
    OpenRoute m_openRoute = OpenRoute::Names;
    bool m_lastLoadTyped = false; // the set came from a typed path or pattern
    bool m_pathEdited = false;    // the path box's text changed since it was filled
    bool m_selecting = false;     // the program changes a list's selection
    bool m_userSelecting = false; // the model handles the user's selection
    bool m_sortingRecords = false;
    bool m_serverColumn = true; // the Server setting
    int m_browseWait = 250;
    int m_divider = 0;
    int m_dragX = 0;
    HeadingClicks m_sessionSort, m_recordSort;
};

} // namespace bv
