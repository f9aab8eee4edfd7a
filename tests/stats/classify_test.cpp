/*
 * Checks how kept records turn into classes: first the functions that make a key from a path, a
 * URL or a keyword, then the parsing of summary conditions, then whole classifications through the
 * engine. The engine tests follow one path: add log text, count, change groups, filters or
 * options, call markAllNeedClassification and read the tab again. Such a change needs no second
 * count, because the classes are made from records already kept. Summary classes have three-digit
 * keys that follow the position of the group in the settings, so "001" is the second group.
 */
#include "stats/ListFixture.h"
#include "stats/StatsFixture.h"
#include "support/TestNames.h"

#include "platform/TextCodec.h"

namespace bv::test {
namespace {

// ---- key helpers ----

struct DirCase
{
    const char *path;
    // How many directories of the path the key may keep; 0 keeps the root alone.
    int level;
    const char *key;
};

class DirectoryKeyTest : public ::testing::TestWithParam<DirCase>
{
};

TEST_P(DirectoryKeyTest, CutsAtTheLevel)
{
    EXPECT_EQ(directoryKey(GetParam().path, GetParam().level), GetParam().key);
}

// Level 1 cuts "/a/b/c.html" to "/a/", and level 2 leaves "/a/x.html" at "/a/", because the file
// name is no directory. A level deeper than the path, such as 8 for "/a/b/", keeps the whole path,
// and an empty path gives the root.
INSTANTIATE_TEST_SUITE_P(
    Levels, DirectoryKeyTest,
    ::testing::Values(DirCase{"/a/b/c.html", 1, "/a/"}, DirCase{"/a/d.html", 1, "/a/"},
                      DirCase{"/top.html", 1, "/"}, DirCase{"/a/b/c/d.html", 2, "/a/b/"},
                      DirCase{"/a/x.html", 2, "/a/"}, DirCase{"/x.html", 2, "/"},
                      DirCase{"/a/b/c/d.html", 0, "/"}, DirCase{"", 1, "/"},
                      DirCase{"/a/b/", 8, "/a/b/"}));

struct TypeCase
{
    const char *url;
    const char *key;
};

class FileTypeKeyTest : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(FileTypeKeyTest, TakesTheLastElementsType)
{
    EXPECT_EQ(fileTypeKey(GetParam().url), GetParam().key);
}

// A URL ending in a slash or backslash gives "/", and a last element without a dot gives an empty
// key. The type comes back in lower case. Dots before the last separator do not count ("/a.b/c"),
// nor do those in the query: "/s.cgi?x=1.2" is "cgi", not "2".
INSTANTIATE_TEST_SUITE_P(Urls, FileTypeKeyTest,
                         ::testing::Values(TypeCase{"/dir/", "/"}, TypeCase{"/Index.HTML", "html"},
                                           TypeCase{"/readme", ""}, TypeCase{"/a.b/c", ""},
                                           TypeCase{"/a.b\\c", ""}, TypeCase{"/s.cgi?x=1.2", "cgi"},
                                           TypeCase{"/dir\\", "/"}));

struct KeywordCase
{
    const char *keyword;
    bool split;
    std::vector<std::string> keys;
};

class KeywordKeysTest : public ::testing::TestWithParam<KeywordCase>
{
};

TEST_P(KeywordKeysTest, SplitsIntoWords)
{
    std::vector<std::string> got;
    for (const RcString &k : keywordKeys(RcString(GetParam().keyword), GetParam().split))
        got.push_back(k.str());
    EXPECT_EQ(got, GetParam().keys);
}

// Plus signs part the words and empty pieces are dropped, so "foo++bar" gives two keys and "+x+"
// one. A quoted phrase keeps its space and loses one pair of quotes, so a word in doubled quotes
// keeps the inner pair. An empty keyword gives no key.
INSTANTIATE_TEST_SUITE_P(Keywords, KeywordKeysTest,
                         ::testing::Values(KeywordCase{"foo++bar", true, {"foo", "bar"}},
                                           KeywordCase{"foo++bar", false, {"foo++bar"}},
                                           KeywordCase{"\"a b\"+\"\"c\"\"", true, {"a b", "\"c\""}},
                                           KeywordCase{"+x+", true, {"x"}},
                                           KeywordCase{"", true, {}}));

// ---- summary conditions ----

struct ConditionCase
{
    std::string text;
    ConditionField field;
    ConditionMode mode;
    // Expected in lower case, whatever the case in text.
    std::string pattern;
};

class ConditionParseTest : public ::testing::TestWithParam<ConditionCase>
{
};

TEST_P(ConditionParseTest, ReadsEveryForm)
{
    SummaryCondition c = SummaryCondition::parse(RcString(GetParam().text));
    EXPECT_EQ(c.field, GetParam().field);
    EXPECT_EQ(c.mode, GetParam().mode);
    EXPECT_EQ(c.pattern, GetParam().pattern.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConditionParseTest,
    ::testing::Values(
        ConditionCase{"URL = *.HTML", ConditionField::URL, ConditionMode::Match, "*.html"},
        ConditionCase{"Agent > Bot", ConditionField::Agent, ConditionMode::Contains, "bot"},
        ConditionCase{"Referer plain", ConditionField::Referer, ConditionMode::Match, "plain"},
        ConditionCase{std::string("Host") + sj("が ") + "*.Example" + sj(" に一致"),
                      ConditionField::Host, ConditionMode::Match, "*.example"},
        ConditionCase{std::string("Keyword") + sj("が ") + "abc" + sj(" を含む"),
                      ConditionField::Keyword, ConditionMode::Contains, "abc"},
        ConditionCase{"*/", ConditionField::FileType, ConditionMode::Match, "/"},
        ConditionCase{"*.GIF", ConditionField::FileType, ConditionMode::Match, "gif"},
        ConditionCase{"*.d/x", ConditionField::URL, ConditionMode::Match, "*.d/x"},
        ConditionCase{"/favicon.ico", ConditionField::URL, ConditionMode::Match, "/favicon.ico"},
        ConditionCase{"Usernamed", ConditionField::URL, ConditionMode::Match, "usernamed"}));

TEST(SummaryConditionText, WritesBothForms)
{
    SummaryCondition c{ConditionField::URL, ConditionMode::Contains, RcString("index")};
    EXPECT_EQ(c.storageText(), "URL > index");
    EXPECT_EQ(c.displayText(), (std::string("URL") + sj("が ") + "index" + sj(" を含む")).c_str());
    // Both texts must read back as the same condition. The pattern here is lower case already;
    // "Index" would come back as "index".
    EXPECT_EQ(SummaryCondition::parse(c.storageText()), c);
    EXPECT_EQ(SummaryCondition::parse(c.displayText()), c);
    // Numbers that name no field or mode must still give a text, with a placeholder in their
    // place.
    SummaryCondition odd{static_cast<ConditionField>(9), static_cast<ConditionMode>(5),
                         RcString("x")};
    EXPECT_EQ(odd.storageText(), (std::string(sj("？ ")) + " " + sj("？ ") + " x").c_str());
    EXPECT_EQ(odd.displayText(), (std::string(sj("？ ")) + sj("が ") + "x" + sj(" ？")).c_str());
}

// ---- classification ----

TEST_F(StatsFixture, DefaultSummaryGroups)
{
    // /other.ico is no target and is not kept, while /favicon.ico is one through its own address
    // rule, so three of the four accesses reach the groups.
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /index.html", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /dir/", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:02", "GET /favicon.ico", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:03", "GET /other.ico", 200));
    count();
    EXPECT_EQ(hits(TargetTab::Summary, "000"), 3u); // All entries
    EXPECT_EQ(hits(TargetTab::Summary, "001"), 2u); // Page views: /index.html and /dir/
    EXPECT_EQ(hits(TargetTab::Summary, "005"), 1u); // Bookmarks
    // A group that no record meets has no class, so keys 002 to 004 are absent.
    EXPECT_EQ(keys(TargetTab::Summary), (std::vector<std::string>{"000", "001", "005"}));
    EXPECT_EQ(engine->classLabel(0, RcString("001")), "Page views");
    EXPECT_EQ(engine->classLabel(0, RcString("099")), "Others");
}

TEST_F(StatsFixture, ARecordMeetingTwoConditionsCountsTwice)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /index.html", 200, 1, "-", "web1") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /index.html", 200, 1, "-", "web2"));
    count();
    auto &groups = engine->targetSettings().groups;
    groups.clear();
    // /index.html meets both conditions, so one access adds two hits to this group.
    SummaryGroup twice{RcString("*"),
                       RcString("Twice"),
                       {SummaryCondition::parse(RcString("URL = *.html")),
                        SummaryCondition::parse(RcString("URL > index"))}};
    SummaryGroup web1{
        RcString("web1"), RcString("Web1"), {SummaryCondition::parse(RcString("URL = *"))}};
    groups = {twice, web1};
    engine->markAllNeedClassification();
    EXPECT_EQ(hits(TargetTab::Summary, "000", "web1"), 2u);
    EXPECT_EQ(hits(TargetTab::Summary, "000", "web2"), 2u);
    EXPECT_EQ(hits(TargetTab::Summary, "001", "web1"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "001", "web2"), 0u);
    const auto &classes = engine->result(0).classes;
    // The record stands in the list once per hit, so one access fills two places.
    EXPECT_EQ(classes.at(ClassKey{RcString("web1"), RcString("000")}).records.size(), 2u);
}

