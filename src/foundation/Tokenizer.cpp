#include "foundation/Tokenizer.h"

#include "foundation/FatalError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bv {

// ---------------------------------------------------------------------------------------------
// LogFile

LogFile::LogFile() = default;

LogFile::~LogFile()
{
    close();
}

LogFile::LogFile(LogFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_storage(std::exchange(other.m_storage, nullptr)),
      m_buffer(std::exchange(other.m_buffer, nullptr)), m_pos(std::exchange(other.m_pos, 0)),
      m_end(std::exchange(other.m_end, 0)), m_bufferOffset(std::exchange(other.m_bufferOffset, 0)),
      m_failed(std::exchange(other.m_failed, false)),
      m_sequential(std::exchange(other.m_sequential, false))
{
}

LogFile &LogFile::operator=(LogFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_storage = std::exchange(other.m_storage, nullptr);
        m_buffer = std::exchange(other.m_buffer, nullptr);
        m_pos = std::exchange(other.m_pos, 0);
        m_end = std::exchange(other.m_end, 0);
        m_bufferOffset = std::exchange(other.m_bufferOffset, 0);
        m_failed = std::exchange(other.m_failed, false);
        m_sequential = std::exchange(other.m_sequential, false);
    }
    return *this;
}

bool LogFile::open(const std::string &path)
{
    close();
    int fd;
    // Without O_NONBLOCK, opening a FIFO waits for a writer; then fstat tells what it is.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st;
    // Only regular files: a folder cannot be read, a FIFO or socket may block for ever and a
    // device such as /dev/zero never ends. Such a name counts as a file that cannot be opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    return true;
}

bool LogFile::openSameFile(const LogFile &other)
{
    close();
    if (other.m_fd < 0)
        return false;
    // Reads go by position, so the shared file offset of the duplicate does not matter.
    const int fd = ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_sequential = other.m_sequential;
    return true;
}

void LogFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    std::free(m_storage);
    m_storage = m_buffer = nullptr;
    m_pos = m_end = 0;
    m_bufferOffset = 0;
    m_failed = false;
    m_sequential = false;
}

bool LogFile::seek(FileOffset offset)
{
    if (m_fd < 0)
        return false;
    // Within the buffered window only the read position moves: re-reading a day or jumping to
    // a nearby line costs no system call.
    if (m_buffer && offset >= m_bufferOffset && offset <= m_bufferOffset + m_end) {
        m_pos = static_cast<size_t>(offset - m_bufferOffset);
        return true;
    }
    if (offset > static_cast<FileOffset>(INT64_MAX))
        return false;
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    m_pos = m_end = 0;
    placeWindow(offset);
    return true;
}

void LogFile::placeWindow(FileOffset offset)
{
    m_bufferOffset = offset;
    if (m_storage)
        m_buffer = m_storage + offset % kPageSize;
}

FileOffset LogFile::tell() const
{
    return m_bufferOffset + m_pos;
}

