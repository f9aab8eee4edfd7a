#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace bv {

// Turns the requests to end the program from outside — SIGTERM, SIGHUP, and the desktop
// session ending — into one call on the window's thread, so that the program ends the way a
// closed main window ends it (settings, placement and host database written). The signal
// handler only writes a byte to a pipe; a QSocketNotifier reads it in the event loop. After
// the first request the signals take their default action again, so a second one ends a
// shutdown that hangs. One object at a time; the previous dispositions return when it goes.
class EndRequests : public QObject
{
    Q_OBJECT
public:
    explicit EndRequests(std::function<void()> onEndRequested, QObject *parent = nullptr);
    ~EndRequests() override;
    EndRequests(const EndRequests &) = delete;
    EndRequests &operator=(const EndRequests &) = delete;

    bool installed() const { return m_installed; }

private:
    void requested();
    void restoreSignals();

    std::function<void()> m_onEndRequested;
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
    bool m_signalsRestored = false;
    bool m_done = false;
};

} // namespace bv
