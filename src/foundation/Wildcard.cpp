#include "foundation/Wildcard.h"

#include <cstddef>
#include <utility>

namespace bv {

namespace {

unsigned char fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

struct PatternView
{
    const unsigned char *bytes;
    size_t size;
};

// The text the pattern is matched against. wildcardCheck matches the pattern against itself
// written twice; that text is read through an index instead of being built, so nothing is
// allocated.
struct PlainText
{
    std::string_view text;
    size_t size() const { return text.size(); }
    unsigned char operator[](size_t i) const { return static_cast<unsigned char>(text[i]); }
};

struct DoubledText
{
    std::string_view text;
    size_t size() const { return text.size() * 2; }
    unsigned char operator[](size_t i) const
    {
        return static_cast<unsigned char>(text[i < text.size() ? i : i - text.size()]);
    }
};

// Parses the '[' set that starts at `pos` and moves `pos` past its ']'. With `check` set,
// returns whether `byte` is accepted by the set; without, returns 1 for a well-formed set.
// The whole set is always parsed, so a malformed set is reported wherever it is reached.
int matchSet(PatternView p, size_t &pos, unsigned char byte, bool check)
{
    size_t i = pos + 1;
    bool negated = false;
    if (i < p.size && p.bytes[i] == '^') {
        negated = true;
        ++i;
    }
    if (i < p.size && p.bytes[i] == ']') { // "[]" and "[^]": the empty set
        pos = i + 1;
        return !check || negated ? 1 : 0;
    }
    const unsigned char wanted = fold(byte);
    bool found = false;
    for (;;) {
        if (i >= p.size)
            return WildcardUnclosedSet;
        unsigned char first = p.bytes[i];
        if (first == ']') {
            ++i;
            break;
        }
        if (first == '\\') {
            if (i + 1 >= p.size)
                return WildcardTrailingBackslash;
            first = p.bytes[i + 1];
            i += 2;
        } else {
            ++i;
        }
        unsigned char low = fold(first);
        unsigned char high = low;
        if (i < p.size && p.bytes[i] == '-') {
            if (i + 1 >= p.size)
                return WildcardUnclosedSet;
            unsigned char last = p.bytes[i + 1];
            if (last == ']')
                return WildcardUnterminatedRange;
            if (last == '\\') {
                if (i + 2 >= p.size)
                    return WildcardTrailingBackslash;
                last = p.bytes[i + 2];
                i += 3;
            } else {
                i += 2;
            }
            high = fold(last);
            if (low > high)
                std::swap(low, high);
        }
        if (low <= wanted && wanted <= high)
            found = true;
    }
    pos = i;
    if (!check)
        return 1;
    return found != negated ? 1 : 0;
}

// One element other than '*' at `pos`: 1 when it accepts `byte` (or, without `check`, when it
// is well formed), 0 when not, or an error code. Moves `pos` past the element.
int matchElement(PatternView p, size_t &pos, unsigned char byte, bool check)
{
    unsigned char c = p.bytes[pos];
    if (c == '?') {
        ++pos;
        return 1;
    }
    if (c == '[')
        return matchSet(p, pos, byte, check);
    if (c == '\\') {
        if (pos + 1 >= p.size)
            return WildcardTrailingBackslash;
        c = p.bytes[pos + 1];
        pos += 2;
    } else {
        ++pos;
    }
    return !check || fold(c) == fold(byte) ? 1 : 0;
}

// Matches the segment at pattern position `pp` (up to the end or the next '*') at text
// position `tp`. On success both positions are moved past the segment.
template <class Text> int matchSegment(PatternView p, size_t &pp, const Text &text, size_t &tp)
{
    size_t i = pp;
    size_t j = tp;
    while (i < p.size && p.bytes[i] != '*') {
        if (j >= text.size())
            return WildcardNoMatch;
        int r = matchElement(p, i, text[j], true);
        if (r <= 0)
            return r;
        ++j;
    }
    pp = i;
    tp = j;
    return WildcardMatch;
}

template <class Text> int match(PatternView p, const Text &text)
{
    size_t pp = 0;
    size_t tp = 0;
    if (p.size == 0 || p.bytes[0] != '*') {
        int r = matchSegment(p, pp, text, tp);
        if (r <= 0)
            return r;
    }
    for (;;) {
        if (pp >= p.size)
            return tp >= text.size() ? WildcardMatch : WildcardNoMatch;
        while (pp < p.size && p.bytes[pp] == '*')
            ++pp;
        if (pp >= p.size)
            return WildcardMatch;
        if (tp >= text.size())
            return WildcardNoMatch;

        // Leftmost position where the segment matches; earlier segments are never revisited.
        const size_t segment = pp;
        size_t at = tp;
        size_t endP = 0;
        size_t endT = 0;
        for (;; ++at) {
            if (at >= text.size())
                return WildcardNoMatch;
            endP = segment;
            endT = at;
            int r = matchSegment(p, endP, text, endT);
            if (r < 0)
                return r;
            if (r == WildcardMatch)
                break;
        }
        if (endP >= p.size && endT < text.size()) {
            // The last segment must end with the text: try it once more, flush right.
            size_t length = endT - at;
            size_t last = segment;
            size_t from = text.size() - length;
            return matchSegment(p, last, text, from);
        }
        pp = endP;
        tp = endT;
    }
}

PatternView viewOf(std::string_view pattern)
{
    return {reinterpret_cast<const unsigned char *>(pattern.data()), pattern.size()};
}

} // namespace

int wildcardMatch(std::string_view pattern, std::string_view text) noexcept
{
    return match(viewOf(pattern), PlainText{text});
}

int wildcardCheck(std::string_view pattern) noexcept
{
    PatternView p = viewOf(pattern);
    size_t pos = 0;
    while (pos < p.size) {
        if (p.bytes[pos] == '*') {
            ++pos;
            continue;
        }
        int r = matchElement(p, pos, 0, false);
        if (r < 0)
            return r;
    }
    return match(p, DoubledText{pattern});
}

const char *wildcardErrorText(int code) noexcept
{
    long magnitude = code < 0 ? -static_cast<long>(code) : code;
    switch (magnitude) {
    case 1:
        return "'\\' occurred at end of string (expected another character)";
    case 2:
        return "expected ']' to close character class";
    case 3:
        return "character range was not terminated (']' just after '-')";
    default:
        return "INTERNAL ERROR: unrecognized wildcard error";
    }
}

} // namespace bv
