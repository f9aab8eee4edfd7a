/*
 * Checks how the viewer and statistics settings files are created on first start and brought up to
 * date later. ensureDefaultFiles writes a file only where none exists. The two upgrade functions
 * compare the stored version with the program's, keep a backup, apply the steps that version calls
 * for and finally store the current version. Each test prepares a file in a scratch folder, runs
 * one of these functions and inspects the outcome through ProfileFile or as raw text.
 */
#include "settings/SettingsFiles.h"
#include "support/TestNames.h"

#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "settings/DefaultSettings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bv {
namespace {

using test::ScratchFolder;

// Reads a reference file from the test data folder as raw bytes, so a comparison also covers
// encoding and line ends.
std::string fixture(const std::string &name)
{
    return ScratchFolder::read(std::string(BRISVANE_TEST_DATA) + "/settings/" + name);
}

// Collects the values of keys from..to, both ends included. A missing key adds an empty string
// instead of shortening the list, so a gap shows up at its own position in a failed comparison.
std::vector<std::string> numbered(const ProfileFile &file, const char *section, int from, int to)
{
    std::vector<std::string> values;
    for (int i = from; i <= to; ++i)
        values.push_back(file.getStringAt(section, i).str());
    return values;
}

// The expected layouts come from the settings catalogue, so a tab added there changes what the
// default text and the upgrades must produce.
const std::vector<std::string> FinalTargetTabs(settings::stats::TargetTabNames.begin(),
                                               settings::stats::TargetTabNames.end());
const std::vector<std::string> FinalDetailTabs(settings::stats::DetailTabNames.begin(),
                                               settings::stats::DetailTabNames.end());

// Runs `body` in a child process as an ordinary user and returns its exit code.
template <class Body> int asOrdinaryUser(Body body)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        // Root ignores permission bits, which would defeat a test of an unwritable folder. The
        // group has to be dropped first, because setgid is no longer permitted once the user id
        // has changed. The codes 99 and 98 mark a failed drop and a child that did not exit
        // normally.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class DefaultFiles : public ::testing::Test
{
protected:
    // Comes before the two paths because their initializers use it. Only names are formed here;
    // neither file exists until a test creates it.
    ScratchFolder dir;
    std::string viewer = dir.file("brisvane.ini");
    std::string stats = dir.file("Quenmark.ini");
};

TEST_F(DefaultFiles, FirstStartWritesBothTextsInCodePage932)
{
    ensureDefaultFiles(viewer, stats);
    // The stored text has to match the reference byte for byte, so any change to the default text
    // needs the same change in the fixture.
    EXPECT_EQ(ScratchFolder::read(viewer), fixture("default_brisvane.ini"));
    EXPECT_EQ(ScratchFolder::read(stats), fixture("default_Quenmark.ini"));

    ProfileFile v(viewer);
    EXPECT_EQ(v.readVersion(), programVersion());
    EXPECT_EQ(v.getInt("Setup", "Session", 0), 600);
    EXPECT_EQ(v.getInt("Setup", "nThread", 0), 8);
    int x, y, w, h;
    ASSERT_TRUE(v.getWindowRect(x, y, w, h));
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{10, 10, 640, 480}));
    // These are Setup and Window, both read above; Path and the other sections appear only once
    // something is stored in them.
    EXPECT_EQ(v.sectionNames().size(), 2u);
}

