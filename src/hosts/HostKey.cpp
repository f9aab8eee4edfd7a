/*
 * Turns text into host keys and back.
 */
#include "hosts/HostKey.h"

#include "foundation/TextFormat.h"

namespace bv {

HostKey HostKey::fromText(std::string_view text)
{
    Ipv4Address a = parseDottedQuad(text);
    if (a != kNoAddress)
        return HostKey(a);
    return HostKey(kNoAddress, RcString(text));
}

RcString HostKey::text() const
{
    return hostText(address, hostName);
}

} // namespace bv
