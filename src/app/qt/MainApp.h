#pragma once

#include "app/ProgramLife.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace bv {

class Hosts;
class HostNotifications;

// The main window as the program runs it: a dialog run modally, plus the calls of start-up
// and shutdown. The program's one is MainDialogHost; tests put a small dialog of their own here.
class MainWindowHost : public MainWindowPort
{
public:
    virtual QDialog *dialog() = 0;
    // The window told when a look-up worker ends abnormally (nullptr: none).
    virtual HostNotifications *hostNotifications() { return nullptr; }
};

// The application object: prepares the settings files, builds the main window, starts the
// look-up workers, opens the first log, runs the window's loop and ends everything in order.
class CMainApp
{
public:
    using WindowFactory = std::function<std::unique_ptr<MainWindowHost>()>;

    CMainApp(Hosts &hosts, ProgramFiles files, WindowFactory makeWindow);
    ~CMainApp();
    CMainApp(const CMainApp &) = delete;
    CMainApp &operator=(const CMainApp &) = delete;

    // The log named on the command line, opened instead of the start-up mode's.
    void setCommandLineLog(const RcString &pathOrPattern) { m_commandLineLog = pathOrPattern; }

    // The whole life of the program. Returns false, so that the process ends afterwards.
    bool InitInstance();

    // An allocation failed inside the window's loop: the message (once), the workers stopped,
    // every open dialog and the loop ended; nothing more is written.
    void outOfMemory();
    bool ranOutOfMemory() const { return m_outOfMemory; }

    // The program is asked to end from outside (SIGTERM, SIGHUP, the session's end): every
    // dialog above the main window and the main window's loop end, and the run ends as after a
    // normal close.
    void endRequested();

private:
    void runMainWindow(MainWindowHost &window);

    Hosts &m_hosts;
    ProgramLife m_life;
    WindowFactory m_makeWindow;
    RcString m_commandLineLog;
    MainWindowHost *m_window = nullptr;
    bool m_outOfMemory = false;
};

// The about box's entry of the main window ("Brisvane のﾊﾞｰｼﾞｮﾝ情報(&A)...", command 16):
// the window's context menu and the Help key (F1). Qt has no system menu to append it to.
void addAboutCommand(QWidget *window);

} // namespace bv
