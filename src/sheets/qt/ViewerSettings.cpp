#include "sheets/qt/ViewerSettings.h"

#include "settings/ProfileFile.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "platform/ProgramFolder.h"
#include "sheets/PastLogDialog.h"
#include "sheets/SettingsReport.h"
#include "sheets/qt/PastLogDialog.h"
#include "sheets/qt/SettingSheet.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/MainDialog.h"

#include <ctime>

namespace bv {

namespace {

// The viewer's refreshes after a confirmed sheet.
class ViewerReaction : public SettingsReactionTarget
{
public:
    ViewerReaction(CMainDialog &viewer, ViewerSettingsPort &port) : m_viewer(viewer), m_port(port)
    {
    }
    void loadLatestLog() override
    {
        m_viewer.setOpenRoute(1);
        m_viewer.refresh();
    }
    void reloadLogs() override { m_viewer.refresh(); }
    void analyseDayAgain() override { m_viewer.analyseDayAgain(); }
    void repaintLists() override
    {
        m_viewer.repaintLists();
        if (m_port.repaintStatistics)
            m_port.repaintStatistics();
    }
    bool statisticsHoldResults() override
    {
        return m_port.statisticsHoldResults && m_port.statisticsHoldResults();
    }
    void recountStatistics() override
    {
        if (m_port.recountStatistics)
            m_port.recountStatistics();
    }

private:
    CMainDialog &m_viewer;
    ViewerSettingsPort &m_port;
};

} // namespace

ViewerSettingsPort::ViewerSettingsPort(CMainDialog &viewer) : m_viewer(viewer) {}

bool ViewerSettingsPort::openSettings(int startPage, const RcString &serverName)
{
    const ProfileFile statistics(statisticsSettingsPath.empty() ? bv::statisticsSettingsPath()
                                                                : statisticsSettingsPath);
    ViewerSheetContext context;
    context.viewerSettings = &m_viewer.settings();
    context.statisticsSettings = &statistics;
    const std::vector<RcString> &servers = m_viewer.model().serverSelector().items;
    if (servers.size() > 1) // entry 0 is "All Servers"
        context.viewerServers.assign(servers.begin() + 1, servers.end());
    context.currentLog = m_viewer.currentPath();
    context.serverName = serverName;
    context.hosts = hosts ? hosts : &Hosts::instance();
    context.hostDatabasePath =
        hostDatabasePath.empty() ? bv::hostDatabasePath() : hostDatabasePath;

    CSettingSheet sheet(&m_viewer, std::move(context));
    const int result = runSheet ? runSheet(sheet, startPage) : sheet.run(startPage);
    if (result != QDialog::Accepted)
        return false;
    m_viewer.reloadSettings();
    loadPrivateList(m_viewer.settings());
    ViewerReaction reaction(m_viewer, *this);
    QtPrompter prompter(&m_viewer);
    reactToSettingsReport(sheet.report(), reaction, prompter);
    return true;
}

void ViewerSettingsPort::addPastLogs()
{
    ProfileFile &settings = m_viewer.settings();
    const int pastPage = int(SettingPage::PastLogs);
    if (!pastLogFolderSet(settings)) {
        QtPrompter prompter(&m_viewer);
        if (!askForPastLogSetup(prompter) || !openSettings(pastPage, RcString()) ||
            !pastLogFolderSet(settings)) {
            m_viewer.updatePathHistory();
            return;
        }
    }
    CPastLogDialog dialog(
        &m_viewer, settings, [this, pastPage] { return openSettings(pastPage, RcString()); },
        int64_t(std::time(nullptr)));
    const int result = runPastLogDialog ? runPastLogDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        m_viewer.addPastLogs();
    else
        m_viewer.updatePathHistory();
}

} // namespace bv
