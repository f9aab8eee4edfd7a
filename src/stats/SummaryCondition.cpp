#include "stats/SummaryCondition.h"

#include "platform/TextCodec.h"

#include <cstring>
#include <string_view>

namespace bv {

namespace {

constexpr const char *kFieldNames[kConditionFieldCount] = {
    "Host", "User", "URL", "FileType", "Referer", "Keyword", "Agent",
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

RcString lowered(std::string_view text)
{
    RcString s(text);
    s.lower();
    return s;
}

// Older settings held bare wildcard patterns: "*/" and "*.ext" were file types, anything else
// a URL pattern.
SummaryCondition parseBarePattern(std::string_view text)
{
    SummaryCondition c;
    c.mode = ConditionMode::Match;
    if (text == "*/") {
        c.field = ConditionField::FileType;
        c.pattern = "/";
    } else if (startsWith(text, "*.") &&
               text.substr(2).find_first_of("/\\:") == std::string_view::npos) {
        c.field = ConditionField::FileType;
        c.pattern = lowered(text.substr(2));
    } else {
        c.field = ConditionField::URL;
        c.pattern = lowered(text);
    }
    return c;
}

} // namespace

const char *conditionFieldName(ConditionField field)
{
    int i = static_cast<int>(field);
    return i >= 0 && i < kConditionFieldCount ? kFieldNames[i] : nullptr;
}

SummaryCondition SummaryCondition::parse(const RcString &source)
{
    std::string_view text = source.view();
    const std::string_view displayMark = sj("が ");
    const std::string_view matchEnd = sj(" に一致");
    const std::string_view containsEnd = sj(" を含む");

    // Longest field name first would matter only if one name were a prefix of another followed
    // by the same separator; none is, so the table order is enough.
    for (int i = 0; i < kConditionFieldCount; ++i) {
        std::string_view name = kFieldNames[i];
        if (!startsWith(text, name))
            continue;
        std::string_view rest = text.substr(name.size());
        SummaryCondition c;
        c.field = static_cast<ConditionField>(i);
        if (startsWith(rest, " ")) {
            rest.remove_prefix(1);
            // A stored condition without a recognised operator is taken as a match of the
            // whole rest: that is how the editor would have written a plain pattern.
            if (startsWith(rest, "= ")) {
                rest.remove_prefix(2);
            } else if (startsWith(rest, "> ")) {
                c.mode = ConditionMode::Contains;
                rest.remove_prefix(2);
            }
            c.pattern = lowered(rest);
            return c;
        }
        if (startsWith(rest, displayMark)) {
            rest.remove_prefix(displayMark.size());
            if (endsWith(rest, matchEnd)) {
                rest.remove_suffix(matchEnd.size());
            } else if (endsWith(rest, containsEnd)) {
                c.mode = ConditionMode::Contains;
                rest.remove_suffix(containsEnd.size());
            }
            c.pattern = lowered(rest);
            return c;
        }
    }
    return parseBarePattern(text);
}

RcString SummaryCondition::storageText() const
{
    const char *name = conditionFieldName(field);
    const char *op = mode == ConditionMode::Match      ? "="
                     : mode == ConditionMode::Contains ? ">"
                                                       : sj("？ ");
    RcString text(name ? name : sj("？ "));
    text.append(' ');
    text.append(op);
    text.append(' ');
    text.append(pattern);
    return text;
}

RcString SummaryCondition::displayText() const
{
    const char *name = conditionFieldName(field);
    const char *end = mode == ConditionMode::Match      ? sj(" に一致")
                      : mode == ConditionMode::Contains ? sj(" を含む")
                                                        : sj(" ？");
    RcString text(name ? name : sj("？ "));
    text.append(sj("が "));
    text.append(pattern);
    text.append(end);
    return text;
}

} // namespace bv
