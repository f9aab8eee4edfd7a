/*
 * Runs the number formatters over one table of values and expected texts, then checks hostText.
 * Most values sit on either side of a unit boundary or at the limits of their integer type, where
 * rounding and sign handling are easiest to break.
 */
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// One signature for all formatters lets a single table and loop serve them; fnName is there only
// for the failure message.
struct FormatCase
{
    bv::RcString (*fn)(int64_t);
    const char *fnName;
    int64_t value;
    const char *expected;
};

// Adapts a 32-bit formatter to the table's signature. The cast narrows, so rows using it must hold
// values that fit int32_t.
bv::RcString bytesLong(int64_t v)
{
    return bv::formatBytesLong(static_cast<int32_t>(v));
}
bv::RcString grouped32(int64_t v)
{
    return bv::formatGrouped(static_cast<int32_t>(v));
}

constexpr int64_t k2p30 = int64_t(1) << 30;
constexpr int64_t k2p40 = int64_t(1) << 40;

const FormatCase kCases[] = {
    {bytesLong, "bytesLong", 0, "0 Bytes"},
    {bytesLong, "bytesLong", -5, "-5 Bytes"},
    {bytesLong, "bytesLong", 1023, "1023 Bytes"},
    {bytesLong, "bytesLong", 1024, "1.00 KB"},
    {bytesLong, "bytesLong", 1048575, "1024.00 KB"},
    {bytesLong, "bytesLong", 1048576, "1.00 MB"},
    {bytesLong, "bytesLong", 1073741823, "1024.00 MB"},
    {bytesLong, "bytesLong", 1073741824, "1.00 GB"},
    {bytesLong, "bytesLong", INT32_MAX, "2.00 GB"},
    {bv::formatBytesShort, "bytesShort", -1, "-1B"},
    {bv::formatBytesShort, "bytesShort", 1023, "1023B"},
    {bv::formatBytesShort, "bytesShort", 1024, "1.0KB"},
    {bv::formatBytesShort, "bytesShort", 1536, "1.5KB"},
    {bv::formatBytesShort, "bytesShort", 1 << 20, "1.0MB"},
    {bv::formatBytesShort, "bytesShort", k2p30, "1.0GB"},
    {bv::formatBytesShort, "bytesShort", k2p40 - 1, "1024.0GB"},
    {bv::formatBytesShort, "bytesShort", k2p40, "1.0TB"},
    {bv::formatBytesShort, "bytesShort", 3 * k2p40, "3.0TB"},
    {bv::formatKilobytes, "kilobytes", 0, "0 KB"},
    {bv::formatKilobytes, "kilobytes", 1, "1 KB"},
    {bv::formatKilobytes, "kilobytes", 511, "1 KB"},
    {bv::formatKilobytes, "kilobytes", 512, "1 KB"},
    {bv::formatKilobytes, "kilobytes", 1535, "1 KB"},
    {bv::formatKilobytes, "kilobytes", 1536, "2 KB"},
    {bv::formatKilobytes, "kilobytes", -600, "-1 KB"},
    {bv::formatKilobytes, "kilobytes", 5 * k2p40, "5368709120 KB"},
    {bv::formatKilobytes, "kilobytes", INT64_MAX, "9007199254740992 KB"},
    {bv::formatCount64, "count64", 0, "0"},
    {bv::formatCount64, "count64", 999999999, "999999999"},
    {bv::formatCount64, "count64", 1000000000, "1000000000"},
    {bv::formatCount64, "count64", 12000000007LL, "12000000007"},
    {grouped32, "grouped", 0, "0"},
    {grouped32, "grouped", 999, "999"},
    {grouped32, "grouped", 1234, "1,234"},
    {grouped32, "grouped", 12345678, "12,345,678"},
    {grouped32, "grouped", -1234, "-1,234"},
    {grouped32, "grouped", -999, "-999"},
    {grouped32, "grouped", INT32_MIN, "-2,147,483,648"},
    {bv::formatGrouped64, "grouped64", 1000000000000LL, "1,000,000,000,000"},
    {bv::formatGrouped64, "grouped64", INT64_MIN, "-9,223,372,036,854,775,808"},
    {bv::formatBytes64, "bytes64", 1023, "1023 B"},
    {bv::formatBytes64, "bytes64", 1024, "1.00 KB"},
    {bv::formatBytes64, "bytes64", k2p40 * 2, "2.00 TB"},
};

} // namespace

TEST(TextFormat, SizesAndCounts)
{
    for (const auto &c : kCases)
        EXPECT_EQ(c.fn(c.value).str(), c.expected) << c.fnName << "(" << c.value << ")";
}

TEST(TextFormat, HostText)
{
    using bv::hostText;
    EXPECT_EQ(hostText(0xC0000201u, bv::RcString()), "192.0.2.1");
    // The flag appends a star to a bare address. A known name replaces the address and gets no
    // star, even with the flag set, as the last check shows.
    EXPECT_EQ(hostText(0xC0000200u, bv::RcString(), true), "192.0.2.0*");
    EXPECT_EQ(hostText(0xFFFFFFFFu, bv::RcString()), "255.255.255.255");
    EXPECT_EQ(hostText(0xC0000201u, bv::RcString("host.example.jp"), true), "host.example.jp");
}
