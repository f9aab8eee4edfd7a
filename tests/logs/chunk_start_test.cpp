#include "logs/ChunkStart.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

struct ChunkStartCase
{
    FileOffset begin;
    FileOffset end;
    FileOffset expected; // where the stream stands afterwards
};

// "ab\n" stands at 0-2, "cdef\n" at 3-7, "g\n" at 8-9.
constexpr char kText[] = "ab\ncdef\ng\n";

class ChunkStart : public ::testing::TestWithParam<ChunkStartCase>
{
};

TEST_P(ChunkStart, StandsAtTheFirstLineThatBeginsInTheChunk)
{
    test::ScratchFolder folder;
    const std::string path = folder.file("chunks.log");
    test::ScratchFolder::write(path, kText);
    LogFile file;
    ASSERT_TRUE(file.open(path));
    const ChunkStartCase c = GetParam();
    ASSERT_TRUE(seekChunkStart(file, c.begin, c.end));
    EXPECT_EQ(file.tell(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ChunkStart,
    ::testing::Values(ChunkStartCase{0, 10, 0},  // the first chunk starts at the file's start
                      ChunkStartCase{3, 10, 3},  // a line begins right at the chunk's start
                      ChunkStartCase{4, 10, 8},  // the line across the start is the one before's
                      ChunkStartCase{8, 10, 8},  // the last line
                      ChunkStartCase{4, 6, 6})); // no line begins: the stream stops at the end

} // namespace
