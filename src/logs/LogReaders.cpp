/*
 * Re-reads log lines from the open files of a set and gives them tags that are positions in its
 * line index. The two sequential readers seek once, at construction, then add up line lengths, so
 * their running offset matches the index only while nothing else moves the same stream. The
 * single-line reader checks the stream's position on every call instead.
 */
#include "logs/LogReaders.h"

#include <algorithm>

namespace bv {

namespace {

// Moves `tag` to the last dated line in [next, last) that starts at or before `offset`.
void advanceTag(const LineIndex &index, FileOffset offset, LinePosition &next, LinePosition last,
                LinePosition &tag)
{
    // With dated lines at offsets 0, 100 and 250, a line starting at 180 keeps the tag of the one
    // at 100. `next` never steps back, so a whole pass walks the index range once.
    while (next < last && index[static_cast<size_t>(next)].offset() <= offset)
        tag = next++;
}

} // namespace

LogFile *DayReader::fileOf(const LogSet &set, const DayEntry &day)
{
    const LineIndex &index = set.lineIndex;
    // `end` is exclusive for the lines, yet its entry is read too: its offset is where the day
    // stops.
    if (!index.contains(day.first) || !index.contains(day.end) || day.first > day.end)
        return nullptr;
    const LinePos first = index[static_cast<size_t>(day.first)];
    const LinePos end = index[static_cast<size_t>(day.end)];
    if (first.file() != end.file())
        return nullptr;
    return set.files[static_cast<size_t>(first.file())];
}

DayReader::DayReader(const LogSet &set, const DayEntry &day) : m_index(set.lineIndex)
{
    start(day, fileOf(set, day));
}

DayReader::DayReader(const LogSet &set, const DayEntry &day, LogFile &file) : m_index(set.lineIndex)
{
    // The set's own file only proves the entry readable here; reading goes through the caller's
    // stream.
    start(day, fileOf(set, day) ? &file : nullptr);
}

void DayReader::start(const DayEntry &day, LogFile *file)
{
    if (!file)
        return;
    const FileOffset first = m_index[static_cast<size_t>(day.first)].offset();
    if (!file->seek(first)) {
        m_seekFailed = true;
        return;
    }
    m_file = file;
    m_start = m_offset = first;
    m_end = m_index[static_cast<size_t>(day.end)].offset();
    m_next = day.first;
    m_last = day.end;
    m_tag = day.first;
}

bool DayReader::next(Tokenizer &tokenizer)
{
    // The end offset is tested before reading, so the first line of the next run is not consumed.
    if (!m_file || m_offset >= m_end || !readLine(*m_file, tokenizer))
        return false;
    // Must come before the offset moves on: `m_offset` is still the start of the line just read.
    advanceTag(m_index, m_offset, m_next, m_last, m_tag);
    m_offset += tokenizer.recordedLength();
    return true;
}

FileLineReader::FileLineReader(const LogSet &set, FileIndex file) : m_index(set.lineIndex)
{
    if (file < 0)
        return;
    LogFile *handle = set.files[static_cast<size_t>(file)];
    if (!handle)
        return;
    if (!handle->seek(0)) {
        m_seekFailed = true;
        return;
    }
    m_file = handle;
    // A file's dated lines form one block of the index, closed by its end entry; its day
    // entries point into that block.
    for (const DayEntry &day : set.days) {
        // Days are sorted by date, not by place in the file, so the range is the lowest `first`
        // and highest `end`: [14,20) and [10,14) give [10,20).
        if (!m_index.contains(day.first) || m_index[static_cast<size_t>(day.first)].file() != file)
            continue;
        if (m_next < 0 || day.first < m_next)
            m_next = day.first;
        m_last = std::max(m_last, day.end);
    }
}

bool FileLineReader::next(Tokenizer &tokenizer)
{
    if (!m_file || !readLine(*m_file, tokenizer))
        return false;
    // A file without day entries leaves `m_next` at -1, and its lines all keep tag -1.
    if (m_next >= 0)
        advanceTag(m_index, m_offset, m_next, m_last, m_tag);
    m_offset += tokenizer.recordedLength();
    return true;
}

bool IndexedLineReader::read(LinePosition position, Tokenizer &tokenizer)
{
    if (!m_set.lineIndex.contains(position))
        return false;
    const LinePos pos = m_set.lineIndex[static_cast<size_t>(position)];
    LogFile *file = m_set.files[static_cast<size_t>(pos.file())];
    if (!file)
        return false;
    if (file->tell() != pos.offset() && !file->seek(pos.offset()))
        return false;
    return readLine(*file, tokenizer);
}

} // namespace bv
