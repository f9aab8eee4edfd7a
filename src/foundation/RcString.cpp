/*
 * Implements a reference-counted byte string whose header with capacity, length and count sits
 * directly before the bytes and their NUL. Copies share the buffer and raise the count; a change
 * such as an append first calls prepareWrite for a buffer no other handle sees, then writes the
 * bytes, the NUL and the length. A negative count marks a locked buffer, which copies duplicate,
 * and kImmortalRefs one that is neither counted nor freed. Scans that look for letters, dots or
 * separators step over double-byte characters.
 */
#include "foundation/RcString.h"

#include "foundation/CodePage932.h"
#include "foundation/FatalError.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace bv {

namespace {

// The count is the third 32-bit field of the header, so the order of the fields matters here. The
// atomic_ref gives threads atomic access to what is a plain integer.
std::atomic_ref<int32_t> refsOf(void *headerPtr)
{
    return std::atomic_ref<int32_t>(static_cast<int32_t *>(headerPtr)[2]);
}

bool isDelimiter(unsigned char c, char delimiter)
{
    return c <= 0x20 || c == static_cast<unsigned char>(delimiter);
}

} // namespace

RcString::RcString(const char *text) : m_data(emptyData())
{
    if (text)
        assign(text, std::strlen(text));
}

RcString::RcString(const char *bytes, size_t length) : m_data(emptyData())
{
    assign(bytes, length);
}

RcString::RcString(const RcString &other) : m_data(other.m_data)
{
    if (isEmptyInstance())
        return;
    // A relaxed read is enough, since the handle being copied keeps the buffer alive meanwhile.
    const int32_t refs = refsOf(header()).load(std::memory_order_relaxed);
    if (refs < 0) { // locked: never shared
        // Back to the empty buffer first: otherwise assign would take the other handle's buffer
        // for its own and release a count never taken.
        m_data = emptyData();
        assign(other.m_data, other.size());
        return;
    }
    if (refs != kImmortalRefs)
        refsOf(header()).fetch_add(1, std::memory_order_relaxed);
}

// False means that nothing was counted and the caller must copy in the ordinary way. A negative n
// gives counts back: a CopyCredit that took 256 and handed out 10 passes -246. Nothing is freed
// here even if the count falls to 0, so the caller must hold a counted handle of its own.
bool RcString::addCounts(int32_t n) const noexcept
{
    if (isEmptyInstance())
        return false;
    const int32_t refs = refsOf(header()).load(std::memory_order_relaxed);
    if (refs < 0 || refs == kImmortalRefs)
        return false;
    refsOf(header()).fetch_add(n, std::memory_order_acq_rel);
    return true;
}

namespace {

// Every immortal buffer, each linked to the one made before through a pointer in front of its
// header: they stay reachable to the end, so that a leak checker does not report them.
std::atomic<void *> s_lastImmortal{nullptr};

} // namespace

RcString RcString::immortal(std::string_view text)
{
    RcString made;
    if (text.empty())
        return made;
    // Capacity and length are stored as signed 32-bit numbers, so larger texts are refused.
    if (text.size() > 0x7ffffff0u)
        throw OutOfMemory;
    auto *block =
        static_cast<char *>(std::malloc(sizeof(void *) + sizeof(Header) + text.size() + 1));
    if (!block)
        throw OutOfMemory;
    // A failed exchange loads the newest head into before, so the link is written again on each
    // attempt.
    void *before = s_lastImmortal.load(std::memory_order_relaxed);
    do
        std::memcpy(block, &before, sizeof before);
    while (!s_lastImmortal.compare_exchange_weak(before, block, std::memory_order_release,
                                                 std::memory_order_relaxed));
    auto *h = reinterpret_cast<Header *>(block + sizeof(void *));
    h->capacity = static_cast<int32_t>(text.size());
    h->length = static_cast<int32_t>(text.size());
    h->refs = kImmortalRefs;
    // The bytes follow the header directly, as in an ordinary buffer, so the other methods find
    // the header the same way.
    made.m_data = block + sizeof(void *) + sizeof(Header);
    std::memcpy(made.m_data, text.data(), text.size());
    made.m_data[text.size()] = 0;
    return made;
}

RcString &RcString::operator=(const RcString &other)
{
    if (this != &other) {
        // The copy is complete before the old buffer is given up, so running out of memory while
        // duplicating a locked text leaves this string unchanged.
        RcString copy(other);
        std::swap(m_data, copy.m_data);
    }
    return *this;
}

