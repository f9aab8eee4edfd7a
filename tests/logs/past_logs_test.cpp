#include "logs/ParseSettings.h"
#include "logs/PastLogs.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

using bv::test::RecordingPrompter;
using bv::test::ScratchFolder;

const std::string kLogLine =
    "192.0.2.1 - - [02/Jan/2004:10:00:00 +0900] \"GET / HTTP/1.1\" 200 10 \"-\" \"UA\"\n";

TEST(NamingRule, Validity)
{
    const struct
    {
        const char *rule;
        bool valid;
    } cases[] = {
        {"access_YYYYMMDD.log", true},
        {"ex_YYMMDD.log", true},
        {"access_YYYYMM.log", true},
        {"YY.log", true},
        {"access_MMDD.log", false},
        {"a_YYYYDD.log", false},
        {"a/YYYYMMDD.log", false},
        {"a*YYMMDD", false},
        {"a?YYMMDD", false},
        {"a\\YYMM", false},
        {"a|YYMM", false},
        {"a\"YY", false},
        {"a:YY", false},
        {"a;YY", false},
        {"a<YY", false},
        {"a>YY", false},
        {"a,YY", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bv::isValidNamingRule(c.rule), c.valid) << c.rule;
    // A double-byte character whose second byte is a backslash is not a separator.
    EXPECT_TRUE(bv::isValidNamingRule(bv::RcString(bv::sj("表_YYYYMMDD.log"))));
}

TEST(NamingRule, Wildcard)
{
    const struct
    {
        const char *rule, *wildcard;
    } cases[] = {
        {"access_YYYYMMDD.log", "access_????????.log"},
        {"ex_YYMMDD.log", "ex_??????.log"},
        {"YYYY_YY_MM_MM.log", "????_YY_??_MM.log"},
        {"plain.log", "plain.log"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bv::ruleToWildcard(c.rule).str(), c.wildcard);
}

TEST(NamingRule, DateFromName)
{
    const struct
    {
        const char *rule, *name;
        int year, month, day; // 0: no date (-1)
    } cases[] = {
        {"ex_YYMMDD.log", "ex_040101.log", 2004, 1, 1},
        {"ex_YYMMDD.log", "ex_991231.log", 1999, 12, 31},
        {"ex_YYMMDD.log", "ex_700101.log", 2070, 1, 1},
        {"ex_YYMMDD.log", "ex_710101.log", 1971, 1, 1},
        {"access_YYYYMM.log", "access_200402.log", 2004, 2, 1},
        {"y_YYYY.log", "y_2005.log", 2005, 1, 1},
        {"ex_YYMMDD.log", "ex_040100.log", 2003, 12, 31}, // day 0: the last of the month before
        {"ex_YYMMDD.log", "ex_040001.log", 2003, 12, 1},  // month 0
        {"ex_YYMMDD.log", "ex_041301.log", 0, 0, 0},
        {"ex_YYMMDD.log", "ex_040132.log", 0, 0, 0},
        {"ex_YYMMDD.log", "ex_04a101.log", 0, 0, 0},
        {"ex_YYMMDD.log", "ex_0401011.log", 0, 0, 0},
        {"ex_MMDD.log", "ex_0101.log", 0, 0, 0},
    };
    for (const auto &c : cases) {
        const int64_t expected = c.year ? bv::localMidnight(c.year, c.month, c.day) : -1;
        EXPECT_EQ(bv::dateFromName(c.rule, c.name), expected) << c.name;
    }
}

TEST(PastLogChoices, DialogRulesAndPeriods)
{
    using T = bv::PastLogType;
    const struct
    {
        int method;
        const char *rule;
        bool week, month, year;
        const char *word;
    } cases[] = {
        {0, "access_YYYYMMDD.log", true, true, true, "日"},
        {0, "access_YYYYMM.log", false, false, true, "ヶ月"},
        {0, "access_YYYY.log", false, false, false, "年"},
        {0, "access.log", false, false, false, "ファイル"},
        {1, "access_YYYYMMDD.log", false, false, false, "ファイル"},
    };
    for (const auto &c : cases) {
        const bv::LogLocation loc{"/logs", c.method, c.rule};
        EXPECT_EQ(bv::pastLogTypeEnabled(loc, T::ThisWeek), c.week) << c.rule;
        EXPECT_EQ(bv::pastLogTypeEnabled(loc, T::ThisMonth), c.month) << c.rule;
        EXPECT_EQ(bv::pastLogTypeEnabled(loc, T::ThisYear), c.year) << c.rule;
        EXPECT_TRUE(bv::pastLogTypeEnabled(loc, T::SinceDate));
        EXPECT_TRUE(bv::pastLogTypeEnabled(loc, T::Recent));
        EXPECT_STREQ(bv::pastLogCountWord(loc), bv::sj(c.word)) << c.rule;
    }
    EXPECT_EQ(bv::clampPastFileCount(0), 1);
    EXPECT_EQ(bv::clampPastFileCount(5), 5);
    EXPECT_EQ(bv::clampPastFileCount(1000), 256);

    // Wednesday 2004-01-14 15:30: the week began on Sunday the 11th.
    const int64_t now = bv::localMidnight(2004, 1, 14) + 15 * 3600 + 1800;
    EXPECT_EQ(bv::periodStart(T::ThisWeek, now, 0), bv::localMidnight(2004, 1, 11));
    EXPECT_EQ(bv::periodStart(T::ThisMonth, now, 0), bv::localMidnight(2004, 1, 1));
    EXPECT_EQ(bv::periodStart(T::ThisYear, now, 0), bv::localMidnight(2004, 1, 1));
    EXPECT_EQ(bv::periodStart(T::SinceDate, now, 12345), 12345);
    // Sunday itself starts its own week.
    const int64_t sunday = bv::localMidnight(2004, 1, 11) + 60;
    EXPECT_EQ(bv::periodStart(T::ThisWeek, sunday, 0), bv::localMidnight(2004, 1, 11));
}

TEST(PastLogChoices, TitleTexts)
{
    EXPECT_EQ(bv::pastLogsDisplayName("/l/a.log", 2).str(),
              std::string("/l/a.log") + bv::sj("＋過去ログ(2)"));
    EXPECT_EQ(bv::moreFilesDisplayName("/l/a.log", 3).str(),
              std::string("/l/a.log") + bv::sj("＋他(3)"));
}

// A viewer that loads through the core and records what the operations asked of it.
class FakeViewer : public bv::LogViewerPort
{
public:
    explicit FakeViewer(const bv::LoadContext &context) : m_context(context) {}
    bv::LogSet &logSet() override { return set; }
    bool openName(const bv::RcString &name) override
    {
        opened.push_back(name.str());
        if (!bv::loadLogFiles(set, {name}, name, m_context))
            return false;
        setLogTitle(name, bv::RcString());
        return true;
    }
    bool loadNames(const bv::NameList &names, const bv::RcString &) override
    {
        return bv::loadLogFiles(set, names, path, m_context);
    }
    bv::RcString currentPath() const override { return path; }
    void setCurrentPath(const bv::RcString &p) override { path = p; }
    void setLogTitle(const bv::RcString &p, const bv::RcString &display) override
    {
        path = p;
        title = display.empty() ? p.str() : display.str();
    }
    void refreshPathSelector() override { ++refreshes; }

    bv::LogSet set;
    bv::RcString path;
    std::string title;
    std::vector<std::string> opened;
    int refreshes = 0;

private:
    bv::LoadContext m_context;
};

class PastLogsTest : public ::testing::Test
{
protected:
    bv::test::ParseSettingsGuard parse{true, false};
    void SetUp() override
    {
        // Rule-named files, an empty one and one that is no log.
        for (const char *name :
             {"ex_040101.log", "ex_040105.log", "ex_040110.log", "ex_031231.log", "ex_040112.log"})
            log(name);
        ScratchFolder::write(dir.file("ex_040111.log"), "");
        ScratchFolder::write(dir.file("ex_040113.log"), "no date here\nnor here\n");
        ScratchFolder::write(dir.file("ex_04011.log"), kLogLine);  // too short for the rule
        ::mkdir(dir.file("ex_040114.log").c_str(), 0755);          // a folder
        ScratchFolder::write(dir.file("ex_0401xx.log"), kLogLine); // no date by the rule
    }
    void log(const char *name) { ScratchFolder::write(dir.file(name), kLogLine); }
    bv::LogLocation location(const char *rule = "ex_YYMMDD.log") const
    {
        return bv::LogLocation{bv::RcString(folder()), 0, rule};
    }
    std::string folder() const { return dir.path().substr(0, dir.path().size() - 1); }
    std::vector<std::string> shortNames(const bv::NameList &names) const
    {
        std::vector<std::string> out;
        for (const auto &n : names)
            out.push_back(n.str().substr(dir.path().size()));
        return out;
    }
    bv::LoadContext context() { return bv::LoadContext{prompter, nullptr, false}; }

    ScratchFolder dir;
    RecordingPrompter prompter;
};

TEST_F(PastLogsTest, NewestLogsSkipsEmptyInvalidAndListedFiles)
{
    const struct
    {
        std::vector<std::string> listed;
        int count;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, 1, {"ex_040112.log"}},
        {{}, 3, {"ex_040112.log", "ex_040110.log", "ex_040105.log"}},
        {{"ex_040110.log"}, 2, {"ex_040110.log", "ex_040112.log", "ex_040105.log"}},
        {{},
         9,
         {"ex_040112.log", "ex_040110.log", "ex_040105.log", "ex_040101.log", "ex_031231.log",
          "ex_0401xx.log"}},
    };
    for (const auto &c : cases) {
        bv::NameList list;
        for (const auto &n : c.listed)
            list.push_back(bv::RcString(dir.file(n)));
        const int n = bv::newestLogs(list, location(), c.count, context());
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(shortNames(list), c.expected);
    }
    EXPECT_TRUE(prompter.messages.empty()); // quiet
    bv::NameList list;
    EXPECT_EQ(bv::newestLogs(list, bv::LogLocation{}, 1, context()), 0);
    EXPECT_EQ(bv::newestLogs(list, bv::LogLocation{"/x", 0, ""}, 1, context()), 0);
}

TEST_F(PastLogsTest, NewestByLastWriteTime)
{
    ScratchFolder other;
    const struct
    {
        const char *name;
        time_t time;
    } files[] = {{"a.log", 3000}, {"b.log", 1000}, {"c.log", 2000}};
    for (const auto &f : files) {
        ScratchFolder::write(other.file(f.name), kLogLine);
        struct utimbuf tb
        {
            f.time, f.time
        };
        ::utime(other.file(f.name).c_str(), &tb);
    }
    const std::string path = other.path().substr(0, other.path().size() - 1);
    bv::NameList list;
    EXPECT_EQ(bv::newestLogs(list, bv::LogLocation{bv::RcString(path), 1, ""}, 5, context()), 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].str(), other.file("a.log"));
    EXPECT_EQ(list[1].str(), other.file("c.log"));
    EXPECT_EQ(list[2].str(), other.file("b.log"));
}

