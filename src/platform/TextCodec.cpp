/*
 * Converts text between code page 932, UTF-8 and UTF-16, with iconv doing the table work and a
 * marked form carrying characters the code page lacks. Decoding splits a text at those marks,
 * converts the runs between them and copies or decodes the marked UTF-8 directly. Encoding goes
 * through UTF-8 one character at a time, and UTF-16 input is turned into UTF-8 first. Descriptors
 * are opened per call, except for one per thread that serves the decoding to UTF-8. When iconv
 * cannot open a conversion to UTF-8 or from it, the input bytes come back unchanged.
 */
#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <unordered_map>

namespace bv {

namespace {

// One iconv conversion on an open descriptor; `onInvalid` is appended for each input unit that
// cannot be converted.
std::string convertWith(iconv_t cd, std::string_view input, std::string_view onInvalid,
                        size_t inputUnit)
{
    // Puts the descriptor back in its initial state, because callers use the same one for many
    // texts and an earlier one may have ended in the middle of a character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(input.size() * 2 + 8);
    char buffer[4096];
    // iconv takes a non-const pointer but only moves it; the input bytes are not written.
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // The output is taken before the result is looked at: a call that stops on a full buffer
        // or a bad byte has still converted everything before that point.
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: mark one input unit and go on after it.
            size_t skip = std::min(inputUnit, inLeft);
            out.append(onInvalid);
            in += skip;
            // At least one byte goes here, since iconv stops with input left over, so the loop
            // ends on bad input too.
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string convert(const char *to, const char *from, std::string_view input,
                    std::string_view onInvalid, size_t inputUnit)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    std::string out = convertWith(cd, input, onInvalid, inputUnit);
    iconv_close(cd);
    return out;
}

// True when every byte is below 0x80: code page 932 and UTF-8 agree on those bytes.
bool isAscii(std::string_view text)
{
    // One AND tests the top bit of eight bytes at once, whatever the byte order. The memcpy below
    // allows text at any alignment.
    constexpr uint64_t highs = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & highs)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// One descriptor per thread for the conversion the terminal and the widgets ask for per line.
class Cp932ToUtf8
{
public:
    Cp932ToUtf8() : m_cd(iconv_open("UTF-8", "CP932")) {}
    ~Cp932ToUtf8()
    {
        if (usable())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Cp932ToUtf8(const Cp932ToUtf8 &) = delete;
    Cp932ToUtf8 &operator=(const Cp932ToUtf8 &) = delete;

    bool usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t descriptor() const { return m_cd; }

private:
    iconv_t m_cd;
};

// The length of the UTF-8 sequence at the start of the text, 0 when it is none.
size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF. An
    // ASCII byte gives 0 as well, so callers must deal with ASCII themselves.
    const size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
    if (n == 0 || text.size() < n)
        return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    return n;
}

// Splits a code page 932 text at its kept characters: `plain` gets the runs between them,
// `kept` each kept character's UTF-8 bytes.
template <class Plain, class Kept> void forEachPiece(std::string_view text, Plain plain, Kept kept)
{
    // `start` is the first byte not yet handed out. For 41 FD E2 82 AC 42 the calls are plain(41),
    // kept(E2 82 AC), plain(42); empty runs are not reported.
    size_t start = 0, i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) != kKeptCharacterMark) {
            ++i;
            continue;
        }
        const size_t n = utf8SequenceLength(text.substr(i + 1));
        if (n == 0) {
            ++i; // a stray mark stays an invalid byte
            continue;
        }
        if (i > start)
            plain(text.substr(start, i - start));
        kept(text.substr(i + 1, n));
        i += 1 + n;
        start = i;
    }
    if (start < text.size())
        plain(text.substr(start));
}

bool holdsKeptCharacter(std::string_view text)
{
    return text.find(static_cast<char>(kKeptCharacterMark)) != std::string_view::npos;
}

std::string plainCp932ToUtf8(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    // A descriptor carries conversion state and must not be used by two threads at once. Each
    // thread opens its own at its first text that is not ASCII and closes it when the thread ends.
    thread_local Cp932ToUtf8 conversion;
    if (!conversion.usable())
        return std::string(text);
    return convertWith(conversion.descriptor(), text, "\xEF\xBF\xBD", 1);
}

