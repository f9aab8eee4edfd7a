#pragma once

#include "app/qt/MainApp.h"
#include "viewer/qt/MainDialog.h"

namespace bv {

// The viewer window (dialog 102) as the program runs it.
class MainDialogHost : public MainWindowHost
{
public:
    explicit MainDialogHost(Hosts &hosts)
        : m_window(nullptr,
                   CMainDialog::Options{.services = nullptr, .settingsPath = {}, .hosts = &hosts})
    {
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
};

} // namespace bv
