#pragma once

namespace bv {

// Lead byte of a code page 932 double-byte character. Its trail byte may be any of 0x40-0xFC,
// '\\' and ASCII letters included, so a scan byte by byte must step over it and never take it
// for one of them.
constexpr bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace bv
