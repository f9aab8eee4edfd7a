#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct CliRun
{
    std::string out;
    int status;
};

// Runs brisvane-cli with the arguments (already quoted for the shell) and collects stdout.
CliRun runCli(const std::string &args)
{
    std::string command = std::string(BRISVANE_CLI) + " " + args + " 2>/dev/null";
    CliRun run{"", -1};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct CliCase
{
    const char *args;
    const char *out;
    int status;
};

TEST(FoundationCommands, PrintResults)
{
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
        CliRun run = runCli(c.args);
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.status, c.status) << c.args;
    }
}

} // namespace
