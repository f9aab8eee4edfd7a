/*
 * Connects the viewer to the host lookup, the private list, the statistics' analysis tables and
 * the viewer settings, mostly by forwarding each call. The lookup is a reference and must outlive
 * this object, while the analysis and the settings may be null, in which case the calls that need
 * them fall back or do nothing.
 */
#include "viewer/ProgramViewerServices.h"

#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "stats/KeyAnalysis.h"

namespace bv {

ProgramViewerServices::ProgramViewerServices(Hosts &hosts, HostNotifications *window,
                                             ProfileFile *viewerSettings)
    : m_hosts(hosts), m_window(window), m_settings(viewerSettings)
{
}

bool ProgramViewerServices::isPrivateHost(const HostKey &host)
{
    // The bv:: prefix reaches the free function; without it the name would find this method, which
    // would call itself endlessly.
    return bv::isPrivateHost(host);
}

void ProgramViewerServices::queueHosts(const std::vector<HostKey> &hosts)
{
    if (!m_hosts.hasWorkers())
        return;
    // Clearing first makes the new list replace the waiting hosts instead of joining them. Without
    // workers the return above leaves the queue untouched.
    m_hosts.clearQueue();
    m_hosts.queueHosts(m_window, hosts);
}

RcString ProgramViewerServices::knownName(const HostKey &host)
{
    return m_hosts.knownName(host);
}

RcString ProgramViewerServices::nameOrQueue(const HostKey &host)
{
    return m_hosts.nameOrQueue(m_window, host, true);
}

RcString ProgramViewerServices::displayName(const HostKey &host)
{
    return m_hosts.displayName(host).name;
}

LookupState ProgramViewerServices::lookupState(const HostKey &host)
{
    return m_hosts.lookupState(host);
}

RcString ProgramViewerServices::lookupNow(const HostKey &host)
{
    return m_hosts.lookupNow(host);
}

RcString ProgramViewerServices::responseLabel(int32_t status)
{
    // Until setKeyAnalysis() supplies tables, the base class gives the label; naming the class
    // bypasses virtual dispatch, which would lead back here.
    return m_analysis ? m_analysis->responseLabel(status, true)
                      : ViewerServices::responseLabel(status);
}

RcString ProgramViewerServices::extractKeyword(const RcString &referer)
{
    return m_analysis ? m_analysis->extractKeyword(referer) : RcString();
}

HostKey ProgramViewerServices::findByName(const RcString &text)
{
    return m_hosts.findByName(text.view());
}

void ProgramViewerServices::addPrivate(const PrivateEntry &entry)
{
    bv::addPrivate(entry);
}

void ProgramViewerServices::removePrivate(const HostKey &host)
{
    bv::removePrivate(host);
}

void ProgramViewerServices::savePrivateList()
{
    if (m_settings)
        bv::savePrivateList(*m_settings, PrivateList::instance().entries());
}

void ProgramViewerServices::readPrivateList()
{
    if (m_settings)
        loadPrivateList(*m_settings);
}

void ProgramViewerServices::writeFilterSettings(int hostClass, bool hide0)
{
    // Without a settings file the filter choice is dropped silently, as the private list is in
    // savePrivateList().
    if (!m_settings)
        return;
    m_settings->put(settings::viewer::Access, hostClass);
    m_settings->put(settings::viewer::Hide0, hide0 ? 1 : 0);
}

} // namespace bv
