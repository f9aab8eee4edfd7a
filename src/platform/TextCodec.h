#pragma once

#include <string>
#include <string_view>

namespace bv {

// Conversions between the system's code page 932 texts and Unicode, used only at the edges
// (widgets, clipboard, file names, terminal output). Bytes that are not valid code page 932
// become U+FFFD each; Unicode that code page 932 cannot hold becomes '?'.
std::string cp932ToUtf8(std::string_view text);
std::string utf8ToCp932(std::string_view text);
std::u16string cp932ToUtf16(std::string_view text);
std::string utf16ToCp932(std::u16string_view text);

// The code page 932 form of a UTF-8 literal of the program's own texts, converted once and kept
// for the life of the process: sj("中止") is a NUL-terminated Shift_JIS text.
const char *sj(const char *utf8Literal);

} // namespace bv
