#pragma once

#include "foundation/RcString.h"
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bv {

// Position of a file in a LogSet (`files`, `fileNames`).
using FileIndex = int32_t;
// Position of a line in a LogSet's `lineIndex`.
using LinePosition = int32_t;
using NameList = std::vector<RcString>;

// A set never holds more files than this; the packed line position relies on it.
inline constexpr int kMaxLogFiles = 384;

// One dated line: the file it lies in and the offset of its first byte, packed into 8 bytes
// (the index keeps one per dated line, so its size is what limits the log sizes we can hold).
// The file index takes the top 9 bits, the 64-bit offset the other 55 (32 PiB).
class LinePos
{
public:
    static constexpr int kFileBits = 9;
    static constexpr int kOffsetBits = 64 - kFileBits;
    static constexpr FileOffset kMaxOffset = (FileOffset(1) << kOffsetBits) - 1;
    static_assert(kMaxLogFiles <= (1 << kFileBits));

    constexpr LinePos() = default;
    constexpr LinePos(FileIndex file, FileOffset offset)
        : m_packed((static_cast<uint64_t>(file) << kOffsetBits) | (offset & kMaxOffset))
    {
    }
    constexpr FileIndex file() const { return static_cast<FileIndex>(m_packed >> kOffsetBits); }
    constexpr FileOffset offset() const { return m_packed & kMaxOffset; }
    friend constexpr bool operator==(LinePos a, LinePos b) { return a.m_packed == b.m_packed; }

private:
    uint64_t m_packed = 0;
};
static_assert(sizeof(LinePos) == 8);

// The lines of one run of a day in one file: lineIndex positions [first, end).
struct DayEntry
{
    DayKey key;
    LinePosition first = 0;
    LinePosition end = 0;
};
static_assert(sizeof(DayEntry) == 12);

// The per-line index. Stored in fixed chunks rather than one growing array, so that it never
// holds more than one chunk of slack and never copies itself while a large log is scanned.
// A chunk stays below the size from which malloc maps each block by itself: such a block
// takes a page more than it holds (132 KiB for 128 KiB), 3 % of the index.
class LineIndex
{
public:
    static constexpr int kChunkBits = 13;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;
    // Positions are signed 32-bit numbers; the index never grows past them.
    static constexpr size_t kMaxSize = 0x7FFFFFFF;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    LinePos operator[](size_t i) const { return m_chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
    bool contains(LinePosition i) const { return i >= 0 && static_cast<size_t>(i) < m_size; }

    void push_back(LinePos pos)
    {
        if (m_size == m_capacity)
            grow();
        m_chunks.back()[m_size & (kChunkSize - 1)] = pos;
        ++m_size;
    }
    void clear();
    // Gives back the unused tail of the last chunk (after a scan).
    void shrinkToFit();
    // Bytes the index holds in memory, its bookkeeping included.
    size_t memoryBytes() const;

private:
    void grow();
    // Replaces the last chunk by one of `entries` entries, keeping its content.
    void resizeLastChunk(size_t entries);

    std::vector<std::unique_ptr<LinePos[]>> m_chunks;
    size_t m_size = 0;
    size_t m_capacity = 0;      // entries the chunks can hold
    size_t m_lastChunkSize = 0; // entries of the last chunk
};

// The open files of a set: one slot per name, null where a name could not be opened or was
// rejected.
class LogFileList
{
public:
    size_t size() const { return m_handles.size(); }
    LogFile *operator[](size_t i) const
    {
        return i < m_handles.size() ? m_handles[i].get() : nullptr;
    }
    void append(std::unique_ptr<LogFile> file);
    // Closes one handle and leaves null in its place; indexes out of range are ignored.
    void close(long index);
    void clear();

    int openCount = 0;
    int64_t totalFileBytes = 0;

private:
    std::vector<std::unique_ptr<LogFile>> m_handles;
};

// The loaded log files and their per-day index of dated lines. Only the window's thread uses
// it; every reader re-reads the lines from the files through the index.
struct LogSet
{
    LogSet() = default;
    LogSet(const LogSet &) = delete;
    LogSet &operator=(const LogSet &) = delete;
    LogSet(LogSet &&) = default;
    LogSet &operator=(LogSet &&) = default;

    NameList fileNames; // names as given, rejected ones included; index-parallel to files
    LogFileList files;
    LineIndex lineIndex;        // one entry per dated line, one end entry per scanned file
    std::vector<DayEntry> days; // sorted by day after the scan
    int32_t recordCount = 0;    // dated lines
    int64_t byteTotal = 0;      // sum of the dated lines' sizes
    bool aborted = false;       // the user stopped the scan

    // Marks of the latest-log and past-log operations; every load clears them.
    bool latestLogMark = false;
    bool pastLogMark = false;

    void closeFile(long index) { files.close(index); }
    // Forgets the index and counters (not the files).
    void clearIndex();
    // Memory held by the index and the day list.
    size_t indexMemoryBytes() const;
};

} // namespace bv
