/*
 * Pairs argument strings with the exact output and exit status that runCli must give back. The
 * argument string is printed on failure, since it alone identifies the case.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

namespace {

using bv::test::CliCase;
using bv::test::CliResult;
using bv::test::runCli;

TEST(FoundationCommands, PrintResults)
{
    // Status 0 only says that the command ran: a mismatch prints 0 and a malformed pattern a
    // negative number, both with status 0. Missing arguments give status 2 and no output.
    const CliCase cases[] = {
        {"match '*.htm' INDEX.HTM", "1\n", 0},
        {"match '*.htm' index.html", "0\n", 0},
        {"match 'ab\\' abc", "-1\n", 0},
        {"check 'a[b-]'", "-3\tcharacter range was not terminated (']' just after '-')\n", 0},
        {"check 'a[bc'", "-2\texpected ']' to close character class\n", 0},
        {"check '*.htm'", "1\n", 0},
        {"decode '%82%A0' '%A4%A2' '%E3%81%82'", "あ\nあ\nあ\n", 0},
        {"decode --raw '%E3%81%82'", "\x82\xA0\n", 0},
        {"decode 'a+b%41'", "a+bA\n", 0},
        {"unescape '\\x41%41'", "A%41\n", 0},
        {"unescape --raw '\\x82\\xA0'", "\x82\xA0\n", 0},
        {"match onlyone", "", 2},
        {"check", "", 2},
        {"decode", "", 2},
        {"unescape --raw", "", 2},
    };
    for (const CliCase &c : cases) {
        CliResult run = runCli(c.args);
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.status, c.status) << c.args;
    }
}

} // namespace
