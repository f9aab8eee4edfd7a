#pragma once

#include "app/qt/AboutBox.h"
#include "app/qt/MainApp.h"
#include "app/qt/StatisticsWindowPort.h"
#include "app/qt/ViewerSettingsCommands.h"
#include "sheets/qt/SettingsSheet.h"
#include "sheets/qt/TargetSheetLauncher.h"
#include "sheets/qt/ViewerSettings.h"
#include "stats/StatisticsSession.h"
#include "stats/qt/StatisticsDialog.h"
#include "viewer/StatisticsPort.h"
#include "viewer/qt/MainDialog.h"

#include <memory>

namespace bv {

// The viewer window (dialog 102) as the program runs it, with its settings sheet and the
// statistics window (dialog 134): created hidden right after the viewer, shown by the
// viewer's "Statistics" button, told of every log the viewer loads, hidden as by its close
// box when the viewer goes, and destroyed before the viewer.
class MainDialogHost : public MainWindowHost
{
public:
    explicit MainDialogHost(Hosts &hosts);
    ~MainDialogHost() override;

    QDialog *dialog() override { return &m_window; }
    HostNotifications *hostNotifications() override { return m_window.hostNotifications(); }

    bool openPath(const RcString &path) override { return m_window.openPath(path); }
    void openLogDialog() override { m_window.openLogDialog(); }
    bool loadLatestLog() override { return m_window.loadLatestLog(); }
    void setOpenRoute(OpenRoute route) override { m_window.setOpenRoute(route); }
    void writeState() override;

    CMainDialog &window() { return m_window; }
    CStatisticsDialog &statistics() { return *m_statistics; }

private:
    CMainDialog m_window;
    ViewerSettingsSheet m_sheet;
    ViewerSettingsCommands m_commands{m_window, m_sheet};
    std::unique_ptr<CStatisticsDialog> m_statistics;
    std::unique_ptr<StatisticsWindowPort> m_statisticsPort;
    ViewerWindowLink m_viewerLink{m_window};
    std::unique_ptr<TargetSheetLauncher> m_targetSheet;
};

} // namespace bv