// The keys of a record are found once per distinct field texts: records that share some texts
// but differ in the one a condition reads must still land in different groups, and the keys
// of a repeated text count every record.
TEST_F(StatsFixture, SummaryKeysFollowEveryFieldTheConditionsRead)
{
    const std::string google = "http://www.google.co.jp/search?q=x";
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200, 1, "-", "-", "-",
                   "Bot/1") +
           logLine("192.0.2.2", "10/Oct/2004:10:00:01", "GET /a.html", 200, 1, "-", "-", "-",
                   "Mozilla/5") +
           logLine("10.0.0.1", "10/Oct/2004:10:00:02", "GET /a.html", 200, 1, "-", "-", "ann",
                   "Mozilla/5") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:03", "GET /a.html", 200, 1, google, "-", "-",
                   "Mozilla/5") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:04", "GET /a.html", 404, 1, "-", "-", "-",
                   "Bot/1"));
    count();
    const char *conditions[] = {"Agent > Bot", "Host = 10.*", "User = ann", "Referer > google",
                                "URL = /a.html"};
    auto &groups = engine->targetSettings().groups;
    groups.clear();
    for (const char *c : conditions)
        groups.push_back({RcString("*"), RcString(c), {SummaryCondition::parse(RcString(c))}});
    engine->markAllNeedClassification();
    // The accesses of 10:00:00 and 10:00:04 differ in status but share the agent, so both count
    // here.
    EXPECT_EQ(hits(TargetTab::Summary, "000"), 2u);
    EXPECT_EQ(hits(TargetTab::Summary, "001"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "002"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "003"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "004"), 5u);
    // The failed access counts on the Error tab only; the rule sees its status.
    EXPECT_EQ(hits(TargetTab::URL, "/a.html"), 5u);
    // The four successful accesses give no class here. The failed one is a target too and is among
    // the five hits of /a.html above.
    EXPECT_EQ(keys(TargetTab::Error), (std::vector<std::string>{"404"}));
}

