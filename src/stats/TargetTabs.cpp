/*
 * Turns a log record into the class keys of a target tab. targetTabDef hands out a table row,
 * whose rule reads the record and the context and passes zero, one or several keys to the sink.
 * Rules keep nothing from one record to the next; their only statics are constant labels. A row's
 * inputs must name the record fields its rule reads besides the server, or keys reused for equal
 * inputs would be wrong; for the Summary tab summaryInputs works them out from the settings.
 */
#include "stats/TargetTabs.h"

#include "foundation/TextFormat.h"
#include "foundation/Wildcard.h"
#include "logs/LogRecord.h"
#include "stats/EngineOptions.h"
#include "stats/KeyAnalysis.h"
#include "stats/TargetSettings.h"

#include <array>
#include <optional>

namespace bv {

std::string_view directoryPrefix(std::string_view path, int level)
{
    if (level > 0) {
        size_t lastSlash = std::string_view::npos;
        int count = 0;
        // Starts at byte 1 so that the leading slash is not counted. `/a/b/c.html` gives `/a/` at
        // level 1 and `/a/b/` at level 2 or deeper; `/index.html` gives `/`.
        for (size_t i = 1; i < path.size(); ++i) {
            if (path[i] != '/')
                continue;
            lastSlash = i;
            if (++count == level)
                break;
        }
        if (lastSlash != std::string_view::npos)
            return path.substr(0, lastSlash + 1);
    }
    // A literal lives as long as the program, but the view returned above is valid only as long as
    // the caller's path.
    return "/";
}

RcString directoryKey(std::string_view path, int level)
{
    return RcString(directoryPrefix(path, level));
}

RcString fileTypeKey(std::string_view url)
{
    // The query goes first, so that `/run.cgi?f=x.gif` gives `cgi`. With neither mark present,
    // substr takes the whole url.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    if (path.empty())
        return RcString();
    if (path.back() == '/' || path.back() == '\\')
        return RcString("/");
    size_t dot = path.rfind('.');
    // A separator after the last dot means the dot belongs to a directory: `/v1.2/readme` has no
    // type.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return RcString();
    RcString type(path.substr(dot + 1));
    type.lower();
    return type;
}

std::vector<RcString> keywordKeys(const RcString &keyword, bool split)
{
    std::vector<RcString> keys;
    if (keyword.empty())
        return keys;
    if (!split) {
        keys.push_back(keyword);
        return keys;
    }
    std::string_view rest = keyword.view();
    // `"web+log"++tool` gives web, log and tool: the quotes go from the outer ends of the words
    // and the empty piece between the two '+' is dropped. A word that is a lone quote is empty
    // after the first cut, hence the second emptiness test. Repeated words stay, so `a+a` gives
    // two keys.
    while (!rest.empty()) {
        size_t cut = rest.find('+');
        std::string_view word = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (!word.empty() && word.front() == '"')
            word.remove_prefix(1);
        if (!word.empty() && word.back() == '"')
            word.remove_suffix(1);
        if (!word.empty())
            keys.emplace_back(word);
    }
    return keys;
}

namespace {

RcString clientText(const LogRecord &r)
{
    return hostText(r.address, r.hostName);
}

RcString lowered(RcString s)
{
    s.lower();
    return s;
}

// Field values of one record for the summary conditions, each computed at most once however
// many groups ask for it.
class ConditionValues
{
public:
    // Holds references only, so it must not outlive the context or the record.
    ConditionValues(const KeyRuleContext &ctx, const LogRecord &r) : m_ctx(ctx), m_record(r) {}

