#pragma once

#include <cstdint>

namespace bv {

// How hosts are compared: the address mask, and the one network whose addresses are compared
// whole because the user expanded it (all ones when nothing is expanded).
struct HostRule
{
    uint32_t mask = 0xFFFFFFFFu;
    uint32_t expandedNetwork = 0xFFFFFFFFu;
};

// The host test of both passes and of the navigation; `a` (a record or a session) decides:
// a name compares names exactly, an address compares under the mask, or whole inside the
// expanded network. A host given by name never matches one given by address.
template <class A, class B> bool isSameHost(const A &a, const B &b, const HostRule &rule)
{
    if (!a.hostName.empty())
        return a.hostName == b.hostName;
    if (!b.hostName.empty())
        return false;
    const uint32_t network = a.address & rule.mask;
    if (network == rule.expandedNetwork)
        return a.address == b.address;
    return network == (b.address & rule.mask);
}

template <class A, class B> bool isSameVisitor(const A &a, const B &b, const HostRule &rule)
{
    return isSameHost(a, b, rule) && a.server == b.server && a.user == b.user;
}

} // namespace bv
