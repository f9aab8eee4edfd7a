#pragma once

#include "foundation/RcString.h"
#include "viewer/OpenRoute.h"

#include <string>

namespace bv {

class Hosts;
class ProfileFile;
class Prompter;

// What the program's start and end need of the main window.
class MainWindowPort
{
public:
    virtual ~MainWindowPort() = default;
    // Opens a typed path or pattern (with the window's own messages); true when it loaded.
    virtual bool openPath(const RcString &path) = 0;
    // The open-file dialog, and loading what the user chose there.
    virtual void openLogDialog() = 0;
    // The newest log of the NewLog location (with its warning when there is none).
    virtual bool loadLatestLog() = 0;
    // How the shown log was opened, for Refresh: at start-up the one of the stored start-up
    // mode; every successful load sets it again.
    virtual void setOpenRoute(OpenRoute route) = 0;
    // Divider, placement, both column tables and the past-log mark into the viewer settings.
    virtual void writeState() = 0;
};

// The files of one run.
struct ProgramFiles
{
    std::string viewerSettings;
    std::string statisticsSettings;
    std::string hostDatabase;

    // The files of the program folder.
    static ProgramFiles inProgramFolder();
};

// How the first log of a run is chosen (NewLog of section Setup).
enum class StartupMode
{
    LastLog = 0,   // the stored Path, or the dialog when there is none
    LatestLog = 1, // the newest log of the NewLog location, or the dialog when there is none
    Ask = -1       // always the dialog (any other stored value too)
};
StartupMode startupMode(const ProfileFile &viewerSettings);
// What Refresh repeats before anything was loaded in a run started in that mode.
OpenRoute openRouteOf(StartupMode mode);

// Opens the first log: the one named on the command line when given, else as the start-up
// mode says. The window's open route starts as the stored mode.
void openFirstLog(const ProfileFile &viewerSettings, MainWindowPort &window,
                  const RcString *commandLineLog);

// The steps of the program's life that surround the main window, in the order they must run:
//   prepareSettings → (main window built) → startLookups → (first log, the window's loop)
//   → mainWindowClosed → mainWindowDestroyed
// or, when memory ran out inside the loop, abandon instead of the last two.
// The look-up workers run only between startLookups and the end: after the settings files are
// created and upgraded and the database read, and until the settings are written.
class ProgramLife
{
public:
    ProgramLife(Hosts &hosts, ProgramFiles files);

    const ProgramFiles &files() const { return m_files; }

    // Both settings files exist (from the built-in texts when missing), both are in the current
    // layout, the list colours and the private list are read; before any window reads a
    // setting.
    void prepareSettings();
    // The host name database when NSDB is on, the exclusive mode, then nThread workers.
    void startLookups();
    // The main window was closed: queued look-ups dropped, the database written when NSDB is on
    // (a failed write is reported).
    void mainWindowClosed(Prompter &prompter);
    // The main window goes: its state written, then the workers stopped.
    void mainWindowDestroyed(MainWindowPort &window);
    // Memory ran out: the workers are stopped and nothing is written.
    void abandon();

private:
    Hosts &m_hosts;
    ProgramFiles m_files;
};

} // namespace bv
