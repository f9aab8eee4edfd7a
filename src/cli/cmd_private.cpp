// brisvane-cli private [--entry ENTRY]... HOST...: whether each host counts as private.
// brisvane-cli tidy ENTRY...: the entries the private list's tidy-up keeps.
#include "cli/Cli.h"
#include "hosts/PrivateList.h"
#include "platform/TextCodec.h"

namespace {

// Converts each text to code page 932 and appends its parsed entry. It stops at the first text
// that gives no entry and puts the usage error's result in status; entries parsed before it stay
// in the vector. status is untouched on success, and both commands return it on failure before
// they use the entries.
bool parseEntries(const char *command, const std::vector<std::string> &texts,
                  std::vector<bv::PrivateEntry> &entries, int &status)
{
    for (const std::string &text : texts) {
        auto entry = bv::parsePrivateEntry(bv::utf8ToCp932(text));
        if (!entry) {
            status = bv::cli::usageError(command, "empty entry");
            return false;
        }
        entries.push_back(*entry);
    }
    return true;
}

// Tests each host against the shared private list, filled here from the --entry options alone.
int runPrivate(std::vector<std::string> &args)
{
    bool missing = false;
    std::vector<std::string> entryTexts = bv::cli::takeRepeatedOption(args, "--entry", missing);
    if (missing)
        return bv::cli::usageError("private", "--entry needs a value");
    if (args.empty())
        return bv::cli::usageError("private");
    std::vector<bv::PrivateEntry> entries;
    int status = 0;
    if (!parseEntries("private", entryTexts, entries, status))
        return status;
    // isPrivateHost is given only the host, so the list must be assigned before the loop. Without
    // --entry an empty vector is assigned.
    bv::PrivateList::instance().assign(entries);
    for (const std::string &host : args) {
        bool isPrivate = bv::isPrivateHost(bv::HostKey::fromText(bv::utf8ToCp932(host)));
        bv::cli::writeLine(isPrivate ? "1" : "0", true);
    }
    return 0;
}

// Works on a local vector and prints what tidyPrivateList returns; unlike runPrivate it does not
// assign the shared list.
int runTidy(std::vector<std::string> &args)
{
    if (args.empty())
        return bv::cli::usageError("tidy");
    std::vector<bv::PrivateEntry> entries;
    int status = 0;
    if (!parseEntries("tidy", args, entries, status))
        return status;
    for (const bv::PrivateEntry &e : bv::tidyPrivateList(entries))
        bv::cli::writeLine(bv::privateEntryText(e).view(), false);
    return 0;
}

bv::cli::CommandRegistration regPrivate(
    "private",
    "[--entry ENTRY]... HOST...   (ENTRY: \"ADDRESS MASK\", an address or a name pattern; "
    "prints 1 or 0 per HOST)",
    runPrivate);
bv::cli::CommandRegistration regTidy("tidy", "ENTRY...   (prints the entries kept, in order)",
                                     runTidy);

} // namespace
