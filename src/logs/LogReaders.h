#pragma once

#include "logs/LogSet.h"

namespace bv {

// Re-reads the lines of one day entry. Each line read gets as tag its position in the set's
// lineIndex: the dated line whose offset it starts at, or for an undated line the dated line
// before it. Reading stops at the entry's end offset or where the file ends (a file that was
// cut since the scan ends the day early).
class DayReader
{
public:
    DayReader(const LogSet &set, const DayEntry &day);
    // The same through `file`, a stream of the entry's file of the caller's own (a second
    // stream over it reads part of a day on another thread).
    DayReader(const LogSet &set, const DayEntry &day, LogFile &file);

    // False when the entry cannot be read: a position outside lineIndex, the two positions in
    // different files, a file without a handle, or a failed seek.
    bool valid() const { return m_file != nullptr; }
    bool seekFailed() const { return m_seekFailed; }

    // Reads the next line of the day into the tokenizer.
    bool next(Tokenizer &tokenizer);
    LinePosition tag() const { return m_tag; }

    FileOffset startOffset() const { return m_start; }
    FileOffset endOffset() const { return m_end; }
    // Start offset plus the lengths of the lines read.
    FileOffset offset() const { return m_offset; }
    // True when the last failed read was an error, not the end of the file.
    bool readFailed() const { return m_file && m_file->readFailed(); }

private:
    // The entry's file in the set (its stream), or null when the entry cannot be read.
    static LogFile *fileOf(const LogSet &set, const DayEntry &day);
    void start(const DayEntry &day, LogFile *file);

    const LineIndex &m_index;
    LogFile *m_file = nullptr;
    bool m_seekFailed = false;
    FileOffset m_start = 0, m_end = 0, m_offset = 0;
    LinePosition m_next = 0; // the next dated line to match
    LinePosition m_last = 0; // the day's end position
    LinePosition m_tag = -1;
};

// Reads a whole file of the set from its start. Tags as DayReader: the lineIndex position of
// the dated line the line is, or follows; -1 before the file's first dated line.
class FileLineReader
{
public:
    FileLineReader(const LogSet &set, FileIndex file);

    bool valid() const { return m_file != nullptr; }
    bool seekFailed() const { return m_seekFailed; }
    bool next(Tokenizer &tokenizer);
    LinePosition tag() const { return m_tag; }
    FileOffset offset() const { return m_offset; }
    bool readFailed() const { return m_file && m_file->readFailed(); }

private:
    const LineIndex &m_index;
    LogFile *m_file = nullptr;
    bool m_seekFailed = false;
    FileOffset m_offset = 0;
    LinePosition m_next = -1, m_last = -1; // the file's lineIndex range [m_next, m_last)
    LinePosition m_tag = -1;
};

// Reads single lines by their lineIndex position, seeking only when the file does not already
// stand there (the log search steps through the index line by line).
class IndexedLineReader
{
public:
    explicit IndexedLineReader(const LogSet &set) : m_set(set) {}
    // False when the position is outside the index, its file has no handle, or no line can be
    // read there.
    bool read(LinePosition position, Tokenizer &tokenizer);

private:
    const LogSet &m_set;
};

} // namespace bv
