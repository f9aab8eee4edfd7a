#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bv {

// Reference-counted, copy-on-write byte string (code page 932 text).
//
// The handle is one pointer to NUL-terminated data; in front of the data lies a header of
// capacity, length and reference count. Every empty string shares one static instance that is
// never counted or freed. A negative count marks a locked buffer (the tokenizer writes NULs into
// it): it is never shared, so copying a locked string makes a new buffer.
class RcString
{
public:
    RcString() noexcept : m_data(emptyData()) {}
    RcString(const char *text);
    RcString(const char *bytes, size_t length);
    explicit RcString(std::string_view text) : RcString(text.data(), text.size()) {}
    RcString(const RcString &other);
    // Moves and destruction are inline: a parsed record moves and frees seven of these.
    RcString(RcString &&other) noexcept : m_data(other.m_data) { other.m_data = emptyData(); }
    ~RcString()
    {
        if (!isEmptyInstance())
            releaseBuffer();
    }

    RcString &operator=(const RcString &other);
    RcString &operator=(RcString &&other) noexcept
    {
        if (this != &other) {
            release();
            m_data = other.m_data;
            other.m_data = emptyData();
        }
        return *this;
    }
    RcString &operator=(const char *text);

    // A text that is never counted or freed, for the few constants every counting thread copies
    // into nearly every record ("-", the protocol versions): a count on one buffer that several
    // processors write all the time costs each copy a cache miss. For static objects only.
    static RcString immortal(std::string_view text);

    // printf-style; one result is at most 4,095 bytes (longer results are cut).
    static RcString format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
    // Integer to text in the given radix (2 to 36); negative values get a minus sign.
    static RcString fromInt(long long value, int radix = 10);

    void assign(const char *bytes, size_t length);
    RcString &append(const char *text);
    RcString &append(const char *bytes, size_t length);
    RcString &append(const RcString &other);
    RcString &append(char byte);
    RcString &operator+=(const RcString &other) { return append(other); }
    RcString &operator+=(const char *text) { return append(text); }
    friend RcString operator+(const RcString &a, const RcString &b);
    friend RcString operator+(const RcString &a, const char *b);

    const char *c_str() const noexcept { return m_data; }
    const char *data() const noexcept { return m_data; }
    size_t size() const noexcept { return static_cast<size_t>(header()->length); }
    size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return header()->length == 0; }
    unsigned char operator[](size_t i) const noexcept
    {
        return static_cast<unsigned char>(m_data[i]);
    }
    std::string_view view() const noexcept { return {m_data, size()}; }
    std::string str() const { return std::string(m_data, size()); }
    operator std::string_view() const noexcept { return view(); }

    // Lower-cases ASCII letters in place; double-byte characters are left alone.
    void lower();
    // Removes the last byte; nothing happens on an empty string.
    void dropLast();
    // Prefix up to and including the last '/' or '\'; empty when there is neither.
    RcString directoryPart() const;
    // Text after the last '.', provided no '/' or '\' follows that dot; empty otherwise.
    RcString extension() const;
    // Drops trailing bytes below 0x20; the first byte always stays.
    void trimTrailingControls();
    // The n-th word (from 0); words are separated by bytes <= 0x20 or by the delimiter. A
    // delimiter where a word search starts is stepped over once.
    RcString word(int n, char delimiter) const;
    // Prefix before the first byte that is in the set (the whole string when none is).
    RcString spanBefore(const char *set) const;
    // Text after the first occurrence of the byte; empty when absent or at the end.
    RcString afterFirst(char byte) const;

    // Equality compares lengths, then bytes; ordering is unsigned bytes up to the first NUL.
    friend bool operator==(const RcString &a, const RcString &b) noexcept;
    friend bool operator==(const RcString &a, const char *b) noexcept;
    friend bool operator<(const RcString &a, const RcString &b) noexcept
    {
        return compare(a, b) < 0;
    }
    static int compare(const RcString &a, const RcString &b) noexcept;

    // Buffer access for in-place scanners. lockBuffer makes the buffer private with room for
    // at least minCapacity bytes (plus the NUL), marks it locked and returns it for writing;
    // setLockedLength records how many bytes are in use and writes the terminating NUL.
    char *lockBuffer(size_t minCapacity, bool keepContent);
    void setLockedLength(size_t length);
    size_t capacity() const noexcept { return static_cast<size_t>(header()->capacity); }
    bool isLocked() const noexcept;
    bool sharesBufferWith(const RcString &other) const noexcept { return m_data == other.m_data; }

private:
    friend class CopyCredit;
    // For CopyCredit: adds n counts at once to a counted buffer (n < 0 gives them back); false
    // for the buffers that are not counted (empty, locked, immortal), which copy as usual.
    bool addCounts(int32_t n) const noexcept;
    // A handle on the same buffer that takes no count: one the caller has added before.
    RcString uncountedHandle() const noexcept
    {
        RcString handle;
        handle.m_data = m_data;
        return handle;
    }

    struct Header
    {
        int32_t capacity;
        int32_t length;
        int32_t refs;
    };
    static_assert(sizeof(Header) == 12);
    // The count of an immortal buffer; never reached by counting (a count per handle).
    static constexpr int32_t kImmortalRefs = INT32_MAX;

    // The one empty instance: a header of zeros followed by the NUL. Never counted or freed.
    struct alignas(4) EmptyInstance
    {
        int32_t capacity;
        int32_t length;
        int32_t refs;
        char nul;
    };
    static constinit inline EmptyInstance s_empty{};
    static char *emptyData() noexcept { return &s_empty.nul; }

    Header *header() const noexcept { return reinterpret_cast<Header *>(m_data) - 1; }
    bool isEmptyInstance() const noexcept { return m_data == emptyData(); }
    static char *allocate(size_t capacity);
    void release() noexcept
    {
        if (!isEmptyInstance())
            releaseBuffer();
    }
    // Drops this handle's count on a buffer that is not the empty instance.
    void releaseBuffer() noexcept;
    // Makes the buffer unshared and able to hold `needed` bytes, keeping the content if asked.
    void prepareWrite(size_t needed, bool keepContent);

    char *m_data;
};

// The shared "-" that stands for a missing field (immortal: one buffer for every thread).
const RcString &DashValue();

} // namespace bv

template <> struct std::hash<bv::RcString>
{
    size_t operator()(const bv::RcString &s) const noexcept
    {
        return std::hash<std::string_view>()(s.view());
    }
};
