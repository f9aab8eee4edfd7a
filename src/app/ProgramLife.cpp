#include "app/ProgramLife.h"

#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "lists/ListColors.h"
#include "platform/FileReplacement.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "sheets/BasePages.h"

namespace bv {

namespace viewerKeys = settings::viewer;

ProgramFiles ProgramFiles::inProgramFolder()
{
    return {viewerSettingsPath(), statisticsSettingsPath(), hostDatabasePath()};
}

StartupMode startupMode(const ProfileFile &viewerSettings)
{
    switch (viewerSettings.get(viewerKeys::NewLogMode)) {
    case 0:
        return StartupMode::LastLog;
    case 1:
        return StartupMode::LatestLog;
    default:
        return StartupMode::Ask;
    }
}

OpenRoute openRouteOf(StartupMode mode)
{
    switch (mode) {
    case StartupMode::LastLog:
        return OpenRoute::Names;
    case StartupMode::LatestLog:
        return OpenRoute::LatestLog;
    case StartupMode::Ask:
        break;
    }
    return OpenRoute::None;
}

void openFirstLog(const ProfileFile &viewerSettings, MainWindowPort &window,
                  const RcString *commandLineLog)
{
    window.setOpenRoute(openRouteOf(startupMode(viewerSettings)));
    if (commandLineLog && !commandLineLog->empty()) {
        window.openPath(*commandLineLog);
        return;
    }
    switch (startupMode(viewerSettings)) {
    case StartupMode::LastLog: {
        RcString path = viewerSettings.get(viewerKeys::Path);
        if (path.empty())
            window.openLogDialog();
        else
            window.openPath(path);
        return;
    }
    case StartupMode::LatestLog:
        if (!window.loadLatestLog())
            window.openLogDialog();
        return;
    case StartupMode::Ask:
        window.openLogDialog();
        return;
    }
}

ProgramLife::ProgramLife(Hosts &hosts, ProgramFiles files)
    : m_hosts(hosts), m_files(std::move(files))
{
}

void ProgramLife::prepareSettings()
{
    // Writes that a kill interrupted leave their temporary files behind; a later start tidies.
    removeAbandonedTemporaries({m_files.viewerSettings, m_files.statisticsSettings,
                                m_files.hostDatabase, backupPathOf(m_files.viewerSettings),
                                backupPathOf(m_files.statisticsSettings)});
    ensureDefaultFiles(m_files.viewerSettings, m_files.statisticsSettings);
    ProfileFile viewer(m_files.viewerSettings);
    upgradeViewerSettings(viewer);
    ProfileFile statistics(m_files.statisticsSettings);
    upgradeStatisticsSettings(statistics);
    initListColors(viewer, statistics);
    // The host-class filter and the colours test the stored private networks from the start.
    loadPrivateList(viewer);
}

void ProgramLife::startLookups()
{
    ProfileFile viewer(m_files.viewerSettings);
    if (viewer.get(viewerKeys::NSDB) != 0)
        readHostDatabase(m_hosts, m_files.hostDatabase);
    m_hosts.setExclusive(viewer.get(viewerKeys::LockQuery) != 0);
    m_hosts.start(viewer.get(viewerKeys::ThreadCount));
    // The settings sheet tells the user when its look-up settings differ from these.
    lookupSettingsInUse() = {m_hosts.exclusive(), viewer.get(viewerKeys::ThreadCount)};
}

void ProgramLife::mainWindowClosed(Prompter &prompter)
{
    m_hosts.clearQueue();
    // Read again: the settings sheet may have switched the database on or off in this run.
    ProfileFile viewer(m_files.viewerSettings);
    if (viewer.get(viewerKeys::NSDB) == 0)
        return;
    if (writeHostDatabase(m_hosts, m_files.hostDatabase) == HostDatabaseWrite::Failed) {
        // The names of this run are lost; the user should know why the next run asks again.
        prompter.warn("Brisvane", RcString::format(sj("ホスト名データベースを保存できません...%s"),
                                                   utf8ToCp932(m_files.hostDatabase).c_str())
                                      .str());
    }
}

void ProgramLife::mainWindowDestroyed(MainWindowPort &window)
{
    window.writeState();
    m_hosts.stop();
}

void ProgramLife::abandon()
{
    m_hosts.stop();
}

} // namespace bv
