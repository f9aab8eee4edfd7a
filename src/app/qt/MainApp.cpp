#include "app/qt/MainApp.h"

#include "app/qt/AboutBox.h"
#include "app/qt/Application.h"
#include "app/qt/EndRequests.h"
#include "app/qt/ProgramIcon.h"
#include "foundation/FatalError.h"
#include "hosts/Hosts.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"
#include "settings/ProfileFile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <new>

namespace bv {

CMainApp::CMainApp(Hosts &hosts, ProgramFiles files, WindowFactory makeWindow)
    : m_hosts(hosts), m_life(hosts, std::move(files)), m_makeWindow(std::move(makeWindow))
{
}

CMainApp::~CMainApp()
{
    BrisvaneApplication::setOutOfMemoryHandler(nullptr);
}

bool CMainApp::InitInstance()
{
    m_life.prepareSettings();
    // SIGTERM, SIGHUP or the session's end close the window as the user would. Held until the
    // end, so that a request during the closing steps does not cut them short.
    EndRequests endRequests([this] { endRequested(); });
    std::unique_ptr<MainWindowHost> window;
    try {
        window = m_makeWindow();
        runMainWindow(*window);
    } catch (FatalError) {
        outOfMemory();
    } catch (const std::bad_alloc &) {
        outOfMemory();
    }
    BrisvaneApplication::setOutOfMemoryHandler(nullptr);
    if (!m_outOfMemory && window) {
        QtPrompter prompter(window->dialog());
        m_life.mainWindowClosed(prompter);
        m_life.mainWindowDestroyed(*window);
    }
    m_hosts.setFailureSink(nullptr);
    m_window = nullptr;
    window.reset();
    return false;
}

void CMainApp::runMainWindow(MainWindowHost &window)
{
    m_window = &window;
    QDialog *dialog = window.dialog();
    dialog->setWindowIcon(programIcon());
    addAboutCommand(dialog);
    m_hosts.setFailureSink(window.hostNotifications());
    m_life.startLookups();
    BrisvaneApplication::setOutOfMemoryHandler([this] { outOfMemory(); });

    // The first log once the window is on the screen, so that a dialog opens over it.
    QTimer::singleShot(0, dialog, [this, dialog] {
        dialog->repaint();
        QCoreApplication::processEvents();
        ProfileFile viewer(m_life.files().viewerSettings);
        openFirstLog(viewer, *m_window, m_commandLineLog.empty() ? nullptr : &m_commandLineLog);
    });
    dialog->exec();
}

namespace {

// Ends every modal loop above the main window's (message boxes, file dialogs, settings sheets,
// as if cancelled), then the main window's own. The base class's done() closes without the
// window's own closing steps.
void endEveryLoop(QDialog *main)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog != main && dialog->isVisible() && dialog->isModal())
            dialog->QDialog::done(QDialog::Rejected);
    }
    if (main)
        main->QDialog::done(QDialog::Rejected);
}

} // namespace

void CMainApp::outOfMemory()
{
    if (m_outOfMemory)
        return;
    m_outOfMemory = true;
    showOutOfMemoryMessage();
    m_life.abandon();
    endEveryLoop(m_window ? m_window->dialog() : nullptr);
}

void CMainApp::endRequested()
{
    // The window's loop returns and InitInstance ends the run as after a close: the database,
    // the placement and the settings are written, the workers stopped.
    endEveryLoop(m_window ? m_window->dialog() : nullptr);
}

void addAboutCommand(QWidget *window)
{
    auto *about = new QAction(toQt(sj("Brisvane のﾊﾞｰｼﾞｮﾝ情報(&A)...")), window);
    about->setObjectName(QStringLiteral("16"));
    about->setShortcut(QKeySequence::HelpContents);
    about->setShortcutContext(Qt::WindowShortcut);
    QPointer<QWidget> owner(window);
    QObject::connect(about, &QAction::triggered, window, [owner] {
        if (owner)
            showAboutBox(owner);
    });
    window->addAction(about);
    if (window->contextMenuPolicy() == Qt::DefaultContextMenu)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace bv
