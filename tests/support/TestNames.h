#pragma once

#include <cctype>
#include <string>

namespace bv::test {

// A parameterised test's name from its case's name: GoogleTest takes letters, digits and '_'.
struct CaseName
{
    template <class Info> std::string operator()(const Info &info) const
    {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

} // namespace bv::test
