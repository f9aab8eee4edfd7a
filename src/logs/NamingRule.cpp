/*
 * Checks naming rules of dated log files, turns them into search patterns and reads the date back
 * out of a matching name. Placeholders are found by their byte position in the rule, and the
 * digits are taken from that same position in the name.
 */
#include "logs/NamingRule.h"

#include "foundation/CodePage932.h"

#include <cstring>
#include <ctime>
#include <string_view>

namespace bv {

namespace {

// Reads `count` digits at `pos` of the name; false when any is not a digit or out of range.
bool readDigits(std::string_view name, size_t pos, size_t count, int &value)
{
    if (pos + count > name.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = name[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

bool isValidNamingRule(const RcString &rule)
{
    const std::string_view text = rule.view();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isLeadByte(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        // `strchr` also finds the terminating NUL, so a zero byte needs the extra test to pass.
        if (std::strchr("\"*,/:;<>?\\|", c) && c != 0)
            return false;
    }
    const bool hasYear = text.find("YY") != std::string_view::npos;
    const bool hasMonth = text.find("MM") != std::string_view::npos;
    const bool hasDay = text.find("DD") != std::string_view::npos;
    // A year alone or a year with a month is enough; a day needs its month.
    return hasYear && !(hasDay && !hasMonth);
}

RcString ruleToWildcard(const RcString &rule)
{
    std::string text = rule.str();
    auto blank = [&text](std::string_view what) {
        size_t pos = text.find(what);
        if (pos != std::string::npos)
            text.replace(pos, what.size(), what.size(), '?');
        return pos != std::string::npos;
    };
    // The four-letter form goes first, since a search for YY would also hit the start of YYYY and
    // blank only half of it.
    if (!blank("YYYY"))
        blank("YY");
    blank("MM");
    blank("DD");
    return RcString(text);
}

int64_t localMidnight(int year, int month, int day)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Lets the library decide whether daylight saving time applies on that day.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t dateFromName(const RcString &rule, const RcString &name)
{
    const std::string_view r = rule.view();
    const std::string_view n = name.view();
    // Equal length is what lets a position in the rule serve for the name. With
    // access_YYYYMMDD.log and access_20240305.log, the digits at 7, 11 and 13 give 2024, 3 and 5.
    if (r.size() != n.size())
        return -1;
    // Parts the rule leaves out stay at 1, so a rule with only year and month yields the first of
    // the month.
    int year = 0, month = 1, day = 1;
    if (size_t pos = r.find("YYYY"); pos != std::string_view::npos) {
        if (!readDigits(n, pos, 4, year))
            return -1;
    } else if (size_t pos2 = r.find("YY"); pos2 != std::string_view::npos) {
        if (!readDigits(n, pos2, 2, year))
            return -1;
        // Two digits cover 1971 to 2070: 71 becomes 1971, 70 becomes 2070.
        year += year > 70 ? 1900 : 2000;
    } else {
        return -1;
    }
    if (size_t pos = r.find("MM"); pos != std::string_view::npos) {
        if (!readDigits(n, pos, 2, month) || month > 12)
            return -1;
    }
    if (size_t pos = r.find("DD"); pos != std::string_view::npos) {
        if (!readDigits(n, pos, 2, day) || day > 31)
            return -1;
    }
    return localMidnight(year, month, day);
}

} // namespace bv
