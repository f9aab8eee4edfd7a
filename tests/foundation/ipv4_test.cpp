#include "foundation/Ipv4.h"

#include <gtest/gtest.h>

namespace {

struct DottedCase
{
    const char *text;
    uint32_t address;
};

const DottedCase kDottedCases[] = {
    {"192.0.2.5", 0xC0000205u},
    {"0.0.0.0", 0},
    {"1.0.0.0", 0x01000000u},
    {"10.1.2.3", 0x0A010203u},
    {"127.1", 0x7F000001u},        // a.b: b fills three bytes
    {"10.1.515", 0x0A010203u},     // a.b.c: c fills two bytes
    {"3221225989", 0xC0000205u},   // one part: the whole address
    {"0xC0.0.02.05", 0xC0000205u}, // hexadecimal and octal parts
    {"0300.0.2.5", 0xC0000205u},   // octal first part
    {"192.0.2.5 ", 0xC0000205u},   // trailing white space ends the address
    {"192.0.2.5\tx", 0xC0000205u}, // as in the classic conversion
    {"255.255.255.255", bv::kNoAddress},
    {"", bv::kNoAddress},
    {"example.com", bv::kNoAddress},
    {"192.0.2", 0xC0000002u},
    {"192.0.2.", bv::kNoAddress},
    {".1.2.3", bv::kNoAddress},
    {"1.2.3.4.5", bv::kNoAddress},
    {"256.0.0.1", bv::kNoAddress},
    {"1.2.3.256", bv::kNoAddress},
    {"1.2.65536", bv::kNoAddress},
    {"08.1.1.1", bv::kNoAddress}, // 8 is no octal digit
    {"1.2.3.4x", bv::kNoAddress},
    {"1.2.3.4/24", bv::kNoAddress},
    {"99999999999", bv::kNoAddress}, // more than 32 bits
    {" 1.2.3.4", bv::kNoAddress},
};

class InetDotted : public ::testing::TestWithParam<DottedCase>
{
};

TEST_P(InetDotted, ParsesLikeTheClassicConversion)
{
    EXPECT_EQ(bv::parseDottedQuad(GetParam().text), GetParam().address) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, InetDotted, ::testing::ValuesIn(kDottedCases));

TEST(Inet, FormatsMostSignificantOctetFirst)
{
    EXPECT_EQ(bv::dottedQuad(0xC0000205u), "192.0.2.5");
    EXPECT_EQ(bv::dottedQuad(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(bv::dottedQuad(0), "0.0.0.0");
}

} // namespace
