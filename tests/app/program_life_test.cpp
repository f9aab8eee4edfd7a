/*
 * Tests the program's life from preparing the settings through the first log and the host lookups
 * to shutdown. Settings and database are real files in a scratch folder, while a scripted
 * resolver, a recording window and a recording prompter replace the network and the screen. As a
 * rule prepareSettings comes first, the test then writes the keys it needs, startLookups reads
 * them, and mainWindowClosed is followed by mainWindowDestroyed.
 */
#include "app/ProgramLife.h"
#include "support/TestNames.h"

#include "foundation/Ipv4.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "hosts/ScriptedResolver.h"
#include "lists/ListColors.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using bv::HostKey;
using bv::Hosts;
using bv::ProfileFile;
using bv::RcString;
using bv::test::ScratchFolder;
using bv::test::ScriptedResolver;

using FakeWindow = bv::test::RecordingWindow<>;

class ProgramLifeTest : public ::testing::Test
{
protected:
    // Start-up fills the process-wide colour table.
    bv::test::ListColorsGuard colors;

    // The order of the members matters: files needs the folder, hosts the resolver, and life both
    // hosts and files. Destruction runs backwards, so life and hosts go while the resolver still
    // exists.
    ScratchFolder folder;
    bv::ProgramFiles files{folder.file("brisvane.ini"), folder.file("Quenmark.ini"),
                           folder.file("brisvane.nsdb")};
    ProfileFile viewer{files.viewerSettings};
    ScriptedResolver resolver;
    Hosts hosts{resolver};
    bv::ProgramLife life{hosts, files};
    FakeWindow window;
    bv::test::RecordingPrompter prompter;
};

// One start of the program: two keys of the settings file, whether a latest log is found, the
// command line, and the window calls expected, in order.
struct FirstLogCase
{
    const char *name;
    const char *newLog; // nullptr: key absent
    const char *path;   // nullptr: key absent
    bool latestFound;
    const char *commandLine; // nullptr: none
    std::vector<std::string> calls;
};

class FirstLog : public ProgramLifeTest, public ::testing::WithParamInterface<FirstLogCase>
{
};

TEST_P(FirstLog, FollowsTheStartupModeUnlessALogIsNamed)
{
    const FirstLogCase &c = GetParam();
    // Comes first so that the keys below are written into a finished settings file.
    life.prepareSettings();
    if (c.newLog)
        viewer.putString("Setup", "NewLog", c.newLog);
    if (c.path)
        viewer.putString("Setup", "Path", c.path);
    window.latestFound = c.latestFound;
    RcString named(c.commandLine ? c.commandLine : "");
    // Null means no command line. The EmptyNameIsNone case passes a pointer to an empty text
    // instead, which must lead to the dialog as well.
    bv::openFirstLog(viewer, window, c.commandLine ? &named : nullptr);
    EXPECT_EQ(window.calls, c.calls);
}

// The route comes first in each case and follows NewLog alone: 0 or absent gives names, 1 gives
// latest, other values give none. A named log changes only what is opened. With 1 and no latest
// log, the dialog follows the failed attempt.
INSTANTIATE_TEST_SUITE_P(
    Modes, FirstLog,
    ::testing::Values(
        FirstLogCase{
            "AbsentModeNoPath", nullptr, nullptr, false, nullptr, {"route names", "dialog"}},
        FirstLogCase{"LastLogEmptyPath", "0", "", false, nullptr, {"route names", "dialog"}},
        FirstLogCase{"LastLog",
                     "0",
                     "/var/log/access*.log",
                     false,
                     nullptr,
                     {"route names", "openPath /var/log/access*.log"}},
        FirstLogCase{"LatestFound", "1", "/old.log", true, nullptr, {"route latest", "latest"}},
        FirstLogCase{
            "LatestMissing", "1", "/old.log", false, nullptr, {"route latest", "latest", "dialog"}},
        FirstLogCase{"Ask", "-1", "/old.log", false, nullptr, {"route none", "dialog"}},
        FirstLogCase{"OtherValueAsks", "7", "/old.log", true, nullptr, {"route none", "dialog"}},
        FirstLogCase{"NamedWinsOverLatest",
                     "1",
                     "",
                     true,
                     "/tmp/a.log",
                     {"route latest", "openPath /tmp/a.log"}},
        FirstLogCase{
            "NamedWinsOverAsk", "-1", "", true, "/tmp/b*", {"route none", "openPath /tmp/b*"}},
        FirstLogCase{"EmptyNameIsNone", "-1", "", true, "", {"route none", "dialog"}}),
    bv::test::CaseName());

