#pragma once

#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "support/ScratchFolder.h"

namespace bv::test {

// A scratch program folder holding the built-in default settings files.
class DefaultStatsSettings
{
public:
    DefaultStatsSettings()
    {
        ensureDefaultFiles(m_folder.file("brisvane.ini"), m_folder.file("Quenmark.ini"));
    }
    std::string path() const { return m_folder.file("Quenmark.ini"); }
    ProfileFile profile() const { return ProfileFile(path()); }
    const ScratchFolder &folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
};

} // namespace bv::test
