#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

struct CliResult
{
    std::string out;
    int status;
};

CliResult runStats(const std::string &home, const std::string &args)
{
    const std::string command = "BRISVANE_HOME='" + home + "' " + std::string(BRISVANE_CLI) +
                                " stats " + args + " " + BRISVANE_TEST_DATA +
                                "/stats/cli.log 2>/dev/null";
    CliResult r{"", -1};
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char *kMsie = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

struct Case
{
    std::string args;
    std::string out;
    int status;
};

TEST(CliStats, TargetListsAndDetailRows)
{
    bv::test::ScratchFolder dir;
    const std::string m = kMsie;
    const Case cases[] = {
        {"--tab Host --select 192.0.2.1 --select 10.0.0.5",
         "shop\t198.51.100.7\t3\nwww\t192.0.2.1\t2\nwww\tproxy.example.net\t2\nwww\t10.0.0.5\t1\n"
         "\n"
         "2004/05/09\t10:00:00\t-\tGET\t/index.html\t\t1.1\t200: OK\t1,000\t"
         "http://www.google.co.jp/search?q=抹茶\t抹茶\t" +
             m +
             "\n"
             "2004/05/09\t10:01:00\t-\tGET\t/dir/\t\t1.1\t304: Not Modified\t0\t-\t\t" +
             m +
             "\n"
             "2004/05/09\t11:30:00\ttanaka\tGET\t/dir/page.html\tx=1\t1.0\t200: OK\t2,048\t-\t\t"
             "Wget/1.9\n",
         0},
        {"--tab Error",
         "shop\t403: Forbidden\t1\nwww\t404: Not Found\t1\n\n"
         "2004/05/10\t09:15:30\tproxy.example.net\t-\tGET\t/missing.html\t\t1.1\t209\t"
         "http://www.example.com/index.html\t\tMozilla/5.0 (X11; Linux)\n"
         "2004/05/10\t20:02:00\t198.51.100.7\t-\tGET\t/secret/\t\t1.1\t0\t-\t\t"
         "Mozilla/5.0 (Windows NT 10.0)\n",
         0},
        {"--tab 2 --class 2",
         "www\t/dir/page.html\t1\n\n"
         "2004/05/09\t11:30:00\t10.0.0.5\ttanaka\tGET\tx=1\t1.0\t200: OK\t2,048\t-\t\t"
         "Wget/1.9\n",
         0},
        {"--tab 2 --class 2 --select /index.html", "", 1},
        {"--tab URL --class 1 --select /index.html --server www --to 2004/05/09",
         "www\t/dir/\t1\nwww\t/index.html\t1\n\n"
         "2004/05/09\t10:00:00\t192.0.2.1\t-\tGET\t\t1.1\t200: OK\t1,000\t"
         "http://www.google.co.jp/search?q=抹茶\t抹茶\t" +
             m + "\n",
         0},
        {"--tab Summary --select 'CGI calls' --method POST --status 200",
         "shop\tAll entries\t1\nshop\tCGI calls\t1\n\n"
         "2004/05/10\t20:00:00\t198.51.100.7\t-\tPOST\t/cart.cgi\t\t1.1\t200: OK\t512\t"
         "http://shop.example.jp/\t\tMozilla/5.0 (Windows NT 10.0)\n",
         0},
        {"--tab Host --select nobody", "", 1},
        {"--server nowhere", "", 1},
        {"--method PUT", "", 2},
        {"--tab Tally", "", 2},
        {"--view Span", "", 2},
        {"--from 2004-05-09", "", 2},
        {"--class 3", "", 2},
        {"--select", "", 2},
        {"--bogus 1", "", 2},
    };
    for (const Case &c : cases) {
        const CliResult r = runStats(dir.path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(CliStats, CsvOfTheSelection)
{
    bv::test::ScratchFolder dir;
    const std::string csv = dir.file("out.csv");
    CliResult r = runStats(dir.path(), "--tab Host --select proxy.example.net --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(csv),
              "Server:,www,Host:,proxy.example.net ()\r\n"
              "\r\n"
              "Date,Time,User,Method,URL,Query,HTTP,Status,Size,Referer,Keyword,Agent\r\n"
              "2004/05/10,09:15:00,\"-\",GET,\"/index.html\",\"\",\"1.1\",200,1000,\"-\",\"\","
              "\"Mozilla/5.0 (X11; Linux)\"\r\n"
              "2004/05/10,09:15:30,\"-\",GET,\"/missing.html\",\"\",\"1.1\",404,209,"
              "\"http://www.example.com/index.html\",\"\",\"Mozilla/5.0 (X11; Linux)\"\r\n");

    // Stored widths do not count; stored names do.
    const std::string set = "BRISVANE_HOME='" + dir.path() + "' " + BRISVANE_CLI +
                            " settings --stats set Detail 1 0,Tag";
    ASSERT_EQ(std::system(set.c_str()), 0);
    r = runStats(dir.path(), "--tab Error --select '404: Not Found' --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(csv),
              "Server:,www,Error:,404: Not Found\r\n"
              "\r\n"
              "Tag,Time,Host,(Host Name),User,Method,URL,Query,HTTP,Size,Referer,Keyword,Agent\r\n"
              "2004/05/10,09:15:30,proxy.example.net,\"\",\"-\",GET,\"/missing.html\",\"\","
              "\"1.1\",209,\"http://www.example.com/index.html\",\"\","
              "\"Mozilla/5.0 (X11; Linux)\"\r\n");

    r = runStats(dir.path(), "--csv '" + dir.file("no/such/folder.csv") + "'");
    EXPECT_EQ(r.status, 1);
}

} // namespace
