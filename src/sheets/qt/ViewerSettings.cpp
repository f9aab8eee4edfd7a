/*
 * Runs the viewer's settings sheet once per call: it gathers the files, servers, current log and
 * look-up service into a context, opens the sheet at the wanted page and returns its report.
 */
#include "sheets/qt/ViewerSettings.h"

#include "platform/ProgramFolder.h"
#include "settings/ProfileFile.h"
#include "sheets/qt/SettingSheet.h"
#include "viewer/ViewerModel.h"

namespace bv {

ViewerSettingsSheet::ViewerSettingsSheet(QWidget *owner, ProfileFile &viewerSettings,
                                         const ViewerModel &viewer, Hosts &hosts,
                                         std::function<RcString()> currentLog)
    : m_owner(owner), m_settings(viewerSettings), m_viewer(viewer), m_hosts(hosts),
      m_currentLog(std::move(currentLog))
{
}

SettingsReport ViewerSettingsSheet::openSettings(SettingsPage page, const RcString &server)
{
    // Lives on the stack and is passed by pointer, so it must be declared before the sheet in
    // order to outlive it.
    const ProfileFile statistics(statisticsSettingsPath.empty() ? bv::statisticsSettingsPath()
                                                                : statisticsSettingsPath);
    ViewerSheetContext context;
    context.viewerSettings = &m_settings;
    context.statisticsSettings = &statistics;
    const std::vector<RcString> &servers = m_viewer.serverSelector().items;
    // {"All Servers", "a", "b"} gives {"a", "b"}; the size check also keeps begin() + 1 valid for
    // an empty list.
    if (servers.size() > 1) // entry 0 is "All Servers"
        context.viewerServers.assign(servers.begin() + 1, servers.end());
    if (m_currentLog)
        context.currentLog = m_currentLog();
    context.serverName = server;
    context.hosts = &m_hosts;
    context.hostDatabasePath = hostDatabasePath.empty() ? bv::hostDatabasePath() : hostDatabasePath;

    CSettingSheet sheet(m_owner, std::move(context));
    const int startPage = int(page);
    const int result = runSheet ? runSheet(sheet, startPage) : sheet.run(startPage);
    // Any result but Accepted yields a default report, without asking the sheet for its own.
    if (result != QDialog::Accepted)
        return SettingsReport{};
    SettingsReport report = sheet.report();
    report.confirmed = true;
    return report;
}

} // namespace bv
