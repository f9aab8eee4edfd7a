/*
 * Carries a signal from its handler, where little is allowed, to the event loop through a pipe,
 * and joins it there with the desktop's session-end request. Both paths meet in requested(), which
 * runs the callback at most once. The pipe and the previous signal actions are globals because a
 * signal handler gets no object.
 */
#include "app/qt/EndRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace bv {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[std::size(kSignals)];

void onSignal(int)
{
    // write() may change errno under the code that the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1); // a full pipe has one already
    errno = saved;
}

} // namespace

EndRequests::EndRequests(std::function<void()> onEndRequested, QObject *parent)
    : QObject(parent), m_onEndRequested(std::move(onEndRequested))
{
    // A pipe already open means another object is active; this one then stays without effect.
    // Non-blocking ends keep the handler from waiting and let the draining loop below stop once
    // the pipe is empty.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        requested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the pipe is ready for the handler to write to.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    m_installed = true;

    // The desktop session ends: the same orderly end, before the session manager goes on.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { requested(); });
}

EndRequests::~EndRequests()
{
    if (!m_installed)
        return;
    restoreSignals();
    // The signals are restored first, so the handler no longer writes to the pipe, and the
    // notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void EndRequests::restoreSignals()
{
    if (m_signalsRestored)
        return;
    m_signalsRestored = true;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

void EndRequests::requested()
{
    if (m_done)
        return;
    m_done = true;
    restoreSignals(); // a second signal is not caught: it ends a shutdown that hangs
    if (m_onEndRequested)
        m_onEndRequested();
}

} // namespace bv
