#pragma once

#include "foundation/RcString.h"

#include <vector>

namespace bv {

// The record field a summary condition looks at.
enum class ConditionField : int
{
    Host = 0,
    User = 1,
    URL = 2,
    FileType = 3,
    Referer = 4,
    Keyword = 5,
    Agent = 6,
};
inline constexpr int kConditionFieldCount = 7;

enum class ConditionMode : int
{
    Match = 0,    // wildcard match, ASCII case ignored
    Contains = 1, // exact, case-sensitive substring
};

// One condition of a summary group. The pattern is kept lower-cased.
struct SummaryCondition
{
    ConditionField field = ConditionField::URL;
    ConditionMode mode = ConditionMode::Match;
    RcString pattern;

    // Reads the storage form ("URL = *.html"), the display form ("URLが *.html に一致") or an
    // older bare pattern ("*.html", "*/", "/robots.txt").
    static SummaryCondition parse(const RcString &text);
    // "%s %s %s": field name, "=" or ">", pattern (the form kept in the settings file).
    RcString storageText() const;
    // "%sが %s%s": field name, pattern, " に一致" or " を含む" (the form the editor shows).
    RcString displayText() const;

    friend bool operator==(const SummaryCondition &a, const SummaryCondition &b)
    {
        return a.field == b.field && a.mode == b.mode && a.pattern == b.pattern;
    }
};

// Field names as written in both text forms, by field index.
const char *conditionFieldName(ConditionField field);

// A summary group of the Summary target tab.
struct SummaryGroup
{
    RcString server; // "*" for every server, else a server name compared exactly
    RcString name;   // the text shown for the group
    std::vector<SummaryCondition> conditions;

    friend bool operator==(const SummaryGroup &a, const SummaryGroup &b)
    {
        return a.server == b.server && a.name == b.name && a.conditions == b.conditions;
    }
};

} // namespace bv
