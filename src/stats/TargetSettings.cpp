/*
 * Moves one log's target settings between a profile file and TargetSettings, and judges request
 * paths against them. Lists are stored as a count key plus items numbered from 1, so the reading
 * and writing functions must agree on key names and numbering. Loading ends by deriving the domain
 * look-up set from the domain list. isTargetPath works on the loaded struct alone and touches no
 * file.
 */
#include "stats/TargetSettings.h"

#include "foundation/Wildcard.h"
#include "settings/ProfileFile.h"

#include <algorithm>
#include <map>
#include <string>
#include <strings.h>

namespace bv {

namespace {

// `fmt` must hold exactly one int conversion. The result is an owned string, so a caller may pass
// its c_str() on within the same expression.
std::string key(const char *fmt, int n)
{
    return RcString::format(fmt, n).str();
}

std::string key2(const char *fmt, int n, int m)
{
    return RcString::format(fmt, n, m).str();
}

// The non-empty entries prefix1 … prefixN of a list (N from the count key).
std::vector<RcString> readList(const ProfileSnapshot &p, const char *section, const char *countKey,
                               const char *prefix)
{
    std::vector<RcString> list;
    // Blank items are dropped and the list closes up: Ext1=html, an empty Ext2 and Ext3=cgi give
    // two entries, which the next save numbers 1 and 2.
    for (ProfileSnapshot::Entry &e : p.numbered(section, prefix, p.listCount(section, countKey, 0)))
        if (!e.value.empty())
            list.push_back(std::move(e.value));
    return list;
}

void writeList(ProfileFile &p, const char *section, const char *countKey, const char *itemFmt,
               const std::vector<RcString> &list)
{
    // Nothing here erases items left from a longer list; the count written here is what keeps
    // readList from taking them up again.
    p.putInt(section, countKey, static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        p.putString(section, key(itemFmt, static_cast<int>(i) + 1).c_str(), list[i]);
}

// `* "Page views"`: the server word, then the name between the first and the last quote.
SummaryGroup parseGroupHeader(const RcString &value)
{
    SummaryGroup g;
    g.server = value.word(0, ' ');
    std::string_view v = value.view();
    size_t open = v.find('"');
    size_t close = v.rfind('"');
    // Searching from both ends keeps quotes inside a name: `* "The "new" pages"` gives `The "new"
    // pages`. With a single quote both searches meet at one position, so the value is handled as
    // unquoted and the quote stays in the name.
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
        g.name = RcString(v.substr(open + 1, close - open - 1));
    } else {
        // No quotes: the rest after the server word.
        size_t start = v.find_first_not_of(" \t");
        // A blank value puts the gap at its end and a lone server word has no gap; either way the
        // name stays empty.
        size_t gap = start == std::string_view::npos ? v.size() : v.find_first_of(" \t", start);
        if (gap != std::string_view::npos) {
            size_t rest = v.find_first_not_of(" \t", gap);
            if (rest != std::string_view::npos)
                g.name = RcString(v.substr(rest));
        }
    }
    return g;
}

} // namespace

void TargetSettings::rebuildSets()
{
    // Emptied first, since otherwise a domain taken off the list would still count as local.
    m_domainSet.clear();
    m_domainSet.insert(domains.begin(), domains.end());
}

std::vector<SummaryGroup> readSummaryGroups(const ProfileFile &p, const char *section)
{
    // One walk of the section gathers Sum%d, Sum%d.nKey and Sum%d.Key%d, so that no count
    // (nSum or a group's nKey) costs more than the keys that are there.
    struct StoredGroup
    {
        RcString header;
        int keyCount = 0;
        std::map<int, RcString> keys;
    };
    const ProfileSnapshot file = p.snapshot();
    const int count = file.listCount(section, "nSum", 0);
    // Ordered by group number, so the result does not depend on the order of the keys in the file.
    // An entry may be made by Sum2.Key1 before Sum2 itself is met.
    std::map<int, StoredGroup> stored;
    file.forEachKey(section, [&](std::string_view name, std::string_view value) {
        const RcString text(value.substr(0, ini::MaxStringBytes));
        // Relies on numberAfter giving less than 1 for a dotted name such as Sum2.Key1, which has
        // to reach the code below.
        if (int n = ProfileSnapshot::numberAfter(name, "Sum"); n >= 1) {
            if (n <= count)
                stored[n].header = text;
            return;
        }
        const size_t dot = name.find('.');
        if (dot == std::string_view::npos)
            return;
        const int n = ProfileSnapshot::numberAfter(name.substr(0, dot), "Sum");
        if (n < 1 || n > count)
            return;
        // The dot stays in `rest`, so both tests below include it. The length test makes the nKey
        // comparison exact, and the comparison is bounded because the view need not end in a null.
        const std::string_view rest = name.substr(dot);
        if (rest.size() == 5 && strncasecmp(rest.data(), ".nKey", 5) == 0) {
            // A negative count becomes 0 and a huge one is cut to MaxListCount.
            const int keys = ini::parseLeadingInt(value);
            stored[n].keyCount = value.empty() ? 0 : std::clamp(keys, 0, MaxListCount);
        } else if (int k = ProfileSnapshot::numberAfter(rest, ".Key"); k >= 1) {
            // Kept whatever its number, because the group's nKey may come later in the walk; the
            // limit is applied once the walk is over.
            stored[n].keys[k] = text;
        }
    });
    std::vector<SummaryGroup> groups;
    for (auto &[number, g] : stored) {
        // Conditions without a header make no group, and the groups after it move up one place.
        if (g.header.empty())
            continue;
        SummaryGroup group = parseGroupHeader(g.header);
        // With nKey=2 and the keys Key1 and Key3, only Key1 becomes a condition.
        for (const auto &[k, text] : g.keys)
            if (k <= g.keyCount && !text.empty())
                group.conditions.push_back(SummaryCondition::parse(text));
        groups.push_back(std::move(group));
    }
    return groups;
}

void writeSummaryGroups(ProfileFile &p, const char *section,
                        const std::vector<SummaryGroup> &groups)
{
    // Groups and conditions are renumbered from 1 by their place in the vectors. The header layout
    // is the one parseGroupHeader takes apart, so the two must change together.
    p.putInt(section, "nSum", static_cast<int>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        const SummaryGroup &g = groups[i];
        RcString header = RcString::format("%s \"%s\"", g.server.c_str(), g.name.c_str());
        p.putString(section, key("Sum%d", n).c_str(), header);
        p.putInt(section, key("Sum%d.nKey", n).c_str(), static_cast<int>(g.conditions.size()));
        for (size_t k = 0; k < g.conditions.size(); ++k)
            p.putString(section, key2("Sum%d.Key%d", n, static_cast<int>(k) + 1).c_str(),
                        g.conditions[k].storageText());
    }
}

TargetSettings loadTargetSettings(const ProfileFile &p, const RcString &name, bool ownSection)
{
    TargetSettings s;
    // A log with no stored Default key follows the common section.
    s.useDefault = p.getInt(name.c_str(), "Default", 1) != 0;
    // `ownSection` changes only where the remaining keys are read. With Default=1 and ownSection
    // set, the values come from the log's section while useDefault stays true, so a later save of
    // this struct would go to the common section.
    const char *section = s.useDefault && !ownSection ? kDefaultSection : name.c_str();

    s.all = p.getInt(section, "All", 0) != 0;
    s.dir = p.getInt(section, "Dir", 1) != 0;
    s.noExt = p.getInt(section, "NoExt", 0) != 0;
    const ProfileSnapshot file = p.snapshot();
    s.extensions = readList(file, section, "nExt", "Ext");
    for (const RcString &entry : readList(file, section, "nKey", "Key")) {
        TargetAddress a{entry.word(0, ' '), entry.word(1, ' ')};
        if (!a.server.empty())
            s.addresses.push_back(a);
    }
    s.groups = readSummaryGroups(p, section);
    s.domains = readList(file, section, "nDomain", "Domain");
    s.open.targetTab = p.getInt(section, "Open.TargetTab", 1);
    s.open.detailTab = p.getInt(section, "Open.DetailTab", 1);
    s.open.target = p.getString(section, "Open.Target", RcString());
    // isLocalDomain looks only in the set, so without this call it would find none of the domains
    // just read.
    s.rebuildSets();
    return s;
}

void saveTargetSettings(ProfileFile &p, const RcString &name, const TargetSettings &s)
{
    if (name.empty())
        return;
    p.putInt(name.c_str(), "Default", s.useDefault ? 1 : 0);
    // While useDefault is set this overwrites the common section, which changes what other logs
    // following it will load.
    const char *section = s.useDefault ? kDefaultSection : name.c_str();

    p.putInt(section, "All", s.all ? 1 : 0);
    p.putInt(section, "Dir", s.dir ? 1 : 0);
    p.putInt(section, "NoExt", s.noExt ? 1 : 0);
    writeList(p, section, "nExt", "Ext%d", s.extensions);
    std::vector<RcString> keys;
    for (const TargetAddress &a : s.addresses)
        keys.push_back(RcString::format("%s %s", a.server.c_str(), a.pattern.c_str()));
    writeList(p, section, "nKey", "Key%d", keys);
    writeSummaryGroups(p, section, s.groups);
    writeList(p, section, "nDomain", "Domain%d", s.domains);
    p.putInt(section, "Open.TargetTab", s.open.targetTab);
    p.putInt(section, "Open.DetailTab", s.open.detailTab);
    p.putString(section, "Open.Target", s.open.target);
}

bool isTargetPath(const TargetSettings &s, std::string_view server, std::string_view path)
{
    // The tests only ever accept: a path that the switches and extensions do not let in can still
    // be accepted by an address at the end.
    if (s.all)
        return true;
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
        if (s.dir)
            return true;
    } else {
        // Scans back to the last '.' or '/', whichever comes later. `/img/logo.GIF` stops at the
        // dot and gives type `GIF`; `/v1.2/readme` stops at the slash and so has no type. An empty
        // path also counts as having none, while `/file.` has an empty type that is looked up like
        // any other.
        size_t dot = path.size();
        while (dot > 0 && path[dot - 1] != '.' && path[dot - 1] != '/')
            --dot;
        --dot; // npos when neither was found
        if (dot != std::string_view::npos && path[dot] == '.') {
            std::string_view type = path.substr(dot + 1);
            // Types of up to 64 bytes are lower-cased on the stack, which spares an allocation per
            // request. hasExtension compares exactly, so a stored extension with capitals does not
            // match here.
            char buffer[64];
            if (type.size() <= sizeof buffer) {
                for (size_t i = 0; i < type.size(); ++i) {
                    char c = type[i];
                    buffer[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                }
                if (s.hasExtension(std::string_view(buffer, type.size())))
                    return true;
            } else {
                RcString lowered(type);
                lowered.lower();
                if (s.hasExtension(lowered.view()))
                    return true;
            }
        } else if (s.noExt) {
            return true;
        }
    }
    for (const TargetAddress &a : s.addresses) {
        if ((a.server.view() == "*" || a.server.view() == server) &&
            wildcardMatch(a.pattern.view(), path) == WildcardMatch)
            return true;
    }
    return false;
}

} // namespace bv