    const RcString &value(ConditionField field)
    {
        // The field is used as an index unchecked; callers must rule out values outside the
        // enumeration first. The optional tells "not computed" from "computed and empty", so an
        // empty value is not worked out again.
        auto &slot = m_values[static_cast<size_t>(field)];
        if (!slot)
            slot = compute(field);
        return *slot;
    }

private:
    RcString compute(ConditionField field) const
    {
        // Each value comes out in lower case, and a "contains" pattern is compared byte for byte,
        // so one with capitals finds nothing. Decoding comes before lowering, so that letters it
        // produces are lowered too.
        const LogRecord &r = m_record;
        switch (field) {
        case ConditionField::Host:
            // Lower-cased so that "contains" ignores case like "match" does.
            return lowered(clientText(r));
        case ConditionField::User:
            return lowered(r.user);
        case ConditionField::URL:
            return lowered(m_ctx.analysis.decodeUrl(r.path()));
        case ConditionField::FileType:
            return fileTypeKey(r.url().view());
        case ConditionField::Referer:
            return lowered(m_ctx.analysis.decodeUrl(r.referer.spanBefore("?#")));
        case ConditionField::Keyword:
            return lowered(m_ctx.analysis.extractKeyword(r.referer));
        case ConditionField::Agent:
            return lowered(r.agent);
        }
        return RcString();
    }

