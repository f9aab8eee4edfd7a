#pragma once

#include "app/qt/AboutBox.h"
#include "app/qt/MainApp.h"
#include "app/qt/ViewerSettingsCommands.h"
#include "sheets/qt/SettingsSheet.h"
#include "sheets/qt/ViewerSettings.h"
#include "viewer/qt/MainDialog.h"

namespace bv {

// The viewer window (dialog 102) as the program runs it.
class MainDialogHost : public MainWindowHost
{
public:
    explicit MainDialogHost(Hosts &hosts)
        : m_window(nullptr,
                   CMainDialog::Options{.services = nullptr, .settingsPath = {}, .hosts = &hosts}),
          m_sheet(&m_window, m_window.settings(), m_window.model(), hosts,
                  [this] { return m_window.currentPath(); })
    {
        CSettingsSheetBase::setHelpHandler([](QWidget *owner) { showAboutBox(owner); });
        m_window.setSettingsPort(&m_sheet);
        QObject::connect(&m_window, &CMainDialog::settingsRequested, &m_window,
                         [this](SettingsPage page, const RcString &server) {
                             m_commands.openSettings(page, server);
                         });
        QObject::connect(&m_window, &CMainDialog::pastLogsRequested, &m_window,
                         [this] { m_commands.addPastLogs(); });
    }

    QDialog *dialog() override { return &m_window; }
    HostNotifications *hostNotifications() override { return m_window.hostNotifications(); }

    bool openPath(const RcString &path) override { return m_window.openPath(path); }
    void openLogDialog() override { m_window.openLogDialog(); }
    bool loadLatestLog() override { return m_window.loadLatestLog(); }
    void setOpenRoute(OpenRoute route) override { m_window.setOpenRoute(route); }
    void writeState() override { m_window.writeState(); }

    CMainDialog &window() { return m_window; }

private:
    CMainDialog m_window;
    ViewerSettingsSheet m_sheet;
    ViewerSettingsCommands m_commands{m_window, m_sheet};
};

} // namespace bv