TEST_F(PastLogsTest, LogsOfAPeriodAndRuleMatches)
{
    bv::NameList list;
    bv::addLogsOfPeriod(list, location(), bv::localMidnight(2004, 1, 5),
                        bv::localMidnight(2004, 1, 12), prompter);
    EXPECT_EQ(shortNames(list),
              (std::vector<std::string>{"ex_040105.log", "ex_040110.log", "ex_040111.log"}));
    bv::NameList none;
    EXPECT_EQ(bv::addLogsOfPeriod(none, bv::LogLocation{}, 0, bv::kAnyTimeTo, prompter), 0);
    EXPECT_TRUE(none.empty());

    // Nine names fit the wildcard; the folder and ex_0401xx.log yield no date.
    EXPECT_EQ(bv::countRuleMatches(bv::RcString(folder()), "ex_YYMMDD.log"), 7);
    EXPECT_EQ(bv::countRuleMatches(bv::RcString(folder()), "in_YYMMDD.log"), 0);

    bv::NameList sorted{bv::RcString(dir.file("ex_040101.log")),
                        bv::RcString(dir.file("ex_031231.log"))};
    bv::sortByLogDate(sorted, location());
    EXPECT_EQ(shortNames(sorted), (std::vector<std::string>{"ex_031231.log", "ex_040101.log"}));
}

