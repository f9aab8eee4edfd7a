/*
 * Runs the settings sheet and the past-log dialog for the viewer. A confirmed sheet yields a
 * report, and reactToSettingsReport acts on it through ViewerReaction, which passes each step to
 * the viewer or to the optional statistics hooks. addPastLogs goes through the same openSettings,
 * so a folder set on the way gets the same refreshes.
 */
#include "app/qt/ViewerSettingsCommands.h"

#include "hosts/PrivateList.h"
#include "platform/qt/UiServices.h"
#include "settings/ProfileFile.h"
#include "sheets/PastLogDialog.h"
#include "sheets/SettingsReport.h"
#include "sheets/qt/PastLogDialog.h"
#include "viewer/qt/MainDialog.h"

#include <ctime>

namespace bv {

namespace {

// The viewer's refreshes after a confirmed sheet.
class ViewerReaction : public SettingsReactionTarget
{
public:
    ViewerReaction(CMainDialog &viewer, ViewerSettingsCommands &commands)
        : m_viewer(viewer), m_commands(commands)
    {
    }
    void loadLatestLog() override
    {
        // The route is set first so that the refresh already runs under it.
        m_viewer.setOpenRoute(OpenRoute::LatestLog);
        m_viewer.refresh();
    }
    void reloadLogs() override { m_viewer.refresh(); }
    void analyseDayAgain() override { m_viewer.analyseDayAgain(); }
    void repaintLists() override
    {
        m_viewer.repaintLists();
        if (m_commands.repaintStatistics)
            m_commands.repaintStatistics();
    }
    bool statisticsHoldResults() override
    {
        // Calling an empty std::function throws, so an unset hook is tested first and counts as
        // holding no results.
        return m_commands.statisticsHoldResults && m_commands.statisticsHoldResults();
    }
    void recountStatistics() override
    {
        if (m_commands.recountStatistics)
            m_commands.recountStatistics();
    }

private:
    CMainDialog &m_viewer;
    ViewerSettingsCommands &m_commands;
};

} // namespace

ViewerSettingsCommands::ViewerSettingsCommands(CMainDialog &viewer, SettingsPort &sheet)
    : m_viewer(viewer), m_sheet(sheet)
{
}

bool ViewerSettingsCommands::openSettings(SettingsPage page, const RcString &server)
{
    const SettingsReport report = m_sheet.openSettings(page, server);
    if (!report.confirmed)
        return false;
    // The settings are read again first, because the private list is loaded from them and the
    // refreshes below follow.
    m_viewer.reloadSettings();
    loadPrivateList(m_viewer.settings());
    ViewerReaction reaction(m_viewer, *this);
    QtPrompter prompter(&m_viewer);
    reactToSettingsReport(report, reaction, prompter);
    return true;
}

void ViewerSettingsCommands::addPastLogs()
{
    ProfileFile &settings = m_viewer.settings();
    if (!pastLogFolderSet(settings)) {
        QtPrompter prompter(&m_viewer);
        // The folder is tested again because a confirmed sheet can still leave it unset.
        if (!askForPastLogSetup(prompter) || !openSettings(SettingsPage::PastLogs) ||
            !pastLogFolderSet(settings)) {
            m_viewer.updatePathHistory();
            return;
        }
    }
    // The callback lets the dialog open the past-log page itself and learn whether it was
    // confirmed.
    CPastLogDialog dialog(
        &m_viewer, settings, [this] { return openSettings(SettingsPage::PastLogs); },
        int64_t(std::time(nullptr)));
    const int result = runPastLogDialog ? runPastLogDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        m_viewer.addPastLogs();
    else
        m_viewer.updatePathHistory();
}

} // namespace bv
