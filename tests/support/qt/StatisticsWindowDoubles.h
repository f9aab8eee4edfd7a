#pragma once

#include "hosts/HostKey.h"
#include "stats/DetailViews.h"
#include "stats/StatisticsSession.h"
#include "stats/qt/StatisticsDialog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <string>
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

// One combined-format line of January 2026 at 10:00.
inline std::string statsLogLine(const char *host, const char *server, int day, const char *request,
                                int status)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s %s - [%02d/Jan/2026:10:00:00 +0900] \"%s HTTP/1.1\" %d 1000 \"-\" "
                  "\"Agent/1.0\"\n",
                  host, server, day, request, status);
    return text;
}

// A statistics window's options over the settings files of one folder, with no look-ups.
inline CStatisticsDialog::Options
statsWindowOptions(const std::string &folder, const HostNameSource &names, StatsLookups &lookups)
{
    CStatisticsDialog::Options o;
    o.settingsPath = folder + "/Quenmark.ini";
    o.viewerSettingsPath = folder + "/brisvane.ini";
    o.hostNames = &names;
    o.lookups = &lookups;
    return o;
}

} // namespace bv::test
