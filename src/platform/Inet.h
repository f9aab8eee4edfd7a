#pragma once

#include "foundation/Ipv4.h"

#include <cstddef>

namespace bv {

// What a reverse look-up found.
enum class LookupAnswer
{
    Found,   // a name
    NoName,  // the resolver says for certain that the address has no name
    TryLater // no answer this time (no network, a server failure, ...): ask again another run
};

// Reverse look-up of one address through the system resolver (a name is required: a bare
// number never counts as found). On Found the name, cut to outSize - 1 bytes, is in out;
// otherwise out is empty. May block for as long as the resolver takes.
LookupAnswer reverseLookup(Ipv4Address address, char *out, size_t outSize);

} // namespace bv
