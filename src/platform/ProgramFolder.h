#pragma once

#include <string>

namespace bv {

// The folder that holds the settings files and the host name database, with a trailing '/':
// $BRISVANE_HOME when set; else the folder of the running executable when it is writable;
// else $XDG_CONFIG_HOME/brisvane (default ~/.config/brisvane). The chosen folder is created
// when it does not exist yet. Paths are Linux file names (UTF-8 bytes).
std::string programFolder();

// The file names inside the program folder. The desktop program and brisvane-cli share them.
inline constexpr const char *ViewerSettingsName = "brisvane.ini";
inline constexpr const char *StatisticsSettingsName = "Quenmark.ini";
inline constexpr const char *HostDatabaseName = "brisvane.nsdb";

std::string viewerSettingsPath();
std::string statisticsSettingsPath();
std::string hostDatabasePath();

} // namespace bv
