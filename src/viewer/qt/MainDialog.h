#pragma once

#include "foundation/ProfileFile.h"
#include "foundation/RcString.h"
#include "logs/LogSet.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <string>



namespace bv {

class HostNotifications;
class ViewerModel;
class ViewerServices;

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
    struct Options
    {
        ViewerServices *services = nullptr; // not owned
        std::string settingsPath;           // empty: viewerSettingsPath()
    };

    explicit CMainDialog(QWidget *parent = nullptr);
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
    // Names dropped on the window; `adding` (Ctrl or Shift held) keeps the loaded files.
    bool dropFiles(const QStringList &localFiles, bool adding);
    // "Refresh" / F5: reloads by the open route (0 the current path, 1 the latest log).
    void refresh();
    void setOpenRoute(int route) { m_openRoute = route; }
    int openRoute() const { return m_openRoute; }

    // --- what the window shows --------------------------------------------------------------
    void setLogTitle(const RcString &path, const RcString &displayName);
    void updatePathHistory();
    const RcString &currentPath() const { return m_currentPath; }
    const RcString &displayName() const { return m_displayName; }

    // Writes the divider, the placement (unless minimised or maximised), both column tables
    // (the Server column only while the Server setting is on) and the past-log mark.
    void writeState();

    // The window's look-up notifications (called on worker threads, handled on this one).
    HostNotifications *hostNotifications();

    ViewerModel &model();
    LogSet &logSet() { return m_logSet; }
    ProfileFile &settings() { return m_settings; }
    // The divider position c.
    int divider() const { return m_divider; }
    void setDivider(int c);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    ProfileFile m_settings;
    LogSet m_logSet;
    RcString m_currentPath;
    RcString m_displayName;
    int m_openRoute = 0;
    int m_divider = 0;
};

} // namespace bv