RcString &RcString::operator=(const char *text)
{
    assign(text ? text : "", text ? std::strlen(text) : 0);
    return *this;
}

bool RcString::isLocked() const noexcept
{
    return !isEmptyInstance() && refsOf(header()).load(std::memory_order_relaxed) < 0;
}

// Returns the data pointer of a new, empty buffer with one count, which the caller must take over.
// The capacity leaves out the NUL, for which one more byte is allocated.
char *RcString::allocate(size_t capacity)
{
    if (capacity > 0x7ffffff0u)
        throw OutOfMemory;
    auto *block = static_cast<char *>(std::malloc(capacity + sizeof(Header) + 1));
    if (!block)
        throw OutOfMemory;
    auto *h = reinterpret_cast<Header *>(block);
    h->capacity = static_cast<int32_t>(capacity);
    h->length = 0;
    h->refs = 1;
    char *data = block + sizeof(Header);
    data[0] = 0;
    return data;
}

void RcString::releaseBuffer() noexcept
{
    Header *h = header();
    // fetch_sub returns the old count, so 1 means that this was the last handle. A locked buffer
    // has a single owner: it goes from -1 to -2 and is freed as well. The acquire-release order
    // makes what other threads did with the buffer happen before the free.
    if (refsOf(h).load(std::memory_order_relaxed) != kImmortalRefs &&
        refsOf(h).fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0)
        std::free(h);
    m_data = emptyData();
}

// Afterwards m_data has room for `needed` bytes and the NUL in a buffer that no other handle
// shares. The caller still has to set the bytes, the NUL and the length; without keepContent
// neither old bytes nor old length can be relied on.
void RcString::prepareWrite(size_t needed, bool keepContent)
{
    if (!isEmptyInstance()) {
        Header *h = header();
        // Acquire pairs with the release in releaseBuffer: if another thread has just dropped its
        // handle, its reads are over before this one writes.
        int32_t refs = refsOf(h).load(std::memory_order_acquire);
        bool privateBuffer = refs == 1 || refs < 0;
        if (privateBuffer && needed <= static_cast<size_t>(h->capacity))
            return;
    }
    size_t oldCap = capacity();
    // With a capacity of 10, a shared buffer that needs 8 gets 10 again, 15 gives 20 and 50 gives
    // 60. Doubling keeps repeated small appends from copying the text each time.
    size_t newCap = needed;
    if (oldCap >= needed)
        newCap = oldCap;
    else if (oldCap * 2 >= needed)
        newCap = oldCap * 2;
    else
        newCap = oldCap + needed;
    char *fresh = allocate(newCap);
    if (keepContent && !isEmptyInstance()) {
        size_t keep = std::min(size(), newCap);
        std::memcpy(fresh, m_data, keep);
        fresh[keep] = 0;
        reinterpret_cast<Header *>(fresh)[-1].length = static_cast<int32_t>(keep);
    }
    // The old buffer goes only now, since it was the source of the copy and allocate may throw
    // before anything has changed.
    release();
    m_data = fresh;
}

void RcString::assign(const char *bytes, size_t length)
{
    // With length 0 the pointer is not looked at and may be null.
    if (length == 0) {
        release();
        return;
    }
    // The source may live inside our own buffer; copy through a fresh buffer in that case.
    if (!isEmptyInstance() && bytes >= m_data && bytes <= m_data + capacity()) {
        RcString copy(bytes, length);
        *this = std::move(copy);
        return;
    }
    prepareWrite(length, false);
    std::memcpy(m_data, bytes, length);
    m_data[length] = 0;
    header()->length = static_cast<int32_t>(length);
}

RcString &RcString::append(const char *text)
{
    return append(text, text ? std::strlen(text) : 0);
}

RcString &RcString::append(const char *bytes, size_t length)
{
    if (length == 0)
        return *this;
    if (isEmptyInstance()) {
        assign(bytes, length);
        return *this;
    }
    size_t old = size();
    if (bytes >= m_data && bytes <= m_data + capacity()) {
        // A second handle, or a duplicate if the buffer is locked. Growing it leaves this string's
        // buffer in place, so `bytes` stays valid until the copy is done.
        RcString joined = *this;
        joined.prepareWrite(old + length, true);
        std::memcpy(joined.m_data + old, bytes, length);
        joined.m_data[old + length] = 0;
        joined.header()->length = static_cast<int32_t>(old + length);
        *this = std::move(joined);
        return *this;
    }
    prepareWrite(old + length, true);
    std::memcpy(m_data + old, bytes, length);
    m_data[old + length] = 0;
    header()->length = static_cast<int32_t>(old + length);
    return *this;
}