int64_t LogFile::fileSize() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool LogFile::fill()
{
    if (m_fd < 0)
        return false;
    if (!m_storage) {
        m_storage = static_cast<char *>(std::aligned_alloc(kPageSize, kBufferSize + kPageSize));
        if (!m_storage)
            throw OutOfMemory;
        placeWindow(m_bufferOffset);
    }
    // Keep the unread tail at the front and read behind it.
    if (m_pos > 0) {
        const size_t rest = m_end - m_pos;
        const char *tail = m_buffer + m_pos;
        placeWindow(m_bufferOffset + m_pos);
        if (rest)
            std::memmove(m_buffer, tail, rest);
        m_pos = 0;
        m_end = rest;
    }
    if (m_end == kBufferSize)
        return true;
    for (;;) {
        // By position: streams over the same file on other threads share its file offset.
        ssize_t n = -1;
        if (!m_sequential) {
            n = ::pread(m_fd, m_buffer + m_end, kBufferSize - m_end,
                        static_cast<off_t>(m_bufferOffset + m_end));
            if (n < 0 && errno == ESPIPE) {
                m_sequential = true;
                continue;
            }
        } else {
            n = ::read(m_fd, m_buffer + m_end, kBufferSize - m_end);
        }
        if (n > 0) {
            m_end += static_cast<size_t>(n);
            return true;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        m_failed = true;
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Tokenizer

namespace {

inline bool isBlank(unsigned char c)
{
    return c <= 0x20;
}

// First position at or after p whose byte is <= 0x20, or end. Eight bytes at a time: the lowest
// flagged byte of the classic "has a byte below n" test is exact (borrows only flag bytes
// above it), and bytes of 0x80 and above are never flagged.
size_t scanToBlank(const char *buf, size_t p, size_t end)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    while (p + 8 <= end) {
        uint64_t word;
        std::memcpy(&word, buf + p, 8);
        uint64_t flagged = (word - ones * 0x21) & ~word & highs;
        if (flagged)
            return p + static_cast<size_t>(__builtin_ctzll(flagged) >> 3);
        p += 8;
    }
    while (p < end && !isBlank(static_cast<unsigned char>(buf[p])))
        ++p;
    return p;
}

// Position of the close byte that ends a quoted token starting at `start`, or end. A backslash
// right before the close byte keeps the token open.
size_t scanToClose(const char *buf, size_t start, size_t end, char close)
{
    size_t q = start;
    while (q < end) {
        const void *hit = std::memchr(buf + q, close, end - q);
        if (!hit)
            return end;
        size_t k = static_cast<size_t>(static_cast<const char *>(hit) - buf);
        if (k == start || buf[k - 1] != '\\')
            return k;
        q = k + 1;
    }
    return end;
}

// The same when the close byte is the backslash itself: a doubled backslash stays in the token.
size_t scanToBackslashClose(const char *buf, size_t start, size_t end)
{
    size_t q = start;
    while (q < end) {
        if (buf[q] == '\\') {
            if (q + 1 < end && buf[q + 1] == '\\') {
                q += 2;
                continue;
            }
            return q;
        }
        ++q;
    }
    return end;
}

} // namespace

Tokenizer::Tokenizer(size_t capacity) : m_capacity(capacity ? capacity : 1)
{
    m_line.lockBuffer(m_capacity, false);
    m_line.setLockedLength(0);
    setQuotes();
}

Tokenizer::Tokenizer(const Tokenizer &other)
    : m_capacity(other.m_capacity), m_quoteCount(other.m_quoteCount),
      m_endOffset(other.m_endOffset), m_cursor(other.m_cursor), m_tokenLength(other.m_tokenLength),
      m_recordedLength(other.m_recordedLength)
{
    std::memcpy(m_open, other.m_open, sizeof m_open);
    std::memcpy(m_close, other.m_close, sizeof m_close);
    size_t used = other.m_line.size();
    char *buf = m_line.lockBuffer(std::max(other.m_line.capacity(), used), false);
    std::memcpy(buf, other.m_line.c_str(), used);
    m_line.setLockedLength(used);
}

Tokenizer &Tokenizer::operator=(const Tokenizer &other)
{
    if (this != &other) {
        Tokenizer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Tokenizer::setQuotes(const char *open, const char *close)
{
    if (!open)
        open = "\"'";
    if (!close)
        close = "\"'";
    const size_t length = std::strlen(open);
    if (length == std::strlen(close)) {
        const size_t count = std::min(length, kMaxQuotes);
        std::memcpy(m_open, open, count);
        std::memcpy(m_close, close, count);
        m_open[count] = m_close[count] = 0;
        m_quoteCount = count;
    } else {
        m_open[0] = m_close[0] = 0;
        m_quoteCount = 0;
    }
    m_cursor = 0;
    m_endOffset = m_line.size();
    m_tokenLength = 0;
}

const char *Tokenizer::nextToken()
{
    char *buf = buffer();
    const size_t end = m_endOffset;
    size_t p = m_cursor;
    while (p < end && isBlank(static_cast<unsigned char>(buf[p])))
        ++p;
    if (p >= end) {
        m_cursor = end;
        m_tokenLength = 0;
        return buf + end; // the line's terminating NUL
    }

    // The quote sets are a few bytes long: a plain loop beats a call to memchr here.
    const char *openSet = m_open;
    const size_t quotes = m_quoteCount;
    size_t which = 0;
    while (which < quotes && openSet[which] != buf[p])
        ++which;
    if (which < quotes) {
        const char closeByte = m_close[which];
        size_t start = p + 1;
        size_t q = closeByte == '\\' ? scanToBackslashClose(buf, start, end)
                                     : scanToClose(buf, start, end, closeByte);
        m_tokenLength = q - start;
        if (q < end) {
            buf[q] = 0;
            m_cursor = q + 1;
        } else {
            m_cursor = end;
        }
        return buf + start;
    }

    size_t q = scanToBlank(buf, p, end);
    m_tokenLength = q - p;
    if (q < end) {
        buf[q] = 0;
        m_cursor = q + 1;
    } else {
        m_cursor = end;
    }
    return buf + p;
}

RcString Tokenizer::nextTokenCopy()
{
    const char *token = nextToken();
    return RcString(token, m_tokenLength);
}

const char *Tokenizer::skipTo(char byte)
{
    char *buf = buffer();
    const size_t end = m_endOffset;
    size_t start = m_cursor;
    while (start < end && isBlank(static_cast<unsigned char>(buf[start])))
        ++start;
    size_t p = start;
    if (p < end) {
        const void *hit = std::memchr(buf + p, byte, end - p);
        p = hit ? static_cast<size_t>(static_cast<const char *>(hit) - buf) : end;
    }
    if (p < end && p > 0)
        buf[p - 1] = 0;
    m_cursor = p;
    m_tokenLength = start < end ? ::strnlen(buf + start, end - start) : 0;
    return buf + start;
}

bool Tokenizer::atEnd() const
{
    return peekAfterBlanks() == 0;
}

unsigned char Tokenizer::peekAfterBlanks() const
{
    const char *buf = m_line.c_str();
    for (size_t p = m_cursor; p < m_endOffset; ++p) {
        auto c = static_cast<unsigned char>(buf[p]);
        if (!isBlank(c))
            return c;
    }
    return 0;
}

void Tokenizer::setLine(const char *bytes, size_t length)
{
    const char *own = m_line.c_str();
    if (length && bytes >= own && bytes <= own + m_line.capacity()) {
        // A piece of the current line: copy it out before the buffer is reused.
        std::string piece(bytes, length);
        setLine(piece.data(), piece.size());
        return;
    }
    char *buf = m_line.lockBuffer(std::max(m_capacity, length), false);
    if (length)
        std::memcpy(buf, bytes, length);
    m_line.setLockedLength(length);
    m_recordedLength = length;
    setQuotes();
}

bool readLine(LogFile &file, Tokenizer &tokenizer)
{
    RcString &line = tokenizer.m_line;
    char *buf = tokenizer.buffer();
    size_t capacity = line.capacity();
    size_t kept = 0;
    FileOffset total = 0;

    for (;;) {
        if (file.bufferBegin() == file.bufferEnd() && !file.fill())
            break;
        const char *begin = file.bufferBegin();
        const size_t available = static_cast<size_t>(file.bufferEnd() - begin);
        const void *lf = std::memchr(begin, '\n', available);
        const size_t piece =
            lf ? static_cast<size_t>(static_cast<const char *>(lf) - begin) + 1 : available;
        const size_t take = std::min(piece, Tokenizer::kMaxKeptLine - kept);
        if (take) {
            if (kept + take > capacity) {
                line.setLockedLength(kept);
                buf = line.lockBuffer(kept + take, true);
                capacity = line.capacity();
            }
            std::memcpy(buf + kept, begin, take);
            kept += take;
        }
        total += piece;
        file.consume(piece);
        if (lf)
            break;
    }

    if (total == 0)
        return false;
    line.setLockedLength(kept);
    tokenizer.m_recordedLength = total;
    tokenizer.setQuotes();
    return true;
}

} // namespace bv
