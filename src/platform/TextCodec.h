#pragma once

#include <string>
#include <string_view>

namespace bv {

// Conversions between the system's code page 932 texts and Unicode, used only at the edges
// (widgets, clipboard, file names, terminal output). Bytes that are not valid code page 932
// become U+FFFD each; Unicode that code page 932 cannot hold becomes '?'.
//
// File names are the system's bytes and may hold any character, so their conversions keep a
// character that code page 932 cannot hold as the byte 0xFD (never valid code page 932, not
// even as a second byte) followed by its UTF-8 bytes. The decoders below give such a character
// back exactly, so the name opens, shows and is stored as it is; Japanese and ASCII names are
// plain code page 932 as before.
std::string cp932ToUtf8(std::string_view text);
std::string utf8ToCp932(std::string_view text);
std::u16string cp932ToUtf16(std::string_view text);
std::string utf16ToCp932(std::u16string_view text);
// The file name forms: unmappable characters kept as 0xFD and their UTF-8 bytes (a byte that
// is no UTF-8 still becomes '?').
std::string utf8ToCp932Name(std::string_view text);
std::string utf16ToCp932Name(std::u16string_view text);
inline constexpr unsigned char kKeptCharacterMark = 0xFD;

// The code page 932 form of a UTF-8 literal of the program's own texts, converted once and kept
// for the life of the process: sj("中止") is a NUL-terminated Shift_JIS text.
const char *sj(const char *utf8Literal);

} // namespace bv
