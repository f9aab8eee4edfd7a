#pragma once

namespace bv {

// The built-in texts of the two settings files, written when a file is missing. Both are UTF-8
// here; they go to disk in code page 932.
const char *defaultViewerSettingsText();
const char *defaultStatisticsSettingsText();

} // namespace bv
