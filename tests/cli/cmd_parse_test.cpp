/*
 * Runs the parse command on one log of mixed formats and compares its full, quick and probe
 * output, then its exit status for a missing file and for bad arguments. The cases share a runner
 * that fixes the time zone, so converted times are the same on every machine.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bv::test::CliResult;

CliResult runParse(const std::string &args)
{
    // JST-9 is POSIX notation for nine hours ahead of UTC; the sign is the reverse of the usual
    // +0900.
    return bv::test::runCli("parse " + args, "TZ=JST-9");
}

const std::string kMixed = std::string(BRISVANE_TEST_DATA) + "/logs/mixed.log";

struct Case
{
    // Labels a failure; the arguments would be a poor label, as they contain the path of the test
    // data.
    const char *name;
    std::string args;
    std::string out;
    int status;
};

} // namespace

TEST(CliParse, PrintsEveryLineOfTheFiles)
{
    const Case cases[] = {
        {"full", kMixed,
         "127.0.0.1\t\t-\tfrank\t2000/10/10 13:55:36\tGET /apache_pb.gif\t1.0\t200\t2326\t0\t"
         "http://www.example.com/start.html\tMozilla/4.08 [en] (Win98; I ;Nav)\n"
         "192.0.2.7\t\twww\tテスト user\t2003/12/31 20:00:00\tGET /a?q=1\t1.1\t404\t0\t0\t"
         "x\\x09y\t日本\n"
         "127.0.0.1\t\t-\t-\t2000/10/11 14:32:52\terror /htdocs/favicon.ico\t\t-1\t0\t0\t"
         "File does not exist\t\n"
         "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /index.htm?a=1\t\t200\t4000\t0\t\t\n"
         "255.255.255.255\tnot\ta\tlog line\t0000/00/00 00:00:00\t\t\t0\t0\t0\t\t\n",
         0},
        {"converted, no server", "--timezone 1 --server 0 " + kMixed,
         "127.0.0.1\t\t-\tfrank\t2000/10/11 05:55:36\tGET /apache_pb.gif\t1.0\t200\t2326\t0\t"
         "http://www.example.com/start.html\tMozilla/4.08 [en] (Win98; I ;Nav)\n"
         "192.0.2.7\t\t-\tテスト user\t2004/01/01 10:00:00\tGET /a?q=1\t1.1\t404\t0\t0\t"
         "x\\x09y\t日本\n"
         "127.0.0.1\t\t-\t-\t2000/10/11 14:32:52\terror /htdocs/favicon.ico\t\t-1\t0\t0\t"
         "File does not exist\t\n"
         "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /index.htm?a=1\t\t200\t4000\t0\t\t\n"
         "255.255.255.255\tnot\t-\tlog line\t0000/00/00 00:00:00\t\t\t0\t0\t0\t\t\n",
         0},
        {"quick", "--quick " + kMixed,
         "-\tGET /apache_pb.gif HTTP/1.0\t200\nwww\tGET /a?q=1 HTTP/1.1\t404\n"
         "-\terror /htdocs/favicon.ico\t-1\nWWW\tGET /index.htm?a=1\t200\na\t\t0\n",
         0},
        {"probe", "--probe --timezone 1 " + kMixed,
         "OK\t2000/10/11\t2326\nOK\t2004/01/01\t0\nOK\t2000/10/11\t0\nOK\t2003/10/10\t0\nFAIL\n",
         0},
        {"missing file", "--probe /nonexistent/brisvane.log", "", 1},
        {"bad switch value", "--server 2 " + kMixed, "", 2},
        {"quick and probe", "--quick --probe " + kMixed, "", 2},
        {"no file", "--quick", "", 2},
    };
    for (const Case &c : cases) {
        const CliResult r = runParse(c.args);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}
