/*
 * Checks that target settings, engine options and filter lists are read correctly from a profile,
 * and that saved settings load back unchanged. Target settings sit either in a section named after
 * the log or in the common section Default, and the entry Default in the log's section tells which
 * one applies. Each test prepares its profile entries or settings first, then calls the reader or
 * writer and looks at the returned values or at the profile itself.
 */
#include "stats/StatsFixture.h"

namespace bv::test {
namespace {

TEST_F(StatsFixture, DefaultSettingsComeFromSectionDefault)
{
    TargetSettings s = loadTargetSettings(*profile, RcString("access.log"), false);
    EXPECT_TRUE(s.useDefault);
    EXPECT_TRUE(s.dir);
    EXPECT_EQ(s.extensions.size(), 3u);
    ASSERT_EQ(s.addresses.size(), 2u);
    EXPECT_EQ(s.addresses[0].server, "*");
    EXPECT_EQ(s.addresses[0].pattern, "/favicon.ico");
    ASSERT_EQ(s.groups.size(), 7u);
    EXPECT_EQ(s.groups[1].name, "Page views");
    ASSERT_EQ(s.groups[1].conditions.size(), 5u);
    EXPECT_EQ(s.groups[1].conditions[0].field, ConditionField::FileType);
    EXPECT_EQ(s.groups[1].conditions[0].pattern, "/");
    EXPECT_EQ(s.groups[5].conditions[0].field, ConditionField::URL);
    EXPECT_EQ(s.open.target, "- 0");

    // The own section is read when asked for, whatever Default says; it is empty here.
    TargetSettings own = loadTargetSettings(*profile, RcString("access.log"), true);
    EXPECT_TRUE(own.extensions.empty());
    // A switch with no stored entry can still be on, while a list with no entries is empty.
    EXPECT_TRUE(own.dir);
}

TEST_F(StatsFixture, OwnSettingsGoToTheLogsSection)
{
    TargetSettings s = loadTargetSettings(*profile, RcString("/var/log/a.log"), false);
    s.useDefault = false;
    s.extensions = {RcString("php")};
    s.addresses = {{RcString("web1"), RcString("/x*")}};
    // Keeps the first group loaded from the common settings, which is where the text of Sum1 below
    // comes from.
    s.groups.resize(1);
    s.groups[0].conditions = {SummaryCondition::parse(RcString("Agent > bot"))};
    saveTargetSettings(*profile, RcString("/var/log/a.log"), s);
    // The fallback of 1 is the opposite of the expected value, so a missing entry cannot pass for
    // a saved 0.
    EXPECT_EQ(profile->getInt("/var/log/a.log", "Default", 1), 0);
    // Stored names count from 1, and a condition carries the number of its group: Sum1.Key1 is the
    // first condition of groups[0].
    EXPECT_EQ(profile->getString("/var/log/a.log", "Key1"), "web1 /x*");
    EXPECT_EQ(profile->getString("/var/log/a.log", "Sum1"), "* \"All entries\"");
    EXPECT_EQ(profile->getString("/var/log/a.log", "Sum1.Key1"), "Agent > bot");
    EXPECT_EQ(profile->getInt("Default", "nExt", 0), 3); // the common settings are untouched

    TargetSettings back = loadTargetSettings(*profile, RcString("/var/log/a.log"), false);
    EXPECT_FALSE(back.useDefault);
    EXPECT_EQ(back.extensions, s.extensions);
    EXPECT_EQ(back.addresses, s.addresses);
    EXPECT_EQ(back.groups, s.groups);

    // Back to the common settings: only Default is written to the log's own section.
    back.useDefault = true;
    // Changed so that the save leaves a trace: NoExt becomes 1 in Default but not in the log's
    // section.
    back.noExt = true;
    saveTargetSettings(*profile, RcString("/var/log/a.log"), back);
    EXPECT_EQ(profile->getInt("/var/log/a.log", "Default", 0), 1);
    EXPECT_EQ(profile->getInt("Default", "NoExt", 0), 1);
    EXPECT_EQ(profile->getInt("/var/log/a.log", "NoExt", 0), 0);
    saveTargetSettings(*profile, RcString(), back); // an empty name writes nothing
}

TEST_F(StatsFixture, EmptyKeyEntriesAreSkipped)
{
    profile->putInt("b.log", "Default", 0);
    // The highest number to look for, not the number of addresses. Key2 is absent, so 3 yields two
    // addresses, and the second one comes from Key3.
    profile->putInt("b.log", "nKey", 3);
    profile->putString("b.log", "Key1", "* /a");
    profile->putString("b.log", "Key3", "web /b extra");
    TargetSettings s = loadTargetSettings(*profile, RcString("b.log"), false);
    ASSERT_EQ(s.addresses.size(), 2u);
    EXPECT_EQ(s.addresses[1].server, "web");
    // The pattern ends at the next space, so the third word is dropped.
    EXPECT_EQ(s.addresses[1].pattern, "/b");
}

TEST_F(StatsFixture, EngineOptionsAndFilterLists)
{
    // Above the largest level allowed, so it is cut to 8.
    profile->putInt("Setup", "TargetDirectoryLevel", 12);
    // Entry "1" lands in totalNames[0]; a name not set here keeps its own value, as totalNames[3]
    // shows.
    profile->putString("Total", "1", "Hits per hour");
    profile->putString("Status", "nStatus", "2");
    // A status of 0 is left out, so the list holds one code although nStatus says 2.
    profile->putString("Status", "1", "0");
    profile->putString("Status", "2", "404");
    // Has to come after the entries are put, since the checks below expect them in both the
    // options and the filter lists.
    engine->readEngineOptions();
    EXPECT_EQ(engine->options().targetDirectoryLevel, 8);
    EXPECT_EQ(engine->options().detailDomainLevel, 2);
    EXPECT_TRUE(engine->options().splitKeyword);
    EXPECT_EQ(engine->options().totalNames[0], "Hits per hour");
    EXPECT_EQ(engine->options().totalNames[3], "Peek");
    EXPECT_EQ(engine->filterLists().statuses, std::vector<int>{404});
    EXPECT_EQ(engine->filterLists().methods.size(), 3u);
}

TEST_F(StatsFixture, MissingFilterListsAreWrittenWithDefaults)
{
    std::string path = m_dir + "empty.ini";
    ProfileFile empty(path);
    FilterLists lists = readFilterLists(empty);
    EXPECT_EQ(lists.statuses, (std::vector<int>{200, 206, 304}));
    ASSERT_EQ(lists.methods.size(), 3u);
    EXPECT_EQ(lists.methods[0], "HEAD");
    // Read with a fallback of 0, so 3 proves that the defaults were stored in the profile and not
    // just returned.
    EXPECT_EQ(empty.getInt("Method", "nMethod", 0), 3);
}

} // namespace
} // namespace bv::test
