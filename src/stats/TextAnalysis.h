#pragma once

#include "foundation/RcString.h"
#include "settings/ProfileFile.h"

#include <string_view>
#include <vector>

namespace bv {

struct LogRecord;
struct EngineOptions;

// One row of the search site table: a site name (empty for the generic row 0) and the query
// parameter names that carry the search words, each kept with "=" appended.
struct SearchSite
{
    RcString name;
    std::vector<RcString> parameters;
};

// Section Query-Keyword: row 0 from key "*", rows 1 to n from keys 1, 2, ... up to the first
// missing number (at most 255 probed).
class SearchSiteTable
{
public:
    static constexpr int kMaxProbedKeys = 255;

    SearchSiteTable() = default;
    // Row 0 is always present (without names when the section is missing).
    static SearchSiteTable read(const ProfileFile &profile);

    void setGeneric(std::vector<RcString> parameterNames);
    void addSite(RcString name, std::vector<RcString> parameterNames);

    const SearchSite &generic() const { return m_generic; }
    const std::vector<SearchSite> &sites() const { return m_sites; }
    // The first site whose name occurs in `base` (case-sensitive), else the generic row.
    const SearchSite &rowFor(std::string_view base) const;

private:
    SearchSite m_generic;
    std::vector<SearchSite> m_sites;
};

// One row of an agent pattern table: its label (also its first alternative) and alternatives.
struct AgentPattern
{
    RcString label;
    std::vector<RcString> alternatives; // the label first
};

// Sections Browser-Pattern and OS-Pattern: rows from keys 1, 2, ... until a missing or empty
// key (at most 31 rows); each value is \alternative\ words, at most 7 kept, each cut to 31
// bytes; a row without words ends the table.
class AgentPatternTable
{
public:
    static constexpr int kMaxRows = 31;
    static constexpr size_t kMaxWords = 7;
    static constexpr size_t kMaxWordBytes = 31;

    AgentPatternTable() = default;
    static AgentPatternTable read(const ProfileFile &profile, const char *section);
    // Parses one stored value into a row; false when the value holds no word.
    static bool parseRow(std::string_view value, AgentPattern &row);

    void addRow(AgentPattern row) { m_rows.push_back(std::move(row)); }
    const std::vector<AgentPattern> &rows() const { return m_rows; }

private:
    std::vector<AgentPattern> m_rows;
};

// The gathered referer keys.
inline constexpr const char *kLocalDomainsKey = "- (Local Domains)";
inline constexpr const char *kSearchEnginesKey = "- (Search Engines)";
inline constexpr const char *kNonSearchEnginesKey = "- (Non Search Engines)";

// The whole keyword of a referer; see extractKeyword below.
inline constexpr int kWholeKeyword = -1;

// The search keyword of a referer: the value of the first parameter of its site's row (or of
// row 0) that stands at the start of the query or after '&', decoded. With a word index >= 0,
// word n of it ('+' separated, one '"' removed at each end of the word).
RcString extractKeyword(const SearchSiteTable &sites, std::string_view referer,
                        int word = kWholeKeyword);
// Word n of a keyword as extractKeyword cuts it; empty when there is no such word.
RcString keywordWord(std::string_view keyword, int word);

// The host of a referer: after "http://" or "https://" (case ignored) up to the first '/';
// empty when there is no '/', when it comes first, or when the text names another scheme.
RcString refererHost(std::string_view referer);
// True when refererHost of the referer up to its first '?' or '#' is one of the local domains,
// ASCII case ignored on both sides.
bool isLocalDomain(std::string_view referer, const std::vector<RcString> &localDomains);

enum class RefererVariant
{
    Target, // the Referer target tab: OmitLocal, OmitReferer
    Detail  // the Referer detail view: GatherLocal, GatherReferer, OmitRefererQuery
};
RcString refererKey(const LogRecord &record, RefererVariant variant, const EngineOptions &options,
                    const std::vector<RcString> &localDomains, const SearchSiteTable &sites);

// The label of the first row with an alternative occurring in the agent; "? (agent)" when no
// row matches (the agent itself when it is empty or "-").
RcString matchAgentPattern(const AgentPatternTable &table, std::string_view agent);

// "%d: %s" of a status and its text of section Response-Code; without a text "(Unknown)" when
// showUnknown is set, else an empty label.
RcString responseLabel(const ProfileFile &profile, int status, bool showUnknown);

// The labels of section Response-Code for the statuses 0 to 999, read at once: a Detail view
// asks for one per row, and a settings read per row would cost more than the row.
class ResponseTable
{
public:
    static constexpr int kStatusCount = 1000;

    static ResponseTable read(const ProfileFile &profile);
    // As responseLabel; statuses outside the table are read from `profile`.
    RcString label(const ProfileFile &profile, int status, bool showUnknown) const;

private:
    std::vector<RcString> m_labels;  // "%d: %s" by status, empty without a text
    std::vector<RcString> m_unknown; // "%d: (Unknown)" by status
};

// The analysis tables of the statistics window, read once when it is created.
class StatisticsAnalysis
{
public:
    explicit StatisticsAnalysis(const ProfileFile &profile);

    // Reads every table again (after the settings file changed).
    void reload() { *this = StatisticsAnalysis(m_profile); }

    const SearchSiteTable &sites() const { return m_sites; }
    const AgentPatternTable &browsers() const { return m_browsers; }
    const AgentPatternTable &systems() const { return m_systems; }
    const ProfileFile &profile() const { return m_profile; }

    RcString keyword(std::string_view referer, int word = kWholeKeyword) const
    {
        return extractKeyword(m_sites, referer, word);
    }
    RcString browser(std::string_view agent) const { return matchAgentPattern(m_browsers, agent); }
    RcString system(std::string_view agent) const { return matchAgentPattern(m_systems, agent); }
    RcString response(int status, bool showUnknown) const
    {
        return m_responses.label(m_profile, status, showUnknown);
    }

private:
    ProfileFile m_profile;
    SearchSiteTable m_sites;
    AgentPatternTable m_browsers;
    AgentPatternTable m_systems;
    ResponseTable m_responses;
};

} // namespace bv
