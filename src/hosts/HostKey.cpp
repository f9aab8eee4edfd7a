#include "hosts/HostKey.h"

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
    return isNamed() ? hostName : dottedQuad(address);
}

} // namespace bv