// Host conditions ignore letter case in both modes: the summary group editor promises it.
TEST_F(StatsFixture, HostConditionsIgnoreCase)
{
    addLog(logLine("Gate.Intra.Example", "10/Oct/2004:10:00:00", "GET /a.html", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /b.html", 200));
    count();
    auto &groups = engine->targetSettings().groups;
    groups.clear();
    // Parsing lowers the patterns, so even "Gate", written as in the log, is compared as "gate"
    // and matches only if the case of the host is ignored.
    for (const char *c : {"Host > intra.example", "Host = *.INTRA.example", "Host > Gate"})
        groups.push_back({RcString("*"), RcString(c), {SummaryCondition::parse(RcString(c))}});
    engine->markAllNeedClassification();
    EXPECT_EQ(keys(TargetTab::Summary), (std::vector<std::string>{"000", "001", "002"}));
    EXPECT_EQ(hits(TargetTab::Summary, "000"), 1u);
    EXPECT_EQ(hits(TargetTab::Summary, "002"), 1u);
}

TEST_F(StatsFixture, DirectoryUrlUserAndErrorTabs)
{
    addLog(
        logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a/b/c.html", 200, 1, "-", "-", "john") +
        logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /a/d.html?q=1", 200) +
        logLine("192.0.2.1", "10/Oct/2004:10:00:02", "GET /top.html", 500) +
        logLine("192.0.2.1", "10/Oct/2004:10:00:03", "GET /x.gif", 404) +
        logLine("192.0.2.1", "10/Oct/2004:10:00:04", "GET /y.gif", 403));
    count();
    // The failed .gif accesses are no targets and give no directory; "/" comes from /top.html
    // alone.
    EXPECT_EQ(keys(TargetTab::Directory), (std::vector<std::string>{"/", "/a/"}));
    EXPECT_EQ(hits(TargetTab::Directory, "/a/"), 2u);
    EXPECT_EQ(hits(TargetTab::URL, "/a/d.html"), 1u);
    // The other accesses have the user "-", which makes no class.
    EXPECT_EQ(keys(TargetTab::User), (std::vector<std::string>{"john"}));
    EXPECT_EQ(keys(TargetTab::Host), (std::vector<std::string>{"192.0.2.1"}));
    // The Error tab ignores the status filter and orders its classes as text.
    engine->setStatusSelection(1); // 200
    engine->markAllNeedClassification();
    EXPECT_EQ(keys(TargetTab::Error), (std::vector<std::string>{"403", "404", "500"}));
    EXPECT_EQ(hits(TargetTab::URL, "/top.html"), 0u);
}

struct FilterCase
{
    const char *name;
    // Positions in the engine's method and status choices; 0 sets no limit. The cases show method
    // 2 as GET and 4 as the other methods, status 3 as 304 and 4 as errors.
    int methodSelection;
    int statusSelection;
    std::vector<std::string> urls;
};

// Takes the parameter through WithParamInterface, because TestWithParam derives from
// ::testing::Test as StatsFixture does and would bring in a second Test base.
class FilterTest : public StatsFixture, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(FilterTest, ChangesTheClasses)
{
    // Line i joins method i with status i and asks for /i.html, so the URL keys tell which lines
    // passed: /2.html is the POST with 399, which does not yet count as an error.
    const char *methods[] = {"GET", "HEAD", "POST", "PUT", "OPTIONS"};
    const int statuses[] = {200, 304, 399, 400, 500};
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += logLine("192.0.2.1", "10/Oct/2004:10:00:00",
                        std::string(methods[i]) + " /" + std::to_string(i) + ".html", statuses[i]);
    addLog(text);
    count();
    engine->setMethodSelection(GetParam().methodSelection);
    engine->setStatusSelection(GetParam().statusSelection);
    engine->markAllNeedClassification();
    EXPECT_EQ(keys(TargetTab::URL), GetParam().urls) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{"all", 0, 0, {"/0.html", "/1.html", "/2.html", "/3.html", "/4.html"}},
        FilterCase{"GET", 2, 0, {"/0.html"}}, FilterCase{"Others", 4, 0, {"/3.html", "/4.html"}},
        FilterCase{"status 304", 0, 3, {"/1.html"}},
        FilterCase{"Errors", 0, 4, {"/3.html", "/4.html"}},
        FilterCase{"Others and Errors", 4, 4, {"/3.html", "/4.html"}}),
    bv::test::CaseName());

TEST_F(StatsFixture, PeriodLimitsTheClasses)
{
    addLog(logLine("192.0.2.1", "09/Oct/2004:10:00:00", "GET /a.html", 200) +
           logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /b.html", 200) +
           logLine("192.0.2.1", "11/Oct/2004:10:00:00", "GET /c.html", 200));
    count();
    // Both ends belong to the period: the accesses of the 10th and the 11th stay, that of the 9th
    // goes.
    engine->setPeriod({2004, 10, 10}, {2004, 10, 11});
    engine->markAllNeedClassification();
    EXPECT_EQ(keys(TargetTab::URL), (std::vector<std::string>{"/b.html", "/c.html"}));
}

// An analysis with fixed keywords, standing in for the referer analysis.
class FixedKeywords : public KeyAnalysis
{
public:
    // The keyword is the text after the first equals sign, neither decoded nor split, so the test
    // sees what the engine itself does with it.
    RcString extractKeyword(const RcString &referer) const override
    {
        return referer.afterFirst('=');
    }
};

TEST_F(StatsFixture, KeywordTabSplitsAndLowersWords)
{
    FixedKeywords analysis;
    engine->setAnalysis(&analysis);
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200, 1,
                   "http://s.example/?q=Foo++Bar") +
           logLine("192.0.2.1", "10/Oct/2004:10:00:01", "GET /b.html", 200, 1, "-"));
    count();
    // Split at the plus signs and lowered; the access without a referer adds no keyword.
    EXPECT_EQ(keys(TargetTab::Keyword), (std::vector<std::string>{"bar", "foo"}));
    engine->options().splitKeyword = false;
    engine->options().caseKeyword = true;
    engine->markAllNeedClassification();
    EXPECT_EQ(keys(TargetTab::Keyword), (std::vector<std::string>{"Foo++Bar"}));
    // The referer key ends before the query, and "-" gives no class.
    EXPECT_EQ(keys(TargetTab::Referer), (std::vector<std::string>{"http://s.example/"}));
}

