#pragma once

#include "foundation/RcString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bv {

// An IPv4 address in host byte order: the first octet is the most significant byte.
using Ipv4Address = uint32_t;

// All ones: the value of "not an address" (a host given by name, a word that is no address).
inline constexpr Ipv4Address kNoAddress = 0xFFFFFFFFu;

// The classic inet_addr conversion: one to four parts separated by dots, each decimal, octal
// (leading 0) or hexadecimal (leading 0x); the last part fills the remaining bytes. White space
// ends the address. Anything else, and 255.255.255.255 itself, gives kNoAddress.
Ipv4Address parseDottedQuad(std::string_view text);

// "%d.%d.%d.%d", most significant octet first.
RcString dottedQuad(Ipv4Address address);

// Writes the dotted form into out (at least 16 bytes) and returns its length.
size_t formatDottedQuad(Ipv4Address address, char *out);

} // namespace bv
