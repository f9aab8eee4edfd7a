#include "logs/ChunkStart.h"

#include <algorithm>
#include <cstring>

namespace bv {

namespace {

// Moves the stream past the line it stands in, through its line feed, but never past `limit`:
// a line feed at or after the chunk's end means that no line begins in the chunk, and looking
// further would make every chunk inside one long line read on to its end.
void skipRestOfLine(LogFile &file, FileOffset limit)
{
    while (file.tell() < limit) {
        if (file.bufferBegin() == file.bufferEnd() && !file.fill())
            return;
        const char *begin = file.bufferBegin();
        const size_t available = static_cast<size_t>(
            std::min<FileOffset>(FileOffset(file.bufferEnd() - begin), limit - file.tell()));
        const void *lf = std::memchr(begin, '\n', available);
        if (lf) {
            file.consume(static_cast<size_t>(static_cast<const char *>(lf) - begin) + 1);
            return;
        }
        file.consume(available);
    }
}

} // namespace

bool seekChunkStart(LogFile &file, FileOffset begin, FileOffset end)
{
    // Starting one byte early tells a chunk that begins right after a line feed from one that
    // begins inside a line.
    if (!file.seek(begin ? begin - 1 : 0))
        return false;
    if (begin)
        skipRestOfLine(file, end);
    return true;
}

} // namespace bv
