#include "logs/ChunkLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace bv;

namespace {

ScannedLine dated(FileOffset length, int64_t size, uint8_t day)
{
    ScannedLine line;
    line.length = length;
    line.size = size;
    line.key = DayKey{day, 4, 2004};
    line.dated = true;
    return line;
}

ScannedLine undated(FileOffset length)
{
    ScannedLine line;
    line.length = length;
    return line;
}

// Appends the lines one after the other from `first` and reads them back.
void expectRoundTrip(ChunkLines &chunk, FileOffset begin, FileOffset first,
                     const std::vector<ScannedLine> &lines)
{
    chunk.reset(begin);
    FileOffset start = first;
    for (const ScannedLine &line : lines) {
        chunk.append(start, line);
        start += line.length;
    }
    ASSERT_EQ(chunk.size(), lines.size());
    ChunkLines::Reader reader(chunk);
    ScannedLine back;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(reader.next(back)) << i;
        EXPECT_EQ(back.length, lines[i].length) << i;
        ASSERT_EQ(back.dated, lines[i].dated) << i;
        if (back.dated) {
            EXPECT_EQ(back.size, lines[i].size) << i;
            EXPECT_TRUE(back.key == lines[i].key) << i;
        }
    }
    EXPECT_FALSE(reader.next(back));
}

constexpr FileOffset kSpan = ChunkLines::kMaxSpan;

TEST(ChunkLines, GivesBackEachLineAsScanned)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // Sizes at the edges of what a line holds itself; days that change, return, and stand on
    // both sides of undated lines.
    const std::vector<ScannedLine> sizes = {
        dated(90, 0, 1),
        dated(91, 1, 1),
        undated(1),
        dated(92, 0xFFFFFFFE, 1),
        dated(93, 0xFFFFFFFF, 2),
        dated(94, 0x100000000, 2),
        dated(95, -1, 1),
        undated(40),
        dated(96, kMax, 1),
        dated(97, kMin, 3),
        dated(98, 7, 3),
        undated(2),
    };
    ChunkLines chunk;
    for (FileOffset begin : {FileOffset(0), FileOffset(5) << 30}) {
        SCOPED_TRACE(begin);
        expectRoundTrip(chunk, begin, begin, sizes);
        // The first line may begin anywhere in the chunk; here the first line begins late.
        expectRoundTrip(chunk, begin, begin + kSpan - 2000, sizes);
    }
}

TEST(ChunkLines, KeepsLinesThatBeginAtTheChunksEndOrReachFarPastIt)
{
    ChunkLines chunk;
    const FileOffset begin = (FileOffset(1) << 32) - 3; // chunks need not start on a boundary
    // The chunk's last line begins on its last byte and runs on for 9 chunks; before it a
    // line of one byte, one of more than half the chunk, and a line feed alone.
    expectRoundTrip(chunk, begin, begin,
                    {dated(kSpan / 2 + 3, 10, 1), undated(kSpan / 2 - 6), dated(1, 11, 1),
                     undated(1), dated(9 * kSpan + 17, 12, 2)});
    // A chunk of one line of 6 chunks' length that ends without a line feed.
    expectRoundTrip(chunk, 0, kSpan - 1, {dated(6 * kSpan, 1, 9)});
}

TEST(ChunkLines, ForgetsTheChunkBeforeWhenReset)
{
    ChunkLines chunk;
    expectRoundTrip(chunk, 0, 10, {dated(50, 0xFFFFFFFF, 1), dated(60, -5, 2)});
    // The next chunk starts on the day the last one ended with, and its first size is kept
    // aside as well: neither may come from the chunk before.
    expectRoundTrip(chunk, kSpan, kSpan + 3,
                    {dated(20, int64_t(1) << 40, 2), undated(5), dated(30, 4, 2)});
    chunk.reset(2 * kSpan);
    EXPECT_TRUE(chunk.empty());
    ScannedLine line;
    EXPECT_FALSE(ChunkLines::Reader(chunk).next(line));
}

} // namespace
