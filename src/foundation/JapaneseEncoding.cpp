/*
 * Guesses the encoding of Japanese text and rewrites JIS or EUC-JP bytes as Shift_JIS. The
 * conversions do not call the detector; choosing one is up to the caller. The in-place versions
 * read at r and write at w, and since no step writes more bytes than it reads, w never passes r
 * and unread input is not overwritten. The string versions run them on a private copy.
 */
#include "foundation/JapaneseEncoding.h"

#include <string>

namespace bv {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kSingleShift2 = 0x8E;

unsigned char byteAt(const char *text, size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

} // namespace

int detectJapaneseEncoding(std::string_view text) noexcept
{
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == kEsc) {
            // An ESC before another byte decides nothing, and the scan goes on with that byte.
            if (next == 0x24)
                return EncodingIso2022Jp;
        } else if (c >= 0x81 && c <= 0x9F) {
            return EncodingShiftJis;
        } else if (c >= 0xA1 && c <= 0xDF) {
            return EncodingEucJp;
        } else if (c >= 0x80 && next <= 0xA0) {
            // E0 40 is decided here. E0 A1 is not: the scan moves on one byte and A1 then gives
            // EUC-JP.
            return EncodingShiftJis;
        }
    }
    return EncodingUndecided;
}

size_t jisToShiftJis(char *text, size_t length) noexcept
{
    size_t r = 0;
    size_t w = 0;
    // The text starts in single-byte mode. The sequences that switch the mode are consumed without
    // being written.
    bool twoByte = false;
    while (r < length) {
        unsigned char c = byteAt(text, r);
        if (c == kEsc && r + 2 < length) {
            unsigned char a = byteAt(text, r + 1);
            unsigned char b = byteAt(text, r + 2);
            if (a == '$' && (b == 'B' || b == '@')) {
                twoByte = true;
                r += 3;
                continue;
            }
            if (a == '(' && (b == 'B' || b == 'J' || b == 'I')) {
                twoByte = false;
                r += 3;
                continue;
            }
        }
        if (c == kShiftOut || c == kShiftIn) {
            twoByte = false;
            ++r;
            continue;
        }
        // Both bytes must be in range, so a line break in two-byte mode is copied alone and
        // pairing starts afresh after it.
        if (twoByte && isJisByte(c) && r + 1 < length && isJisByte(byteAt(text, r + 1))) {
            unsigned char lead = 0;
            unsigned char trail = 0;
            // 24 22 becomes 82 A0: the lead is (0x25 >> 1) + 0x70, and for an even row the trail
            // is 0x22 + 0x7E.
            jisPairToShiftJis(c, byteAt(text, r + 1), lead, trail);
            text[w++] = static_cast<char>(lead);
            text[w++] = static_cast<char>(trail);
            r += 2;
            continue;
        }
        text[w++] = static_cast<char>(c);
        ++r;
    }
    return w;
}

size_t eucToShiftJis(char *text, size_t length) noexcept
{
    size_t r = 0;
    while (r < length && byteAt(text, r) < 0x80) // ASCII stays as it is
        ++r;
    // The ASCII prefix already stands where it belongs, so writing starts where reading stopped.
    size_t w = r;
    while (r < length) {
        unsigned char c = byteAt(text, r);
        // A pair needs an EUC-JP second byte: taking any byte as the partner would swallow the
        // ASCII byte after a stray high byte.
        if (isEucByte(c) && r + 1 < length && isEucByte(byteAt(text, r + 1))) {
            unsigned char lead = 0;
            unsigned char trail = 0;
            // Clearing the top bits turns A4 A2 into the JIS pair 24 22, which gives 82 A0.
            jisPairToShiftJis(c & 0x7F, byteAt(text, r + 1) & 0x7F, lead, trail);
            text[w++] = static_cast<char>(lead);
            text[w++] = static_cast<char>(trail);
            r += 2;
            continue;
        }
        if (c == kSingleShift2 && r + 1 < length) {
            // The prefix is dropped, so 8E B1 shrinks to the single byte B1.
            text[w++] = text[r + 1]; // half-width katakana
            r += 2;
            continue;
        }
        text[w++] = static_cast<char>(c);
        ++r;
    }
    return w;
}

RcString jisToShiftJis(std::string_view text)
{
    std::string copy(text);
    // The conversion leaves the copy's storage in place, so the pointer is good whichever argument
    // is evaluated first.
    return RcString(copy.data(), jisToShiftJis(copy.data(), copy.size()));
}

RcString eucToShiftJis(std::string_view text)
{
    std::string copy(text);
    return RcString(copy.data(), eucToShiftJis(copy.data(), copy.size()));
}

} // namespace bv
