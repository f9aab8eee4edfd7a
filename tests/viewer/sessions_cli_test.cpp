/*
 * Runs the `sessions` command of the command-line tool on one fixed log and compares its exact
 * text and exit status. Each table row supplies the arguments, and one loop runs them all. The
 * checks are non-fatal, so a failing row doesn't keep the later ones from running.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bv::test::CliResult runSessions(const std::string &args)
{
    return bv::test::runCli("sessions " + args + " " + BRISVANE_TEST_DATA + "/viewer/sessions.log");
}

using Case = bv::test::CliCase;

TEST(CliSessions, PrintsSessionsCountersAndRecords)
{
    const Case cases[] = {
        {"",
         "10:00:00\t 2:00\t192.0.2.1\twww\t-\t1 KB\t2\t3\t1209\n"
         "10:01:00\t 0:00\t192.0.2.7\twww\t-\t0 KB\t1\t1\t0\n"
         "10:03:00\t 0:00\t198.51.100.5\twww2\ttanaka\t1 KB\t1\t1\t527\n"
         "1006\t4 / 5\n1007\t3 / 3\n1008\t1.7KB / 2.7KB\n",
         0},
        {"--mask 255.255.255.0 --hide0 --server www --records 0",
         "10:00:00\t 2:00\t192.0.2.1*\twww\t-\t1 KB\t3\t3\t1209\n"
         "10:03:00\t 0:00\t198.51.100.5\twww2\ttanaka\t1 KB\t1\t1\t527\n"
         "1006\t4 / 5\n1007\t2 / 2\n1008\t1.7KB / 2.7KB\n"
         "10:00:00\tGET /\t1.1\t200\t1,000\thttp://www.google.co.jp/search?q=抹茶\tAgent\n"
         "10:01:00\tGET /a.html\t1.1\t304\t0\t-\tAgent\n"
         "10:02:00\tGET /b.html\t1.1\t404\t209 (42%)\t-\tAgent\n",
         0},
        {"--mask 255.255.255.0 --expand 192.0.2.99 --class 2 --private 192.0.2.7",
         "10:01:00\t 0:00\t192.0.2.7\twww\t-\t0 KB\t1\t1\t0\n"
         "1006\t1 / 5\n1007\t1 / 1\n1008\t0B / 2.7KB\n",
         0},
        {"--day-index 0 --user tanaka", "", 1},
        {"--day-index 2", "", 1},
        {"--class 3", "", 2},
    };
    for (const Case &c : cases) {
        const bv::test::CliResult r = runSessions(c.args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.status, c.status) << c.args;
    }
}

} // namespace
