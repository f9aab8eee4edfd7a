#pragma once

#include "viewer/SettingsPort.h"

#include <functional>

namespace bv {

class CMainDialog;
class CPastLogDialog;

// The viewer's commands around its settings sheet: "Setting" (the settings read again and the
// viewer refreshed as the report says) and the past-log addition from the path box.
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
