#pragma once

#include "foundation/RcString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace bv {

// A byte offset in a file, or a length of bytes in one. 64-bit: logs grow past 2 GiB.
using FileOffset = uint64_t;

// A buffered binary stream over one file with seeking: the "file" that readLine reads.
// Reads go through a large buffer so that a line end is found with memchr, not byte by byte.
class LogFile
{
public:
    static constexpr size_t kBufferSize = 256 * 1024;

    LogFile();
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;
    LogFile(LogFile &&other) noexcept;
    LogFile &operator=(LogFile &&other) noexcept;

    // `path` is the file name as Linux sees it (UTF-8 bytes).
    bool open(const std::string &path);
    // A second stream over the file `other` has open (its own buffer and position, the same
    // file even after a rename), for reading another part of it on another thread.
    bool openSameFile(const LogFile &other);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Positions the stream so that the next read starts at `offset`.
    bool seek(FileOffset offset);
    // Offset of the next byte a read will return.
    FileOffset tell() const;
    // Current size of the file on disk (-1 when unknown).
    int64_t fileSize() const;
    // True once a read failed with an error (not at end of file).
    bool readFailed() const { return m_failed; }

    // Low-level access for readLine: the unread part of the buffer, refilled on demand.
    // fill() returns false at end of file or on error.
    const char *bufferBegin() const { return m_buffer + m_pos; }
    const char *bufferEnd() const { return m_buffer + m_end; }
    void consume(size_t bytes) { m_pos += bytes; }
    bool fill();

private:
    // The kernel copies a read fastest when the buffer and the file offset share their place
    // within a page: the window starts at the file offset's place in a page-aligned block.
    static constexpr size_t kPageSize = 4096;
    void placeWindow(FileOffset offset);

    int m_fd = -1;
    char *m_storage = nullptr; // page-aligned, kBufferSize + kPageSize bytes
    char *m_buffer = nullptr;  // m_storage + m_bufferOffset % kPageSize
    size_t m_pos = 0;
    size_t m_end = 0;
    FileOffset m_bufferOffset = 0; // file offset of m_buffer[0]
    bool m_failed = false;
    bool m_sequential = false; // the file cannot be read by position (a pipe)
};

// In-place scanner over one line. Tokens are pointers into the line buffer, valid until the
// next line is read; the byte that ends a token is overwritten by a NUL.
class Tokenizer
{
public:
    static constexpr size_t kLogLineCapacity = 4096;
    // At most this much of one line is kept for parsing; the rest is counted and skipped.
    static constexpr size_t kMaxKeptLine = 1024 * 1024;
    // Longest quote set. The sets are kept inline because every line sets them twice (the
    // reader's default pair, then the parser's); RcString copies there cost a fifth of a scan.
    static constexpr size_t kMaxQuotes = 15;

    explicit Tokenizer(size_t capacity = kLogLineCapacity);
    // A copy has its own locked buffer holding the line exactly as it stands (NULs written by
    // earlier tokens included), so a second parse of the same line can run on it.
    Tokenizer(const Tokenizer &other);
    Tokenizer &operator=(const Tokenizer &other);
    Tokenizer(Tokenizer &&other) noexcept = default;
    Tokenizer &operator=(Tokenizer &&other) noexcept = default;

    // Sets the quote pairs (equal-length open and close sets, of which the first kMaxQuotes
    // pairs count; unequal lengths mean no quoting), resets the cursor to the start of the line and
    // the end to its terminating NUL.
    void setQuotes(const char *open = "\"'", const char *close = "\"'");

    // The next token (empty text, length 0, at the end of the line).
    const char *nextToken();
    // Length of the token nextToken or skipTo returned last.
    size_t tokenLength() const { return m_tokenLength; }
    // The next token as a string of its own.
    RcString nextTokenCopy();
    // Skips blanks and remembers that place, then advances the cursor onto `byte` (or to the
    // end). When found past the line's first byte, the byte before it becomes a NUL. Returns
    // the remembered place: "john smith [10/Oct" gives "john smith" with the cursor on '['.
    const char *skipTo(char byte);
    // True when only bytes <= 0x20 remain.
    bool atEnd() const;
    // The byte at the cursor after skipping bytes <= 0x20 (0 at the end); does not move.
    unsigned char peekAfterBlanks() const;

    // Replaces the line with the given bytes (tests and callers that parse a text); resets the
    // quotes to the default pair and the cursor to the start.
    void setLine(const char *bytes, size_t length);

    const char *lineStart() const { return m_line.c_str(); }
    size_t lineLength() const { return m_endOffset; }
    // Bytes the last line occupies in the file, line feed included.
    FileOffset recordedLength() const { return m_recordedLength; }
    size_t cursorOffset() const { return m_cursor; }

    friend bool readLine(LogFile &file, Tokenizer &tokenizer);

private:
    char *buffer() { return const_cast<char *>(m_line.c_str()); }

    RcString m_line; // locked: NULs are written into it
    size_t m_capacity;
    char m_open[kMaxQuotes + 1] = {};
    char m_close[kMaxQuotes + 1] = {};
    size_t m_quoteCount = 0;
    size_t m_endOffset = 0;
    size_t m_cursor = 0;
    size_t m_tokenLength = 0;
    FileOffset m_recordedLength = 0;
};

// Reads the next line of the file whole into the tokenizer; false at end of file. A line ends
// at its line feed (kept in the buffer). At most Tokenizer::kMaxKeptLine bytes of it are kept,
// but recordedLength() is every byte the line occupies in the file, line feed included.
bool readLine(LogFile &file, Tokenizer &tokenizer);

} // namespace bv