RcString &RcString::append(const RcString &other)
{
    if (&other == this || other.m_data == m_data) {
        // This constructor copies the bytes; copying the handle would share the very buffer that
        // is about to be changed.
        RcString copy(other.m_data, other.size());
        return append(copy.m_data, copy.size());
    }
    return append(other.m_data, other.size());
}

RcString &RcString::append(char byte)
{
    return append(&byte, 1);
}

RcString operator+(const RcString &a, const RcString &b)
{
    RcString r;
    // Two empty texts give the empty instance instead of a block with capacity 0.
    if (a.empty() && b.empty())
        return r;
    r.prepareWrite(a.size() + b.size(), false);
    std::memcpy(r.m_data, a.m_data, a.size());
    std::memcpy(r.m_data + a.size(), b.m_data, b.size());
    r.m_data[a.size() + b.size()] = 0;
    r.header()->length = static_cast<int32_t>(a.size() + b.size());
    return r;
}

RcString operator+(const RcString &a, const char *b)
{
    // r shares the buffer of a at first; append moves it to its own before writing, so a is
    // untouched.
    RcString r = a;
    r.append(b);
    return r;
}

RcString RcString::format(const char *fmt, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    // A formatting error gives a negative n and ends as an empty text, like empty output.
    if (n <= 0)
        return RcString();
    // n is the length the full text would have had, so longer output is cut to the 4095 bytes that
    // fit before the NUL.
    return RcString(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

RcString RcString::fromInt(long long value, int radix)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    // Base 2 needs up to 64 digits and a sign. The digits are written from the end backwards,
    // lowest first.
    char buffer[72];
    char *end = buffer + sizeof buffer;
    char *p = end;
    bool negative = value < 0;
    // Negating as unsigned also works for the smallest long long, whose positive value does not
    // fit the signed type. -255 in base 16 has magnitude 255 and gives "-ff".
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
        unsigned digit = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
        *--p = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    if (negative)
        *--p = '-';
    return RcString(p, static_cast<size_t>(end - p));
}

void RcString::lower()
{
    const size_t n = size();
    // The first pass only looks for a capital, so a text without one keeps its shared buffer.
    size_t i = 0;
    for (; i < n; ++i) {
        auto c = static_cast<unsigned char>(m_data[i]);
        if (c >= 'A' && c <= 'Z')
            break;
        if (isLeadByte(c) && i + 1 < n)
            ++i;
    }
    if (i >= n)
        return;
    prepareWrite(n, true);
    // Goes on at the capital just found, which is a character boundary. In 83 41 the 41 is a trail
    // byte, not an 'A'.
    for (; i < n; ++i) {
        auto c = static_cast<unsigned char>(m_data[i]);
        if (c >= 'A' && c <= 'Z')
            m_data[i] = static_cast<char>(c + ('a' - 'A'));
        else if (isLeadByte(c) && i + 1 < n)
            ++i; // the trail byte of a double-byte character stays as it is
    }
}

void RcString::dropLast()
{
    if (empty())
        return;
    size_t n = size() - 1;
    // Removing the only byte releases the buffer rather than keeping one of length 0.
    if (n == 0) {
        release();
        return;
    }
    prepareWrite(n + 1, true);
    m_data[n] = 0;
    header()->length = static_cast<int32_t>(n);
}

RcString RcString::directoryPart() const
{
    // Scanned forwards so that a trail byte 0x5C of a double-byte character is not a separator.
    size_t cut = 0;
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(m_data[i]);
        if (c == '/' || c == '\\')
            cut = i + 1;
        else if (isLeadByte(c) && i + 1 < n)
            ++i;
    }
    // The separator belongs to the result: "a/b.txt" gives "a/", and a text without a separator
    // gives an empty one.
    return cut ? RcString(m_data, cut) : RcString();
}

