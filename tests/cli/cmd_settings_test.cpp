/*
 * Tests the settings command against a scratch folder that serves as the program's home. Each run
 * is a separate process, so a value that one run sets and a later one reads has gone through the
 * files on disk. The tests cover the normal cycle of init, set and get, a set without init, and
 * names that must be refused.
 */
#include "support/CliRunner.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bv::test::CliResult;

CliResult runCli(const std::string &home, const std::string &args)
{
    return bv::test::runCli(args, bv::test::homeIs(home));
}

TEST(CliSettings, InitGetSetInTheProgramFolder)
{
    bv::test::ScratchFolder dir;
    const std::string home = dir.path();
    // The rows depend on their order, because they share one folder: the first must run before
    // init, and the later reads need what init and set wrote. Section and key names are found
    // without regard to case, as setup PATH shows. Status 1 means that there is no such value, 2
    // that an argument is missing.
    struct Case
    {
        const char *args;
        const char *out;
        int status;
    } cases[] = {
        {"settings get Setup Session", "", 1}, // nothing created yet
        {"settings init", nullptr, 0},
        {"settings get Setup Session", "600\n", 0},
        {"settings --stats get Response-Code 404", "Not Found\n", 0},
        {"settings set Setup Path '/var/log/日本語.log'", "", 0},
        {"settings get setup PATH", "/var/log/日本語.log\n", 0},
        {"settings get Setup Missing", "", 1},
        {"settings sections", "Setup\nWindow\n", 0},
        {"settings upgrade", "", 0},
        {"settings get Setup", "", 2},
    };
    for (const Case &c : cases) {
        CliResult r = runCli(home, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // The output of init is left open by a null; only its status is checked.
        if (c.out) {
            EXPECT_EQ(r.out, c.out) << c.args;
        }
    }
    // init also creates the statistics settings, kept in a file of their own.
    EXPECT_TRUE(bv::test::ScratchFolder::exists(dir.file("Quenmark.ini")));
}

} // namespace

namespace {

// A value set in a fresh folder survives the next upgrade: the file it lands in carries its
// version.
TEST(CliSettings, SetInAnEmptyFolderIsKeptByTheNextUpgrade)
{
    bv::test::ScratchFolder dir;
    const std::string home = dir.path();
    // There is no init before this, so set itself has to create the file.
    EXPECT_EQ(runCli(home, "settings --stats set Setup Total 1").status, 0);
    EXPECT_EQ(runCli(home, "settings upgrade").status, 0);
    EXPECT_EQ(runCli(home, "settings --stats get Setup Total").out, "1\n");
}

} // namespace

namespace {

// Key and section names that would end their line or start another are refused with a message,
// and the file stays as it was.
TEST(CliSettings, SetRefusesNamesThatWouldBreakTheFile)
{
    bv::test::ScratchFolder dir;
    const std::string home = dir.path();
    ASSERT_EQ(runCli(home, "settings init").status, 0);
    // Taken after init, so that there is real content which a refused name could have damaged.
    const std::string before = bv::test::ScratchFolder::read(dir.file("brisvane.ini"));
    // The commands pass through a shell: printf there produces the carriage return, while the line
    // feeds are already in the C++ strings. The last row tries an empty key.
    const char *refused[] = {
        "settings set Setup 'a[b' 1",  "settings set Setup '[Other' 1",
        "settings set Setup ';x' 1",   "settings set Setup 'a;b' 1",
        "settings set Setup 'a=b' 1",  "settings set Setup \"$(printf 'a\\rb')\" 1",
        "settings set Setup 'a\nb' 1", "settings set 'Se]tup' K 1",
        "settings set 'Se\ntup' K 1",  "settings set Setup '' 1",
    };
    for (const char *args : refused) {
        // Stderr is captured to prove that the name was the reason, since other bad arguments also
        // end with status 2.
        const CliResult r = bv::test::runCli(args, bv::test::homeIs(home), dir.file("err.txt"));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("name must not"), std::string::npos) << args;
    }
    // Compared once after all the attempts, so a change made by any one of them would show.
    EXPECT_EQ(bv::test::ScratchFolder::read(dir.file("brisvane.ini")), before);
}

} // namespace
