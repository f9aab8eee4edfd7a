#include "foundation/JapaneseEncoding.h"
#include "foundation/UnicodeToEucTable.h"
#include "foundation/UrlDecode.h"
#include "platform/TextCodec.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace bv;

namespace {

const std::string kA = "\x82\xA0"; // あ in Shift_JIS

std::string repeat(const std::string &piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct DecodeCase
{
    const char *name;
    std::string input;
    std::string expected;
};

class DecodeUrlTextTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeUrlTextTest, Decodes)
{
    const DecodeCase &c = GetParam();
    EXPECT_EQ(decodeUrlText(c.input).str(), c.expected) << testing::PrintToString(c.input);
}

const DecodeCase kDecodeCases[] = {
    // The three percent-encoded encodings and ISO-2022-JP.
    {"ShiftJis", "%82%A0", kA},
    {"EucJp", "%A4%A2", kA},
    {"Utf8", "%E3%81%82", kA},
    {"Utf8Lower", "%e3%81%82", kA},
    {"Jis", "%1B%24B%24%22%1B%28B", kA},
    {"JisRawEscapes", "%41\x1b$B$$$*\x1b(B", "A\x82\xA2\x82\xA8"},
    {"ShiftJisKanji", "%8A%BF%8E%9A", "\x8A\xBF\x8E\x9A"}, // 漢字
    {"EucKanji", "%B4%C1%BB%FA", "\x8A\xBF\x8E\x9A"},
    {"Utf8Kanji", "%E6%BC%A2%E5%AD%97", "\x8A\xBF\x8E\x9A"},
    {"ShiftJisHalfWidthKatakana", "%82%A0%B1", kA + "\xB1"},
    {"Utf8WaveDash", "%E3%80%9C", "\x81\x60"},
    {"Utf8FullWidthTilde", "%EF%BD%9E", "\x81\x60"},
    {"Utf8ByteOrderMark", "%EF%BB%BF%E3%81%82", kA},
    {"Utf8YenSign", "%C2%A5%E3%81%82", "\\" + kA},
    {"Utf8Overline", "%E2%80%BE%E3%81%82", "~" + kA},
    // Each piece is guessed on its own; the plain start of a segment stays.
    {"MixedQuery", "q=%82%A0&r=%A4%A2&s=%E3%81%82", "q=" + kA + "&r=" + kA + "&s=" + kA},
    {"PlainPrefix", "/search?word=%82%A0", "/search?word=" + kA},
    // Separators and '+'.
    {"PlusSeparates", "a+b%41", "a+bA"},
    {"BlankSeparates", "a b%41", "a bA"},
    {"QuoteSeparates", "a\"b%41", "a\"bA"},
    {"AmpersandSeparates", "a&b%41", "a&bA"},
    {"SeparatorRun", "%41 +&\"%42", "A +&\"B"},
    {"EscapedPlus", "a%2Bb", "a+b"},
    {"IdeographicSpace", "%A1%A1", "+"},
    {"TwoIdeographicSpaces", "%A4%A2%A1%A1%A1%A1%A4%A2", kA + "++" + kA},
    {"ShiftJisIdeographicSpace", "%81%40%82%A0", "+" + kA},
    // Plain text and backslash escapes.
    {"Empty", "", ""},
    {"Ascii", "/index.html", "/index.html"},
    {"AsciiEscapes", "%41%42", "AB"},
    {"RawEucWithoutPercent", "\xA4\xA2", "\xA4\xA2"},
    {"BackslashHex", "\\x41\\x42", "AB"},
    {"BackslashHexNotDigits", "\\xg1", "\xE1"}, // 16 * 46 + 1 modulo 256
    {"BackslashShort", "\\x4", "\\x4"},
    {"BackslashBare", "a\\", "a\\"},
    {"BackslashUpperX", "\\X41", "\\X41"},
    {"BackslashPercentOnly", "\\x25\\x34\\x31", "%41"},
    {"BackslashPercentThenPercent", "\\x25\\x34\\x31%", "A%"},
    // Malformed percent escapes.
    {"PercentAlone", "%", "%"},
    {"PercentOneChar", "%4", "%4"},
    {"PercentAtEnd", "100%", "100%"},
    {"PercentNoDigit", "%zz", "%zz"},
    {"PercentPercent", "%%41", "%A"},
    {"PercentSecondNotValidated", "%4g", "w"},  // 16 * 4 + ('g' - 48)
    {"PercentSecondBelowZero", "%4 x", "%4 x"}, // the blank splits the segment first
    {"PercentSecondPunct", "%4/", "\x3F"},      // 16 * 4 + ('/' - 48) = 63
    {"PercentNul", "a%00b", "a"},               // the result ends at its NUL
    {"PercentHighSecond", "%F\xA0", "`"},       // 16 * 15 + (0xA0 - 48) mod 256
    {"NulEndsInput", std::string("%41\0%42", 7), "A"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodeUrlTextTest, testing::ValuesIn(kDecodeCases),
                         bv::test::CaseName());

TEST(DecodeUrlText, UsesOnlyFirst1022Bytes)
{
    EXPECT_EQ(decodeUrlText(std::string(2000, 'a')).str(), std::string(1022, 'a'));
    EXPECT_EQ(decodeUrlText(std::string(1022, 'a')).str(), std::string(1022, 'a'));
    // The cut comes before decoding: an escape split by it stays as it is.
    EXPECT_EQ(decodeUrlText(std::string(1021, 'a') + "%41").str(), std::string(1021, 'a') + "%");
    EXPECT_EQ(decodeUrlText(std::string(1019, 'a') + "%41").str(), std::string(1019, 'a') + "A");
    // Long runs of each encoding: whole characters up to the cut.
    EXPECT_EQ(decodeUrlText(repeat("%82%A0", 400)).str(), repeat(kA, 170) + "%8");
    EXPECT_EQ(decodeUrlText(repeat("%A4%A2", 400)).str(), repeat(kA, 170) + "%A");
    std::string utf8 = decodeUrlText(repeat("%E3%81%82", 200)).str();
    EXPECT_EQ(utf8.substr(0, 226), repeat(kA, 113));
}

TEST(DecodeUrlText, PercentAnywhereInInputDecodesSegments)
{
    // A '%' beyond the cut still makes the kept part go through the segment decoding.
    std::string text = "\xA4\xA2" + std::string(1500, 'x') + "%";
    EXPECT_EQ(decodeUrlText(text).str(), kA + std::string(1020, 'x'));
    EXPECT_EQ(decodeUrlText("\xA4\xA2").str(), "\xA4\xA2");
}

TEST(DecodeUrlText, KatakanaModeGrowthIsCutAtTheSegment)
{
    // SO starts a run of bytes that each become two; the output may use the room that the
    // escapes freed and no more, and the text after the segment stays intact.
    std::string result = decodeUrlText("%82%A0%0EABCDEFGHIJ&tail").str();
    EXPECT_EQ(result, kA + "\xC1\xC2\xC3\xC4\xC5\xC6\xC7" + "&tail");
}

TEST(DecodeUrlText, HalfWidthKatakanaBeyondSlackBecomeQuestionMarks)
{
    // One escape frees two bytes: one half-width katakana may grow, the next becomes '?'.
    EXPECT_EQ(decodeUrlText("%82\xA0\xB1\xB2").str(), kA + "\xB1?");
    // A segment without escapes has no room at all.
    EXPECT_EQ(decodeUrlText("\x82\xA0\xB1&%").str(), kA + "?&%");
}

TEST(DecodeUrlText, NeverGrowsAndSurvivesRandomInput)
{
    std::mt19937 random(12345);
    const std::string alphabet = "%%%%0123456789ABCDEFabcdefxg\\+ &\"\x1b\x0e\x0f$(@BJI"
                                 "\x80\x8e\x81\x82\xA0\xA1\xA4\xB1\xC2\xDF\xE0\xE3\xEF\xF0\xFF";
    for (int round = 0; round < 20000; ++round) {
        size_t length = random() % (round % 100 == 0 ? 1500 : 40);
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        RcString decoded = decodeUrlText(text);
        ASSERT_LE(decoded.size(), std::min(text.size(), UrlTextLimit))
            << testing::PrintToString(text);
        ASSERT_LE(unescapeUrlText(text).size(), std::min(text.size(), UrlTextLimit));
    }
}

TEST(UnescapeUrlText, OnlyUndoesBackslashEscapes)
{
    EXPECT_EQ(unescapeUrlText("\\x41%41\\x2541").str(), "A%41%41");
    EXPECT_EQ(unescapeUrlText("%82%A0").str(), "%82%A0");
    EXPECT_EQ(unescapeUrlText(std::string(2000, 'b')).str(), std::string(1022, 'b'));
    EXPECT_EQ(unescapeUrlText("\\x").str(), "\\x");
    EXPECT_EQ(unescapeUrlText("").str(), "");
}

TEST(DecodeSegment, LeavesEucJp)
{
    char segment[] = "%82%A0";
    size_t n = decodeSegment(segment, 6);
    EXPECT_EQ(std::string(segment, n), "\xA4\xA2");
    char utf8[] = "x%E3%81%82";
    n = decodeSegment(utf8, 10);
    EXPECT_EQ(std::string(utf8, n), "x\xA4\xA2");
}

TEST(UnicodeToEucTable, IsSortedAndHoldsTheNamedCharacters)
{
    ASSERT_GT(UnicodeToEucTableSize, 7000u);
    for (size_t i = 1; i < UnicodeToEucTableSize; ++i)
        ASSERT_LE(UnicodeToEucTable[i - 1].unit, UnicodeToEucTable[i].unit) << i;
    struct Named
    {
        uint16_t unit;
        uint8_t euc1, euc2;
    };
    for (Named n : {Named{0x3042, 0xA4, 0xA2}, Named{0xFF5E, 0xA1, 0xC1}, Named{0x2225, 0xA1, 0xC2},
                    Named{0x005C, 0xA1, 0xC0}, Named{0xFF3C, 0xA1, 0xC0}, Named{0x4E9C, 0xB0, 0xA1},
                    Named{0x301C, 0xA1, 0xC1}}) {
        const UnicodeEucEntry *e = findUnicodeToEuc(n.unit);
        ASSERT_NE(e, nullptr) << std::hex << n.unit;
        EXPECT_EQ(e->euc[0], n.euc1) << std::hex << n.unit;
        EXPECT_EQ(e->euc[1], n.euc2) << std::hex << n.unit;
    }
    EXPECT_EQ(findUnicodeToEuc(0x0041), nullptr);
    EXPECT_EQ(findUnicodeToEuc(0xE000), nullptr); // user-defined area
    EXPECT_EQ(findUnicodeToEuc(0xFFFF), nullptr);
}

TEST(UnicodeToEucTable, AgreesWithCodePage932)
{
    // Every double-byte code inside the JIS rows has its entry, and every entry names a code
    // that code page 932 decodes to its unit or encodes its unit to.
    auto sjisOf = [](uint8_t e1, uint8_t e2) {
        unsigned char lead = 0, trail = 0;
        jisPairToShiftJis(e1 & 0x7F, e2 & 0x7F, lead, trail);
        return std::string{static_cast<char>(lead), static_cast<char>(trail)};
    };
    for (size_t i = 0; i < UnicodeToEucTableSize; ++i) {
        const UnicodeEucEntry &e = UnicodeToEucTable[i];
        std::string code = sjisOf(e.euc[0], e.euc[1]);
        std::u16string unit(1, static_cast<char16_t>(e.unit));
        bool decodes = cp932ToUtf16(code) == unit;
        bool encodes = utf16ToCp932(unit) == code;
        EXPECT_TRUE(decodes || encodes || e.unit == 0x5C) << std::hex << e.unit;
    }
    size_t codes = 0;
    for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            std::u16string unit = cp932ToUtf16(code);
            if (unit.size() != 1 || unit[0] == 0xFFFD)
                continue;
            ++codes;
            unsigned char row = 0, cell = 0;
            shiftJisToJisPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail),
                              row, cell);
            bool found = false;
            for (const UnicodeEucEntry *e = findUnicodeToEuc(unit[0]);
                 e && e < UnicodeToEucTable + UnicodeToEucTableSize && e->unit == unit[0]; ++e)
                found = found || (e->euc[0] == (row | 0x80) && e->euc[1] == (cell | 0x80));
            EXPECT_TRUE(found) << std::hex << lead << trail;
        }
    }
    EXPECT_GT(codes, 7000u);
}

} // namespace
