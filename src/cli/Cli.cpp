/*
 * Holds the command table of the command-line program, the helpers its commands share and main.
 * Static CommandRegistration objects fill the table before main runs; main then looks up the first
 * argument and hands the rest to the handler, whose result becomes the exit status. Handlers take
 * known options out of the argument vector, so what remains is operands or unknown options.
 */
#include "cli/Cli.h"

#include "foundation/FatalError.h"
#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdlib>
#include <map>

namespace bv::cli {

namespace {

struct Command
{
    const char *usage;
    CommandHandler handler;
};

// Registrations in different source files are constructed in no fixed order, so the table is a
// local static, built on first use.
std::map<std::string, Command> &commands()
{
    static std::map<std::string, Command> table;
    return table;
}

} // namespace

CommandRegistration::CommandRegistration(const char *name, const char *usage,
                                         CommandHandler handler)
{
    // The name is copied into the key but usage is kept as a pointer, so it must stay valid, as a
    // literal does. A repeated name replaces the earlier entry.
    commands()[name] = Command{usage, handler};
}

void writeText(std::string_view cp932, bool raw)
{
    if (raw) {
        // The view need not end in a null byte, so the length is passed explicitly.
        std::fwrite(cp932.data(), 1, cp932.size(), stdout);
    } else {
        std::string utf8 = cp932ToUtf8(cp932);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
}

void writeLine(std::string_view cp932, bool raw)
{
    writeText(cp932, raw);
    std::fputc('\n', stdout);
}

void exitWithoutTeardown(int status)
{
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output
    // could be lost without these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

int usageError(const char *command, const std::string &message)
{
    if (!message.empty())
        std::fprintf(stderr, "brisvane-cli: %s\n", message.c_str());
    // std::string cannot be built from a null pointer, hence the substitution. A name that is not
    // in the table gets the list of all commands.
    auto it = commands().find(command ? command : "");
    if (it != commands().end()) {
        std::fprintf(stderr, "usage: brisvane-cli %s %s\n", it->first.c_str(), it->second.usage);
    } else {
        std::fprintf(stderr, "usage: brisvane-cli COMMAND ARGS...\ncommands:\n");
        for (const auto &[name, cmd] : commands())
            std::fprintf(stderr, "  %s %s\n", name.c_str(), cmd.usage);
    }
    return 2;
}

bool takeFlag(std::vector<std::string> &args, const char *flag)
{
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == flag) {
            args.erase(it);
            return true;
        }
    }
    return false;
}

bool unknownOptionLeft(const std::vector<std::string> &args, const char *command)
{
    for (const std::string &arg : args) {
        if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            usageError(command, "unknown option: " + arg);
            return true;
        }
    }
    return false;
}

// False means either absent or without a value, and only missing tells them apart. It is never
// cleared here, so the caller must start it at false.
bool takeOption(std::vector<std::string> &args, const char *name, std::string &value, bool &missing)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                missing = true;
                args.erase(args.begin() + static_cast<long>(i));
                return false;
            }
            // The value is copied before the erase removes it. With {x, --n, 5, y} and i = 1, two
            // elements go and {x, y} remains.
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return false;
}

std::vector<std::string> takeRepeatedOption(std::vector<std::string> &args, const char *name,
                                            bool &missing)
{
    std::vector<std::string> values;
    std::string v;
    // Each success shortens args by two, so the loop ends.
    while (takeOption(args, name, v, missing))
        values.push_back(v);
    return values;
}

bool parseInteger(const std::string &text, long long &value)
{
    if (text.empty())
        return false;
    // strtoll reports overflow through errno and does not reset it, so an old error would look
    // like a new one.
    errno = 0;
    char *end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // For "12x" end stops at the x, so the result is false although value already holds 12.
    return errno == 0 && end && *end == 0;
}

PromptAnswer StderrPrompter::ask(const std::string &caption, PromptIcon, PromptButtons buttons,
                                 const std::string &text)
{
    std::string line = caption + ": " + text;
    // No byte of a double-byte code page 932 character equals CR or LF, so this can run before the
    // conversion.
    for (char &c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::string utf8 = cp932ToUtf8(line);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    return positiveAnswer(buttons);
}

} // namespace bv::cli

int main(int argc, char **argv)
{
    using namespace bv::cli;
    if (argc < 2)
        return usageError(nullptr);
    auto it = commands().find(argv[1]);
    if (it == commands().end())
        return usageError(nullptr, std::string("unknown command: ") + argv[1]);
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return it->second.handler(args);
    } catch (bv::FatalError) {
        std::fprintf(stderr, "brisvane-cli: out of memory\n");
        return 1;
    }
}
