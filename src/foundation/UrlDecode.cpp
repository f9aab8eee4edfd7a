#include "foundation/UrlDecode.h"

#include "foundation/JapaneseEncoding.h"
#include "foundation/UnicodeToEucTable.h"

#include <algorithm>
#include <cstring>

namespace bv {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kSingleShift2 = 0x8E;
constexpr unsigned char kIdeographicSpaceByte = 0xA1; // EUC-JP A1 A1 is the ideographic space
constexpr size_t kNoStart = static_cast<size_t>(-1);

using Byte = unsigned char;

Byte at(const char *s, size_t i)
{
    return static_cast<Byte>(s[i]);
}

bool isHexDigit(Byte c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isHexLetter(Byte c)
{
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexLetterValue(Byte c)
{
    return (c | 0x20u) - 'a' + 10;
}

// Value of a character of a backslash escape; anything that is no hexadecimal digit counts 46.
unsigned backslashDigit(Byte c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (isHexLetter(c))
        return hexLetterValue(c);
    return 46;
}

bool isSeparator(Byte c)
{
    return c == ' ' || c == '"' || c == '&' || c == '+';
}

bool isEucLead(Byte c)
{
    return c == kSingleShift2 || (c >= 0xA1 && c <= 0xFE);
}

bool isContinuation(Byte c)
{
    return c >= 0x80 && c <= 0xBF;
}

// The costs of reading s[0, n) as each encoding: lower is more likely.
unsigned eucCost(const Byte *s, size_t n)
{
    unsigned cost = 0;
    for (size_t i = 0; i < n;) {
        Byte c = s[i];
        if (isEucLead(c)) {
            if (i + 1 >= n) {
                ++i; // a lead in the last position costs nothing
            } else if (isEucLead(s[i + 1])) {
                cost += 1;
                i += 2;
            } else {
                cost += 10;
                ++i;
            }
        } else {
            if (c >= 0x80)
                cost += 1;
            ++i;
        }
    }
    return cost;
}

unsigned shiftJisCost(const Byte *s, size_t n)
{
    unsigned cost = 0;
    for (size_t i = 0; i < n;) {
        Byte c = s[i];
        if (isShiftJisRowLead(c)) {
            if (i + 1 >= n) {
                ++i;
            } else if (isShiftJisTrail(s[i + 1])) {
                cost += ((c << 8) | s[i + 1]) < 0x989F ? 0 : 1; // above: the rarer second level
                i += 2;
            } else {
                cost += 10;
                ++i;
            }
        } else {
            if (c >= 0xA0 && c <= 0xDF)
                cost += 1;
            else if (c >= 0x80)
                cost += 10;
            ++i;
        }
    }
    return cost;
}

unsigned utf8Cost(const Byte *s, size_t n)
{
    unsigned cost = 0;
    for (size_t i = 0; i < n;) {
        Byte c = s[i];
        bool threeByte = c >= 0xE0 && c <= 0xEF;
        bool twoByte = c >= 0xC0 && c <= 0xDF;
        if (threeByte || twoByte) {
            if (i + 1 >= n || !isContinuation(s[i + 1])) {
                cost += 5; // the end of the text is no continuation byte
                ++i;
            } else if (i + 2 >= n) {
                cost += 5; // the continuation byte is the last one
                i += 2;
            } else if (twoByte) {
                i += 2;
            } else if (isContinuation(s[i + 2])) {
                i += 3;
            } else {
                cost += 10;
                ++i;
            }
        } else {
            if (isEucLead(c))
                cost += 10;
            ++i;
        }
    }
    return cost;
}

// Writes the output of one conversion step behind the read position. The encoded part is read
// from the right end of the segment and written from its left; a step whose output would reach
// bytes not yet read does not fit and ends the conversion (the rest is cut).
class StepWriter
{
public:
    StepWriter(char *s, size_t start) : m_s(s), m_start(start), m_w(start) {}

    bool put(size_t readPos, const Byte *out, size_t n)
    {
        if (m_w + n > readPos)
            return false;
        for (size_t i = 0; i < n; ++i)
            m_s[m_w++] = static_cast<char>(out[i]);
        if (m_w - m_start >= 2 && at(m_s, m_w - 1) == kIdeographicSpaceByte &&
            at(m_s, m_w - 2) == kIdeographicSpaceByte) {
            m_s[m_w - 2] = '+';
            --m_w;
        }
        return true;
    }
    size_t end() const { return m_w; }

private:
    char *m_s;
    size_t m_start;
    size_t m_w;
};

// Shift_JIS (with ISO-2022-JP escapes and shifts) read from s[r, end) to EUC-JP from `start`.
size_t shiftJisToEuc(char *s, size_t start, size_t r, size_t end, size_t slack)
{
    enum class Mode
    {
        Single,
        Kanji,
        Katakana
    } mode = Mode::Single;
    size_t katakana = 0;
    StepWriter out(s, start);
    while (r < end) {
        Byte c = at(s, r);
        Byte bytes[2] = {c, 0};
        size_t n = 1;
        size_t used = 1;
        if (c == kEsc && r + 2 < end && at(s, r + 1) == '$' &&
            (at(s, r + 2) == '@' || at(s, r + 2) == 'B')) {
            mode = Mode::Kanji;
            n = 0;
            used = 3;
        } else if (c == kEsc && r + 2 < end && at(s, r + 1) == '(' &&
                   (at(s, r + 2) == 'B' || at(s, r + 2) == 'J')) {
            mode = Mode::Single;
            n = 0;
            used = 3;
        } else if (c == kShiftOut || c == kShiftIn) {
            mode = c == kShiftOut ? Mode::Katakana : Mode::Single;
            n = 0;
        } else if (mode == Mode::Kanji && isJisByte(c) && r + 1 < end && isJisByte(at(s, r + 1))) {
            bytes[0] = c | 0x80;
            bytes[1] = at(s, r + 1) | 0x80;
            n = 2;
            used = 2;
        } else if (mode == Mode::Katakana && c >= 0x20 && c <= 0x5F) {
            bytes[0] = kSingleShift2;
            bytes[1] = c | 0x80;
            n = 2;
        } else if (isShiftJisRowLead(c) && r + 1 < end && isShiftJisTrail(at(s, r + 1))) {
            Byte row = 0;
            Byte cell = 0;
            shiftJisToJisPair(c, at(s, r + 1), row, cell);
            bytes[0] = row | 0x80;
            bytes[1] = cell | 0x80;
            n = 2;
            used = 2;
        } else if (c >= 0xA0 && c <= 0xDF) {
            // Half-width katakana grow by one byte each; only the room the escapes freed is used.
            if (++katakana >= slack) {
                bytes[0] = '?';
            } else {
                bytes[0] = kSingleShift2;
                bytes[1] = c;
                n = 2;
            }
        }
        r += used;
        if (!out.put(r, bytes, n))
            break;
    }
    return out.end();
}

// UTF-8 read from s[r, end) to EUC-JP from `start`.
size_t utf8ToEuc(char *s, size_t start, size_t r, size_t end)
{
    StepWriter out(s, start);
    while (r < end) {
        Byte c = at(s, r);
        Byte bytes[2] = {c, 0};
        size_t n = 1;
        size_t used = 1;
        size_t length = (c >= 0xC0 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : 0;
        if (length != 0 && r + length <= end) {
            Byte b1 = at(s, r + 1);
            Byte b2 = length == 3 ? at(s, r + 2) : 0;
            if (length == 3 && c == 0xEF && b1 == 0xBB && b2 == 0xBF) { // byte-order mark
                n = 0;
                used = 3;
            } else if (length == 2 && c == 0xC2 && b1 == 0xA5) { // yen sign
                bytes[0] = '\\';
                used = 2;
            } else if (length == 3 && c == 0xE2 && b1 == 0x80 && b2 == 0xBE) { // overline
                bytes[0] = '~';
                used = 3;
            } else {
                unsigned unit = length == 2
                                    ? ((c & 0x1Fu) << 6) | (b1 & 0x3Fu)
                                    : ((c & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
                if (const UnicodeEucEntry *e = findUnicodeToEuc(static_cast<uint16_t>(unit))) {
                    bytes[0] = e->euc[0];
                    bytes[1] = e->euc[1];
                    n = 2;
                    used = length;
                }
            }
        }
        r += used;
        if (!out.put(r, bytes, n))
            break;
    }
    return out.end();
}

size_t copyCut(char *buffer, std::string_view text)
{
    size_t n = std::min(text.size(), UrlTextLimit);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

// The text of a C string: up to its first NUL.
std::string_view untilNul(std::string_view text)
{
    size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

} // namespace

const UnicodeEucEntry *findUnicodeToEuc(uint16_t unit) noexcept
{
    const UnicodeEucEntry *end = UnicodeToEucTable + UnicodeToEucTableSize;
    const UnicodeEucEntry *e =
        std::lower_bound(UnicodeToEucTable, end, unit,
                         [](const UnicodeEucEntry &entry, uint16_t u) { return entry.unit < u; });
    return e != end && e->unit == unit ? e : nullptr;
}

size_t unescapeBackslashHex(char *buffer, size_t length) noexcept
{
    const void *first = std::memchr(buffer, '\\', length);
    if (!first)
        return length;
    size_t r = static_cast<size_t>(static_cast<const char *>(first) - buffer);
    size_t w = r;
    while (r < length) {
        if (buffer[r] == '\\' && r + 3 < length && buffer[r + 1] == 'x') {
            unsigned value =
                16 * backslashDigit(at(buffer, r + 2)) + backslashDigit(at(buffer, r + 3));
            buffer[w++] = static_cast<char>(value & 0xFF);
            r += 4;
        } else {
            buffer[w++] = buffer[r++];
        }
    }
    return w;
}

size_t decodeSegment(char *s, size_t length) noexcept
{
    // 1. Percent decoding; note where the encoded part starts. A leading run of plain bytes
    // stays where it is.
    size_t r = 0;
    while (r < length && at(s, r) < 0x80 && at(s, r) != '%' && at(s, r) != '+')
        ++r;
    size_t w = r;
    size_t start = kNoStart;
    while (r < length) {
        Byte c = at(s, r);
        if (c == '%' && r + 2 < length && isHexDigit(at(s, r + 1))) {
            Byte first = at(s, r + 1);
            Byte second = at(s, r + 2);
            unsigned high = isHexLetter(first) ? hexLetterValue(first) : first - '0';
            unsigned low = isHexLetter(second) ? hexLetterValue(second) : second - 48u;
            Byte value = static_cast<Byte>((16 * high + low) & 0xFF);
            if (start == kNoStart && (value >= 0x80 || value == kEsc))
                start = w;
            s[w++] = static_cast<char>(value);
            r += 3;
        } else {
            if (start == kNoStart && c == '+')
                start = w;
            s[w++] = static_cast<char>(c);
            ++r;
        }
        if (w >= 2 && at(s, w - 1) == kIdeographicSpaceByte &&
            at(s, w - 2) == kIdeographicSpaceByte) {
            s[w - 2] = '+';
            --w;
        }
    }
    if (start == kNoStart)
        start = 0;
    const size_t decoded = w;
    const size_t slack = length - decoded;

    // 2. Which encoding the encoded part is most likely in.
    const Byte *part = reinterpret_cast<const Byte *>(s) + start;
    const size_t partLength = decoded - start;
    unsigned euc = eucCost(part, partLength);
    unsigned sjis = shiftJisCost(part, partLength);
    unsigned utf8 = utf8Cost(part, partLength);
    bool fromShiftJis = sjis < euc && sjis <= utf8;
    bool fromUtf8 = !fromShiftJis && partLength >= 2 && utf8 < sjis && utf8 < euc;
    if (!fromShiftJis && !fromUtf8)
        return decoded; // EUC-JP already

    // 3. Move the part to the right end of the segment so the output may grow into the room the
    // escapes freed, then convert it to EUC-JP from the left.
    std::memmove(s + start + slack, s + start, partLength);
    if (fromShiftJis)
        return shiftJisToEuc(s, start, start + slack, length, slack);
    return utf8ToEuc(s, start, start + slack, length);
}

size_t decodeUrlSegments(char *buffer, size_t length) noexcept
{
    size_t r = 0;
    size_t w = 0;
    while (r < length) {
        if (isSeparator(at(buffer, r))) {
            buffer[w++] = buffer[r++];
            continue;
        }
        size_t begin = r;
        bool encoded = false;
        for (; r < length && !isSeparator(at(buffer, r)); ++r) {
            Byte c = at(buffer, r);
            if (c == '%' || c >= 0x80 || c == kEsc)
                encoded = true;
        }
        // A segment is decoded where it lies; it never grows past its own bytes, so the text
        // after it stays unread and intact.
        size_t n = r - begin;
        if (encoded) {
            char *segment = buffer + begin;
            n = decodeSegment(segment, n);
            if (detectJapaneseEncoding(std::string_view(segment, n)) == EncodingIso2022Jp)
                n = jisToShiftJis(segment, n);
            else
                n = eucToShiftJis(segment, n);
        }
        std::memmove(buffer + w, buffer + begin, n);
        w += n;
    }
    return w;
}

bool decodesToItself(std::string_view text) noexcept
{
    if (text.size() > UrlTextLimit)
        return false;
    // Eight bytes at a time: a byte equal to one of the three gives a zero byte in its XOR,
    // which the classic "has a zero byte" test finds.
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    auto hasZero = [](uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (hasZero(word) || hasZero(word ^ (ones * '%')) || hasZero(word ^ (ones * '\\')))
            return false;
    }
    for (; i < text.size(); ++i)
        if (text[i] == '%' || text[i] == '\\' || text[i] == 0)
            return false;
    return true;
}

RcString decodeUrlText(std::string_view text)
{
    text = untilNul(text);
    char buffer[UrlBufferSize];
    size_t n = copyCut(buffer, text);
    n = unescapeBackslashHex(buffer, n);
    if (text.find('%') != std::string_view::npos)
        n = decodeUrlSegments(buffer, n);
    return RcString(buffer, strnlen(buffer, n));
}

RcString unescapeUrlText(std::string_view text)
{
    text = untilNul(text);
    char buffer[UrlBufferSize];
    size_t n = copyCut(buffer, text);
    n = unescapeBackslashHex(buffer, n);
    return RcString(buffer, strnlen(buffer, n));
}

} // namespace bv
