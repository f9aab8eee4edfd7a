#pragma once

#include "foundation/Ipv4.h"

#include <cstddef>

namespace bv {

// Reverse look-up of one address through the system resolver (a name is required: a bare
// number never counts as found). On success the name, cut to outSize - 1 bytes, is in out;
// otherwise out is empty. May block for as long as the resolver takes.
bool reverseLookup(Ipv4Address address, char *out, size_t outSize);

} // namespace bv
