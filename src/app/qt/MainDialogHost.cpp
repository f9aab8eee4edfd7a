#include "app/qt/MainDialogHost.h"

#include "app/qt/ProgramIcon.h"
#include "platform/qt/DialogBuilder.h"

#include <QPushButton>

namespace bv {

namespace {

// The viewer's "Statistics" button.
constexpr int kStatisticsButton = 1012;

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
                     [this] { m_commands.openSettings(SettingsPage::LastShown); });
    QObject::connect(&m_window, &CMainDialog::pastLogsRequested, &m_window,
                     [this] { m_commands.addPastLogs(); });

    m_statistics->setViewerPort(this);
    m_statistics->setWindowIcon(programIcon());
    m_targetSheet = std::make_unique<TargetSheetLauncher>(m_statistics.get(),
                                                          m_statistics->session().settings());
    m_statistics->setTargetSheetPort(m_targetSheet.get());
    m_window.setKeyAnalysis(&m_statistics->session().analysis());
    QObject::connect(&m_window, &CMainDialog::logSetChanged, m_statistics.get(), [this] {
        m_statistics->attachLogSet(m_window.currentPath(), m_window.displayName(),
                                   &m_window.logSet());
    });
    if (auto *button = control<QPushButton>(&m_window, kStatisticsButton)) {
        button->setEnabled(true);
        QObject::connect(button, &QPushButton::clicked, m_statistics.get(),
                         [this] { m_statistics->showStatistics(); });
    }
}

MainDialogHost::~MainDialogHost()
{
    // The statistics window goes first: it reads the viewer's log set.
    m_window.setKeyAnalysis(nullptr);
    m_statistics->setTargetSheetPort(nullptr);
    m_statistics.reset();
}

void MainDialogHost::writeState()
{
    m_statistics->hideStatistics();
    m_statistics->writeState();
    m_window.writeState();
}

void MainDialogHost::bringViewerToFront()
{
    m_window.raise();
    m_window.activateWindow();
}

} // namespace bv
