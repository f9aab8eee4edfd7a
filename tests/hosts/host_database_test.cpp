/*
 * Drives the host name database through real files in a scratch folder. Names enter a Hosts object
 * by a cache store, a scripted look-up or a read of the file, a write puts them on disk, and the
 * file text is compared byte for byte. A write merges the cache with the rows on disk at that
 * moment, so names saved by an earlier or parallel run survive. A row is the dotted address, a tab
 * and the name, in ascending unsigned address order, and a failed look-up is stored with the
 * address as its own name.
 */
#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"
#include "support/TestNames.h"

#include "hosts/ScriptedResolver.h"
#include "platform/TextCodec.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bv::HostDatabaseWrite;
using bv::HostKey;
using bv::Hosts;
using bv::test::ScratchFolder;
using bv::test::ScriptedResolver;

uint32_t ip(const char *dotted)
{
    return bv::parseDottedQuad(dotted);
}

// Gives each test its own folder, resolver and Hosts. The member order matters: path is built from
// folder, and hosts takes resolver, so both must be constructed first. Destruction runs in
// reverse, so hosts goes before the resolver it was given.
class HostsDatabase : public ::testing::Test
{
protected:
    ScratchFolder folder;
    std::string path = folder.file("brisvane.nsdb");
    ScriptedResolver resolver;
    Hosts hosts{resolver};
};

TEST_F(HostsDatabase, MergesCacheAndRowsInAddressOrderWithTheCacheWinning)
{
    // The rows are out of order and the last one uses a blank instead of a tab. The written file
    // shows both put right: sorted by address, with a tab in each row.
    ScratchFolder::write(path, "192.0.2.5\told.example\n192.0.2.3\tthree.example\n"
                               "192.0.2.9 nine.example\n");
    bv::readHostDatabase(hosts, path);
    hosts.nameCache().store(HostKey(ip("192.0.2.5")), "new.example");
    hosts.nameCache().store(HostKey(ip("192.0.2.1")), "one.example");
    // The address is 0xC8000001, which is negative as a signed 32-bit number. A signed comparison
    // would put this row first instead of last.
    hosts.nameCache().store(HostKey(ip("200.0.0.1")), "high.example"); // above 2^31
    // A host known only by name has no address for the first column, so it gives no row.
    hosts.nameCache().store(HostKey(bv::kNoAddress, "named.example"), "named.example");
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.1\tone.example\n"
                                         "192.0.2.3\tthree.example\n"
                                         "192.0.2.5\tnew.example\n"
                                         "192.0.2.9\tnine.example\n"
                                         "200.0.0.1\thigh.example\n");
}

TEST_F(HostsDatabase, NamesWithControlBytesOrBlanksAreNotWritten)
{
    ScratchFolder::write(path, "192.0.2.2\tkept.example\n");
    bv::readHostDatabase(hosts, path);
    // These bytes are negative where char is signed, so a check for control bytes has to compare
    // them as unsigned or it would drop the name.
    const std::string shiftJis = "\x83\x65\x83\x58\x83\x67.example"; // bytes above 0x7F stay
    // A blank ends the name when the file is read, so this one would come back as "with" only.
    hosts.nameCache().store(HostKey(ip("192.0.2.1")), "with blank");
    // The file already has a good name for 192.0.2.2. The unusable cached name must neither
    // replace that row nor remove it.
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "tab\tname");
    hosts.nameCache().store(HostKey(ip("192.0.2.3")), "bell\x07");
    // A line feed inside a name would split the row in two.
    hosts.nameCache().store(HostKey(ip("192.0.2.4")), "line\nfeed");
    hosts.nameCache().store(HostKey(ip("192.0.2.5")), bv::RcString(shiftJis));
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.2\tkept.example\n192.0.2.5\t" + shiftJis + "\n");
}

TEST_F(HostsDatabase, RunWithoutNamesLeavesTheFileUntouched)
{
    // The rows are deliberately not in address order. A write that only rewrote the same rows
    // would sort them and so be caught by the last comparison.
    const std::string before = "192.0.2.9\tnine.example\n192.0.2.1\tone.example\n";
    ScratchFolder::write(path, before);
    bv::readHostDatabase(hosts, path);
    // Switching off empties the table in memory but leaves the file alone.
    bv::hostDatabaseSwitchedOff(hosts);
    EXPECT_TRUE(hosts.database().empty());
    // The cache holds nothing to add, so the write ends before it touches the file.
    EXPECT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::NothingNew);
    EXPECT_EQ(ScratchFolder::read(path), before);
}

