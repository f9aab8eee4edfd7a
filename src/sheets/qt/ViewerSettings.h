#pragma once

#include "viewer/SettingsPort.h"

#include <functional>
#include <string>

class QWidget;

namespace bv {

class CSettingSheet;
class Hosts;
class ProfileFile;
class ViewerModel;

// The viewer's settings sheet behind its port: runs "Brisvaneの設定" over the viewer window
// and reports what the confirmed pages changed.
class ViewerSettingsSheet : public SettingsPort
{
public:
    // The viewer's window, its settings file, its model (the server list), the program's
    // look-up service (the database switch) and the viewer's current log.
    ViewerSettingsSheet(QWidget *owner, ProfileFile &viewerSettings, const ViewerModel &viewer,
                        Hosts &hosts, std::function<RcString()> currentLog);

    SettingsReport openSettings(SettingsPage page, const RcString &server) override;

    // What tests replace: the files the sheet uses (default: the program's), and how the sheet
    // runs (default: modally).
    std::string statisticsSettingsPath;
    std::string hostDatabasePath;
    std::function<int(CSettingSheet &, int startPage)> runSheet;

private:
    QWidget *m_owner;
    ProfileFile &m_settings;
    const ViewerModel &m_viewer;
    Hosts &m_hosts;
    std::function<RcString()> m_currentLog;
};

} // namespace bv