std::u16string plainCp932ToUtf16(std::string_view text)
{
    // Naming the byte order keeps iconv from writing a byte order mark. The replacement is U+FFFD,
    // low byte first, to match.
    std::string bytes = convert("UTF-16LE", "CP932", text, std::string_view("\xFD\xFF", 2), 1);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t n = utf8SequenceLength(utf8.substr(i));
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0xFFFD;
        // ASCII has to be tested before n, which is 0 both for ASCII and for a byte that starts no
        // sequence; the latter gives one U+FFFD.
        if (lead < 0x80) {
            c = lead;
            ++i;
        } else if (n == 0) {
            ++i;
        } else {
            // The shift leaves the payload bits of the lead byte. For E3 81 82, n is 3 and the
            // mask 0x0F: 3, then 0xC1, then 0x3042.
            c = lead & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += n;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: its upper ten bits give 0xD83D, its
            // lower ten 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text)
{
    std::string utf8;
    // Three bytes per unit is the most that can be needed, as a surrogate pair takes four for its
    // two units.
    utf8.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

// Declared ahead because the public functions below call it before its definition, which stands in
// the same unnamed namespace when it is opened again.
std::string utf8ToCp932With(std::string_view text, bool keepUnmappable);

} // namespace

std::string cp932ToUtf8(std::string_view text)
{
    if (!holdsKeptCharacter(text))
        return plainCp932ToUtf8(text);
    std::string out;
    forEachPiece(
        text, [&](std::string_view plain) { out += plainCp932ToUtf8(plain); },
        [&](std::string_view kept) { out.append(kept); });
    return out;
}

std::string utf8ToCp932(std::string_view text)
{
    return utf8ToCp932With(text, false);
}

std::string utf8ToCp932Name(std::string_view text)
{
    return utf8ToCp932With(text, true);
}

namespace {

std::string utf8ToCp932With(std::string_view text, bool keepUnmappable)
{
    // Converted one character at a time so that an unmappable character gives one '?' (a byte
    // at a time, its continuation bytes would give more). One descriptor serves the whole text.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        // Convert runs of ASCII quickly.
        size_t runEnd = start;
        // ASCII runs are copied without iconv. This also means that each piece converted below
        // starts with a byte of 0x80 or more.
        while (runEnd < text.size() && static_cast<unsigned char>(text[runEnd]) < 0x80)
            ++runEnd;
        if (runEnd > start) {
            out.append(text.substr(start, runEnd - start));
            start = runEnd;
            continue;
        }
        const std::string_view piece = text.substr(start, end - start);
        // 0x01 serves as the sign of failure: the piece holds no ASCII, and no code page 932
        // character contains that byte, so it can only come from the replacement.
        std::string one = convertWith(cd, piece, "\x01", 1);
        // A character is kept only when the piece is exactly one sequence, because the decoder
        // measures its length again with the same function. A three-byte character becomes four
        // bytes, the mark first; broken UTF-8 becomes one '?'.
        if (one.find('\x01') == std::string::npos)
            out.append(one);
        else if (keepUnmappable && utf8SequenceLength(piece) == piece.size())
            out.append(1, static_cast<char>(kKeptCharacterMark)).append(piece);
        else
            out.push_back('?');
        start = end;
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::u16string cp932ToUtf16(std::string_view text)
{
    if (!holdsKeptCharacter(text))
        return plainCp932ToUtf16(text);
    std::u16string out;
    forEachPiece(
        text, [&](std::string_view plain) { out += plainCp932ToUtf16(plain); },
        [&](std::string_view kept) { out += utf8ToUtf16(kept); });
    return out;
}

std::string utf16ToCp932Name(std::u16string_view text)
{
    return utf8ToCp932Name(toUtf8(text));
}

std::string utf16ToCp932(std::u16string_view text)
{
    return utf8ToCp932(toUtf8(text));
}

const char *sj(const char *utf8Literal)
{
    // The key is the pointer, not the text, so the argument must stay alive and unchanged, as a
    // literal does. The returned pointer outlives the lock because entries are never removed and
    // an unordered_map does not move its elements when it grows.
    static std::mutex lock;
    static std::unordered_map<const char *, std::string> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(utf8Literal);
    if (it == cache.end())
        it = cache.emplace(utf8Literal, utf8ToCp932(utf8Literal)).first;
    return it->second.c_str();
}

} // namespace bv