TEST_F(PastLogsTest, LoadLatestLog)
{
    FakeViewer viewer(context());
    ASSERT_TRUE(bv::loadLatestLog(location(), viewer, context()));
    EXPECT_EQ(viewer.opened, (std::vector<std::string>{dir.file("ex_040112.log")}));
    EXPECT_TRUE(viewer.set.latestLogMark);
    EXPECT_TRUE(prompter.messages.empty());

    FakeViewer empty(context());
    EXPECT_FALSE(bv::loadLatestLog(location("zz_YYMMDD.log"), empty, context()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, bv::sj("最新のログがありません。"));
    EXPECT_EQ(empty.refreshes, 1);
    EXPECT_FALSE(empty.set.latestLogMark);
}

TEST_F(PastLogsTest, AddPastLogs)
{
    FakeViewer viewer(context());
    const bv::RcString current(dir.file("ex_040112.log"));
    ASSERT_TRUE(viewer.openName(current));

    bv::PastLogChoice recent;
    recent.type = 4;
    recent.fileCount = 2;
    ASSERT_TRUE(bv::addPastLogs(nullptr, false, location(), recent, 0, viewer, context()));
    EXPECT_EQ(shortNames(viewer.set.fileNames),
              (std::vector<std::string>{"ex_040112.log", "ex_040110.log", "ex_040105.log"}));
    EXPECT_EQ(viewer.title, current.str() + bv::sj("＋過去ログ(2)"));
    EXPECT_TRUE(viewer.set.pastLogMark);

    // A period whose files are all loaded already adds nothing.
    bv::PastLogChoice since;
    since.type = 3;
    since.date = bv::localMidnight(2004, 1, 12);
    const int64_t now = bv::localMidnight(2004, 1, 12) + 3600;
    prompter.messages.clear();
    EXPECT_FALSE(bv::addPastLogs(nullptr, false, location(), since, now, viewer, context()));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, bv::sj("追加表示すべき過去ログはありません。"));
    EXPECT_EQ(viewer.refreshes, 1);
    prompter.messages.clear();
    EXPECT_FALSE(bv::addPastLogs(nullptr, true, location(), since, now, viewer, context()));
    EXPECT_TRUE(prompter.messages.empty());

    // This month, from a new path: the empty and the invalid file of the period are counted
    // out of the title's number.
    bv::PastLogChoice month;
    month.type = 1;
    const bv::RcString first(dir.file("ex_031231.log"));
    ASSERT_TRUE(bv::addPastLogs(&first, false, location(), month, now, viewer, context()));
    EXPECT_EQ(viewer.set.fileNames.size(), 6u); // 031231 and 0401{01,05,10,11,12}
    EXPECT_EQ(viewer.title, first.str() + bv::sj("＋過去ログ(4)"));
}

