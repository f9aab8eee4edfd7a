#include "logs/DateScan.h"

#include <cstdint>

namespace bv {

namespace {

// isspace of the C locale: what sscanf skips before %d and %s and for a blank in the format.
inline bool isScanSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// One sscanf run: a cursor, the items converted so far and whether a directive failed. Every
// step does nothing once a step failed or the item budget is spent, so a reader is written as
// one chain that mirrors its format.
class Scan
{
public:
    Scan(const char *text, int maxItems) : m_p(text), m_budget(maxItems) {}

    int count() const { return m_count; }

    // %d
    Scan &number(int &out)
    {
        if (!live())
            return *this;
        const char *p = m_p;
        while (isScanSpace(static_cast<unsigned char>(*p)))
            ++p;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
        }
        if (!isDigit(static_cast<unsigned char>(*p)))
            return fail();
        uint64_t v = 0;
        do {
            unsigned d = static_cast<unsigned char>(*p) - '0';
            v = v > (UINT64_MAX - d) / 10 ? UINT64_MAX : v * 10 + d;
            ++p;
        } while (isDigit(static_cast<unsigned char>(*p)));
        // strtol saturates at the range of long; the result is then narrowed to int.
        int64_t value;
        if (!negative)
            value = v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
        else
            value = v >= (uint64_t(1) << 63) ? INT64_MIN : -static_cast<int64_t>(v);
        out = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
        m_p = p;
        return item();
    }

    // %c
    Scan &byte(char &out)
    {
        if (!live())
            return *this;
        if (*m_p == 0)
            return fail();
        out = *m_p++;
        return item();
    }

    // An ordinary character of the format.
    Scan &literal(char c)
    {
        if (!live())
            return *this;
        if (*m_p != c)
            return fail();
        ++m_p;
        return *this;
    }

    // A blank in the format: any amount of white space, none included.
    Scan &blanks()
    {
        if (live())
            while (isScanSpace(static_cast<unsigned char>(*m_p)))
                ++m_p;
        return *this;
    }

    // %255s
    Scan &word(const char *&out, size_t &length)
    {
        if (!live())
            return *this;
        const char *p = m_p;
        while (isScanSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == 0)
            return fail();
        const char *start = p;
        while (*p != 0 && !isScanSpace(static_cast<unsigned char>(*p)) && p - start < 255)
            ++p;
        out = start;
        length = static_cast<size_t>(p - start);
        m_p = p;
        return item();
    }

private:
    bool live() const { return !m_failed && m_count < m_budget; }
    Scan &fail()
    {
        m_failed = true;
        return *this;
    }
    Scan &item()
    {
        ++m_count;
        return *this;
    }

    const char *m_p;
    int m_budget;
    int m_count = 0;
    bool m_failed = false;
};

inline bool digitAt(const char *s, int i)
{
    return isDigit(static_cast<unsigned char>(s[i]));
}

inline int twoDigits(const char *s)
{
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// The layout nearly every line has, "dd/Mon/yyyy:" and "hh:mm:ss +hhmm", checked at fixed
// places: the items are then known without the general reader. Each test stops at the NUL
// before anything past it is looked at; a digit right after a field sends the text to the
// general reader, which takes longer numbers whole.
inline bool isPlainNamedDay(const char *s)
{
    return digitAt(s, 0) && digitAt(s, 1) && s[2] == '/' && s[3] && s[4] && s[5] && s[6] == '/' &&
           digitAt(s, 7) && digitAt(s, 8) && digitAt(s, 9) && digitAt(s, 10) && s[11] &&
           !digitAt(s, 11);
}

inline bool isPlainTimeAndZone(const char *t)
{
    return digitAt(t, 0) && digitAt(t, 1) && t[2] == ':' && digitAt(t, 3) && digitAt(t, 4) &&
           t[5] == ':' && digitAt(t, 6) && digitAt(t, 7) && t[8] == ' ' &&
           (t[9] == '+' || t[9] == '-') && digitAt(t, 10) && digitAt(t, 11) && digitAt(t, 12) &&
           digitAt(t, 13) && !digitAt(t, 14);
}

} // namespace

int scanNamedDateTime(const char *text, ScannedDate &d, int maxItems)
{
    if (maxItems >= 5 && isPlainNamedDay(text)) {
        const char *s = text;
        if (maxItems == 5 || (maxItems >= 10 && isPlainTimeAndZone(s + 12))) {
            d.day = twoDigits(s);
            d.monthName[0] = s[3];
            d.monthName[1] = s[4];
            d.monthName[2] = s[5];
            d.year = twoDigits(s + 7) * 100 + twoDigits(s + 9);
            if (maxItems == 5)
                return 5;
            const char *t = s + 12;
            d.separator = s[11];
            d.hour = twoDigits(t);
            d.minute = twoDigits(t + 3);
            d.second = twoDigits(t + 6);
            const int zone = twoDigits(t + 10) * 100 + twoDigits(t + 12);
            d.zone = t[9] == '-' ? -zone : zone;
            return 10;
        }
    }
    return Scan(text, maxItems)
        .number(d.day)
        .literal('/')
        .byte(d.monthName[0])
        .byte(d.monthName[1])
        .byte(d.monthName[2])
        .literal('/')
        .number(d.year)
        .byte(d.separator)
        .number(d.hour)
        .literal(':')
        .number(d.minute)
        .literal(':')
        .number(d.second)
        .blanks()
        .number(d.zone)
        .count();
}

int scanNumericDateTime(const char *text, ScannedDate &d, int maxItems)
{
    return Scan(text, maxItems)
        .number(d.year)
        .literal('/')
        .number(d.month)
        .literal('/')
        .number(d.day)
        .byte(d.separator)
        .number(d.hour)
        .literal(':')
        .number(d.minute)
        .literal(':')
        .number(d.second)
        .blanks()
        .number(d.zone)
        .count();
}

int scanErrorLogDate(const char *text, ScannedDate &d)
{
    return Scan(text, 9)
        .word(d.word, d.wordLength)
        .blanks()
        .byte(d.monthName[0])
        .byte(d.monthName[1])
        .byte(d.monthName[2])
        .blanks()
        .number(d.day)
        .blanks()
        .number(d.hour)
        .literal(':')
        .number(d.minute)
        .literal(':')
        .number(d.second)
        .blanks()
        .number(d.year)
        .count();
}

int scanCommaDateTime(const char *text, ScannedDate &d)
{
    return Scan(text, 6)
        .number(d.year)
        .literal('/')
        .number(d.month)
        .literal('/')
        .number(d.day)
        .literal(',')
        .blanks()
        .number(d.hour)
        .literal(':')
        .number(d.minute)
        .literal(':')
        .number(d.second)
        .count();
}

} // namespace bv