RcString RcString::extension() const
{
    size_t dot = 0;
    bool haveDot = false;
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(m_data[i]);
        if (c == '/' || c == '\\') {
            // A dot before a separator belongs to a directory, so "a.b/c" has no extension, while
            // "a/x.tar.gz" gives "gz".
            haveDot = false;
        } else if (c == '.') {
            dot = i;
            haveDot = true;
        } else if (isLeadByte(c) && i + 1 < n) {
            ++i;
        }
    }
    if (!haveDot)
        return RcString();
    return RcString(m_data + dot + 1, n - dot - 1);
}

void RcString::trimTrailingControls()
{
    size_t n = size();
    size_t keep = n;
    // The first byte stays even if it is a control: "\r\n" becomes "\r".
    while (keep > 1 && static_cast<unsigned char>(m_data[keep - 1]) < 0x20)
        --keep;
    if (keep == n)
        return;
    prepareWrite(n, true);
    m_data[keep] = 0;
    header()->length = static_cast<int32_t>(keep);
}

// Words count from 0, and blanks separate them as well as the delimiter. With ',' the text "a,,b"
// has "a", an empty word and "b", since one delimiter is stepped over per word. An index past the
// last word, or a negative one, gives an empty text.
RcString RcString::word(int n, char delimiter) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_data);
    const auto *end = p + size();
    for (int index = 0;; ++index) {
        // Step over one delimiter where the search starts, then over blanks and controls.
        if (p < end && *p == static_cast<unsigned char>(delimiter))
            ++p;
        while (p < end && *p <= 0x20)
            ++p;
        const auto *start = p;
        while (p < end && !isDelimiter(*p, delimiter))
            ++p;
        if (index == n)
            return RcString(reinterpret_cast<const char *>(start), static_cast<size_t>(p - start));
        if (p >= end)
            return RcString();
    }
}

RcString RcString::spanBefore(const char *set) const
{
    // strcspn also stops at a NUL, so one inside the text ends the span. If nothing is found, the
    // result is a copy of this string.
    size_t n = std::strcspn(m_data, set);
    if (n >= size())
        return *this;
    return RcString(m_data, n);
}

RcString RcString::afterFirst(char byte) const
{
    // Only the first hit counts: "k=v=w" split at '=' gives "v=w". A missing byte and one at the
    // very end both give an empty text.
    const void *hit = std::memchr(m_data, byte, size());
    if (!hit)
        return RcString();
    const char *after = static_cast<const char *>(hit) + 1;
    return RcString(after, size() - static_cast<size_t>(after - m_data));
}

bool operator==(const RcString &a, const RcString &b) noexcept
{
    // Pooled texts share buffers: those compare without reading them.
    if (a.m_data == b.m_data)
        return true;
    // Comparing sizes first keeps memcmp within both buffers, and bytes after an inner NUL count
    // too.
    return a.size() == b.size() && std::memcmp(a.m_data, b.m_data, a.size()) == 0;
}

bool operator==(const RcString &a, const char *b) noexcept
{
    // A null pointer equals the empty text.
    size_t n = b ? std::strlen(b) : 0;
    return a.size() == n && std::memcmp(a.m_data, b ? b : "", n) == 0;
}

int RcString::compare(const RcString &a, const RcString &b) noexcept
{
    // Orders by unsigned byte value up to the first NUL, without regard to language or double-byte
    // characters.
    return std::strcmp(a.m_data, b.m_data);
}

// Hands out a writable pointer to a private buffer. The negative count makes later copies of this
// string duplicate the bytes, so writing through the pointer cannot change them. After writing,
// setLockedLength records how much of the buffer is in use.
char *RcString::lockBuffer(size_t minCapacity, bool keepContent)
{
    if (minCapacity == 0)
        minCapacity = 1;
    prepareWrite(minCapacity, keepContent);
    refsOf(header()).store(-1, std::memory_order_relaxed);
    return m_data;
}

void RcString::setLockedLength(size_t length)
{
    if (isEmptyInstance())
        return;
    // A length beyond the capacity is cut, so the NUL lands at most in the extra byte that
    // allocate adds.
    if (length > capacity())
        length = capacity();
    m_data[length] = 0;
    header()->length = static_cast<int32_t>(length);
}

// The static is built once, on the first call, even when several threads arrive together.
const RcString &DashValue()
{
    // Immortal: threads that parse together copy it for nearly every line, and a count shared
    // by all of them would bounce between their processors' caches. One buffer for all.
    static const RcString dash = RcString::immortal("-");
    return dash;
}

} // namespace bv