TEST_F(PastLogsTest, LeavingTheSettingsPage)
{
    const struct
    {
        bool pastMode, latest, stored;
        std::string dir;
        int method;
        const char *rule;
        bool answerNo;
        bool leave;
        const char *message;
    } cases[] = {
        {false, false, false, "/nowhere", 0, "x", false, true, nullptr},
        {false, true, false, "/nowhere", 0, "ex_YYMMDD.log", false, false,
         "置き場所のフォルダーが存在しません。"},
        {false, true, false, folder(), 1, "", false, true, nullptr},
        {false, true, false, folder(), 0, "ex_DD.log", false, false, "命名規則が不正です。"},
        {false, true, false, folder(), 0, "ex_YYMMDD.log", false, true, nullptr},
        {false, true, false, folder(), 0, "zz_YYMMDD.log", true, false,
         "命名規則に合致するログファイルが見当たりませんが、よろしいですか？"},
        {false, true, false, folder(), 0, "zz_YYMMDD.log", false, true,
         "命名規則に合致するログファイルが見当たりませんが、よろしいですか？"},
        {true, false, false, "", 0, "", false, true, nullptr},
        {true, false, true, "", 0, "ex_YYMMDD.log", false, false,
         "置き場所のフォルダーが存在しません。"},
        {true, false, false, folder(), 0, "a/YY", false, false, "命名規則が不正です。"},
    };
    for (const auto &c : cases) {
        RecordingPrompter p;
        if (c.answerNo)
            p.answers.push_back(bv::PromptAnswer::No);
        bv::LogLocationPageState page;
        page.pastLogMode = c.pastMode;
        page.latestLogSelected = c.latest;
        page.pastChoiceStored = c.stored;
        page.location = bv::LogLocation{bv::RcString(c.dir), c.method, c.rule};
        EXPECT_EQ(bv::leaveLogLocationPage(page, p), c.leave) << c.dir << " " << c.rule;
        if (c.message) {
            ASSERT_EQ(p.messages.size(), 1u) << c.rule;
            EXPECT_EQ(p.messages[0].text, bv::sj(c.message));
            EXPECT_EQ(p.messages[0].caption, "Brisvane");
        } else {
            EXPECT_TRUE(p.messages.empty()) << c.rule;
        }
    }
}

TEST_F(PastLogsTest, StoredLocationsAndChoice)
{
    bv::ProfileFile profile(dir.file("viewer.ini"));
    EXPECT_FALSE(bv::pastLogChoiceStored(profile));
    const bv::PastLogChoice defaults = bv::readPastLogChoice(profile, 777);
    EXPECT_EQ(defaults.type, 4);
    EXPECT_EQ(defaults.date, 777);
    EXPECT_EQ(defaults.fileCount, 1);

    ASSERT_TRUE(bv::writeLogLocation(profile, bv::kOldLogSection, location()));
    const bv::LogLocation back = bv::readLogLocation(profile, bv::kOldLogSection);
    EXPECT_EQ(back.dir.str(), folder());
    EXPECT_EQ(back.method, 0);
    EXPECT_EQ(back.name.str(), "ex_YYMMDD.log");
    EXPECT_TRUE(bv::readLogLocation(profile, bv::kNewLogSection).dir.empty());

    ASSERT_TRUE(bv::writePastLogChoice(profile, bv::PastLogChoice{3, 1073000000, 900}));
    EXPECT_TRUE(bv::pastLogChoiceStored(profile));
    const bv::PastLogChoice stored = bv::readPastLogChoice(profile, 0);
    EXPECT_EQ(stored.type, 3);
    EXPECT_EQ(stored.date, 1073000000);
    EXPECT_EQ(stored.fileCount, 256);
}

} // namespace
