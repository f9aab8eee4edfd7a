#pragma once

#include "hosts/HostKey.h"
#include "stats/DetailViews.h"
#include "stats/StatisticsSession.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace bv::test {

// Host look-ups that never run: the statistics window's lists show addresses only.
class NoLookups : public StatsLookups
{
public:
    bool hasThreads() const override { return false; }
    int pendingCount() const override { return 0; }
    void clearQueue() override {}
    void queueHosts(const std::vector<HostKey> &) override {}
};

// A host name source that knows no name.
class NoNames : public HostNameSource
{
public:
    KnownHostName nameOf(Ipv4Address) const override { return {}; }
};

// BRISVANE_HOME set for one test and restored afterwards.
class HomeGuard
{
public:
    explicit HomeGuard(const QString &home)
        : m_had(qEnvironmentVariableIsSet("BRISVANE_HOME")), m_old(qgetenv("BRISVANE_HOME"))
    {
        qputenv("BRISVANE_HOME", home.toLocal8Bit());
    }
    ~HomeGuard()
    {
        if (m_had)
            qputenv("BRISVANE_HOME", m_old);
        else
            qunsetenv("BRISVANE_HOME");
    }
    HomeGuard(const HomeGuard &) = delete;
    HomeGuard &operator=(const HomeGuard &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace bv::test