struct PeekCase
{
    bool peek;
    uint64_t sessions;
    uint64_t peeks;
};

class PeekTest : public StatsFixture, public ::testing::WithParamInterface<PeekCase>
{
};

TEST_P(PeekTest, ZeroByteSessions)
{
    // Two hosts make two sessions. The first transfers 0 bytes, so with peek on it moves from the
    // sessions to the peeks, and 2 and 0 become 1 and 1.
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 304, 0) +
           logLine("192.0.2.2", "10/Oct/2004:10:00:00", "GET /b.html", 200, 10));
    // Sessions are among the Total records, which stay empty unless the argument is true.
    count(true);
    engine->options().peek = GetParam().peek;
    engine->markAllNeedClassification();
    EXPECT_EQ(hits(TargetTab::Total, "3"), GetParam().sessions);
    EXPECT_EQ(hits(TargetTab::Total, "4"), GetParam().peeks);
}

INSTANTIATE_TEST_SUITE_P(Peek, PeekTest,
                         ::testing::Values(PeekCase{false, 2, 0}, PeekCase{true, 1, 1}));

TEST_F(StatsFixture, TotalClassesShareTheHourlyRecords)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.png", 200, 100) +
           logLine("10.0.0.1", "10/Oct/2004:10:10:00", "GET /b.png", 200, 30) +
           logLine("192.0.2.1", "10/Oct/2004:11:00:00", "GET /c.png", 200, 5));
    count(true);
    engine->selectTargetTab(int(TargetTab::Total));
    const auto &classes = engine->result(int(TargetTab::Total)).classes;
    const ClassEntry &access = classes.at(ClassKey{RcString("-"), RcString("1")});
    const ClassEntry &transfer = classes.at(ClassKey{RcString("-"), RcString("2")});
    // Both classes list the same records; valueType tells whether the accesses or the bytes of a
    // record are the value.
    EXPECT_EQ(access.records, transfer.records);
    // The records are hours split by host class: 10 h global, 10 h private and 11 h global.
    EXPECT_EQ(access.records.size(), 3u);
    EXPECT_EQ(access.valueType, ValueType::Accesses);
    EXPECT_EQ(transfer.valueType, ValueType::Bytes);
    EXPECT_EQ(access.globalHits, 2u);
    EXPECT_EQ(access.privateHits, 1u);
    EXPECT_EQ(transfer.globalHits, 105u);
    EXPECT_EQ(transfer.privateHits, 30u);
    EXPECT_EQ(hits(TargetTab::Total, "3"), 3u);
    EXPECT_EQ(engine->classLabel(8, RcString("2")), "Transfer");
    EXPECT_EQ(engine->classLabel(8, RcString("7")), "7");
}