TEST_F(ProgramLifeTest, FirstStartCreatesBothFilesOfTheCurrentVersion)
{
    // Checks the premise: the fixture itself must not have created the file.
    ASSERT_FALSE(ScratchFolder::exists(files.viewerSettings));
    life.prepareSettings();
    EXPECT_TRUE(ScratchFolder::exists(files.viewerSettings));
    EXPECT_TRUE(ScratchFolder::exists(files.statisticsSettings));
    EXPECT_EQ(viewer.readVersion(), bv::programVersion());
    EXPECT_EQ(bv::startupMode(viewer), bv::StartupMode::LastLog);
    // The colour table was missing, so the defaults were written.
    EXPECT_TRUE(viewer.hasKey("ListColor", "Log.nColor"));
}

TEST_F(ProgramLifeTest, AnOlderViewerFileIsUpgradedBeforeAnyWindow)
{
    ScratchFolder::write(files.viewerSettings, "[Setup]\nVersion=2.8.5\nSession=300\n");
    life.prepareSettings();
    EXPECT_EQ(viewer.readVersion(), bv::programVersion());
    // The upgrade must raise the version and still keep the user's values.
    EXPECT_EQ(viewer.getInt("Setup", "Session", 0), 300);
    EXPECT_TRUE(ScratchFolder::exists(files.statisticsSettings));
}

TEST_F(ProgramLifeTest, AnOlderStatisticsFileIsUpgradedBeforeAnyWindow)
{
    ScratchFolder::write(files.statisticsSettings, "[Setup]\nVersion=2.8.5\n");
    life.prepareSettings();
    EXPECT_EQ(ProfileFile(files.statisticsSettings).readVersion(), bv::programVersion());
}

TEST_F(ProgramLifeTest, StoredPrivateNetworksAreReadAtStartUp)
{
    // The private list is shared by the whole process, so its entries are put back at the end. The
    // checks are EXPECT because a failing ASSERT would return before that.
    const std::vector<bv::PrivateEntry> saved = bv::PrivateList::instance().entries();
    ScratchFolder::write(files.viewerSettings,
                         "[Private]\nnPrivate=1\n1=198.51.100.0 255.255.255.0\n");
    life.prepareSettings();
    // The mask keeps the first three bytes: a third byte of 100 equals the stored network's, 101
    // does not.
    EXPECT_TRUE(bv::isPrivateHost(HostKey(bv::parseDottedQuad("198.51.100.9"))));
    EXPECT_FALSE(bv::isPrivateHost(HostKey(bv::parseDottedQuad("198.51.101.9"))));
    bv::PrivateList::instance().assign(saved);
}

TEST_F(ProgramLifeTest, DatabaseIsReadOnlyWhenSwitchedOn)
{
    ScratchFolder::write(files.hostDatabase, "192.0.2.7\tseven.example\n");
    life.prepareSettings();
    // With no workers, a name can come only from the database file.
    viewer.putInt("Setup", "nThread", 0);
    life.startLookups();
    EXPECT_FALSE(hosts.databaseLoaded());
    EXPECT_TRUE(hosts.knownName(HostKey(bv::parseDottedQuad("192.0.2.7"))).empty());

    // The same object starts again with the switch on; before this the key was not set by the
    // test, and the existing file was left unread.
    viewer.putInt("Setup", "NSDB", 1);
    life.startLookups();
    EXPECT_TRUE(hosts.databaseLoaded());
    EXPECT_EQ(std::string(hosts.knownName(HostKey(bv::parseDottedQuad("192.0.2.7"))).c_str()),
              "seven.example");
}

TEST_F(ProgramLifeTest, WorkersFollowNThreadAndLockQuery)
{
    life.prepareSettings();
    viewer.putInt("Setup", "nThread", 0);
    life.startLookups();
    EXPECT_FALSE(hosts.hasWorkers());
    EXPECT_FALSE(hosts.exclusive());

    viewer.putInt("Setup", "nThread", 2);
    viewer.putInt("Setup", "LockQuery", 1);
    life.startLookups();
    EXPECT_TRUE(hosts.hasWorkers());
    EXPECT_TRUE(hosts.exclusive());
    life.mainWindowClosed(prompter);
    life.mainWindowDestroyed(window);
    EXPECT_FALSE(hosts.hasWorkers());
}

