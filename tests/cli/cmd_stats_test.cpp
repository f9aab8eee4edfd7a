/*
 * Runs the stats command on one small log and compares the target list, the rows or tallies below
 * it, and the CSV export. Stdout holds the list, a blank line and then the view of the selected
 * targets. Each test uses its own scratch folder as home, so stored settings affect a run only
 * where the test has set them first. The expected figures all come from the same few requests,
 * which makes them comparable between tests.
 */
#include "platform/TextCodec.h"
#include "support/CliRunner.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using bv::test::CliResult;
using bv::test::homeIs;
using bv::test::runCli;

// The options go before the log file, which is always the last argument.
CliResult runStats(const std::string &home, const std::string &args)
{
    return runCli("stats " + args + " " + BRISVANE_TEST_DATA + "/stats/cli.log", homeIs(home));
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
    // Detail rows leave out the column that the tab already fixes: the host under Host, the status
    // under Error, the URL under URL. Without --select the rows of all listed targets appear.
    // Status 1 with no output means that a server or target was not found; status 2 means that an
    // option or its value was refused. In the Domain view the three bare addresses share one line
    // with 3 + 2 + 1 = 6 of 8 requests, so 75.0% and 75 bars.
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
        // Tally views: key, count, percentage and histogram in the view's default order.
        {"--tab Host --view Domain",
         "shop\t198.51.100.7\t3\nwww\t192.0.2.1\t2\nwww\tproxy.example.net\t2\nwww\t10.0.0.5\t1\n\n"
         "- (Querying)\t6\t75.0%\t" +
             std::string(75, '|') +
             "\n"
             "example.net\t2\t25.0%\t" +
             std::string(25, '|') + "\n",
         0},
        {"--view 3 --tab URL --select /index.html",
         "www\t/index.html\t2\nshop\t/cart.cgi\t1\nshop\t/favicon.ico\t1\nshop\t/secret/\t1\n"
         "www\t/dir/\t1\nwww\t/dir/page.html\t1\nwww\t/missing.html\t1\n\n"
         "0: Sun\t1\t50.0%\t" +
             std::string(50, '|') +
             "\n"
             "1: Mon\t1\t50.0%\t" +
             std::string(50, '|') +
             "\n"
             "2: Tue\t0\t0.0%\t\n3: Wed\t0\t0.0%\t\n4: Thu\t0\t0.0%\t\n5: Fri\t0\t0.0%\t\n"
             "6: Sat\t0\t0.0%\t\n",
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
    // The export keeps raw values: the size is 1000 here, where the printed rows show 1,000. Lines
    // end in CR LF, as the expected text spells out.
    CliResult r = runStats(dir.path(), "--tab Host --select proxy.example.net --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(bv::test::ScratchFolder::read(csv),
              "Server:,www,Host:,proxy.example.net ()\r\n"
              "\r\n"
              "Date,Time,User,Method,URL,Query,HTTP,Status,Size,Referer,Keyword,Agent\r\n"
              "2004/05/10,09:15:00,\"-\",GET,\"/index.html\",\"\",\"1.1\",200,1000,\"-\",\"\","
              "\"Mozilla/5.0 (X11; Linux)\"\r\n"
              "2004/05/10,09:15:30,\"-\",GET,\"/missing.html\",\"\",\"1.1\",404,209,"
              "\"http://www.example.com/index.html\",\"\",\"Mozilla/5.0 (X11; Linux)\"\r\n");

    // Stored widths do not count; stored names do.
    ASSERT_EQ(runCli("settings --stats set Detail 1 0,Tag", homeIs(dir.path())).status, 0);
    // The date column now carries the stored name Tag and is still exported despite its stored
    // width of 0. Under Error the status column is gone and the host columns take their place.
    r = runStats(dir.path(), "--tab Error --select '404: Not Found' --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(bv::test::ScratchFolder::read(csv),
              "Server:,www,Error:,404: Not Found\r\n"
              "\r\n"
              "Tag,Time,Host,(Host Name),User,Method,URL,Query,HTTP,Size,Referer,Keyword,Agent\r\n"
              "2004/05/10,09:15:30,proxy.example.net,\"\",\"-\",GET,\"/missing.html\",\"\","
              "\"1.1\",209,\"http://www.example.com/index.html\",\"\","
              "\"Mozilla/5.0 (X11; Linux)\"\r\n");

    // The folder does not exist, so the file cannot be created and the run fails with 1, although
    // the statistics themselves were fine.
    r = runStats(dir.path(), "--csv '" + dir.file("no/such/folder.csv") + "'");
    EXPECT_EQ(r.status, 1);

    // No target in the list: nothing to export, no file.
    r = runStats(dir.path(),
                 "--tab URL --class 2 --server shop --csv '" + dir.file("none.csv") + "'");
    EXPECT_EQ(r.status, 1);
    // Just the blank line that follows the list, which is itself empty.
    EXPECT_EQ(r.out, "\n");
    // access returns -1 when the file is not there, so the failed export has not left an empty one
    // behind.
    EXPECT_EQ(::access(dir.file("none.csv").c_str(), F_OK), -1);
}

TEST(CliStats, TotalTab)
{
    bv::test::ScratchFolder dir;
    // Both commands must succeed, as the runs below read the settings stored here; ASSERT stops
    // the test otherwise.
    ASSERT_EQ(runCli("settings init", homeIs(dir.path())).status, 0);
    ASSERT_EQ(runCli("settings --stats set Setup Total 1", homeIs(dir.path())).status, 0);
    // The transfer of www is 1300 + 2048 + 1209 = 4557 bytes, and 4557 / 1024 gives 4.45 KB. Below
    // 1024 the plain byte count is shown, as in 830 B.
    const std::string list = "shop\tAccess\t3\nshop\tTransfer\t830 B\nshop\tSession\t1\n"
                             "www\tAccess\t6\nwww\tTransfer\t4.45 KB\nwww\tSession\t3\n\n";
    // Percentages are shares of both servers together, 4557 + 830 = 5387 bytes: 1300 of them are
    // 24.1%, drawn as 24 bars. Selecting Session together with Access under the Host view prints
    // the list alone and still returns 0.
    const Case cases[] = {
        // Position 0 shows Term while an Access or Transfer item is selected.
        {"--tab Total --select Transfer",
         list + "2004/05/09 10:00-10:59\t1.27 KB\t24.1%\t" + std::string(24, '|') + "\n" +
             "2004/05/09 11:00-11:59\t2.00 KB\t38.0%\t" + std::string(38, '|') + "\n" +
             "2004/05/10 09:00-09:59\t1.18 KB\t22.4%\t" + std::string(22, '|') + "\n" +
             "2004/05/10 20:00-20:59\t830 B\t15.4%\t" + std::string(15, '|') + "\n",
         0},
        {"--tab Total --select Session --select Access --view Host", list, 0},
        {"--tab Total --select Session --view Term --server shop",
         "shop\tAccess\t3\nshop\tTransfer\t830 B\nshop\tSession\t1\n\n"
         "2004/05/10\t20:00:00\t2:00\t198.51.100.7\t-\t1 KB\tPOST /cart.cgi\t1.1\t"
         "http://shop.example.jp/\t\tMozilla/5.0 (Windows NT 10.0)\n",
         0},
    };
    for (const Case &c : cases) {
        const CliResult r = runStats(dir.path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }

    const std::string csv = dir.file("total.csv");
    CliResult r = runStats(dir.path(), "--tab Total --select Session --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    // The export is in code page 932, so it is converted before the Japanese keyword can be
    // compared. Each session is one row, from its first request to its last: 09:15:00 to 09:15:30
    // gives 0:00:30 and 1000 + 209 = 1209 bytes, and a single request gives 0:00:00.
    EXPECT_EQ(
        bv::cp932ToUtf8(bv::test::ScratchFolder::read(csv)),
        "Server:,shop,Total:,Session\r\n"
        "Server:,www,Total:,Session\r\n"
        "\r\n"
        "Date,Time,Status,Host,(Host Name),User,Size,URL,HTTP,Referer,Keyword,Agent\r\n"
        "2004/05/09,10:00:00,0:01:00,192.0.2.1,\"\",\"-\",1300,\"GET /index.html\",\"1.1\","
        "\"http://www.google.co.jp/search?q=抹茶\",\"抹茶\",\"" +
            std::string(kMsie) +
            "\"\r\n"
            "2004/05/09,11:30:00,0:00:00,10.0.0.5,\"\",\"tanaka\",2048,"
            "\"GET /dir/page.html?x=1\",\"1.0\",\"-\",\"\",\"Wget/1.9\"\r\n"
            "2004/05/10,09:15:00,0:00:30,proxy.example.net,\"\",\"-\",1209,\"GET /index.html\","
            "\"1.1\",\"-\",\"\",\"Mozilla/5.0 (X11; Linux)\"\r\n"
            "2004/05/10,20:00:00,0:02:00,198.51.100.7,\"\",\"-\",830,\"POST /cart.cgi\","
            "\"1.1\",\"http://shop.example.jp/\",\"\",\"Mozilla/5.0 (Windows NT 10.0)\"\r\n");

    // Writes to the same path again, so the checks below also need the earlier export to be
    // replaced.
    r = runStats(dir.path(), "--tab Total --select Session --view Span --csv '" + csv + "'");
    EXPECT_EQ(r.status, 0);
    const std::string text = bv::test::ScratchFolder::read(csv);
    // Only the part before the one-minute row is compared. One of the four sessions falls into the
    // first row, hence 25.0%; the span is padded with blanks inside its quotes.
    EXPECT_EQ(text.substr(0, text.find("\"   0:01")), "Server:,shop,Total:,Session - Span\r\n"
                                                      "Server:,www,Total:,Session - Span\r\n"
                                                      "\r\n"
                                                      "Span,Count,%\r\n"
                                                      "\"   0:00\",1,25.0%\r\n");
}

} // namespace
