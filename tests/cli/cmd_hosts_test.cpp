/*
 * Checks the private, tidy and resolve host commands by their stdout and exit status. The first
 * two work on their arguments alone; resolve also reads a database file, which the test writes and
 * reads back.
 */
#include "support/CliRunner.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bv::test::CliCase;
using bv::test::CliResult;
using bv::test::runCli;

TEST(CliHosts, PrivateAndTidyCommands)
{
    const CliCase cases[] = {
        {"private --entry '192.0.2.0 255.255.255.0' --entry '*.example.com' 192.0.2.200 "
         "1.0.0.0 10.1.2.3 www.example.com 198.51.100.1",
         "1\n0\n1\n1\n0\n", 0},
        {"private 172.20.1.1 172.32.0.1", "1\n0\n", 0},
        {"private", "", 2},
        {"private --entry '' 10.0.0.1", "", 2},
        {"tidy '192.0.2.0 255.255.255.0' '192.0.2.64 255.255.255.192' '*.x' a.x",
         "192.0.2.0 255.255.255.0\n*.x\n", 0},
        {"tidy '192.0.2.77 255.255.255.0' 198.51.100.7",
         "192.0.2.0 255.255.255.0\n198.51.100.7 255.255.255.255\n", 0},
        {"tidy", "", 2},
        {"resolve --threads", "", 2},
        {"resolve --threads x 127.0.0.1", "", 2},
    };
    for (const auto &c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

// Every host is known from the database or given by name, so nothing reaches the resolver.
TEST(CliHosts, ResolveAnswersFromTheDatabaseWithoutLookingUp)
{
    bv::test::ScratchFolder folder;
    const std::string db = folder.file("brisvane.nsdb");
    // The second row maps an address to itself, and resolve reports it with 2, against 1 for a
    // found name and 3 for a name given as argument.
    const std::string rows = "192.0.2.5\tfive.example\n192.0.2.7\t192.0.2.7\n";
    bv::test::ScratchFolder::write(db, rows);
    CliResult r = runCli("resolve --threads 2 --db " + db + " 192.0.2.7 192.0.2.5 name.example");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "192.0.2.7\t192.0.2.7\t2\n192.0.2.5\tfive.example\t1\n"
                     "name.example\tname.example\t3\n");
    EXPECT_EQ(bv::test::ScratchFolder::read(db), rows); // nothing new found: left as it was
}

} // namespace
