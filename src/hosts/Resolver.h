#pragma once

#include "platform/Inet.h"

#include <cstddef>

namespace bv {

// Reverse look-up of one IPv4 address. The service owns the exclusive lock around it; tests
// put a scripted resolver here so that nothing depends on DNS.
class Resolver
{
public:
    virtual ~Resolver() = default;
    // On Found the name (at most size - 1 bytes, NUL-terminated) is in buffer. May block,
    // and may throw: a worker that sees an exception ends.
    virtual LookupAnswer reverseLookup(Ipv4Address address, char *buffer, size_t size) = 0;
};

// The system's resolver (a name is required: a bare number is no answer).
class SystemResolver : public Resolver
{
public:
    LookupAnswer reverseLookup(Ipv4Address address, char *buffer, size_t size) override
    {
        return bv::reverseLookup(address, buffer, size);
    }
};

} // namespace bv
