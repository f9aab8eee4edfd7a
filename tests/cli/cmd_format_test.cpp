#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct CliResult
{
    std::string out;
    int status;
};

CliResult runCli(const std::string &args)
{
    std::string command = std::string(BRISVANE_CLI) + " " + args + " 2>/dev/null";
    CliResult r{"", -1};
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct CliCase
{
    const char *args;
    const char *out;
    int status;
};

} // namespace

TEST(CliFormat, PrintsTheTextOrRefusesBadArguments)
{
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
