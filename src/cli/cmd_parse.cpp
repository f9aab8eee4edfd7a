// brisvane-cli parse: prints the parse of every line of the given log files.
#include "cli/Cli.h"
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"
#include "logs/RecordText.h"

#include <cstdio>

namespace {

// How each line is parsed and printed: Full by parseLine and recordFieldsText, Quick by
// parseLineQuick and quickFieldsText, Probe by probeDayKey, whose success flag is passed on with
// the key and size.
enum class Mode
{
    Full,
    Quick,
    Probe
};

// Takes a 0 or 1 option out of args. An absent option leaves value as it is, so the caller's
// default holds; a lacking value or another text, such as 2, sets bad. bad is not cleared here, so
// one variable gathers the faults of several calls.
bool takeSwitch(std::vector<std::string> &args, const char *name, bool &value, bool &bad)
{
    std::string text;
    bool missing = false;
    if (!bv::cli::takeOption(args, name, text, missing)) {
        bad = bad || missing;
        return false;
    }
    if (text != "0" && text != "1") {
        bad = true;
        return false;
    }
    value = text == "1";
    return true;
}

int runParse(std::vector<std::string> &args)
{
    // The defaults of the viewer settings: server name kept, no time conversion.
    bv::ParseSettings settings;
    bool bad = false;
    takeSwitch(args, "--server", settings.server, bad);
    takeSwitch(args, "--timezone", settings.timeZone, bad);
    Mode mode = Mode::Full;
    if (bv::cli::takeFlag(args, "--quick"))
        mode = Mode::Quick;
    if (bv::cli::takeFlag(args, "--probe")) {
        if (mode != Mode::Full)
            return bv::cli::usageError("parse", "--quick and --probe exclude each other");
        mode = Mode::Probe;
    }
    if (bad)
        return bv::cli::usageError("parse", "--server and --timezone take 0 or 1");
    if (args.empty())
        return bv::cli::usageError("parse");
    if (bv::cli::unknownOptionLeft(args, "parse"))
        return 2;
    // The switches are stored and read back, so the parse calls below work with what parseSettings
    // returns.
    bv::setParseSettings(settings.server, settings.timeZone);
    settings = bv::parseSettings();

    int result = 0;
    bv::Tokenizer tokenizer;
    for (const auto &path : args) {
        bv::LogFile file;
        if (!file.open(path)) {
            std::fprintf(stderr, "brisvane-cli: cannot open %s\n", path.c_str());
            // A file that does not open only sets the exit status: with a bad second file of
            // three, the first and third are still printed and the command returns 1.
            result = 1;
            continue;
        }
        while (bv::readLine(file, tokenizer)) {
            std::string text;
            if (mode == Mode::Probe) {
                bv::DayKey key;
                int64_t size = 0;
                const bool ok = bv::probeDayKey(tokenizer, key, size, settings);
                // A failed probe gives a text too, so the output keeps one line per line read.
                text = bv::probeResultText(ok, key, size);
            } else {
                bv::LogRecord record;
                if (mode == Mode::Quick) {
                    bv::parseLineQuick(tokenizer, record);
                    text = bv::quickFieldsText(record);
                } else {
                    bv::parseLine(tokenizer, record, settings);
                    text = bv::recordFieldsText(record);
                }
            }
            bv::cli::writeLine(text, false);
        }
        // The end of the loop alone does not tell a read error from the end of the file. Lines
        // printed before the error stay printed.
        if (file.readFailed()) {
            std::fprintf(stderr, "brisvane-cli: read error in %s\n", path.c_str());
            result = 1;
        }
    }
    return result;
}

bv::cli::CommandRegistration
    reg("parse", "[--server 0|1] [--timezone 0|1] [--quick | --probe] FILE...", runParse);

} // namespace
