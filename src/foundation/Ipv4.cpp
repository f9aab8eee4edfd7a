/*
 * Converts IPv4 addresses between text and a 32-bit number, keeping no state between calls.
 * Parsing walks the text once, collects up to four numbers, then checks their ranges and packs
 * them, because how many bytes the last number fills is known only when the count is. Formatting
 * writes into a buffer of the caller, and the string version wraps that.
 */
#include "foundation/Ipv4.h"

#include <cstdio>
#include <cstring>

namespace bv {

namespace {

bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The 99 lies above both bases in use, so a character that is no digit fails the caller's d >=
// base test and ends the part.
int digitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

} // namespace

Ipv4Address parseDottedQuad(std::string_view text)
{
    uint32_t parts[4] = {};
    int count = 0;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        if (i >= n || !(text[i] >= '0' && text[i] <= '9'))
            return kNoAddress;
        unsigned base = 10;
        // A lone "0" takes the octal path: the zero is already consumed and no digit has to
        // follow, so the value stays 0.
        if (text[i] == '0') {
            ++i;
            if (i < n && (text[i] == 'x' || text[i] == 'X')) {
                base = 16;
                ++i;
            } else {
                base = 8;
            }
        }
        uint64_t value = 0;
        while (i < n) {
            int d = digitValue(static_cast<unsigned char>(text[i]));
            if (d >= static_cast<int>(base)) {
                // 8 and 9 inside an octal part make the text no address.
                if (base == 8 && d < 10)
                    return kNoAddress;
                break;
            }
            value = value * base + static_cast<unsigned>(d);
            // Testing after each digit keeps value below 2^32 before the next multiplication, so
            // the 64-bit sum cannot overflow.
            if (value > 0xFFFFFFFFu)
                return kNoAddress;
            ++i;
        }
        if (count == 4)
            return kNoAddress;
        parts[count++] = static_cast<uint32_t>(value);
        if (i < n && text[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    // White space ends the address; whatever follows it is not looked at.
    if (i < n && !isBlank(static_cast<unsigned char>(text[i])))
        return kNoAddress;
    // Every part before the last is one byte; the last fills what is left.
    static const uint32_t lastLimit[4] = {0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
    for (int k = 0; k + 1 < count; ++k) {
        if (parts[k] > 0xFF)
            return kNoAddress;
    }
    if (parts[count - 1] > lastLimit[count - 1])
        return kNoAddress;
    // "10.1.2" has three parts, so the last may reach 0xFFFF: 10 << 24, 1 << 16 and 2 give
    // 0x0A010002, which is 10.1.0.2.
    uint32_t address = parts[count - 1];
    for (int k = 0; k + 1 < count; ++k)
        address |= parts[k] << (24 - 8 * k);
    return address;
}

size_t formatDottedQuad(Ipv4Address address, char *out)
{
    int len = std::snprintf(out, 16, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                            (address >> 8) & 0xFF, address & 0xFF);
    return static_cast<size_t>(len);
}

RcString dottedQuad(Ipv4Address address)
{
    char buffer[16];
    size_t len = formatDottedQuad(address, buffer);
    return RcString(buffer, len);
}

} // namespace bv
