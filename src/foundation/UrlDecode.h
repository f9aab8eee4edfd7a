#pragma once

#include "foundation/RcString.h"

#include <cstddef>
#include <string_view>

namespace bv {

// Escaped URL text (percent and backslash escapes; Shift_JIS, EUC-JP, ISO-2022-JP or UTF-8
// guessed for each piece separately) turned into plain Shift_JIS for display and comparison.
// Only the first UrlTextLimit bytes of the text are used (it ends at its first NUL, as does the
// result). Never fails; works in one fixed buffer on the stack.
RcString decodeUrlText(std::string_view text);
// True when decodeUrlText gives the text itself: no '%', backslash or NUL, and short enough
// not to be cut.
bool decodesToItself(std::string_view text) noexcept;

// Only the backslash escapes (\xHH), with the same cut: the text stays a URL.
RcString unescapeUrlText(std::string_view text);

constexpr size_t UrlBufferSize = 1024;
constexpr size_t UrlTextLimit = UrlBufferSize - 2;

// The steps of decodeUrlText, each in place on `length` bytes, returning the new length (never
// more than `length`).
// "\x" and two characters become one byte: 16 * first + second (modulo 256), where a character
// that is no hexadecimal digit counts as 46.
size_t unescapeBackslashHex(char *buffer, size_t length) noexcept;
// Splits at runs of blank, '"', '&' and '+' and decodes every segment holding '%', a byte of
// 0x80 or above or ESC to Shift_JIS.
size_t decodeUrlSegments(char *buffer, size_t length) noexcept;
// Percent decoding of one segment, then the encoding guess by cost and the conversion of the
// encoded part to EUC-JP. The result never grows past the segment's own bytes.
size_t decodeSegment(char *segment, size_t length) noexcept;

} // namespace bv
