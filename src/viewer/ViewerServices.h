#pragma once

#include "foundation/RcString.h"
#include "hosts/HostKey.h"
#include "hosts/LookupState.h"
#include "hosts/PrivateList.h"

#include <cstdint>
#include <vector>

namespace bv {

// What the viewer's model asks of the rest of the program: host classes and names, the
// statistics texts of a response, and writing the two filter settings. The defaults answer as
// a program without look-ups, private lists or settings file would, so tests override only
// what they need.
class ViewerServices
{
public:
    virtual ~ViewerServices() = default;

    // The host-class selector's test (by address, or by name for a named host).
    virtual bool isPrivateHost(const HostKey &) { return false; }
    // The hosts of the shown sessions, each once, in the order of their latest shown sessions
    // (latest first), for automatic look-up; the previous batch is dropped.
    virtual void queueHosts(const std::vector<HostKey> &) {}
    // A name known now (cache or database), empty when none.
    virtual RcString knownName(const HostKey &) { return RcString(); }
    // The known name, or the host's own text after asking for an urgent look-up.
    virtual RcString nameOrQueue(const HostKey &host) { return host.text(); }
    // The resolved name of an address host; empty while unknown and when the look-up failed.
    virtual RcString displayName(const HostKey &) { return RcString(); }
    // Which colour the RemoteIP cell takes.
    virtual LookupState lookupState(const HostKey &host)
    {
        return host.isNamed()              ? LookupState::NotAsked
               : displayName(host).empty() ? LookupState::Pending
                                           : LookupState::Resolved;
    }
    // Resolves on the calling thread when the name is not known yet (the "Lookup" button);
    // a failed look-up gives the host's own text.
    virtual RcString lookupNow(const HostKey &host)
    {
        const RcString known = knownName(host);
        return known.empty() ? host.text() : known;
    }
    // "%d: %s" of the status and its text (with "(Unknown)" when there is none).
    virtual RcString responseLabel(int32_t status)
    {
        return RcString::format("%d: %s", status, "(Unknown)");
    }
    // The search words of a referer, empty when it is no search.
    virtual RcString extractKeyword(const RcString &) { return RcString(); }
    // The host whose resolved name is the text (as the log writes it), or none (all ones and
    // no name).
    virtual HostKey findByName(const RcString &) { return HostKey(); }
    // The private list of the host-class filter: an entry added or the host's entry removed,
    // then the list written to the viewer settings.
    virtual void addPrivate(const PrivateEntry &) {}
    virtual void removePrivate(const HostKey &) {}
    virtual void savePrivateList() {}
    // Reads the private list again from the viewer settings (after the settings sheet).
    virtual void readPrivateList() {}
    // Writes `Access` and `Hide0` of the viewer settings.
    virtual void writeFilterSettings(int /*hostClass*/, bool /*hide0*/) {}
};

} // namespace bv
