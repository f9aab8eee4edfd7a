#include "foundation/Wildcard.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using bv::wildcardCheck;
using bv::wildcardErrorText;
using bv::wildcardMatch;

namespace {

struct MatchCase
{
    const char *pattern;
    const char *text;
    int expected;
};

class WildcardMatchTest : public testing::TestWithParam<MatchCase>
{
};

TEST_P(WildcardMatchTest, GivesResultCode)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(wildcardMatch(c.pattern, c.text), c.expected)
        << "pattern '" << c.pattern << "' text '" << c.text << "'";
}

const MatchCase kMatchCases[] = {
    // Suffix patterns and case.
    {"*.htm", "INDEX.HTM", 1},
    {"*.htm", "index.htm", 1},
    {"*.htm", "index.html", 0},
    {"*.htm*", "index.html", 1},
    {"*.htm*", "INDEX.HTM", 1},
    // No implicit star.
    {"/favicon.ico", "/favicon.ico", 1},
    {"/favicon.ico", "/FAVICON.ICO", 1},
    {"/favicon.ico", "/img/favicon.ico", 0},
    {"/favicon.ico", "/favicon.icox", 0},
    // Several segments: leftmost matches, the last one flush with the end.
    {"a*b*c", "abc", 1},
    {"a*b*c", "aXbYc", 1},
    {"a*b*c", "abcabc", 1},
    {"a*b*c", "acb", 0},
    {"*abc", "abcabc", 1},
    {"*a?", "abab", 1},
    {"*ab*ab", "xabyab", 1},
    {"*ab*ab", "aab", 0},
    {"*ab*b", "abb", 1},
    {"a*", "a", 1},
    {"a*", "ba", 0},
    {"*a", "bab", 0},
    {"a**b", "ab", 1},
    // Sets and ranges.
    {"[A-Z]*", "x", 1},
    {"[A-Z]*", "Hello", 1},
    {"[A-Z]*", "[x", 0},
    {"[A-Z]*", "1abc", 0},
    {"[A-Z]*", "", 0},
    {"[a-c]x", "Bx", 1},
    {"[a-c]x", "dx", 0},
    {"[c-a]", "b", 1},
    {"[^a-c]", "d", 1},
    {"[^a-c]", "B", 0},
    {"[xyz]", "Y", 1},
    {"[-a]", "-", 1},
    {"[\\]]", "]", 1},
    {"[a\\-z]", "-", 1},
    {"[a\\-z]", "b", 0},
    {"[]abc", "abc", 0},
    {"[]abc", "]abc", 0},
    {"[]abc", "xabc", 0},
    {"[^]x", "ax", 1},
    {"[^]x", "xx", 1},
    {"[^]x", "x", 0},
    {"[^]x", "abx", 0},
    // Escapes and single bytes.
    {"\\*", "*", 1},
    {"\\*", "a", 0},
    {"\\*", "**", 0},
    {"\\?\\[\\\\", "?[\\", 1},
    {"\\A", "a", 1},
    {"?", "a", 1},
    {"?", "", 0},
    {"?", "ab", 0},
    {"a?c", "abc", 1},
    // Empty pattern and lone star.
    {"", "", 1},
    {"", "a", 0},
    {"*", "", 1},
    {"*", "anything", 1},
    {"**", "", 1},
    // Shift_JIS bytes compare exactly.
    {"\x82\xA0*", "\x82\xA0xyz", 1},
    {"\x82\xA0", "\x82\xA1", 0},
    {"[\x81-\x9F]?", "\x88\x9F", 1},
    {"\xE0", "\xC0", 0},
    // Errors are reported only where the walk gets to.
    {"ab\\", "a", 0},
    {"ab\\", "ab", 0},
    {"ab\\", "abc", -1},
    {"a[bc", "x", 0},
    {"a[bc", "ab", -2},
    {"*[", "abc", -2},
    {"a[b-]", "ab", -3},
    {"[ab-]", "a", -3},
    {"[a-", "a", -2},
    {"[a\\", "a", -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, WildcardMatchTest, testing::ValuesIn(kMatchCases));

struct CheckCase
{
    const char *pattern;
    int expected;
};

class WildcardCheckTest : public testing::TestWithParam<CheckCase>
{
};

TEST_P(WildcardCheckTest, ReportsFirstSyntaxError)
{
    const CheckCase &c = GetParam();
    EXPECT_EQ(wildcardCheck(c.pattern), c.expected) << "pattern '" << c.pattern << "'";
}

const CheckCase kCheckCases[] = {
    {"a\\", -1},   {"a[bc", -2},   {"a[b-]", -3}, {"x[a-", -2},  {"[\\", -1},
    {"[a-\\", -1}, {"[b-]\\", -3}, {"\\[b-]", 0}, {"a\\*[", -2}, {"*.htm", 1},
    {"", 1},       {"*", 1},       {"\\\\", 0},   {"[]abc", 0},  {"a", 0},
    {"b*a[", -2},  {"zz*q\\", -1}, {"[^]", 0},    {"[a-c]", 0},  {"a*a", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, WildcardCheckTest, testing::ValuesIn(kCheckCases));

TEST(WildcardCheck, ValidPatternMatchesAgainstItselfTwice)
{
    for (const char *pattern : {"*.htm", "a", "a*", "*a", "?", "??", "[ab]*", "\\\\x", "*x*"}) {
        std::string twice = std::string(pattern) + pattern;
        EXPECT_EQ(wildcardCheck(pattern), wildcardMatch(pattern, twice)) << pattern;
    }
}

TEST(WildcardErrorText, UsesAbsoluteValue)
{
    const std::string backslash = "'\\' occurred at end of string (expected another character)";
    const std::string internal = "INTERNAL ERROR: unrecognized wildcard error";
    EXPECT_EQ(wildcardErrorText(-1), backslash);
    EXPECT_EQ(wildcardErrorText(1), backslash);
    EXPECT_STREQ(wildcardErrorText(-2), "expected ']' to close character class");
    EXPECT_STREQ(wildcardErrorText(-3), "character range was not terminated (']' just after '-')");
    EXPECT_EQ(wildcardErrorText(0), internal);
    EXPECT_EQ(wildcardErrorText(-4), internal);
    EXPECT_EQ(wildcardErrorText(INT_MIN), internal);
}

} // namespace