TEST_F(StatsFixture, ClassHitsFollowServerAndHostClass)
{
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200) +
           logLine("10.0.0.1", "10/Oct/2004:10:00:00", "GET /a.html", 200) +
           logLine("intra.example", "10/Oct/2004:10:00:00", "GET /a.html", 200));
    engine->setPrivateTest([](uint32_t a, const RcString &name) {
        return name == "intra.example" || (a >> 24) == 10;
    });
    count();
    engine->selectTargetTab(int(TargetTab::Host));
    const auto &classes = engine->result(int(TargetTab::Host)).classes;
    const ClassEntry &named = classes.at(ClassKey{RcString("-"), RcString("intra.example")});
    const ClassEntry &priv = classes.at(ClassKey{RcString("-"), RcString("10.0.0.1")});
    EXPECT_EQ(named.privateHits, 1u);
    // On the Host tab a class named by a host name is given under neither host class, although its
    // hit was counted as private.
    EXPECT_FALSE(engine->classHits(named, RcString(), HostClass::Private));
    EXPECT_FALSE(engine->classHits(named, RcString(), HostClass::Global));
    EXPECT_EQ(engine->classHits(priv, RcString(), HostClass::Private), 1u);
    EXPECT_FALSE(engine->classHits(priv, RcString(), HostClass::Global));
    EXPECT_EQ(engine->classHits(priv, RcString(), HostClass::AllHosts), 1u);
    EXPECT_FALSE(engine->classHits(priv, RcString("web1"), HostClass::AllHosts));

    engine->selectTargetTab(int(TargetTab::URL));
    const ClassEntry &url = engine->result(int(TargetTab::URL)).classes.begin()->second;
    // On the URL tab one class is split by its hits: 1 global, 2 private, and 3 for all hosts.
    EXPECT_EQ(engine->classHits(url, RcString(), HostClass::Global), 1u);
    EXPECT_EQ(engine->classHits(url, RcString(), HostClass::Private), 2u);
    EXPECT_EQ(engine->classHits(url, RcString("-"), HostClass::AllHosts), 3u);
}

