/*
 * Builds the viewer window and the statistics window and joins them through ports. The viewer
 * reaches the statistics through m_statisticsPort and the key analysis pointer, and the statistics
 * window reaches back through m_viewerLink and m_targetSheet. These links are raw pointers and
 * references, so the constructor ties them once both windows exist and the destructor unties them
 * before the statistics window goes.
 */
#include "app/qt/MainDialogHost.h"

#include "app/qt/ProgramIcon.h"

namespace bv {

namespace {

CStatisticsDialog::Options statisticsOptions(Hosts &hosts)
{
    CStatisticsDialog::Options options;
    options.hosts = &hosts;
    return options;
}

} // namespace

MainDialogHost::MainDialogHost(Hosts &hosts)
    : m_window(nullptr,
               CMainDialog::Options{.services = nullptr, .settingsPath = {}, .hosts = &hosts}),
      m_sheet(&m_window, m_window.settings(), m_window.model(), hosts,
              [this] { return m_window.currentPath(); }),
      m_statistics(std::make_unique<CStatisticsDialog>(&m_window, statisticsOptions(hosts)))
{
    CSettingsSheetBase::setHelpHandler([](QWidget *owner) { showAboutBox(owner); });
    m_window.setSettingsPort(&m_sheet);
    QObject::connect(&m_window, &CMainDialog::settingsRequested, &m_window,
                     [this](SettingsPage page, const RcString &server) {
                         m_commands.openSettings(page, server);
                     });
    QObject::connect(&m_window, &CMainDialog::pastLogsRequested, &m_window,
                     [this] { m_commands.addPastLogs(); });

    m_statistics->setViewerPort(&m_viewerLink);
    m_statistics->setWindowIcon(programIcon());
    addAboutCommand(m_statistics.get());
    // The launcher works on the settings of the statistics session, so the dialog must exist
    // first.
    m_targetSheet = std::make_unique<TargetSheetLauncher>(m_statistics.get(),
                                                          m_statistics->session().settings());
    m_statistics->setTargetSheetPort(m_targetSheet.get());
    m_window.setKeyAnalysis(&m_statistics->session().analysis());
    // The viewer's "Statistics" button and menu item, and every loaded log, reach the window
    // through the viewer's statistics port.
    m_statisticsPort = std::make_unique<StatisticsWindowPort>(*m_statistics);
    m_window.setStatisticsPort(m_statisticsPort.get());
}

MainDialogHost::~MainDialogHost()
{
    // The statistics window goes first: it reads the viewer's log set.
    m_window.setStatisticsPort(nullptr);
    // The analysis belongs to the statistics session, so this pointer would dangle after the reset
    // below.
    m_window.setKeyAnalysis(nullptr);
    m_statistics->setTargetSheetPort(nullptr);
    m_statistics->setViewerPort(nullptr);
    // Left to member order, m_viewerLink and m_targetSheet would be destroyed before the dialog,
    // as they are declared after it.
    m_statistics.reset();
}

void MainDialogHost::writeState()
{
    // Hiding comes before writing, so the state is saved from a window already hidden.
    m_statistics->hideStatistics();
    m_statistics->writeState();
    m_window.writeState();
}

} // namespace bv
