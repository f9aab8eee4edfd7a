#include "logs/ChunkLines.h"

namespace bv {

void ChunkLines::reset(FileOffset begin, size_t expected)
{
    m_begin = m_end = begin;
    m_lines.clear();
    m_lines.reserve(expected);
    m_days.clear();
    m_sizes.clear();
}

void ChunkLines::append(FileOffset start, const ScannedLine &line)
{
    uint64_t packed = (start - m_begin) & kStartMask;
    if (line.dated) {
        packed |= kDated;
        if (m_days.empty() || !(m_days.back() == line.key)) {
            packed |= kNewDay;
            m_days.push_back(line.key);
        }
        if (line.size >= 0 && line.size < int64_t(kSizeAside)) {
            packed |= uint64_t(line.size) << kSizeShift;
        } else {
            packed |= uint64_t(kSizeAside) << kSizeShift;
            m_sizes.push_back(line.size);
        }
    }
    m_lines.push_back(packed);
    m_end = start + line.length;
}

} // namespace bv
