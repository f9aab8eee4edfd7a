#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

using namespace bv;

namespace {

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

TEST(TextCodec, InvalidSingleBytesBecomeOneReplacementEach)
{
    for (unsigned char b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF}) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp932ToUtf8(one), kReplacement) << int(b);
        EXPECT_EQ(cp932ToUtf8("a" + one + "b"), "a" + kReplacement + "b") << int(b);
        EXPECT_EQ(cp932ToUtf16(one), std::u16string(1, u'\uFFFD')) << int(b);
    }
    EXPECT_EQ(cp932ToUtf8("\xFD\xFE\xFF"), kReplacement + kReplacement + kReplacement);
    EXPECT_EQ(cp932ToUtf8("\x82"), kReplacement);          // lead byte at the end
    EXPECT_EQ(cp932ToUtf8("\x82 x"), kReplacement + " x"); // lead byte without a trail
}

struct Pair
{
    std::string cp932;
    std::string utf8;
};

TEST(TextCodec, UsesMicrosoftMapping)
{
    const Pair pairs[] = {
        {"\x81\x60", "\xEF\xBD\x9E"}, // FULLWIDTH TILDE, not WAVE DASH
        {"\x81\x5F", "\xEF\xBC\xBC"}, // FULLWIDTH REVERSE SOLIDUS
        {"\x81\x61", "\xE2\x88\xA5"}, // PARALLEL TO
        {"\x5C", "\x5C"},             // the backslash stays a backslash
        {"\x7E", "\x7E"},
        {"\x82\xA0", "\xE3\x81\x82"},
        {"\xB1", "\xEF\xBD\xB1"},     // half-width katakana
        {"\x87\x40", "\xE2\x91\xA0"}, // NEC special: circled one
    };
    for (const Pair &p : pairs) {
        EXPECT_EQ(cp932ToUtf8(p.cp932), p.utf8) << testing::PrintToString(p.cp932);
        EXPECT_EQ(utf8ToCp932(p.utf8), p.cp932) << testing::PrintToString(p.utf8);
    }
    EXPECT_EQ(utf8ToCp932("\xE3\x80\x9C"), "\x81\x60"); // WAVE DASH is taken as the tilde
}

TEST(TextCodec, RoundTrips)
{
    const std::string utf8 = "ログファイル 漢字 ｱｲｳ abc\\~ ①";
    std::string cp932 = utf8ToCp932(utf8);
    EXPECT_EQ(cp932ToUtf8(cp932), utf8);
    std::u16string utf16 = cp932ToUtf16(cp932);
    EXPECT_EQ(utf16, u"ログファイル 漢字 ｱｲｳ abc\\~ ①");
    EXPECT_EQ(utf16ToCp932(utf16), cp932);
    EXPECT_EQ(cp932ToUtf8(""), "");
    EXPECT_EQ(utf8ToCp932(""), "");
    std::string longText;
    for (int i = 0; i < 3000; ++i)
        longText += "\x82\xA0x";
    EXPECT_EQ(utf8ToCp932(cp932ToUtf8(longText)), longText);
}

TEST(TextCodec, UnmappableUnicodeBecomesOneQuestionMarkEach)
{
    EXPECT_EQ(utf8ToCp932("a\xC3\xA9z"), "a?z");       // e with acute
    EXPECT_EQ(utf8ToCp932("\xF0\x9F\x98\x80!"), "?!"); // an emoji
    EXPECT_EQ(utf8ToCp932("\xE3\x81"), "?");           // a cut sequence
    EXPECT_EQ(utf8ToCp932("\x80\x80x"), "?x");         // stray continuation bytes
    EXPECT_EQ(utf16ToCp932(u"\xD800x"), "?x");         // a lone surrogate
    EXPECT_EQ(utf16ToCp932(u"\U0001F600"), "?");
}

TEST(TextCodec, FileNamesKeepEveryCharacter)
{
    const std::string names[] = {
        "/var/log/access.log",               // ASCII
        "/home/ログ/アクセス.log",           // Japanese
        "/home/jos\xC3\xA9/caf\xC3\xA9.log", // e with acute, in the folder too
        "/tmp/\xED\x95\x9C\xEA\xB8\x80.log", // Hangul
        "/tmp/\xF0\x9F\x98\x80 smile.log",   // an emoji
    };
    for (const std::string &utf8 : names) {
        const std::string cp932 = utf8ToCp932Name(utf8);
        EXPECT_EQ(cp932ToUtf8(cp932), utf8) << utf8;
        const std::u16string wide = cp932ToUtf16(cp932);
        EXPECT_EQ(utf16ToCp932Name(wide), cp932) << utf8;
    }
    // Japanese and ASCII names are the plain code page 932 text, as the settings hold them.
    EXPECT_EQ(utf8ToCp932Name("/home/ログ/a.log"), utf8ToCp932("/home/ログ/a.log"));
    EXPECT_EQ(utf8ToCp932Name("caf\xC3\xA9"), "caf\xFD\xC3\xA9");
    EXPECT_EQ(cp932ToUtf16("caf\xFD\xC3\xA9"), u"café");
    EXPECT_EQ(utf8ToCp932Name("\x80x"), "?x"); // no UTF-8: as before
}

TEST(TextCodec, SjCachesConvertedLiterals)
{
    const char *first = sj("中止");
    EXPECT_STREQ(first, "\x92\x86\x8E\x7E");
    EXPECT_EQ(sj("中止"), first);
}

} // namespace