TEST_F(HostsDatabase, FailedLookUpIsWrittenAndReadBackAsFailed)
{
    const HostKey host(ip("192.0.2.7"));
    // The resolver has no answer scripted for this address, so the look-up fails and gives back
    // the dotted address.
    EXPECT_EQ(hosts.lookupNow(host), "192.0.2.7");
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.7\t192.0.2.7\n");

    // A second resolver stands for the next run. Its list of calls starts empty, so a call made in
    // that run would show.
    ScriptedResolver nextResolver;
    Hosts nextRun(nextResolver);
    bv::readHostDatabase(nextRun, path);
    // The state comes from the row alone: a name equal to its own address is read as a failed
    // look-up.
    EXPECT_EQ(nextRun.lookupState(host), bv::LookupState::Failed);
    EXPECT_EQ(nextRun.lookupNow(host), "192.0.2.7");
    // The stored failure answers the look-up, so the resolver is not asked about a host already
    // known to have no name.
    EXPECT_TRUE(nextResolver.calls().empty());
}

TEST_F(HostsDatabase, ReadingSkipsBadLinesAndSortsKeepingTheFirstOfEachAddress)
{
    std::string text = "192.0.2.9   nine.example   extra words\n"
                       "192.0.2.1\tfirst.example\r\n"
                       "lonely-word\n"
                       "\n"
                       "192.0.2.1\tsecond.example\n"
                       "not-an-address\tgarbage.example\n"
                       "192.0.2.4\t" +
                       std::string(256, 'x') + "\n" + "192.0.2.5\t" + std::string(255, 'y') + "\n" +
                       "192.0.2.6\t" + std::string(600, 'z') + "\n";
    ScratchFolder::write(path, text);
    bv::readHostDatabase(hosts, path);
    std::vector<bv::HostRow> rows = hosts.database().rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].address, ip("192.0.2.1"));
    EXPECT_EQ(rows[0].name, "first.example");
    EXPECT_EQ(rows[1].address, ip("192.0.2.5"));
    EXPECT_EQ(rows[1].name.size(), 255u);
    EXPECT_EQ(rows[2].name, "nine.example");
    EXPECT_EQ(rows[3].address, bv::kNoAddress); // a word that is no address
    EXPECT_EQ(hosts.knownName(HostKey(ip("192.0.2.9"))), "nine.example");
    // An overlong name is dropped with its whole row, not cut to 255 bytes, so the address stays
    // unknown.
    EXPECT_TRUE(hosts.knownName(HostKey(ip("192.0.2.6"))).empty());

    // The bad row is not written back.
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "two.example");
    // The name stored just before is needed here: with nothing new in the cache the file would be
    // left as it is.
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.1\tfirst.example\n192.0.2.2\ttwo.example\n"
                                         "192.0.2.5\t" +
                                             std::string(255, 'y') + "\n192.0.2.9\tnine.example\n");
}

TEST_F(HostsDatabase, FileThatCannotBeWrittenIsReported)
{
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "two.example");
    // The folder "gone" does not exist and the write does not create it, so the file cannot be
    // opened.
    EXPECT_EQ(bv::writeHostDatabase(hosts, folder.file("gone/brisvane.nsdb")),
              HostDatabaseWrite::Failed);
}

TEST_F(HostsDatabase, FileThatCannotBeReadIsNotReplaced)
{
    // Permission bits do not stop root, so removing them would not make the file unreadable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ScratchFolder::write(path, "192.0.2.1\tone.example\n");
    ::chmod(path.c_str(), 0);
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "two.example");
    // The rows on disk cannot be merged when they cannot be read, and writing the cache alone
    // would lose one.example. The check is an EXPECT so that the mode is restored even when it
    // fails.
    EXPECT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Failed);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.1\tone.example\n");
}

TEST_F(HostsDatabase, MissingFileReadsAsEmpty)
{
    // The table starts with a row so that an empty one afterwards proves the read cleared it; a
    // missing file must not leave stale names behind.
    hosts.database().replace({{ip("192.0.2.1"), "stale.example"}});
    bv::readHostDatabase(hosts, path);
    EXPECT_TRUE(hosts.database().empty());
}

