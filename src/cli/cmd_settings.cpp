// brisvane-cli settings init|upgrade|path|sections|get|set [--stats] ...: the settings files of
// the program folder ($BRISVANE_HOME overrides it).
#include "cli/Cli.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"

#include <cstdio>

namespace {

// Chooses the file by --stats and the action by its word together with the number of arguments
// left. A known word with a wrong count therefore falls through to the usage error at the end, as
// an unknown word does.
int runSettings(std::vector<std::string> &args)
{
    const bool stats = bv::cli::takeFlag(args, "--stats");
    if (args.empty())
        return bv::cli::usageError("settings");
    const std::string action = args[0];
    // The action is copied first because erasing shifts the rest down: for get, args[0] is then
    // the section and args[1] the key.
    args.erase(args.begin());
    bv::ProfileFile file(stats ? bv::statisticsSettingsPath() : bv::viewerSettingsPath());

    if (action == "init" && args.empty()) {
        // init deals with both files whether or not --stats is given, and prints both paths.
        bv::ensureDefaultFiles();
        bv::cli::writeLine(bv::viewerSettingsPath(), true);
        bv::cli::writeLine(bv::statisticsSettingsPath(), true);
        return 0;
    }
    if (action == "upgrade" && args.empty()) {
        // upgrade also covers both files, so it opens its own pair instead of using the one chosen
        // by --stats.
        bv::ProfileFile viewer(bv::viewerSettingsPath());
        bv::ProfileFile statistics(bv::statisticsSettingsPath());
        bv::upgradeViewerSettings(viewer);
        bv::upgradeStatisticsSettings(statistics);
        return 0;
    }
    if (action == "path" && args.empty()) {
        bv::cli::writeLine(file.path(), true);
        return 0;
    }
    if (action == "sections" && args.empty()) {
        for (const bv::RcString &name : file.sectionNames())
            bv::cli::writeLine(name.view(), false);
        return 0;
    }
    if (action == "get" && args.size() == 2) {
        std::string section = bv::utf8ToCp932(args[0]);
        std::string key = bv::utf8ToCp932(args[1]);
        // An absent key prints nothing and is told by status 1, which keeps it apart from a key
        // whose value is empty: that one prints an empty line and gives 0.
        if (!file.hasKey(section, key))
            return 1;
        bv::cli::writeLine(file.getString(section, key).view(), false);
        return 0;
    }
    if (action == "set" && args.size() == 3) {
        const std::string section = bv::utf8ToCp932(args[0]);
        const std::string key = bv::utf8ToCp932(args[1]);
        // Both names are checked before anything is written, so a refused set does not even create
        // the default files. A ']' inside the name would end the section header early.
        if (!bv::ini::isValidSectionName(section)) {
            std::fprintf(stderr,
                         "settings: a section name must not be blank nor hold ']', CR "
                         "or LF: %s\n",
                         args[0].c_str());
            return 2;
        }
        // The first '=' of a line ends the key, so a key named a=b would read back as a with a
        // value starting with b.
        if (!bv::ini::isValidKeyName(key)) {
            std::fprintf(stderr,
                         "settings: a key name must not be blank nor hold '[', ';', "
                         "'=', CR or LF: %s\n",
                         args[1].c_str());
            return 2;
        }
        // A file created by this write would lack its version and be "upgraded" (reset) on
        // the next start; the default files carry it.
        bv::ensureDefaultFiles();
        if (!file.putString(section, key, bv::utf8ToCp932(args[2]))) {
            std::fprintf(stderr, "settings: cannot write %s\n", file.path().c_str());
            return 1;
        }
        return 0;
    }
    return bv::cli::usageError("settings");
}

bv::cli::CommandRegistration reg(
    "settings",
    "[--stats] init | upgrade | path | sections | get SECTION KEY | set SECTION KEY VALUE   "
    "(the viewer file, or with --stats the statistics file; get exits 1 when the key is absent)",
    runSettings);

} // namespace
