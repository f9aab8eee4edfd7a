/*
 * Checks how referers, agent strings and status codes become the keywords, keys and labels of the
 * statistics. Many tests ask a StatisticsAnalysis built over the default settings, so their
 * expected counts and labels change with those settings. Others fill a table by hand or read it
 * from a small INI file in a scratch folder, which shows one reading rule at a time. The same site
 * table serves both the extraction of keywords and the grouping of referers by search engine. The
 * case tables pair an input with its result, and a failed comparison prints that input.
 */
#include "logs/LogRecord.h"
#include "platform/TextCodec.h"
#include "stats/EngineOptions.h"
#include "stats/StatsBFixture.h"
#include "stats/TextAnalysis.h"

#include <gtest/gtest.h>

#include <string>

namespace bv {
namespace {

class TextAnalysisTest : public ::testing::Test
{
protected:
    // Must stay declared before analysis: members are initialised in this order, and analysis is
    // built from the profile that this one hands out.
    test::DefaultStatsSettings files;
    StatisticsAnalysis analysis{files.profile()};
};

TEST_F(TextAnalysisTest, DefaultSearchSiteTable)
{
    const SearchSiteTable &sites = analysis.sites();
    ASSERT_EQ(sites.generic().parameters.size(), 3u);
    EXPECT_EQ(sites.generic().parameters[0], "q=");
    EXPECT_EQ(sites.generic().parameters[2], "search=");
    ASSERT_EQ(sites.sites().size(), 9u); // the commented-out sites are not read
    EXPECT_EQ(sites.sites()[0].name, "google");
    EXPECT_EQ(sites.sites()[0].parameters.size(), 5u);
    EXPECT_EQ(sites.sites()[8].name, "looksmart");
}

struct KeywordCase
{
    const char *referer;
    // Either kWholeKeyword or the zero-based index of one word. For q=foo++%22bar%22, 0 gives foo,
    // 1 gives bar and 2 gives an empty text: the doubled plus makes no empty word, and the quotes
    // are dropped.
    int word;
    const char *expected; // UTF-8
};

const KeywordCase kKeywordCases[] = {
    // No site row matches: row 0 (q, query, search).
    {"http://other.example/find?p=abc&q=xyz", kWholeKeyword, "xyz"},
    // q= first occurs inside aq=1: no boundary, later occurrences are not looked at; query=
    // and search= are absent.
    {"http://other.example/find?aq=1&q=xyz", kWholeKeyword, ""},
    {"http://other.example/?q=+foo+bar+", kWholeKeyword, "foo+bar"},
    {"http://other.example/?q=cache:abc+def", kWholeKeyword, "def"},
    {"http://other.example/?q=cache:abc", kWholeKeyword, "cache:abc"},
    {"http://other.example/?q=cache:x?y", kWholeKeyword, "y"},
    {"http://other.example/?q=foo++%22bar%22", 1, "bar"},
    {"http://other.example/?q=foo++%22bar%22", 2, ""},
    {"http://other.example/?q=foo++%22bar%22", 0, "foo"},
    // No '?': no keyword, even for a matching site.
    {"http://www.google.com/search", kWholeKeyword, ""},
    // google's own names: p first, then q.
    {"http://www.google.co.jp/search?hl=ja&q=abc", kWholeKeyword, "abc"},
    {"http://www.google.co.jp/search?q=abc&p=first", kWholeKeyword, "first"},
    // yahoo knows p and va only, so q= is not used.
    {"http://search.yahoo.co.jp/bin/search?q=abc", kWholeKeyword, ""},
    // The site name is looked for before '?' or '#' only.
    {"http://other.example/?ref=yahoo&q=abc", kWholeKeyword, "abc"},
    // An empty value goes on with the next name.
    {"http://other.example/?q=&query=later", kWholeKeyword, "later"},
    // Three encodings of the same word, each decoded to Shift_JIS.
    {"http://other.example/?q=%E6%97%A5%E6%9C%AC%E8%AA%9E", kWholeKeyword, "日本語"},
    {"http://other.example/?q=%C6%FC%CB%DC%B8%EC", kWholeKeyword, "日本語"},
    {"http://other.example/?q=%93%FA%96%7B%8C%EA", kWholeKeyword, "日本語"},
};

class KeywordTest : public TextAnalysisTest, public ::testing::WithParamInterface<KeywordCase>
{
};

TEST_P(KeywordTest, Extracts)
{
    const KeywordCase &c = GetParam();
    // The expected text is UTF-8 in this source while the keyword comes back in Shift_JIS, so it
    // is converted before the bytes are compared.
    EXPECT_EQ(analysis.keyword(c.referer, c.word).str(), std::string(sj(c.expected))) << c.referer;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeywordTest, ::testing::ValuesIn(kKeywordCases));

TEST(SearchSiteTableTest, RowWithOnlyQ)
{
    SearchSiteTable sites;
    sites.addSite(RcString("other"), {RcString("q=")});
    // The first "q=" sits inside "aq=", where no parameter starts, and the search for that name
    // ends there. This row has no further name to try, so the result is empty although a real q=
    // follows.
    EXPECT_EQ(extractKeyword(sites, "http://other.example/?aq=1&q=xyz"), "");
    // With the order turned round, the first "q=" follows the '?' directly and its value is taken
    // up to the '&'.
    EXPECT_EQ(extractKeyword(sites, "http://other.example/?q=xyz&aq=1"), "xyz");
}

TEST(SearchSiteTableTest, MissingSectionFindsNothing)
{
    test::ScratchFolder folder;
    // The file is never written, so every section is missing. The tables then come out empty, and
    // lookups still have to answer: no keyword, and the agent itself in the "? (...)" form.
    ProfileFile empty(folder.file("none.ini"));
    StatisticsAnalysis a(empty);
    EXPECT_TRUE(a.sites().generic().parameters.empty());
    EXPECT_EQ(a.keyword("http://x/?q=abc"), "");
    EXPECT_TRUE(a.browsers().rows().empty());
    EXPECT_EQ(a.browser("Mozilla/4.0"), "? (Mozilla/4.0)");
}

TEST(SearchSiteTableTest, StopsAtFirstMissingNumber)
{
    test::ScratchFolder folder;
    test::ScratchFolder::write(folder.file("q.ini"),
                               "[Query-Keyword]\r\n*=q\r\n1=alpha a\r\n3=gamma g\r\n");
    SearchSiteTable sites = SearchSiteTable::read(ProfileFile(folder.file("q.ini")));
    // Rows are looked up by number from 1. Number 2 is missing, so the reading ends and gamma
    // under 3 is not reached. The "*" row is not counted among the sites.
    ASSERT_EQ(sites.sites().size(), 1u);
    EXPECT_EQ(sites.sites()[0].name, "alpha");
}

struct HostCase
{
    const char *referer;
    const char *host;
};

const HostCase kHostCases[] = {
    {"http://intra.example/page", "intra.example"},
    {"HTTPS://Intra.Example/page", "Intra.Example"},
    {"http://intra.example", ""},
    {"/page", ""},
    {"ftp://intra.example/page", ""},
    {"intra.example/page", "intra.example"},
    {"", ""},
};

TEST(RefererHostTest, Cases)
{
    for (const HostCase &c : kHostCases)
        EXPECT_EQ(refererHost(c.referer), c.host) << c.referer;
}

struct RefererKeyCase
{
    RefererVariant variant;
    bool local; // OmitLocal / GatherLocal
    int gather; // OmitReferer / GatherReferer
    // Reaches the options for the Detail variant only; Target rows leave it false.
    bool omitQuery;
    const char *referer;
    const char *key;
};

const RefererKeyCase kRefererKeyCases[] = {
    {RefererVariant::Target, true, 0, false, "http://intra.example/page", kLocalDomainsKey},
    {RefererVariant::Target, true, 0, false, "https://INTRA.example/page?x", kLocalDomainsKey},
    {RefererVariant::Target, true, 0, false, "http://intra.example", "http://intra.example"},
    {RefererVariant::Target, true, 0, false, "ftp://intra.example/page",
     "ftp://intra.example/page"},
    {RefererVariant::Target, false, 0, false, "http://intra.example/page",
     "http://intra.example/page"},
    {RefererVariant::Target, true, 0, false, "-", ""},
    {RefererVariant::Target, true, 0, false, "", ""},
    {RefererVariant::Target, true, 1, false, "http://s.example/?q=abc", kSearchEnginesKey},
    {RefererVariant::Target, true, 1, false, "http://s.example/p?x=1", "http://s.example/p"},
    {RefererVariant::Target, true, 2, false, "http://s.example/?q=abc#f", "http://s.example/"},
    {RefererVariant::Target, true, 2, false, "http://s.example/p?x=1", kNonSearchEnginesKey},
    {RefererVariant::Detail, true, 0, false, "http://intra.example/page", kLocalDomainsKey},
    {RefererVariant::Detail, true, 0, false, "http://s.example/p?x=1", "http://s.example/p?x=1"},
    {RefererVariant::Detail, true, 0, true, "http://s.example/p?x=1", "http://s.example/p"},
    {RefererVariant::Detail, true, 1, false, "http://s.example/?q=abc", kSearchEnginesKey},
    {RefererVariant::Detail, true, 2, false, "http://s.example/p", kNonSearchEnginesKey},
    {RefererVariant::Detail, true, 2, false, "-", "-"},
    {RefererVariant::Detail, true, 1, false, "", ""},
};

TEST_F(TextAnalysisTest, RefererKeys)
{
    std::vector<RcString> domains{RcString("intra.example")};
    for (const RefererKeyCase &c : kRefererKeyCases) {
        // Made anew for each row, so that no option set for one case carries over to the next.
        EngineOptions o;
        if (c.variant == RefererVariant::Target) {
            o.omitLocal = c.local;
            o.omitReferer = c.gather;
        } else {
            o.gatherLocal = c.local;
            o.gatherReferer = c.gather;
            o.omitRefererQuery = c.omitQuery;
        }
        LogRecord r;
        r.referer = c.referer;
        EXPECT_EQ(refererKey(r, c.variant, o, domains, analysis.sites()), c.key) << c.referer;
    }
    // A local domain stored with capitals matches its host in any case.
    const std::vector<RcString> typed{RcString("Intra.Example")};
    EXPECT_TRUE(isLocalDomain("http://intra.example/page", typed));
    EXPECT_TRUE(isLocalDomain("http://INTRA.example/page", typed));
    // The whole host has to match: this one merely begins with the local domain.
    EXPECT_FALSE(isLocalDomain("http://intra.example.org/page", typed));
}

struct AgentCase
{
    const char *agent;
    const char *browser;
    const char *os;
};

// Browser and system are looked up separately, so one may be known and the other not: Googlebot is
// a Robot on an unknown system. An unknown agent is shown whole inside "? (...)", but an empty one
// and "-" come back unchanged from both.
const AgentCase kAgentCases[] = {
    {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", "IE6", "Windows XP"},
    {"Mozilla/4.0 (compatible; MSIE 5.5; Windows 98)", "IE5.5", "Windows 98"},
    {"Mozilla/5.0 (X11; U; Linux i686) Gecko/20040614 Firefox/0.9", "Firefox", "Linux"},
    {"Mozilla/4.76 [en] (X11; U; SunOS 5.8 sun4u)", "NN4.7", "SunOS"},
    {"Mozilla/5.0 (Macintosh; U; PPC Mac OS X) Safari/125", "Safari", "Macintosh"},
    {"Googlebot/2.1 (+http://www.google.com/bot.html)", "Robot",
     "? (Googlebot/2.1 "
     "(+http://www.google.com/bot.html))"},
    {"DoCoMo/1.0/N503i", "iMode", "iMode"},
    {"Mozilla/5.0 (Windows; U; Win 9x 4.90)", "NN5", "Windows ME"},
    {"X", "? (X)", "? (X)"},
    {"", "", ""},
    {"-", "-", "-"},
};

TEST_F(TextAnalysisTest, DefaultAgentTables)
{
    ASSERT_EQ(analysis.browsers().rows().size(), 23u);
    ASSERT_EQ(analysis.systems().rows().size(), 12u);
    EXPECT_EQ(analysis.browsers().rows()[20].label, "Robot");
    EXPECT_EQ(analysis.browsers().rows()[20].alternatives.size(), 7u); // 8 words, 7 kept
    EXPECT_EQ(analysis.browsers().rows()[22].label, "Mozilla");
    for (const AgentCase &c : kAgentCases) {
        EXPECT_EQ(analysis.browser(c.agent), c.browser) << c.agent;
        EXPECT_EQ(analysis.system(c.agent), c.os) << c.agent;
    }
}

TEST(AgentPatternTableTest, RowParsing)
{
    AgentPattern row;
    // Backslashes enclose the fields, and the blanks before and between them are skipped. The
    // first field is the label; the pattern after it lands at index 1 of the alternatives.
    ASSERT_TRUE(AgentPatternTable::parseRow(" \\IE6\\ \\compatible; MSIE 6\\", row));
    EXPECT_EQ(row.label, "IE6");
    ASSERT_EQ(row.alternatives.size(), 2u);
    EXPECT_EQ(row.alternatives[1], "compatible; MSIE 6");
    ASSERT_TRUE(AgentPatternTable::parseRow("\\" + std::string(40, 'a') + "\\", row));
    // A label is cut at 31 characters, so 40 letters leave 31, and the row is still accepted.
    EXPECT_EQ(row.label.size(), 31u);
    EXPECT_FALSE(AgentPatternTable::parseRow("   ", row));
}

TEST(AgentPatternTableTest, EndsAtEmptyKeyAndKeepsAtMost31Rows)
{
    test::ScratchFolder folder;
    // The second section header comes last so that the rows added by the loop below belong to it.
    std::string text = "[Browser-Pattern]\r\n1=\\A\\\r\n2=\r\n3=\\C\\\r\n[OS-Pattern]\r\n";
    for (int i = 1; i <= 40; ++i)
        text += std::to_string(i) + "=\\R" + std::to_string(i) + "\\\r\n";
    test::ScratchFolder::write(folder.file("a.ini"), text);
    ProfileFile p(folder.file("a.ini"));
    // Key 2 is present but empty, which ends the table just as a missing key would, so the row
    // under 3 is not read.
    EXPECT_EQ(AgentPatternTable::read(p, "Browser-Pattern").rows().size(), 1u);
    EXPECT_EQ(AgentPatternTable::read(p, "OS-Pattern").rows().size(), 31u);
}

TEST_F(TextAnalysisTest, ResponseLabels)
{
    EXPECT_EQ(analysis.response(404, false), "404: Not Found");
    EXPECT_EQ(analysis.response(404, true), "404: Not Found");
    // The second argument decides about a status without a label: true gives "(Unknown)" after the
    // number, false gives an empty text. For 404, which has a label, it makes no difference.
    EXPECT_EQ(analysis.response(499, true), "499: (Unknown)");
    EXPECT_EQ(analysis.response(499, false), "");
    EXPECT_EQ(analysis.response(301, false), "301: Moved Permanentaly");
    EXPECT_EQ(analysis.response(1234, true), "1234: (Unknown)");
    EXPECT_EQ(analysis.response(-5, false), "");
}

// The labels are read once; a reload after the settings changed gives the new texts, also for
// statuses outside the table.
TEST_F(TextAnalysisTest, ResponseLabelsFollowASettingsChangeOnReload)
{
    ProfileFile profile = files.profile();
    ASSERT_TRUE(profile.putString("Response-Code", "499", "Client Closed"));
    ASSERT_TRUE(profile.putString("Response-Code", "1234", "Far Out"));
    // The profile already holds a text for 499, but analysis still answers from the labels it read
    // before the change.
    EXPECT_EQ(analysis.response(499, true), "499: (Unknown)");
    analysis.reload();
    // Asked with false, a status without a label would give an empty text, so this shows that the
    // reload picked up the new one.
    EXPECT_EQ(analysis.response(499, false), "499: Client Closed");
    EXPECT_EQ(analysis.response(1234, false), "1234: Far Out");
    EXPECT_EQ(analysis.response(404, false), "404: Not Found");
}

} // namespace
} // namespace bv