TEST_F(HostsDatabase, NamesOnDiskSurviveWhenTheTableWasNotRead)
{
    ScratchFolder::write(path, "192.0.2.1\tone.example\n192.0.2.3\tthree.example\n");
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "two.example");
    hosts.nameCache().store(HostKey(ip("192.0.2.3")), "new-three.example");
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.1\tone.example\n192.0.2.2\ttwo.example\n"
                                         "192.0.2.3\tnew-three.example\n");
}

// One way of switching the database on: whether a file exists, what the user answers, how many
// questions are expected and how many rows the table then holds.
struct SwitchCase
{
    const char *name;
    bool fileExists;
    bv::PromptAnswer answer;
    size_t questions;
    size_t rowsAfter;
};

// HostsDatabase already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class HostsDatabaseSwitch : public HostsDatabase, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(HostsDatabaseSwitch, SwitchingOnAsksBeforeReading)
{
    const SwitchCase &c = GetParam();
    if (c.fileExists)
        ScratchFolder::write(path, "192.0.2.1\tone.example\n");
    bv::test::RecordingPrompter prompter;
    // The answer has to be queued before the call that asks. Without a file no question is put,
    // and the answer stays unused.
    prompter.answers.push_back(c.answer);
    bv::hostDatabaseSwitchedOn(hosts, prompter, path);
    // Stops the test on a wrong count, since messages[0] is read next.
    ASSERT_EQ(prompter.messages.size(), c.questions);
    if (c.questions) {
        EXPECT_EQ(prompter.messages[0].caption, "Brisvane - Setting");
        EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Question);
        EXPECT_EQ(prompter.messages[0].buttons, bv::PromptButtons::YesNo);
        EXPECT_EQ(prompter.messages[0].text,
                  bv::sj("ホスト名データベースの使用が指定されました。\n"
                         "以前に保存されたデータベースを読み込みますか？"));
    }
    // After "No" the table is empty although the file has a row, so the answer decides about
    // reading only.
    EXPECT_EQ(hosts.database().size(), c.rowsAfter);

    // Whatever was answered, the names on disk are kept at the next write.
    hosts.nameCache().store(HostKey(ip("192.0.2.2")), "two.example");
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), c.fileExists
                                             ? "192.0.2.1\tone.example\n192.0.2.2\ttwo.example\n"
                                             : "192.0.2.2\ttwo.example\n");
}

// The last case answers Yes but expects no question: with no file there is nothing to offer.
INSTANTIATE_TEST_SUITE_P(Hosts, HostsDatabaseSwitch,
                         ::testing::Values(SwitchCase{"Yes", true, bv::PromptAnswer::Yes, 1, 1},
                                           SwitchCase{"No", true, bv::PromptAnswer::No, 1, 0},
                                           SwitchCase{"NoFile", false, bv::PromptAnswer::Yes, 0,
                                                      0}),
                         bv::test::CaseName());

} // namespace

namespace {

// Two running copies each read the database at start and write it at their end: the second
// write keeps the names the first one wrote, because the file is merged as it is on disk then.
TEST(HostsDatabaseCopies, TheSecondCopyKeepsTheNamesTheFirstWrote)
{
    ScratchFolder folder;
    const std::string path = folder.file("brisvane.nsdb");
    ScratchFolder::write(path, "192.0.2.1\tone.example\n");
    ScriptedResolver resolver;
    // Two Hosts objects in one process play the two copies. They have separate caches and tables
    // and share only the resolver and the file.
    Hosts first{resolver}, second{resolver};
    bv::readHostDatabase(first, path);
    // Both read before either writes, so the table of the second never holds two.example. That
    // name can reach the final file only by the merge at the second write.
    bv::readHostDatabase(second, path);
    resolver.answer(ip("192.0.2.2"), "two.example");
    resolver.answer(ip("192.0.2.3"), "three.example");
    EXPECT_EQ(first.lookupNow(HostKey(ip("192.0.2.2"))), "two.example");
    EXPECT_EQ(second.lookupNow(HostKey(ip("192.0.2.3"))), "three.example");
    ASSERT_EQ(bv::writeHostDatabase(first, path), bv::HostDatabaseWrite::Written);
    ASSERT_EQ(bv::writeHostDatabase(second, path), bv::HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path),
              "192.0.2.1\tone.example\n192.0.2.2\ttwo.example\n192.0.2.3\tthree.example\n");
    // Switched off in the run (the table not held): the rows on disk are merged as well.
    Hosts third{resolver};
    resolver.answer(ip("192.0.2.4"), "four.example");
    EXPECT_EQ(third.lookupNow(HostKey(ip("192.0.2.4"))), "four.example");
    ASSERT_EQ(bv::writeHostDatabase(third, path), bv::HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.1\tone.example\n192.0.2.2\ttwo.example\n"
                                         "192.0.2.3\tthree.example\n192.0.2.4\tfour.example\n");
}

