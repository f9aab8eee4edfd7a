#pragma once

#include "viewer/SettingsPort.h"

#include <functional>
#include <string>

namespace bv {

class CMainDialog;
class CPastLogDialog;
class CSettingSheet;
class Hosts;

// The viewer's settings sheet behind its port: runs "Brisvaneの設定" over the main window and
// reports what the confirmed pages changed.
class ViewerSettingsSheet : public SettingsPort
{
public:
    explicit ViewerSettingsSheet(CMainDialog &viewer);

    SettingsReport openSettings(SettingsPage page, const RcString &server) override;

    // What tests replace: the files and the host service the sheet uses (default: the
    // program's), and how the sheet runs (default: modally).
    std::string statisticsSettingsPath;
    std::string hostDatabasePath;
    Hosts *hosts = nullptr;
    std::function<int(CSettingSheet &, int startPage)> runSheet;

private:
    CMainDialog &m_viewer;
};

// The viewer's commands around the sheet: "Setting" (settings read again and the viewer
// refreshed as the report says) and the past-log addition from the path box.
class ViewerSettingsCommands
{
public:
    ViewerSettingsCommands(CMainDialog &viewer, SettingsPort &sheet);

    // True when the sheet was confirmed.
    bool openSettings(SettingsPage page, const RcString &server = RcString());
    // The path box's last entry: the question when no past-log folder is set, dialog 155,
    // then the past logs added.
    void addPastLogs();

    // The statistics window, once it is wired: whether it is shown and holds results, its
    // recount and its repaint. Without them the statistics are left alone.
    std::function<bool()> statisticsHoldResults;
    std::function<void()> recountStatistics;
    std::function<void()> repaintStatistics;
    // Tests: how dialog 155 runs (default: modally).
    std::function<int(CPastLogDialog &)> runPastLogDialog;

private:
    CMainDialog &m_viewer;
    SettingsPort &m_sheet;
};

} // namespace bv
