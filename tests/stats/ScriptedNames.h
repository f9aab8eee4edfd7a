#pragma once

#include "stats/DetailViews.h"

#include <map>
#include <string>

namespace bv::test {

// Host names by address: absent = never looked up; an empty name = looked up without one.
class ScriptedNames : public HostNameSource
{
public:
    KnownHostName nameOf(Ipv4Address address) const override
    {
        auto it = names.find(address);
        if (it == names.end())
            return KnownHostName{};
        return KnownHostName{RcString(it->second.c_str()), true};
    }
    std::map<Ipv4Address, std::string> names;
};

} // namespace bv::test
