/*
 * Turns the referer, agent and status of log records into keywords, keys and labels, using tables
 * read from sections of the profile. StatisticsAnalysis reads the tables when it is built and
 * hands them to free functions that keep no state of their own. For a keyword, extractKeyword
 * picks a site row by the part of the referer before the query, tries that row's parameters
 * through parameterValue and may cut out one word with keywordWord. refererKey builds on that and
 * on isLocalDomain to gather referers under fixed keys. Rows are tried in stored order, so the
 * numbering of the profile keys decides which match wins.
 */
#include "stats/TextAnalysis.h"

#include "foundation/Tokenizer.h"
#include "foundation/UrlDecode.h"
#include "logs/LogRecord.h"
#include "platform/IniFile.h"
#include "settings/SettingsCatalogue.h"
#include "stats/EngineOptions.h"

#include <algorithm>

namespace bv {

namespace {

namespace keys = settings::stats;

// An empty part matches nothing. Plain find would report it at position 0, and a site row without
// a name would then win over all rows after it.
bool contains(std::string_view text, std::string_view part)
{
    return !part.empty() && text.find(part) != std::string_view::npos;
}

std::string_view beforeAny(std::string_view text, std::string_view set)
{
    // When no byte of the set occurs, find_first_of gives npos, the largest size_t, so min falls
    // back to the size and the whole text is kept.
    return text.substr(0, std::min(text.size(), text.find_first_of(set)));
}

std::string_view afterFirst(std::string_view text, char byte)
{
    size_t at = text.find(byte);
    // The result is empty both when the byte is missing and when it comes last; the callers treat
    // the two alike.
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// Blank-separated words of a value, each with "=" appended.
std::vector<RcString> parameterNames(const RcString &value, int firstWord)
{
    std::vector<RcString> names;
    for (int n = firstWord;; ++n) {
        RcString w = value.word(n, ' ');
        if (w.empty())
            break;
        w.append('=');
        names.push_back(std::move(w));
    }
    return names;
}

// Only the text is folded to lower case, so the prefix must be passed in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The value of one parameter of the query, prepared as a keyword; empty when the name does not
// stand at a boundary at its first occurrence.
RcString parameterValue(std::string_view query, std::string_view name)
{
    size_t at = query.find(name);
    if (at == std::string_view::npos || (at != 0 && query[at - 1] != '&'))
        return RcString();
    std::string_view value = query.substr(at + name.size());
    // One '+' at most is dropped from the front, before decoding, and one from the end, after it.
    // Further ones stay and are skipped by keywordWord.
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    value = beforeAny(value, "&");
    RcString decoded = decodeUrlText(value);
    if (!decoded.empty() && decoded[decoded.size() - 1] == '+')
        decoded.dropLast();
    std::string_view text = decoded.view();
    // A cached-page query names the page before the words: "cache:x+red+car" gives "red+car".
    // Without text after a '+', the text after the first '?' is taken; failing that too, the whole
    // value stands.
    if (text.substr(0, 6) == "cache:") {
        std::string_view rest = afterFirst(text, '+');
        if (rest.empty())
            rest = afterFirst(text, '?');
        if (!rest.empty())
            return RcString(rest);
    }
    return decoded;
}

} // namespace

// ---- search sites ----

SearchSiteTable SearchSiteTable::read(const ProfileFile &profile)
{
    SearchSiteTable table;
    const char *section = keys::QueryKeywordSection;
    const ProfileSnapshot file = profile.snapshot();
    table.setGeneric(parameterNames(file.getString(section, "*"), 0));
    for (int n = 1; n <= kMaxProbedKeys; ++n) {
        RcString key = RcString::fromInt(n);
        // The key's presence is tested, not its value, so a key with an empty value does not end
        // this table, whereas it does end an agent pattern table.
        if (!file.hasKey(section, key.view()))
            break;
        RcString value = file.getString(section, key.view());
        table.addSite(value.word(0, ' '), parameterNames(value, 1));
    }
    return table;
}

void SearchSiteTable::setGeneric(std::vector<RcString> parameterNames)
{
    m_generic.name = RcString();
    m_generic.parameters = std::move(parameterNames);
}

void SearchSiteTable::addSite(RcString name, std::vector<RcString> parameterNames)
{
    m_sites.push_back({std::move(name), std::move(parameterNames)});
}

// The reference points into this table, so it must not be kept across addSite, setGeneric or a
// reload. A short name stored early hides a longer one that contains it.
const SearchSite &SearchSiteTable::rowFor(std::string_view base) const
{
    for (const SearchSite &site : m_sites)
        if (contains(base, site.name.view()))
            return site;
    return m_generic;
}

// ---- agent patterns ----

bool AgentPatternTable::parseRow(std::string_view value, AgentPattern &row)
{
    // Clearing first means a reused row keeps nothing of its last value, and a false result leaves
    // it empty.
    row = AgentPattern();
    Tokenizer tokens;
    tokens.setLine(value.data(), value.size());
    // The backslash is both opening and closing quote, which is how alternatives are set off from
    // each other.
    tokens.setQuotes("\\", "\\");
    while (!tokens.atEnd() && row.alternatives.size() < kMaxWords) {
        const char *word = tokens.nextToken();
        size_t length = std::min(tokens.tokenLength(), kMaxWordBytes);
        row.alternatives.emplace_back(word, length);
    }
    if (row.alternatives.empty())
        return false;
    // The label is taken after the cut, so it too has at most kMaxWordBytes bytes.
    row.label = row.alternatives.front();
    return true;
}

AgentPatternTable AgentPatternTable::read(const ProfileFile &profile, const char *section)
{
    AgentPatternTable table;
    const ProfileSnapshot file = profile.snapshot();
    for (int n = 1; n <= kMaxRows; ++n) {
        RcString value = file.getString(section, RcString::fromInt(n).view());
        AgentPattern row;
        if (value.empty() || !parseRow(value.view(), row))
            break;
        table.addRow(std::move(row));
    }
    return table;
}

// ---- keywords ----

RcString keywordWord(std::string_view keyword, int word)
{
    int n = 0;
    while (!keyword.empty()) {
        // Runs of '+' count as one separator: in "a++b" word 1 is "b". Each pass removes at least
        // one byte, so the loop ends.
        size_t skip = keyword.find_first_not_of('+');
        if (skip == std::string_view::npos)
            break;
        keyword.remove_prefix(skip);
        std::string_view w = beforeAny(keyword, "+");
        keyword.remove_prefix(w.size());
        if (n++ == word) {
            if (!w.empty() && w.front() == '"')
                w.remove_prefix(1);
            // The size is tested again because a word that is a single '"' is already empty here,
            // and back() needs a byte. For "red+car" typed with quotes around it, word 0 is red
            // and word 1 is car.
            if (!w.empty() && w.back() == '"')
                w.remove_suffix(1);
            return RcString(w);
        }
    }
    return RcString();
}

RcString extractKeyword(const SearchSiteTable &sites, std::string_view referer, int word)
{
    std::string_view query = afterFirst(referer, '?');
    if (query.empty())
        return RcString();
    // Only the part before the query chooses the row, so a site name inside a parameter value has
    // no effect.
    const SearchSite &row = sites.rowFor(beforeAny(referer, "?#"));
    for (const RcString &name : row.parameters) {
        RcString value = parameterValue(query, name.view());
        if (value.empty())
            continue;
        // The first parameter with a value settles the result: when it has too few words, the
        // answer is empty and later parameters are not tried.
        return word < 0 ? value : keywordWord(value.view(), word);
    }
    return RcString();
}

// ---- referers ----

RcString refererHost(std::string_view referer)
{
    if (startsWithNoCase(referer, "http://"))
        referer.remove_prefix(7);
    else if (startsWithNoCase(referer, "https://"))
        referer.remove_prefix(8);
    else if (referer.find("://") != std::string_view::npos)
        return RcString(); // another scheme names no host of ours
    size_t slash = referer.find('/');
    if (slash == std::string_view::npos || slash == 0)
        return RcString();
    return RcString(referer.substr(0, slash));
}

bool isLocalDomain(std::string_view referer, const std::vector<RcString> &localDomains)
{
    RcString host = refererHost(beforeAny(referer, "?#"));
    if (host.empty())
        return false;
    host.lower();
    // A domain typed with capitals still names the same host.
    return std::any_of(localDomains.begin(), localDomains.end(), [&](const RcString &domain) {
        // Equal sizes are checked first, which keeps domain[i] in range below.
        if (domain.size() != host.size())
            return false;
        for (size_t i = 0; i < host.size(); ++i) {
            char c = domain[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != host[i])
                return false;
        }
        return true;
    });
}

RcString refererKey(const LogRecord &record, RefererVariant variant, const EngineOptions &options,
                    const std::vector<RcString> &localDomains, const SearchSiteTable &sites)
{
    const RcString &referer = record.referer;
    const bool missing = referer.empty() || referer == "-";
    if (variant == RefererVariant::Target) {
        if (missing)
            return RcString();
        // The local test comes before the keyword tests, here and in the detail view, so a local
        // referer that carries a keyword is still gathered as local.
        if (options.omitLocal && isLocalDomain(referer.view(), localDomains))
            return RcString(kLocalDomainsKey);
        if (options.omitReferer == 1 && !extractKeyword(sites, referer.view()).empty())
            return RcString(kSearchEnginesKey);
        if (options.omitReferer == 2 && extractKeyword(sites, referer.view()).empty())
            return RcString(kNonSearchEnginesKey);
        return referer.spanBefore("?#");
    }
    if (options.gatherLocal && isLocalDomain(referer.view(), localDomains))
        return RcString(kLocalDomainsKey);
    // A missing referer has no keyword, so without this test mode 2 would gather it with the non
    // search engines instead of leaving it under its own key.
    if (options.gatherReferer != 0 && !missing) {
        bool keyword = !extractKeyword(sites, referer.view()).empty();
        if (options.gatherReferer == 1 && keyword)
            return RcString(kSearchEnginesKey);
        if (options.gatherReferer == 2 && !keyword)
            return RcString(kNonSearchEnginesKey);
    }
    return options.omitRefererQuery ? referer.spanBefore("?#") : referer;
}

// ---- agents and responses ----

RcString matchAgentPattern(const AgentPatternTable &table, std::string_view agent)
{
    for (const AgentPattern &row : table.rows())
        for (const RcString &alternative : row.alternatives)
            if (contains(agent, alternative.view()))
                return row.label;
    // This stands after the rows, so a row with the alternative "-" can still claim such an agent.
    if (agent.empty() || agent == "-")
        return RcString(agent);
    RcString label("? (");
    label.append(agent.data(), agent.size());
    label.append(')');
    return label;
}

RcString responseLabel(const ProfileFile &profile, int status, bool showUnknown)
{
    RcString key = RcString::fromInt(status);
    // Testing for the key separately lets a code with an empty text keep its own label instead of
    // becoming "(Unknown)".
    if (profile.hasKey(keys::ResponseCodeSection, key.view())) {
        RcString text = profile.getString(keys::ResponseCodeSection, key.view());
        return RcString::format("%d: %s", status, text.c_str());
    }
    return showUnknown ? RcString::format("%d: %s", status, "(Unknown)") : RcString();
}

ResponseTable ResponseTable::read(const ProfileFile &profile)
{
    ResponseTable table;
    table.m_labels.resize(kStatusCount);
    table.m_unknown.resize(kStatusCount);
    // The file is loaded once here, and all the statuses are looked up in that one document.
    const auto document = ini::load(profile.path());
    for (int status = 0; status < kStatusCount; ++status) {
        const RcString key = RcString::fromInt(status);
        if (auto value = document->find(keys::ResponseCodeSection, key.view())) {
            const std::string_view text = value->substr(0, ini::MaxStringBytes);
            // The cut view need not end in a zero byte, which "%s" relies on, hence the temporary
            // string.
            table.m_labels[size_t(status)] =
                RcString::format("%d: %s", status, std::string(text).c_str());
        }
        table.m_unknown[size_t(status)] = RcString::format("%d: %s", status, "(Unknown)");
    }
    return table;
}

RcString ResponseTable::label(const ProfileFile &profile, int status, bool showUnknown) const
{
    // A default-constructed table has no labels, so it answers from the profile as well; this also
    // keeps the indexes below in range.
    if (status < 0 || status >= kStatusCount || m_labels.empty())
        return responseLabel(profile, status, showUnknown);
    // A stored text makes a label of at least "404: ", so an empty entry can only mean that the
    // section has no such key.
    const RcString &label = m_labels[size_t(status)];
    if (!label.empty())
        return label;
    return showUnknown ? m_unknown[size_t(status)] : RcString();
}

// The tables are read from the parameter, which in reload is the m_profile of the object about to
// be replaced. The new object is complete before it is assigned, so the old tables stay in place
// until then.
StatisticsAnalysis::StatisticsAnalysis(const ProfileFile &profile)
    : m_profile(profile), m_sites(SearchSiteTable::read(profile)),
      m_browsers(AgentPatternTable::read(profile, keys::BrowserPatternSection)),
      m_systems(AgentPatternTable::read(profile, keys::OSPatternSection)),
      m_responses(ResponseTable::read(profile))
{
}

} // namespace bv
