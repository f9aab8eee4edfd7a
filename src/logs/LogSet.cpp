/*
 * Keeps the memory of a log set: the chunked line index, the list of file handles and the counters
 * that go with them. The index grows a chunk at a time during a scan and can be trimmed
 * afterwards; a later append makes the trimmed chunk whole before adding another.
 */
#include "logs/LogSet.h"

#include "foundation/FatalError.h"

#include <algorithm>
#include <new>

namespace bv {

void LineIndex::clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_size = m_capacity = m_lastChunkSize = 0;
}

void LineIndex::grow()
{
    if (m_size >= kMaxSize)
        throw OutOfMemory;
    try {
        // Lookup splits a position by shift and mask, so every chunk but the last must hold
        // exactly `kChunkSize` entries.
        if (m_lastChunkSize != 0 && m_lastChunkSize < kChunkSize) {
            resizeLastChunk(kChunkSize); // trimmed earlier: make it whole again
            return;
        }
        m_chunks.push_back(std::make_unique_for_overwrite<LinePos[]>(kChunkSize));
        m_capacity += kChunkSize;
        m_lastChunkSize = kChunkSize;
    } catch (const std::bad_alloc &) {
        throw OutOfMemory;
    }
}

void LineIndex::resizeLastChunk(size_t entries)
{
    // Entries in the last chunk: with a size of 20000 in three chunks, 20000 - 2 * 8192 = 3616.
    // The new block is allocated before anything changes, so a failed allocation leaves the index
    // as it was.
    const size_t used = m_size - (m_chunks.size() - 1) * kChunkSize;
    auto chunk = std::make_unique_for_overwrite<LinePos[]>(entries);
    std::copy(m_chunks.back().get(), m_chunks.back().get() + used, chunk.get());
    m_chunks.back() = std::move(chunk);
    m_capacity = m_capacity - m_lastChunkSize + entries;
    m_lastChunkSize = entries;
}

void LineIndex::shrinkToFit()
{
    if (m_chunks.empty())
        return;
    const size_t used = m_size - (m_chunks.size() - 1) * kChunkSize;
    if (used == 0) {
        m_chunks.pop_back();
        m_capacity -= m_lastChunkSize;
        m_lastChunkSize = m_chunks.empty() ? 0 : kChunkSize;
    } else if (used < m_lastChunkSize) {
        try {
            resizeLastChunk(used);
        } catch (const std::bad_alloc &) {
            throw OutOfMemory;
        }
    }
    m_chunks.shrink_to_fit();
}

size_t LineIndex::memoryBytes() const
{
    return m_capacity * sizeof(LinePos) + m_chunks.capacity() * sizeof(m_chunks[0]);
}

void LogFileList::append(std::unique_ptr<LogFile> file)
{
    if (file)
        ++openCount;
    // A null is stored as well, which keeps the slots parallel to the file names.
    m_handles.push_back(std::move(file));
}

void LogFileList::close(long index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_handles.size() || !m_handles[index])
        return;
    // The slot stays, because the file numbers packed into the line index would otherwise shift.
    m_handles[index].reset();
    --openCount;
}

void LogFileList::clear()
{
    m_handles.clear();
    openCount = 0;
    totalFileBytes = 0;
}

void LogSet::clearIndex()
{
    lineIndex.clear();
    days.clear();
    days.shrink_to_fit();
    recordCount = 0;
    byteTotal = 0;
}

size_t LogSet::indexMemoryBytes() const
{
    return lineIndex.memoryBytes() + days.capacity() * sizeof(DayEntry);
}

} // namespace bv
