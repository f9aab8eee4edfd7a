#pragma once

#include "support/ScratchFolder.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace bv::test {

// What a run of brisvane-cli printed and how it ended (-1: it could not start or did not exit).
struct CliResult
{
    std::string out;
    std::string err; // only when asked for
    int status = -1;
};

// A row of a table of runs: the arguments, the expected stdout and exit status.
struct CliCase
{
    const char *args;
    const char *out;
    int status;
};

// Runs brisvane-cli with the arguments (already quoted for the shell) and collects stdout.
// `prefix` stands before the program on the command line (variables, "cd DIR &&"). stderr is
// dropped, or collected through `errFile` when one is named.
inline CliResult runCli(const std::string &args, const std::string &prefix = std::string(),
                        const std::string &errFile = std::string())
{
    std::string command = prefix.empty() ? std::string() : prefix + " ";
    command += std::string(BRISVANE_CLI) + " " + args;
    command += errFile.empty() ? " 2>/dev/null" : " 2>'" + errFile + "'";
    CliResult r;
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (!errFile.empty())
        r.err = ScratchFolder::read(errFile);
    return r;
}

// The prefix that makes the program folder `home` (settings files and host database).
inline std::string homeIs(const std::string &home)
{
    return "BRISVANE_HOME='" + home + "'";
}

} // namespace bv::test