// Without a network every look-up fails for now: the run shows the hosts as failed but keeps
// nothing of it, so the next run asks again. A certain "no name" is kept as before.
TEST(HostsDatabaseCopies, OnlyACertainNoNameIsStored)
{
    ScratchFolder folder;
    const std::string path = folder.file("brisvane.nsdb");
    ScriptedResolver resolver;
    Hosts hosts{resolver};
    // A failure for now, unlike the certain one scripted further down with fail(). The caller sees
    // the same result for both; they differ in what is stored.
    resolver.failForNow(ip("192.0.2.8"));
    EXPECT_EQ(hosts.lookupNow(HostKey(ip("192.0.2.8"))), "192.0.2.8");
    EXPECT_EQ(hosts.lookupState(HostKey(ip("192.0.2.8"))), bv::LookupState::Failed);
    EXPECT_EQ(bv::writeHostDatabase(hosts, path),
              bv::HostDatabaseWrite::NothingNew); // nothing kept
    // With nothing to store, not even an empty file is made.
    EXPECT_FALSE(ScratchFolder::exists(path));
    resolver.fail(ip("192.0.2.7"));
    EXPECT_EQ(hosts.lookupNow(HostKey(ip("192.0.2.7"))), "192.0.2.7");
    ASSERT_EQ(bv::writeHostDatabase(hosts, path), bv::HostDatabaseWrite::Written);
    EXPECT_EQ(ScratchFolder::read(path), "192.0.2.7\t192.0.2.7\n");

    // The next run asks the resolver again for the address that had no answer.
    Hosts next{resolver};
    bv::readHostDatabase(next, path);
    resolver.answer(ip("192.0.2.8"), "eight.example");
    EXPECT_EQ(next.lookupNow(HostKey(ip("192.0.2.8"))), "eight.example");
    EXPECT_EQ(next.lookupNow(HostKey(ip("192.0.2.7"))), "192.0.2.7");
    EXPECT_EQ(resolver.calls().size(), 3u);
}

} // namespace

namespace {

// Two copies writing the database at the same time, many times over, lose no row: each write
// reads the file again under the lock both take.
TEST(HostsDatabaseCopies, WritesAtTheSameTimeLoseNoRow)
{
    ScratchFolder folder;
    const std::string path = folder.file("brisvane.nsdb");
    constexpr int kRows = 60;
    // Runs once in each process with a Hosts of its own, whose cache holds only that process's
    // addresses. The rows of the other process can survive a write only by being read from the
    // file.
    auto writeRows = [&path](int firstOctet) {
        ScriptedResolver resolver;
        Hosts hosts{resolver};
        bool ok = true;
        for (int i = 0; i < kRows; ++i) {
            const std::string dotted = std::to_string(firstOctet) + ".0.0." + std::to_string(i + 1);
            hosts.nameCache().store(HostKey(ip(dotted.c_str())), bv::RcString("h" + dotted));
            // The write stands to the left of && so that it still runs after an earlier one has
            // failed.
            ok = bv::writeHostDatabase(hosts, path) == bv::HostDatabaseWrite::Written && ok;
        }
        return ok;
    };
    // A real second process is used, so the lock has to hold between processes and not just
    // between threads.
    const pid_t child = ::fork();
    // _exit ends the child without exit handlers or a test report of its own; its result travels
    // in the exit code.
    if (child == 0)
        ::_exit(writeRows(10) ? 0 : 1);
    const bool ok = writeRows(20);
    int status = 0;
    // The child is waited for before the file is counted, as it may still be writing when the
    // parent is done.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(ok);
    std::vector<bv::HostRow> rows;
    ASSERT_TRUE(bv::readHostRows(path, rows));
    EXPECT_EQ(rows.size(), size_t(2 * kRows));
}

} // namespace
