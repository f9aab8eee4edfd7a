#pragma once

#include "foundation/Tokenizer.h"
#include "logs/LogRecord.h"

#include <cstdint>
#include <vector>

namespace bv {

// What the day scan keeps of one line.
struct ScannedLine
{
    FileOffset length = 0; // bytes in the file, line feed included
    int64_t size = 0;      // of a dated line
    DayKey key;
    bool dated = false;
};

// The lines that begin in one chunk of a file, as a scan thread hands them to the thread that
// builds the index. The chunks in flight hold their lines beside the growing index, so a line
// takes 8 bytes: its start within the chunk, two flags and its size. A day is kept once per
// run of equal days, a size that is negative or needs more than 32 bits is kept aside, and a
// line's length is where the next one starts.
class ChunkLines
{
public:
    // A chunk spans at most this many bytes; its last line may end anywhere after it.
    static constexpr FileOffset kMaxSpan = FileOffset(1) << 22;

    // Forgets the lines (not the memory) and starts a chunk at `begin` with room for
    // `expected` lines.
    void reset(FileOffset begin, size_t expected = 0);
    // Appends the line that begins at `start`, in [begin, begin + kMaxSpan), right where the
    // line before it ends.
    void append(FileOffset start, const ScannedLine &line);

    size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }

    // Gives the lines back in order.
    class Reader
    {
    public:
        explicit Reader(const ChunkLines &lines) : m_chunk(lines) {}
        bool next(ScannedLine &line);

    private:
        const ChunkLines &m_chunk;
        size_t m_line = 0;
        size_t m_day = 0;
        size_t m_size = 0;
        DayKey m_key;
    };

private:
    static constexpr unsigned kStartBits = 22;
    static constexpr uint64_t kStartMask = (uint64_t(1) << kStartBits) - 1;
    static constexpr uint64_t kDated = uint64_t(1) << kStartBits;
    static constexpr uint64_t kNewDay = kDated << 1;
    static constexpr unsigned kSizeShift = 32;
    static constexpr uint32_t kSizeAside = UINT32_MAX;
    static_assert(kMaxSpan == FileOffset(1) << kStartBits);

    FileOffset m_begin = 0;
    FileOffset m_end = 0; // after the last line
    std::vector<uint64_t> m_lines;
    std::vector<DayKey> m_days;   // at each line that starts a run of its day
    std::vector<int64_t> m_sizes; // of the lines marked kSizeAside
};

inline bool ChunkLines::Reader::next(ScannedLine &line)
{
    const std::vector<uint64_t> &lines = m_chunk.m_lines;
    if (m_line >= lines.size())
        return false;
    const uint64_t packed = lines[m_line++];
    const FileOffset start = packed & kStartMask;
    const FileOffset end =
        m_line < lines.size() ? lines[m_line] & kStartMask : m_chunk.m_end - m_chunk.m_begin;
    line.length = end - start;
    line.dated = (packed & kDated) != 0;
    if (line.dated) {
        if (packed & kNewDay)
            m_key = m_chunk.m_days[m_day++];
        line.key = m_key;
        const auto size = static_cast<uint32_t>(packed >> kSizeShift);
        line.size = size == kSizeAside ? m_chunk.m_sizes[m_size++] : int64_t(size);
    }
    return true;
}

} // namespace bv