TEST_F(DefaultFiles, StatisticsTextReadsAsItsKeys)
{
    ensureDefaultFiles(viewer, stats);
    ProfileFile s(stats);
    EXPECT_EQ(s.readVersion(), programVersion());
    EXPECT_EQ(s.getString("Response-Code", "304"), "Not Modified");
    EXPECT_EQ(s.getString("Response-Code", "301"), "Moved Permanentaly");
    EXPECT_EQ(s.getString("Query-Keyword", "*"), "q query search");
    EXPECT_FALSE(s.hasKey("Query-Keyword", "10")); // commented out
    EXPECT_EQ(s.getString("Browser-Pattern", "1"),
              "\\IE6\\ \\Internet Explorer/6\\ \\compatible; MSIE 6\\");
    EXPECT_EQ(s.getString("Browser-Pattern", "23"), "\\Mozilla\\");
    EXPECT_EQ(s.getString("OS-Pattern", "12"), "\\SunOS\\");
    EXPECT_EQ(numbered(s, "TargetTab", 1, 9), FinalTargetTabs);
    EXPECT_EQ(numbered(s, "DetailTab", 1, 18), FinalDetailTabs);
    EXPECT_EQ(s.getString("Target", "1"), "50,Server");
    EXPECT_EQ(s.getString("Default", "Key1"), "* /favicon.ico");
    EXPECT_EQ(s.getString("Default", "Sum2"), "* \"Page views\"");
    EXPECT_EQ(s.getString("Default", "Open.Target"), "- 0");
    EXPECT_FALSE(s.getString("Default", "Domain1").empty());
    // The Japanese comment line went to disk in code page 932.
    EXPECT_NE(ScratchFolder::read(stats).find(
                  sj("任意のパターンはここに挿入（以下は番号がずれるので注意）")),
              std::string::npos);
    // Every column entry agrees with the catalogue.
    for (size_t i = 0; i < settings::stats::DetailColumns.size(); ++i) {
        // The array counts from 0 and the keys from 1, so DetailColumns[0] is compared with key 1.
        // An entry is the width, a comma and the heading, as in "60,Time".
        const auto &c = settings::stats::DetailColumns[i];
        EXPECT_EQ(s.getStringAt("Detail", int(i + 1)).str(),
                  std::to_string(c.width) + "," + c.name);
    }
}

// The summary groups exist twice, in the default text and in the function that writes them into a
// settings file. This keeps the two in step: a group or key changed in one place only fails here.
TEST_F(DefaultFiles, BuiltInSummaryGroupsMatchTheDefaultText)
{
    ensureDefaultFiles(viewer, stats);
    ProfileFile s(stats);
    ProfileFile written(dir.file("groups.ini"));
    ASSERT_TRUE(writeDefaultSummaryGroups(written, "Default"));
    int groups = written.getInt("Default", "nSum", 0);
    EXPECT_EQ(groups, 7);
    // The count is compared first because the loop below runs only as far as the written groups
    // go, so an extra group in the default text would otherwise go unnoticed.
    EXPECT_EQ(s.getInt("Default", "nSum", 0), groups);
    for (int g = 1; g <= groups; ++g) {
        std::string sum = "Sum" + std::to_string(g);
        EXPECT_EQ(written.getString("Default", sum), s.getString("Default", sum));
        int keys = written.getInt("Default", sum + ".nKey", 0);
        // The two fallbacks differ on purpose: if the count were missing from both files, 0 would
        // meet -1 and the comparison would fail instead of passing with no keys checked.
        EXPECT_EQ(s.getInt("Default", sum + ".nKey", -1), keys) << sum;
        for (int k = 1; k <= keys; ++k) {
            std::string key = sum + ".Key" + std::to_string(k);
            EXPECT_EQ(written.getString("Default", key), s.getString("Default", key)) << key;
        }
    }
}

TEST_F(DefaultFiles, ExistingFilesAreNeverOverwritten)
{
    ScratchFolder::write(viewer, "[Setup]\nVersion=2.8.5\n");
    ScratchFolder::write(stats, "");
    ::chmod(stats.c_str(), 0); // present but unreadable: still not replaced
    ensureDefaultFiles(viewer, stats);
    // The old version is still there: creating the defaults does not upgrade a file that exists.
    EXPECT_EQ(ScratchFolder::read(viewer), "[Setup]\nVersion=2.8.5\n");
    ::chmod(stats.c_str(), 0644);
    EXPECT_EQ(ScratchFolder::read(stats), "");
}

