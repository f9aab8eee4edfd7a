#pragma once

#include "platform/Prompter.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bv::cli {

// One sub-command of brisvane-cli. Each command lives in its own file and registers itself
// with a static CommandRegistration, so commands can be added without touching main.
using CommandHandler = int (*)(std::vector<std::string> &args);

struct CommandRegistration
{
    CommandRegistration(const char *name, const char *usage, CommandHandler handler);
};

// Writes a code page 932 text to stdout: converted to UTF-8, or as it is when raw is set.
void writeText(std::string_view cp932, bool raw);
void writeLine(std::string_view cp932, bool raw);

// Ends the process once stdout and stderr are flushed, without freeing what the command built:
// a report over a large log holds millions of records whose freeing is work nobody waits for.
[[noreturn]] void exitWithoutTeardown(int status);

// Prints "usage: brisvane-cli USAGE" of the named command (and the message) to stderr; returns 2.
int usageError(const char *command, const std::string &message = std::string());

// Takes the flag out of args when present.
bool takeFlag(std::vector<std::string> &args, const char *flag);
// Takes "--name VALUE" out of args; false when absent. A flag without value is a usage error:
// `missing` is set then.
bool takeOption(std::vector<std::string> &args, const char *name, std::string &value,
                bool &missing);
// All "--name VALUE" occurrences, in order.
std::vector<std::string> takeRepeatedOption(std::vector<std::string> &args, const char *name,
                                            bool &missing);
// Reports a usage error for the first argument left that looks like an option ("--..."):
// true then.
bool unknownOptionLeft(const std::vector<std::string> &args, const char *command);
// Parses a whole decimal integer; false on anything else.
bool parseInteger(const std::string &text, long long &value);

// Message boxes of the core become one line "CAPTION: TEXT" (UTF-8) on stderr; questions are
// answered OK / Yes.
class StderrPrompter : public Prompter
{
public:
    PromptAnswer ask(const std::string &caption, PromptIcon icon, PromptButtons buttons,
                     const std::string &text) override;
};

} // namespace bv::cli
