// brisvane-cli days, latest and past.
#include "support/CliRunner.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using bv::test::ScratchFolder;

using bv::test::CliResult;

// stdout, stderr and status of brisvane-cli run after the shell text `prefix`.
CliResult runCli(const std::string &prefix, const std::string &args, const ScratchFolder &dir)
{
    // The shared helper takes the arguments before the prefix, the reverse of this one. Stderr
    // goes to a file in the test's own folder so that it can be compared apart from stdout.
    return bv::test::runCli(args, prefix, dir.file("stderr.txt"));
}

// One record with a chosen time stamp, zone included, and a chosen size, so that tests can check
// both the day and the byte total.
std::string line(const char *date, int size = 10)
{
    return "192.0.2.1 www - [" + std::string(date) + "] \"GET / HTTP/1.1\" 200 " +
           std::to_string(size) + " \"-\" \"UA\"\n";
}

TEST(CliLogs, DaysPrintsTheIndex)
{
    ScratchFolder dir;
    ScratchFolder::write(dir.file("a.log"), line("01/Jan/2004:10:00:00 +0900", 5) +
                                                line("02/Jan/2004:10:00:00 +0900", 7));
    // 20:00 at -0500 is 01:00 UTC on the next day, or 10:00 in Japan. The record counts for
    // 2003/12/31 as written and for 2004/01/01 once --timezone 1 converts it.
    ScratchFolder::write(dir.file("b.log"), line("31/Dec/2003:20:00:00 -0500", 100));
    ScratchFolder::write(dir.file("bad.log"), "no date\n");

    // The last column of a day row is the file's position among the arguments, counted from 0, and
    // a file that is passed over keeps its place: a.log is 1 after bad.log. The byte total of the
    // first row is 5 + 7 + 100 = 112.
    const struct
    {
        const char *env, *args;
        // A null err means that stderr is not compared, as for the refused arguments with status
        // 2.
        const char *out, *err;
        int status;
    } cases[] = {
        {"", "days a.log b.log",
         "2003/12/31\t0\t1\t1\n2004/01/01\t2\t3\t0\n2004/01/02\t3\t4\t0\nrecords\t3\tbytes\t112\n",
         "", 0},
        {"TZ=JST-9", "days --timezone 1 b.log", "2004/01/01\t0\t1\t0\nrecords\t1\tbytes\t100\n", "",
         0},
        {"", "days bad.log a.log",
         "2004/01/01\t0\t1\t1\n2004/01/02\t1\t2\t1\nrecords\t2\tbytes\t12\n",
         "Brisvane: bad.log はNCSA形式のログファイルではないようです。このファイルを無視します。\n",
         0},
        {"", "days --ignore 1 bad.log", "", "Brisvane: NCSA形式のログファイルではないようです。\n",
         1},
        {"", "days --ignore 2 a.log", "", nullptr, 2},
        {"", "days", "", nullptr, 2},
    };
    for (const auto &c : cases) {
        // Changing into the folder lets the arguments and the expected messages use bare file
        // names. The environment text comes last in the prefix so that it applies to the program
        // and not to cd.
        const CliResult r = runCli(std::string("cd '") + dir.path() + "' && " + c.env, c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        }
    }
}

// Only regular files are read: a FIFO would block for ever and /dev/zero never ends. Each is
// passed over with the unreadable-file message. (timeout keeps a regression from hanging.)
TEST(CliLogs, DaysPassesOverFilesThatAreNotRegular)
{
    ScratchFolder dir;
    ScratchFolder::write(dir.file("a.log"), line("01/Jan/2004:10:00:00 +0900", 5));
    // Must succeed: without the FIFO the test would only meet a missing file.
    ASSERT_EQ(::mkfifo(dir.file("fifo.log").c_str(), 0600), 0);
    // If reading did block, timeout would end the program and return 124, which the status check
    // below catches.
    const CliResult r = runCli(std::string("cd '") + dir.path() + "' && timeout 20",
                               "days fifo.log /dev/zero a.log", dir);
    EXPECT_EQ(r.status, 0);
    // a.log is the third argument, hence the 2 in the last column, and its 5 bytes are the whole
    // total.
    EXPECT_EQ(r.out, "2004/01/01\t0\t1\t2\nrecords\t1\tbytes\t5\n");
    EXPECT_EQ(r.err, "Brisvane: fifo.log を読み込めません。このファイルを無視します。\n"
                     "Brisvane: /dev/zero を読み込めません。このファイルを無視します。\n");
}