TEST_F(ProgramLifeTest, ShutdownDropsTheQueueWritesTheDatabaseThenStateThenStopsWorkers)
{
    life.prepareSettings();
    viewer.putInt("Setup", "NSDB", 1);
    viewer.putInt("Setup", "nThread", 1);
    // The one worker is kept inside the resolver, so queued requests stay queued.
    resolver.block(bv::parseDottedQuad("192.0.2.1"), "one.example");
    life.startLookups();
    hosts.nameOrQueue(nullptr, HostKey(bv::parseDottedQuad("192.0.2.1")), false);
    // Waits until the worker has taken the first request, so that only the second is left in the
    // queue; without the wait the count could be 2.
    ASSERT_TRUE(resolver.waitForCalls(1));
    hosts.nameOrQueue(nullptr, HostKey(bv::parseDottedQuad("192.0.2.2")), false);
    ASSERT_EQ(hosts.queue().size(), 1u);
    hosts.nameCache().store(HostKey(bv::parseDottedQuad("192.0.2.9")), "nine.example");

    life.mainWindowClosed(prompter);
    EXPECT_EQ(hosts.queue().size(), 0u);
    // Only the cached name is written: the first request is still held in the resolver and the
    // second was dropped with the queue.
    EXPECT_EQ(ScratchFolder::read(files.hostDatabase), "192.0.2.9\tnine.example\n");
    EXPECT_TRUE(prompter.messages.empty());

    // Filled in from inside writeState, to show that the workers stop after it. It starts as
    // false, so the check also fails if writeState is never called.
    bool workersAtWriteState = false;
    window.onWriteState = [&] { workersAtWriteState = hosts.hasWorkers(); };
    // Must come before mainWindowDestroyed, which stops the worker: one still held in the resolver
    // could not finish.
    resolver.release();
    life.mainWindowDestroyed(window);
    EXPECT_EQ(window.calls, std::vector<std::string>{"writeState"});
    EXPECT_TRUE(workersAtWriteState);
    EXPECT_FALSE(hosts.hasWorkers());
}

TEST_F(ProgramLifeTest, DatabaseIsNotWrittenWhenSwitchedOff)
{
    life.prepareSettings();
    viewer.putInt("Setup", "nThread", 0);
    life.startLookups();
    // Gives the shutdown a name to write, so that the absent file shows the switch at work.
    hosts.nameCache().store(HostKey(bv::parseDottedQuad("192.0.2.9")), "nine.example");
    life.mainWindowClosed(prompter);
    life.mainWindowDestroyed(window);
    EXPECT_FALSE(ScratchFolder::exists(files.hostDatabase));
}

TEST_F(ProgramLifeTest, DatabaseThatCannotBeWrittenIsReported)
{
    life.prepareSettings();
    viewer.putInt("Setup", "NSDB", 1);
    viewer.putInt("Setup", "nThread", 0);
    bv::ProgramFiles elsewhere = files;
    // The folder is never created, so the write fails. The settings file stays the same one, so
    // the NSDB switch still applies.
    elsewhere.hostDatabase = folder.file("gone/brisvane.nsdb");
    bv::ProgramLife run(hosts, elsewhere);
    run.startLookups();
    hosts.nameCache().store(HostKey(bv::parseDottedQuad("192.0.2.9")), "nine.example");
    run.mainWindowClosed(prompter);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Brisvane");
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Warning);
    EXPECT_EQ(prompter.messages[0].text,
              std::string(bv::sj("ホスト名データベースを保存できません...")) +
                  elsewhere.hostDatabase);
}

TEST_F(ProgramLifeTest, AbandonStopsTheWorkersAndWritesNothing)
{
    life.prepareSettings();
    viewer.putInt("Setup", "NSDB", 1);
    viewer.putInt("Setup", "nThread", 2);
    life.startLookups();
    hosts.nameCache().store(HostKey(bv::parseDottedQuad("192.0.2.9")), "nine.example");
    // Read after the test's own changes, so that a later difference can only come from abandon.
    std::string before = ScratchFolder::read(files.viewerSettings);
    life.abandon();
    EXPECT_FALSE(hosts.hasWorkers());
    EXPECT_FALSE(ScratchFolder::exists(files.hostDatabase));
    EXPECT_EQ(ScratchFolder::read(files.viewerSettings), before);
    EXPECT_TRUE(window.calls.empty());
}

} // namespace
