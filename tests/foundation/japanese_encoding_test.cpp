#include "foundation/JapaneseEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace bv;

namespace {

struct DetectCase
{
    std::string text;
    int expected;
};

TEST(DetectJapaneseEncoding, DecidesAtFirstDecisiveByte)
{
    const DetectCase cases[] = {
        {"", EncodingUndecided},
        {"plain ascii", EncodingUndecided},
        {"\x1b(B", EncodingUndecided},
        {"\x1b$B$\"", EncodingIso2022Jp},
        {"a\x1b$B\x82\xA0", EncodingIso2022Jp},
        {"\x82\xA0", EncodingShiftJis},
        {"\xA4\xA2", EncodingEucJp},
        {"\xDF", EncodingEucJp},
        {"\xE0\x40", EncodingShiftJis},     // any other high byte before a low one
        {"\xE0\xE0\x40", EncodingShiftJis}, // the first E0 is undecided, the second decides
        {"\xF0\xF0", EncodingShiftJis},     // the end of the text counts as its NUL
        {"\xE9", EncodingShiftJis},
        {"\xFE\xFE\xFE\xA4", EncodingEucJp}, // scan goes on past undecided bytes
        {std::string("\x80\x00", 2), EncodingShiftJis},
    };
    for (const DetectCase &c : cases)
        EXPECT_EQ(detectJapaneseEncoding(c.text), c.expected) << testing::PrintToString(c.text);
}

struct ConvertCase
{
    std::string input;
    std::string expected;
};

TEST(JisToShiftJis, ConvertsTwoByteModeAndDropsEscapes)
{
    const ConvertCase cases[] = {
        {"\x1b$B$\"\x1b(B", "\x82\xA0"},
        {"a\x1b$B$\"$$\x1b(Bb", "a\x82\xA0\x82\xA2"
                                "b"},
        {"\x1b$@0!\x1b(J", "\x88\x9F"}, // 0x3021 is the first kanji
        {"\x1b$B$\"\x0f$\"", "\x82\xA0$\""},
        {"\x1b$B$\"\x0e$\"", "\x82\xA0$\""},
        {"\x1b$B$\"\x1b(I$\"", "\x82\xA0$\""},
        {"\x1b$B$", "$"},       // a two-byte-mode byte without partner stays
        {"\x1b$B$ $", "$ $"},   // a blank is no JIS byte
        {"\x1b(Zx", "\x1b(Zx"}, // unknown escapes are copied
        {"\x1b$", "\x1b$"},     // a cut escape too
        {"no escapes", "no escapes"},
        {"\x1b$B~~", "\xEF\xFC"}, // the last cell of the last row
    };
    for (const ConvertCase &c : cases)
        EXPECT_EQ(jisToShiftJis(c.input).str(), c.expected) << testing::PrintToString(c.input);
}

TEST(EucToShiftJis, ConvertsPairsAndSingleShift)
{
    const ConvertCase cases[] = {
        {"\xA4\xA2", "\x82\xA0"},
        {"x\xA4\xA2\xA4\xA4y", "x\x82\xA0\x82\xA2y"},
        {"\xA1\xA1", "\x81\x40"},
        {"\xB0\xA1", "\x88\x9F"},
        {"\xF5\xA1", "\xEB\x40"}, // rows beyond the standard set still follow the arithmetic
        {"\xFE\xFE", "\xEF\xFC"},
        {"\x8E\xB1", "\xB1"}, // half-width katakana
        {"\xA4", "\xA4"},     // lead without partner
        {"\x8E", "\x8E"},     // single shift without partner
        {"\xA4"
         "A",
         "\xA4"
         "A"}, // an ASCII byte is no partner
        {"\xFF\xA1", "\xFF\xA1"},
        {"\x8F\xA2\xAF", "\x8F\x81\xAD"}, // the three-byte set is not known: pair after 0x8F
        {"ascii", "ascii"},
    };
    for (const ConvertCase &c : cases)
        EXPECT_EQ(eucToShiftJis(c.input).str(), c.expected) << testing::PrintToString(c.input);
}

TEST(JisArithmetic, RoundTripsEveryRowAndCell)
{
    for (unsigned row = 0x21; row <= 0x7E; ++row) {
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            unsigned char lead = 0, trail = 0, r = 0, c = 0;
            jisPairToShiftJis(static_cast<unsigned char>(row), static_cast<unsigned char>(cell),
                              lead, trail);
            ASSERT_TRUE(isShiftJisRowLead(lead)) << row << " " << cell;
            ASSERT_TRUE(isShiftJisTrail(trail)) << row << " " << cell;
            shiftJisToJisPair(lead, trail, r, c);
            ASSERT_EQ(r, row);
            ASSERT_EQ(c, cell);
        }
    }
}

} // namespace
