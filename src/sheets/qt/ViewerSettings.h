#pragma once

#include "viewer/SettingsPort.h"

#include <functional>
#include <string>

namespace bv {

class CMainDialog;
class CPastLogDialog;
class CSettingSheet;
class Hosts;

// The viewer's settings sheet and past-log dialog, over the main window: opens them, reads the
// settings again after OK and refreshes the viewer as the pages report.
class ViewerSettingsPort : public SettingsPort
{
public:
    explicit ViewerSettingsPort(CMainDialog &viewer);

    bool openSettings(int startPage, const RcString &serverName) override;
    void addPastLogs() override;

    // The statistics window, once it is wired: whether it is shown and holds results, its
    // recount and its repaint. Without them the statistics are left alone.
    std::function<bool()> statisticsHoldResults;
    std::function<void()> recountStatistics;
    std::function<void()> repaintStatistics;

    // What tests replace: the files and the host service the sheet uses (default: the
    // program's), and how the modal windows run (default: exec).
    std::string statisticsSettingsPath;
    std::string hostDatabasePath;
    Hosts *hosts = nullptr;
    std::function<int(CSettingSheet &, int startPage)> runSheet;
    std::function<int(CPastLogDialog &)> runPastLogDialog;

private:
    CMainDialog &m_viewer;
};

} // namespace bv
