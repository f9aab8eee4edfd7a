#pragma once

#include <string_view>

namespace bv {

// Result codes of the wildcard matcher. Negative codes are pattern errors.
enum WildcardResult : int
{
    WildcardNoMatch = 0,
    WildcardMatch = 1,
    WildcardTrailingBackslash = -1, // the pattern ends with a single backslash
    WildcardUnclosedSet = -2,       // a '[' set is not closed before the end of the pattern
    WildcardUnterminatedRange = -3, // a range ends with ']' right after its '-'
};

// Matches the whole text against the whole pattern, byte by byte (Shift_JIS text is compared
// as bytes). Syntax: '*' any run, '?' one byte, '[set]' / '[^set]' with members and ranges,
// '\x' the byte x. ASCII letters compare without case. Returns 1, 0 or a negative error code;
// an error beyond the point where the match fails is not reported. Allocates nothing.
int wildcardMatch(std::string_view pattern, std::string_view text) noexcept;

// Validates a pattern: the first syntax error of any element (in pattern order), else the result
// of matching the pattern against itself written twice. Negative means invalid.
int wildcardCheck(std::string_view pattern) noexcept;

// The message for a result code (its absolute value is used).
const char *wildcardErrorText(int code) noexcept;

} // namespace bv
