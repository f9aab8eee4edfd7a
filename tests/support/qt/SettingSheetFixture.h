#pragma once

#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "lists/ListColors.h"
#include "platform/qt/QtText.h"
#include "sheets/SheetPages.h"
#include "sheets/qt/SettingPages.h"
#include "sheets/qt/SettingSheet.h"
#include "support/ProcessState.h"
#include "support/qt/RecordingUiServices.h"

#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

namespace bv::test {

// Keeps the run-wide state the sheet touches (the parse flags, the colours in use, the private
// list, the sheet's page memory and the colour page's target) as it was.
struct SettingSheetStateGuard
{
    ParseSettingsGuard parse;
    ListColorsGuard colours;
    PrivateListGuard privates;
    SheetPageMemory memory = CSettingSheet::pageMemory();
    ColorTarget colourTarget = ColorPage::lastTarget();
    ~SettingSheetStateGuard()
    {
        CSettingSheet::pageMemory() = memory;
        ColorPage::setLastTarget(colourTarget);
    }
};

// What every test of the settings sheet stands on: a scratch folder, the recording platform
// layer, the run-wide state kept, and a host table over a scripted resolver. The test class
// calls openFixture() in init() and closeFixture() in cleanup(), after its own parts are gone.
class SettingSheetFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingUiServices> m_ui;
    std::unique_ptr<SettingSheetStateGuard> m_state;
    ScriptedResolver m_resolver;
    std::unique_ptr<Hosts> m_hosts;

    void openFixture()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ui = std::make_unique<RecordingUiServices>();
        m_state = std::make_unique<SettingSheetStateGuard>();
        m_hosts = std::make_unique<Hosts>(m_resolver);
    }
    void closeFixture()
    {
        m_hosts.reset();
        m_state.reset();
        m_ui.reset();
        m_dir.reset();
    }

    std::string path(const char *name) const { return m_dir->filePath(name).toStdString(); }
    void write(const char *name, const std::string &bytes)
    {
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // The texts of the message boxes shown so far.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : m_ui->messages)
            out << toQt(m.text);
        return out;
    }
};

} // namespace bv::test