TEST_F(DefaultFiles, UnwritableFolderGetsNoFilesAndReadsDefaults)
{
    ::chmod(dir.path().c_str(), 0555);
    // The result is a set of bits, so a failure tells which condition broke: 1 for a viewer file,
    // 2 for a statistics file, 4 for a default that was not returned. The child has its own
    // memory, so the exit code is the way to get the outcome back to the parent.
    int rc = asOrdinaryUser([&] {
        ensureDefaultFiles(viewer, stats);
        ProfileFile v(viewer);
        return (v.exists() ? 1 : 0) | (ProfileFile(stats).exists() ? 2 : 0) |
               (v.getInt("Setup", "Session", 600) == 600 ? 0 : 4);
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(ScratchFolder::exists(viewer));
}

// --- viewer file upgrade ---

class ViewerUpgrade : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so the file is missing until the test
    // writes it.
    ScratchFolder dir;
    ProfileFile file{dir.file("brisvane.ini")};
};

TEST_F(ViewerUpgrade, VersionlessFileGetsTheNewRecordColumns)
{
    ScratchFolder::write(file.path(), "[Setup]\nSession=900\n\n[Detail]\n1=60,Time\n"
                                      "2=330,Request\n3=40,Status\n4=5000,Size\n5=180,Referer\n"
                                      "6=120,Agent\n");
    upgradeViewerSettings(file);
    // The new HTTP column takes position 3 and moves the later ones down by one. Request goes from
    // 330 to 300 and the oversized Size from 5000 to 65, while Time, Status, Referer and Agent
    // keep their widths.
    EXPECT_EQ(numbered(file, "Detail", 1, 7),
              (std::vector<std::string>{"60,Time", "300,Request", "30,HTTP", "40,Status", "65,Size",
                                        "180,Referer", "120,Agent"}));
    EXPECT_EQ(file.getStringAt("Session", 6), "50,Size");
    EXPECT_EQ(file.readVersion(), programVersion());
    EXPECT_EQ(file.getInt("Setup", "Session", 0), 900);
}

// A seventh column shows that the record columns already have the new layout, so they are left
// alone even though the file has no version. The Size column of the session list is still added.
TEST_F(ViewerUpgrade, VersionlessFileWithSevenColumnsKeepsThem)
{
    ScratchFolder::write(file.path(), "[Detail]\n1=1,A\n7=7,G\n");
    upgradeViewerSettings(file);
    EXPECT_EQ(file.getStringAt("Detail", 1), "1,A");
    EXPECT_EQ(file.getStringAt("Session", 6), "50,Size");
}

TEST_F(ViewerUpgrade, MissingFileOnlyGetsTheVersion)
{
    upgradeViewerSettings(file);
    // With no file there is no old layout to convert, so neither Detail nor Session is written. A
    // version alone is enough for later starts to treat the file as current.
    EXPECT_EQ(ScratchFolder::read(file.path()), "[Setup]\nVersion=2.9.5\n");
}

// The session Size column is added up to and including 2.7.1 and no longer from 2.7.2 on.
// Comparing the whole text also shows that a file with a version gets no Detail columns, unlike
// one without.
TEST_F(ViewerUpgrade, OlderVersions)
{
    struct Case
    {
        const char *version;
        bool sessionSize;
    } cases[] = {{"2.7.0", true}, {"2.7.1", true}, {"2.7.2", false}, {"2.8.5", false}};
    for (const Case &c : cases) {
        std::string before = std::string("[Setup]\nVersion=") + c.version + "\n";
        ScratchFolder::write(file.path(), before);
        upgradeViewerSettings(file);
        std::string expected = c.sessionSize ? "[Setup]\nVersion=2.9.5\n\n[Session]\n6=50,Size\n"
                                             : "[Setup]\nVersion=2.9.5\n";
        EXPECT_EQ(ScratchFolder::read(file.path()), expected) << c.version;
    }
}

TEST_F(ViewerUpgrade, CurrentFileIsLeftUntouched)
{
    const std::string text = "[Setup]\r\nVersion=2.9.5\r\n[Detail]\r\n1=60,Time\r\n";
    ScratchFolder::write(file.path(), text);
    // A time far in the past makes any write visible, even one that puts back the same bytes;
    // comparing the text alone would miss that.
    struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(file.path().c_str(), old);
    upgradeViewerSettings(file);
    struct stat st;
    ASSERT_EQ(::stat(file.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(ScratchFolder::read(file.path()), text);
}

// --- statistics file upgrade ---

class StatisticsUpgrade : public ::testing::Test
{
protected:
    ScratchFolder dir;
    ProfileFile file{dir.file("Quenmark.ini")};
};

TEST_F(StatisticsUpgrade, From285InsertsDirectoryKeywordFileTypeAndDomain)
{
    ScratchFolder::write(file.path(), fixture("Quenmark_2.8.5.ini"));
    upgradeStatisticsSettings(file);
    EXPECT_EQ(file.readVersion(), programVersion());
    EXPECT_EQ(numbered(file, "TargetTab", 1, 9), FinalTargetTabs);
    EXPECT_EQ(numbered(file, "DetailTab", 1, 18), FinalDetailTabs);
    // The open tab is stored as a position, both in Default and in the section of a single log
    // file. Inserting tabs shifts positions, so the upgrade has to deal with the stored numbers in
    // each of these sections.
    EXPECT_EQ(file.getInt("Default", "Open.TargetTab", 0), 2);
    EXPECT_EQ(file.getInt("/var/log/httpd/access_log", "Open.TargetTab", 0), 4);
    EXPECT_EQ(file.getInt("/var/log/httpd/access_log", "Open.DetailTab", 0), 2);
    // The fallback of -1 separates a stored 0, the first tab, from a key that was lost.
    EXPECT_EQ(file.getInt("/var/log/other.log", "Open.TargetTab", -1), 0);
    // Stored widths survive the column rewrite; stage 2 did not run.
    EXPECT_EQ(file.getStringAt("Detail", 3), "180,Host");
    EXPECT_EQ(file.getStringAt("Detail", 13), "190,Agent");
    EXPECT_EQ(file.getInt("Setup", "Total", 0), 1);
    EXPECT_EQ(file.getString("Total", "Hits"), "Hits");
    EXPECT_NE(ScratchFolder::read(file.path()).find("; a comment the upgrade keeps\n"),
              std::string::npos);
}

struct EraCase
{
    const char *name;
    const char *version;
    std::vector<const char *> targetTabs;
    std::vector<const char *> detailTabs;
};

// StatisticsUpgrade already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class StatisticsEra : public StatisticsUpgrade, public ::testing::WithParamInterface<EraCase>
{
};

// A file with the tab layout its version wrote ends with today's layout.
TEST_P(StatisticsEra, EndsWithTheCurrentLayout)
{
    const EraCase &c = GetParam();
    // The file holds only a version and the two tab lists. The version therefore has to match the
    // lists, because it decides which tabs the upgrade still inserts.
    std::string text = std::string("[Setup]\nVersion=") + c.version + "\n\n[TargetTab]\n";
    for (size_t i = 0; i < c.targetTabs.size(); ++i)
        text += std::to_string(i + 1) + "=" + c.targetTabs[i] + "\n";
    text += "\n[DetailTab]\n";
    for (size_t i = 0; i < c.detailTabs.size(); ++i)
        text += std::to_string(i + 1) + "=" + c.detailTabs[i] + "\n";
    ScratchFolder::write(file.path(), text);
    upgradeStatisticsSettings(file);
    EXPECT_EQ(numbered(file, "TargetTab", 1, 9), FinalTargetTabs);
    EXPECT_EQ(numbered(file, "DetailTab", 1, 18), FinalDetailTabs);
    EXPECT_EQ(file.readVersion(), programVersion());
}

// The layouts grow from five target and twelve detail tabs in 2.6.0 to six and thirteen in 2.7.3,
// then nine and seventeen in 2.9.1. In 2.9.2 only Domain is added, after Host, which makes
// eighteen detail tabs. An older file thus passes through several insertions, and each has to find
// its place in the result of the one before.
INSTANTIATE_TEST_SUITE_P(
    Versions, StatisticsEra,
    ::testing::Values(EraCase{"v2_6_0",
                              "2.6.0",
                              {"URL", "Host", "User", "Referer", "Error"},
                              {"Detail", "Month", "Day", "Week", "Time", "Host", "User", "Request",
                               "Referer", "Agent", "Browser", "OS"}},
                      EraCase{"v2_7_3",
                              "2.7.3",
                              {"Summary", "URL", "Host", "User", "Referer", "Error"},
                              {"Detail", "Month", "Day", "Week", "Time", "Host", "User", "Request",
                               "Referer", "Keyword", "Agent", "Browser", "OS"}},
                      EraCase{"v2_9_1",
                              "2.9.1",
                              {"Summary", "Directory", "URL", "Host", "User", "Referer", "Keyword",
                               "Error", "Total"},
                              {"Detail", "Month", "Day", "Week", "Time", "Host", "User", "Request",
                               "Directory", "FileType", "Referer", "Keyword", "Agent", "Browser",
                               "OS", "Term", "Span"}},
                      EraCase{"v2_9_2",
                              "2.9.2",
                              {"Summary", "Directory", "URL", "Host", "User", "Referer", "Keyword",
                               "Error", "Total"},
                              {"Detail", "Month", "Day", "Week", "Time", "Host", "Domain", "User",
                               "Request", "Directory", "FileType", "Referer", "Keyword", "Agent",
                               "Browser", "OS", "Term", "Span"}}),
    bv::test::CaseName());

TEST_F(StatisticsUpgrade, Below270AlsoGetsTheSummaryGroupsAndTotals)
{
    ScratchFolder::write(file.path(), "[Setup]\nVersion=2.6.0\n");
    upgradeStatisticsSettings(file);
    // The file had no groups of its own, so it receives the seven built-in ones.
    EXPECT_EQ(file.getInt("Default", "nSum", 0), 7);
    EXPECT_EQ(file.getString("Default", "Sum4.Key12"), "*.zip");
    EXPECT_EQ(file.getString("Total", "1"), "Access");
    EXPECT_EQ(file.getString("Total", "Status"), "Span");
    // Peek is stored as an explicit 0; the fallback of -1 would reveal a missing key.
    EXPECT_EQ(file.getInt("Total", "Peek", -1), 0);
    EXPECT_EQ(file.getStringAt("Detail", 6), "130,URL");
}

TEST_F(StatisticsUpgrade, VersionlessFileKeepsOldColumnWidthsByHeading)
{
    ScratchFolder::write(file.path(), "[Detail]\n1=70,Date\n2=60,Time\n3=150,Host\n4=50,User\n"
                                      "5=310,Request\n6=45,Status\n7=9999,Size\n8=250,Referer\n");
    upgradeStatisticsSettings(file);
    // Widths follow the heading and not the position: Referer keeps 250 while moving from 8 to 11.
    // Request is now called URL and takes its 310 along. The oversized Size of 9999 becomes 56,
    // and columns the old file lacked, such as Method and Query, come with their own widths.
    EXPECT_EQ(numbered(file, "Detail", 1, 13),
              (std::vector<std::string>{"70,Date", "60,Time", "150,Host", "50,User", "44,Method",
                                        "310,URL", "70,Query", "30,HTTP", "45,Status", "56,Size",
                                        "250,Referer", "70,Keyword", "200,Agent"}));
    EXPECT_EQ(numbered(file, "TargetTab", 1, 9), FinalTargetTabs);
    // Tab 7 is element 6 of the expected list, which counts from 0.
    EXPECT_EQ(numbered(file, "DetailTab", 7, 18),
              std::vector<std::string>(FinalDetailTabs.begin() + 6, FinalDetailTabs.end()));
    EXPECT_EQ(file.readVersion(), programVersion());
}

TEST_F(StatisticsUpgrade, MissingFileOnlyGetsTheVersion)
{
    upgradeStatisticsSettings(file);
    EXPECT_EQ(ScratchFolder::read(file.path()), "[Setup]\nVersion=2.9.5\n");
}

TEST_F(StatisticsUpgrade, NewerButNotCurrentOnlyGetsTheVersion)
{
    // The single tab X is no valid layout, yet it stays: for 2.9.3 the upgrade goes by the version
    // and does not inspect or repair the tab list.
    ScratchFolder::write(file.path(), "[Setup]\nVersion=2.9.3\n[TargetTab]\n1=X\n");
    upgradeStatisticsSettings(file);
    EXPECT_EQ(ScratchFolder::read(file.path()), "[Setup]\nVersion=2.9.5\n[TargetTab]\n1=X\n");
}

TEST_F(StatisticsUpgrade, CurrentFileIsLeftUntouchedEvenWithKeysMissing)
{
    const std::string text = "[Setup]\nVersion=2.9.5\n";
    ScratchFolder::write(file.path(), text);
    struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(file.path().c_str(), old);
    upgradeStatisticsSettings(file);
    struct stat st;
    ASSERT_EQ(::stat(file.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(ScratchFolder::read(file.path()), text);
    // The missing key is not filled in by the upgrade, so readers depend on the default they pass.
    EXPECT_EQ(file.getString("Total", "Hits", "Count"), "Count");
}

// A damaged Version makes a current file look old. The upgrade keeps the file as it was in
// NAME.bak before rewriting it, and the user's summary groups are never replaced by the
// built-in ones.
TEST_F(StatisticsUpgrade, DamagedVersionKeepsTheGroupsAndABackup)
{
    // An empty or unreadable version counts as 0, and "2.9" as 2.9.0, which is below 2.9.5, so
    // these three files are upgraded. In "2.9.5junk" the three numbers are read and the rest is
    // ignored, so that file is current and gets neither a rewrite nor a backup.
    struct Case
    {
        const char *version;
        bool rewritten;
    } cases[] = {{"", true}, {"garbage", true}, {"2.9", true}, {"2.9.5junk", false}};
    for (const Case &c : cases) {
        // Each round starts from a new file and without the backup of the round before, so the
        // check for a backup speaks for this version alone.
        ScratchFolder::write(file.path(), "[Setup]\nVersion=1.0.0\n");
        ::unlink(backupPathOf(file.path()).c_str());
        ensureDefaultFiles(dir.file("brisvane.ini"), file.path());
        ASSERT_TRUE(file.putInt("Default", "nSum", 1));
        ASSERT_TRUE(file.putString("Default", "Sum1", "* \"Mine\""));
        ASSERT_TRUE(file.putInt("Default", "Sum1.nKey", 1));
        ASSERT_TRUE(file.putString("Default", "Sum1.Key1", "*.mine"));
        ASSERT_TRUE(file.putString("Setup", "Version", c.version));
        // Taken after the last change and just before the upgrade, since the backup has to equal
        // exactly this text.
        const std::string before = ScratchFolder::read(file.path());

        upgradeStatisticsSettings(file);
        // A version of 0 lies below 2.7.0, where a file without groups would get the seven
        // built-in ones. The count of 1 shows that existing groups hold them off.
        EXPECT_EQ(file.getInt("Default", "nSum", 0), 1) << c.version;
        EXPECT_EQ(file.getString("Default", "Sum1"), "* \"Mine\"") << c.version;
        EXPECT_EQ(file.getString("Default", "Sum1.Key1"), "*.mine") << c.version;
        EXPECT_EQ(ScratchFolder::read(file.path()) != before, c.rewritten) << c.version;
        if (c.rewritten)
            EXPECT_EQ(ScratchFolder::read(backupPathOf(file.path())), before) << c.version;
        else
            EXPECT_FALSE(ScratchFolder::exists(backupPathOf(file.path()))) << c.version;
    }
}

// When no copy can be kept (here a folder stands where NAME.bak would go), the file is not
// rewritten: a later start upgrades it.
TEST_F(ViewerUpgrade, NoUpgradeWithoutABackup)
{
    const std::string text = "[Setup]\nVersion=2.7.0\n";
    ScratchFolder::write(file.path(), text);
    ASSERT_EQ(::mkdir(backupPathOf(file.path()).c_str(), 0755), 0);
    upgradeViewerSettings(file);
    // Even the version is left at 2.7.0, so the next start still sees an old file and tries again.
    EXPECT_EQ(ScratchFolder::read(file.path()), text);
}

TEST_F(ViewerUpgrade, UpgradeKeepsTheOldFileAsBackup)
{
    const std::string text = "[Setup]\nVersion=2.7.0\nPath=/var/log/a.log\n";
    ScratchFolder::write(file.path(), text);
    upgradeViewerSettings(file);
    EXPECT_EQ(ScratchFolder::read(backupPathOf(file.path())), text);
    EXPECT_EQ(file.readVersion(), programVersion());
    // The next upgrade replaces the one copy.
    ScratchFolder::write(file.path(), "[Setup]\nVersion=2.8.0\n");
    upgradeViewerSettings(file);
    // There is one backup name and no numbering, so the 2.7.0 text is gone after the second
    // upgrade.
    EXPECT_EQ(ScratchFolder::read(backupPathOf(file.path())), "[Setup]\nVersion=2.8.0\n");
}

} // namespace
} // namespace bv
