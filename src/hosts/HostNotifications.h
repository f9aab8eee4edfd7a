#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"

namespace bv {

// What a look-up worker tells the window that asked: the host's address and the text found.
// The notification holds its own reference to the text.
struct HostResolved
{
    Ipv4Address address = kNoAddress;
    RcString text;
};

// Implemented by each window that asks for look-ups. Both functions are called on a worker
// thread; the window hands them over to its own thread (Qt windows post them) and handles them
// there. Workers never touch window data themselves.
class HostNotifications
{
public:
    virtual ~HostNotifications() = default;
    // One host's look-up has ended; the name is in the cache now.
    virtual void hostResolved(const HostResolved &note) = 0;
    // A look-up worker ended abnormally and this is the first such end of the run. The window's
    // thread answers it by calling Hosts::askAfterWorkerFailure.
    virtual void lookupWorkerFailed() {}
};

} // namespace bv
