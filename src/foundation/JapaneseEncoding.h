#pragma once

#include "foundation/RcString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bv {

// What detectJapaneseEncoding decides about a text.
enum JapaneseEncoding : int
{
    EncodingUndecided = 0,
    EncodingEucJp = 1,
    EncodingShiftJis = 2,
    EncodingIso2022Jp = 4,
};

// Scans for the first decisive byte: ESC '$' gives ISO-2022-JP, 0x81-0x9F Shift_JIS, 0xA1-0xDF
// EUC-JP; any other byte of 0x80 or above gives Shift_JIS when the byte after it is 0xA0 or
// below (the end of the text counts as its NUL). No decisive byte gives EncodingUndecided.
int detectJapaneseEncoding(std::string_view text) noexcept;

// In-place conversions to Shift_JIS. Both only shrink or keep the length, return the new length
// and stop at `length`: a lead byte (or 0x8E, or a two-byte-mode byte) without its partner is
// kept as it is.
size_t jisToShiftJis(char *text, size_t length) noexcept;
size_t eucToShiftJis(char *text, size_t length) noexcept;
RcString jisToShiftJis(std::string_view text);
RcString eucToShiftJis(std::string_view text);

// The standard arithmetic between a JIS X 0208 row/cell pair (0x21-0x7E each) and its
// Shift_JIS code. EUC-JP is the JIS pair with the top bit set on both bytes.
constexpr void jisPairToShiftJis(unsigned char row, unsigned char cell, unsigned char &lead,
                                 unsigned char &trail)
{
    lead = static_cast<unsigned char>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
    if (row & 1)
        trail = static_cast<unsigned char>(cell + (cell >= 0x60 ? 0x20 : 0x1F));
    else
        trail = static_cast<unsigned char>(cell + 0x7E);
}

// For a lead of 0x81-0x9F or 0xE0-0xEF and a trail of 0x40-0xFC other than 0x7F.
constexpr void shiftJisToJisPair(unsigned char lead, unsigned char trail, unsigned char &row,
                                 unsigned char &cell)
{
    unsigned int l = lead >= 0xE0 ? lead - 0x40u : lead;
    row = static_cast<unsigned char>((l - 0x81) * 2 + 0x21);
    if (trail >= 0x9F) {
        ++row;
        cell = static_cast<unsigned char>(trail - 0x7E);
    } else {
        cell = static_cast<unsigned char>(trail - (trail >= 0x80 ? 0x20 : 0x1F));
    }
}

constexpr bool isJisByte(unsigned char c)
{
    return c >= 0x21 && c <= 0x7E;
}
constexpr bool isEucByte(unsigned char c)
{
    return c >= 0xA1 && c <= 0xFE;
}
// Lead bytes whose pairs lie in the 94 rows of JIS X 0208 (and so have an EUC-JP form).
constexpr bool isShiftJisRowLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}
constexpr bool isShiftJisTrail(unsigned char c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

} // namespace bv