    const KeyRuleContext &m_ctx;
    const LogRecord &m_record;
    std::array<std::optional<RcString>, kConditionFieldCount> m_values;
};

bool conditionHolds(const SummaryCondition &c, const RcString &value)
{
    // A missing value meets no condition, not even an empty "contains" pattern, which would
    // otherwise be found in anything.
    if (value.empty())
        return false;
    if (c.mode == ConditionMode::Contains)
        return value.view().find(c.pattern.view()) != std::string_view::npos;
    return wildcardMatch(c.pattern.view(), value.view()) == WildcardMatch;
}

// The group labels are "%03d" of the group index. The first thousand are made once (rules run
// on several threads at a time, so they are immortal: a count all threads write would cost
// each copy a cache miss); more groups than that get theirs made each time.
RcString groupKey(size_t g)
{
    // The language runs this initializer once even when several threads arrive together. Three
    // digits make byte order equal group order below 1000: group 7 is `007`, and so sorts before
    // `010`.
    static const std::vector<RcString> keys = [] {
        std::vector<RcString> k;
        for (int i = 0; i < 1000; ++i)
            k.push_back(RcString::immortal(RcString::format("%03d", i).view()));
        return k;
    }();
    return g < keys.size() ? keys[g] : RcString::format("%03d", static_cast<int>(g));
}

void summaryRule(const KeyRuleContext &ctx, const LogRecord &r, ClassSink &sink)
{
    // Made once per record and shared by the groups, so that a keyword or a decoded URL is worked
    // out at most once.
    ConditionValues values(ctx, r);
    const auto &groups = ctx.settings.groups;
    for (size_t g = 0; g < groups.size(); ++g) {
        const SummaryGroup &group = groups[g];
        if (!(group.server == "*") && !(group.server == r.server))
            continue;
        // Conditions are alternatives, and each one that holds adds the key again: a record
        // meeting two conditions of a group is added to that class twice.
        for (const SummaryCondition &c : group.conditions) {
            int field = static_cast<int>(c.field);
            // Guards the array index in ConditionValues; a condition with an unknown field is
            // passed over.
            if (field < 0 || field >= kConditionFieldCount)
                continue;
            if (conditionHolds(c, values.value(c.field)))
                sink.add(groupKey(g), kTargetMask);
        }
    }
}

void directoryRule(const KeyRuleContext &ctx, const LogRecord &r, ClassSink &sink)
{
    sink.add(directoryKey(r.path().view(), ctx.options.targetDirectoryLevel), kTargetMask);
}

void urlRule(const KeyRuleContext &, const LogRecord &r, ClassSink &sink)
{
    sink.add(r.path(), kTargetMask);
}

void hostRule(const KeyRuleContext &, const LogRecord &r, ClassSink &sink)
{
    sink.add(clientText(r), kTargetMask);
}

void userRule(const KeyRuleContext &, const LogRecord &r, ClassSink &sink)
{
    // "-" is how common web server log formats write a missing user.
    if (r.user.empty() || r.user == "-")
        return;
    sink.add(r.user, kTargetMask);
}

void refererRule(const KeyRuleContext &ctx, const LogRecord &r, ClassSink &sink)
{
    RcString key = ctx.analysis.refererTargetKey(r, ctx.options, ctx.settings);
    if (!key.empty())
        sink.add(key, kTargetMask);
}

void keywordRule(const KeyRuleContext &ctx, const LogRecord &r, ClassSink &sink)
{
    RcString keyword = ctx.analysis.extractKeyword(r.referer);
    if (keyword.empty())
        return;
    // Lowered before splitting, so each word is covered; with caseKeyword set, `Web` and `web`
    // become separate classes.
    if (!ctx.options.caseKeyword)
        keyword.lower();
    for (const RcString &key : keywordKeys(keyword, ctx.options.splitKeyword))
        sink.add(key, kTargetMask);
}

void errorRule(const KeyRuleContext &, const LogRecord &r, ClassSink &sink)
{
    // Does not test whether the status is an error: a record with status 200 gives the key `200`.
    sink.add(RcString::fromInt(r.status), kErrorMask);
}

void totalRule(const KeyRuleContext &ctx, const LogRecord &r, ClassSink &sink)
{
    static const RcString k1 = RcString::immortal("1"), k2 = RcString::immortal("2"),
                          k3 = RcString::immortal("3"), k4 = RcString::immortal("4");
    // An hourly record carries counts in its status and size fields: status 120 and size 5000 add
    // 120 to class 1 and 5000 to class 2. Other records add 1 to class 4 when `peek` is on and the
    // size is 0, else to class 3.
    if (r.tag == static_cast<int32_t>(RecordKind::HourlyTotal)) {
        sink.add(k1, kHourlyMask, static_cast<uint64_t>(r.status));
        sink.add(k2, kHourlyMask, static_cast<uint64_t>(r.size));
    } else {
        sink.add(ctx.options.peek && r.size == 0 ? k4 : k3, kSessionMask);
    }
}

// Rows must stand in the order of TargetTab, because targetTabDef uses the tab number as the
// index.
constexpr TargetTabDef kTabs[kTargetTabCount] = {
    {TargetTab::Summary, "Summary", false, true, true, summaryRule, kTargetMask,
     kInputsOfConditions},
    {TargetTab::Directory, "Directory", false, true, true, directoryRule, kTargetMask,
     InputRequest},
    {TargetTab::URL, "URL", false, true, true, urlRule, kTargetMask, InputRequest},
    {TargetTab::Host, "Host", false, true, true, hostRule, kTargetMask, InputHost},
    {TargetTab::User, "User", false, true, true, userRule, kTargetMask, InputUser},
    {TargetTab::Referer, "Referer", false, true, true, refererRule, kTargetMask, InputReferer},
    {TargetTab::Keyword, "Keyword", false, true, true, keywordRule, kTargetMask, InputReferer},
    {TargetTab::Error, "Error", false, true, false, errorRule, kErrorMask, InputStatus},
    {TargetTab::Total, "Total", true, false, false, totalRule, 0, 0},
};

} // namespace

unsigned summaryInputs(const TargetSettings &settings)
{
    // The grouping must follow ConditionValues::compute: URL and FileType both come from the
    // request, Referer and Keyword both from the referer. A new condition field needs a case in
    // both places. The result is 0 when no group has a condition.
    unsigned inputs = 0;
    for (const SummaryGroup &group : settings.groups) {
        for (const SummaryCondition &c : group.conditions) {
            switch (c.field) {
            case ConditionField::Host:
                inputs |= InputHost;
                break;
            case ConditionField::User:
                inputs |= InputUser;
                break;
            case ConditionField::URL:
            case ConditionField::FileType:
                inputs |= InputRequest;
                break;
            case ConditionField::Referer:
            case ConditionField::Keyword:
                inputs |= InputReferer;
                break;
            case ConditionField::Agent:
                inputs |= InputAgent;
                break;
            }
        }
    }
    return inputs;
}

const TargetTabDef &targetTabDef(int tab)
{
    // A number out of range gets the Summary row, so the returned reference is valid for any
    // argument.
    if (tab < 0 || tab >= kTargetTabCount)
        tab = 0;
    return kTabs[tab];
}

} // namespace bv
