#pragma once

#include "settings/ProfileFile.h"

#include <string>

namespace bv {

// Creates each settings file from its built-in text (in code page 932) when the file does not
// exist; an existing file is never touched. A folder that cannot be written simply gets no
// files (every read then gives its default).
void ensureDefaultFiles(const std::string &viewerPath, const std::string &statisticsPath);
// The same for the files of the program folder.
void ensureDefaultFiles();

// Before an upgrade rewrites a settings file, the file as it was is kept under this name
// (NAME.bak beside it; one copy, replaced by the next upgrade).
std::string backupPathOf(const std::string &settingsPath);

// Brings a viewer settings file written by an older version to the current layout; a file of
// the current version is left untouched. Run before any other viewer setting is read.
void upgradeViewerSettings(ProfileFile &file);

// Brings a statistics settings file written by an older version to the current layout (tab
// order, column tables, total names, summary groups); a current file is left untouched.
void upgradeStatisticsSettings(ProfileFile &file);

// Writes the built-in summary groups (nSum, Sum%d, Sum%d.nKey, Sum%d.Key%d) into a section.
bool writeDefaultSummaryGroups(ProfileFile &file, const char *section);

} // namespace bv
