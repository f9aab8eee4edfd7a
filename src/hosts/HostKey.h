#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"

#include <string_view>

namespace bv {

// A host as a log gives it: an IPv4 address, or a name (then the address is all ones).
struct HostKey
{
    Ipv4Address address = kNoAddress;
    RcString hostName;

    HostKey() = default;
    explicit HostKey(Ipv4Address a) : address(a) {}
    HostKey(Ipv4Address a, RcString name) : address(a), hostName(std::move(name)) {}

    // A dotted address gives an address host, any other text a host given by that name.
    static HostKey fromText(std::string_view text);

    bool isNamed() const { return !hostName.empty(); }
    // The host's own text: its name, else its dotted address.
    RcString text() const;

    // Ordered by (unsigned address, name bytes): named hosts sort after every address, and
    // equality agrees with the order.
    friend bool operator==(const HostKey &a, const HostKey &b) noexcept
    {
        return a.address == b.address && a.hostName == b.hostName;
    }
    friend bool operator<(const HostKey &a, const HostKey &b) noexcept
    {
        if (a.address != b.address)
            return a.address < b.address;
        return RcString::compare(a.hostName, b.hostName) < 0;
    }
};

} // namespace bv
