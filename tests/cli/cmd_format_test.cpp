/*
 * Runs the format command once per row and compares stdout and exit status, which is 0 for printed
 * text and 2 for refused arguments.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>

using bv::test::CliCase;
using bv::test::CliResult;
using bv::test::runCli;

TEST(CliFormat, PrintsTheTextOrRefusesBadArguments)
{
    // 1073741824 is 1024 cubed, hence 1.0GB. 2147483648 is one above the largest signed 32-bit
    // value, and grouped refuses it.
    const CliCase cases[] = {
        {"format bytes-long 1023", "1023 Bytes\n", 0},
        {"format bytes-short 1073741824", "1.0GB\n", 0},
        {"format kilobytes 1", "1 KB\n", 0},
        {"format count64 1000000000", "1000000000\n", 0},
        {"format grouped -1234", "-1,234\n", 0},
        {"format grouped 2147483648", "", 2},
        {"format sizes 1", "", 2},
        {"format grouped 1.5", "", 2},
        {"format grouped", "", 2},
    };
    for (const auto &c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.status, c.status) << c.args;
    }
}