TEST(CliLogs, LatestAndPastListTheFoundNames)
{
    ScratchFolder dir;
    const std::string log = line("01/Jan/2004:10:00:00 +0900");
    for (const char *name : {"ex_040101.log", "ex_040105.log", "ex_040110.log", "ex_031231.log"})
        ScratchFolder::write(dir.file(name), log);
    // The newest name, but an empty file. latest passes over it and gives ex_040110.log, and so
    // does past with 4 2, while past with 3 and a start date still lists it.
    ScratchFolder::write(dir.file("ex_040111.log"), "");
    // The scratch path ends in a slash, which is cut off here. The expected names start with p, so
    // the rows also show that the program puts the separator back.
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    const std::string p = dir.path();
    // A rule that fits no file only gets the settings page's question, answered Yes here.
    const std::string noLatest =
        "Brisvane: 命名規則に合致するログファイルが見当たりませんが、よろしいですか？\n"
        "Brisvane: 最新のログがありません。\n";

    // After the rule, past takes a mode and its value. With 4 2 it lists the newest two logs,
    // oldest first; with 3 and a date it lists the logs from that day on, the day itself included,
    // so 2004/01/05 keeps ex_040105.log. A missing value or mode 7 gives status 2, while a search
    // that finds nothing gives 1.
    const struct
    {
        std::string args, out;
        // Points into string literals or into noLatest, which is declared above and so outlives
        // the table.
        const char *err; // nullptr: not compared
        int status;
    } cases[] = {
        {"latest '" + folder + "' ex_YYMMDD.log", p + "ex_040110.log\n", "", 0},
        {"latest '" + folder + "' zz_YYMMDD.log", "", noLatest.c_str(), 1},
        {"past '" + folder + "' ex_YYMMDD.log 4 2", p + "ex_040105.log\n" + p + "ex_040110.log\n",
         "", 0},
        {"past '" + folder + "' ex_YYMMDD.log 3 2004/01/05",
         p + "ex_040105.log\n" + p + "ex_040110.log\n" + p + "ex_040111.log\n", "", 0},
        {"past '" + folder + "' ex_YYMMDD.log 3 2005/01/01", "",
         "Brisvane: 追加表示すべき過去ログはありません。\n", 1},
        {"past '" + folder + "' ex_YYMMDD.log 3", "", nullptr, 2},
        {"past '" + folder + "' ex_YYMMDD.log 7", "", nullptr, 2},
        // The settings page's checks: a folder that is not there, a rule it would refuse.
        {"latest '" + p + "none' ex_YYMMDD.log", "",
         "Brisvane: 置き場所のフォルダーが存在しません。\n", 1},
        {"past '" + p + "none' - 4 1", "", "Brisvane: 置き場所のフォルダーが存在しません。\n", 1},
        {"latest '" + folder + "' ex_DDYY.log", "", "Brisvane: 命名規則が不正です。\n", 1},
        {"past '" + folder + "' 'ex_YYMMDD*.log' 4 1", "", "Brisvane: 命名規則が不正です。\n", 1},
    };
    // No prefix is needed, since the folders in the arguments come from the scratch path and not
    // from the current directory.
    for (const auto &c : cases) {
        const CliResult r = runCli("", c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.err) {
            EXPECT_EQ(r.err, c.err) << c.args;
        }
    }
}

} // namespace