TEST_F(StatsFixture, FindOrAddClassKeepsOneClassPerKey)
{
    engine->selectTargetTab(int(TargetTab::URL));
    ClassEntry &a = engine->findOrAddClass(RcString("-"), RcString("/new.html"));
    ClassEntry &b = engine->findOrAddClass(RcString("-"), RcString("/new.html"));
    // The second call must hand back the entry of the first, not an equal copy.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(engine->result(int(TargetTab::URL)).classCount(), 1u);
    EXPECT_FALSE(engine->classHits(a, RcString(), HostClass::AllHosts));
}

TEST_F(StatsFixture, LargeClassificationShowsProgress)
{
    std::string text;
    for (int i = 0; i < 140000; ++i)
        text += logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /p.html", 200);
    addLog(text);
    count();
    // The count of so large a log may have shown a window of its own; clearing leaves the one of
    // the classification to check.
    progress.created.clear();
    // Set after count, which could otherwise be aborted itself.
    progress.abortAfterPumps = 3;
    engine->setWorkSplit({0}); // pumps after every 1,024th record, none from waiting for threads
    engine->selectTargetTab(int(TargetTab::URL));
    ASSERT_EQ(progress.created.size(), 1u);
    EXPECT_EQ(progress.created[0]->caption, sj("ログデータの分類中..."));
    EXPECT_EQ(progress.created[0]->text, std::string("URL") + sj("を分類しています..."));
    // Aborted: what was classified stays, and the tab is classified again when shown.
    EXPECT_TRUE(engine->result(int(TargetTab::URL)).needsClassification);
    // Three pumps of 1,024 records: 3 * 1,024 = 3,072.
    EXPECT_EQ(engine->result(int(TargetTab::URL)).classes.begin()->second.globalHits, 3072u);
}

} // namespace
} // namespace bv::test

namespace bv::test {
namespace {

TEST_F(ListFixture, KeywordTabDecodesTheSearchSitesQuery)
{
    // The first and third queries hold the same character, once in UTF-8 and once in Shift_JIS,
    // and must meet in one class. The second referer has no q parameter, the one the fixture's
    // profile sets for keywords, and adds nothing.
    addLog(logLine("192.0.2.1", "10/Oct/2004:10:00:00", "GET /a.html", 200, 1,
                   "http://www.google.co.jp/search?q=%E3%81%82+ABC&hl=ja") +
           logLine("192.0.2.2", "10/Oct/2004:10:00:01", "GET /b.html", 200, 1,
                   "http://other.example/search?x=1") +
           logLine("192.0.2.3", "10/Oct/2004:10:00:02", "GET /c.html", 200, 1,
                   "http://search.example/?q=%82%A0"));
    count();
    EXPECT_EQ(keys(TargetTab::Keyword), (std::vector<std::string>{"abc", sj("あ")}));
    EXPECT_EQ(hits(TargetTab::Keyword, sj("あ")), 2u);
}

} // namespace
} // namespace bv::test
