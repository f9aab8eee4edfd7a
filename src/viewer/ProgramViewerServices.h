#pragma once

#include "viewer/ViewerServices.h"

namespace bv {

class Hosts;
class HostNotifications;
class KeyAnalysis;
class ProfileFile;

// The viewer's services in the running program: the host lookup service (notifying the given
// window), the private list, the statistics' texts of responses and referers, and the viewer
// settings file for the filter settings.
class ProgramViewerServices : public ViewerServices
{
public:
    ProgramViewerServices(Hosts &hosts, HostNotifications *window, ProfileFile *viewerSettings);

    // The statistics' analysis tables, once they exist (none: "(Unknown)" labels, no keywords).
    void setKeyAnalysis(const KeyAnalysis *analysis) { m_analysis = analysis; }

    bool isPrivateHost(const HostKey &host) override;
    void queueHosts(const std::vector<HostKey> &hosts) override;
    RcString knownName(const HostKey &host) override;
    RcString nameOrQueue(const HostKey &host) override;
    RcString displayName(const HostKey &host) override;
    LookupState lookupState(const HostKey &host) override;
    RcString lookupNow(const HostKey &host) override;
    RcString responseLabel(int32_t status) override;
    RcString extractKeyword(const RcString &referer) override;
    HostKey findByName(const RcString &text) override;
    void addPrivate(const PrivateEntry &entry) override;
    void removePrivate(const HostKey &host) override;
    void savePrivateList() override;
    void readPrivateList() override;
    void writeFilterSettings(int hostClass, bool hide0) override;

private:
    Hosts &m_hosts;
    HostNotifications *m_window;
    ProfileFile *m_settings;
    const KeyAnalysis *m_analysis = nullptr;
};

} // namespace bv
