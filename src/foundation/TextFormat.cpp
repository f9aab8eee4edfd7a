/*
 * Turns addresses, byte sizes and counts into display text. The size functions choose a unit by
 * comparing the raw value with powers of 1,024 and leave rounding to the formatter. Grouped counts
 * go through an unsigned magnitude, and they and host addresses are built by hand in stack
 * buffers.
 */
#include "foundation/TextFormat.h"

#include <cinttypes>

namespace bv {

namespace {

constexpr int64_t kKiB = int64_t(1) << 10;
constexpr int64_t kMiB = int64_t(1) << 20;
constexpr int64_t kGiB = int64_t(1) << 30;
constexpr int64_t kTiB = int64_t(1) << 40;

// Groups the decimal digits of a magnitude by threes from the right.
RcString grouped(bool negative, uint64_t magnitude)
{
    // A 64-bit magnitude has at most 20 digits, stored lowest first; with six commas and a sign
    // the output needs 27 bytes.
    char digits[24];
    int n = 0;
    // The test comes last so that zero still yields one digit.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    char out[32];
    int len = 0;
    if (negative)
        out[len++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        out[len++] = digits[i];
        // Here i is the number of digits still to come: 1234 gets its comma after the 1, when i is
        // 3.
        if (i > 0 && i % 3 == 0)
            out[len++] = ',';
    }
    return RcString(out, static_cast<size_t>(len));
}

uint64_t magnitudeOf(int64_t value)
{
    // Negating in unsigned arithmetic also handles INT64_MIN, whose magnitude 2^63 does not fit
    // int64_t.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // Division truncates toward zero, so -1 / 1024 gives 0 with a remainder, and the floor is one
    // lower.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

RcString hostText(Ipv4Address address, const RcString &name, bool marked)
{
    if (!name.empty())
        return name;
    // By hand: lists ask for this once per row, and the formatter would cost more than the row.
    char text[20];
    char *p = text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned octet = (address >> shift) & 0xFFu;
        if (octet >= 100)
            *p++ = char('0' + octet / 100);
        // Tests the whole octet, not its tens digit, so 105 keeps its middle zero.
        if (octet >= 10)
            *p++ = char('0' + octet / 10 % 10);
        *p++ = char('0' + octet % 10);
        if (shift)
            *p++ = '.';
    }
    if (marked)
        *p++ = '*';
    return RcString(text, static_cast<size_t>(p - text));
}

RcString formatBytesLong(int32_t value)
{
    if (value < 1024)
        return RcString::format("%d Bytes", value);
    // The unit is fixed before rounding: 1048575 prints as "1024.00 KB", not "1.00 MB".
    if (value <= 1048575)
        return RcString::format("%.2f KB", value / 1024.0);
    if (value <= 1073741823)
        return RcString::format("%.2f MB", value / 1048576.0);
    return RcString::format("%.2f GB", value / 1073741824.0);
}

RcString formatBytesShort(int64_t value)
{
    if (value < kKiB)
        return RcString::format("%dB", static_cast<int32_t>(value));
    if (value < kMiB)
        return RcString::format("%.1fKB", static_cast<double>(value) / kKiB);
    if (value < kGiB)
        return RcString::format("%.1fMB", static_cast<double>(value) / kMiB);
    if (value < kTiB)
        return RcString::format("%.1fGB", static_cast<double>(value) / kGiB);
    return RcString::format("%.1fTB", static_cast<double>(value) / kTiB);
}

RcString formatKilobytes(int64_t value)
{
    int64_t kb;
    // Adding 512 and flooring rounds halves upward; the middle branch avoids that addition near
    // INT64_MAX, where it would overflow.
    if (value > 0 && value < 512)
        kb = 1;
    else if (value > INT64_MAX - 512)
        kb = value / 1024 + (value % 1024 >= 512 ? 1 : 0);
    else
        kb = floorDiv(value + 512, 1024);
    return RcString::format("%" PRId64 " KB", kb);
}

RcString formatCount64(int64_t value)
{
    return RcString::format("%" PRId64, value);
}

RcString formatGrouped(int32_t value)
{
    return formatGrouped64(value);
}

RcString formatGrouped64(int64_t value)
{
    return grouped(value < 0, magnitudeOf(value));
}

RcString formatBytes64(int64_t value)
{
    if (value < kKiB)
        return RcString::format("%" PRId64 " B", value);
    if (value < kMiB)
        return RcString::format("%.2f KB", static_cast<double>(value) / kKiB);
    if (value < kGiB)
        return RcString::format("%.2f MB", static_cast<double>(value) / kMiB);
    if (value < kTiB)
        return RcString::format("%.2f GB", static_cast<double>(value) / kGiB);
    // The last unit is open-ended: 2^50 gives "1024.00 TB".
    return RcString::format("%.2f TB", static_cast<double>(value) / kTiB);
}

} // namespace bv
