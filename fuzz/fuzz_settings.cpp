// Arbitrary bytes as the two settings files at start-up: the upgrades, then every list and
// table the windows read at start, then writes of keys whose names are any bytes. Reads and
// upgrades end in bounded time whatever the counts say; a write either is refused or changes
// its key only; an upgrade keeps the file it rewrote as NAME.bak.
#include "FuzzSupport.h"
#include "hosts/PrivateList.h"
#include "lists/ListColors.h"
#include "platform/IniFile.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "stats/EngineOptions.h"
#include "stats/TargetSettings.h"
#include "stats/TextAnalysis.h"

#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

using bv::fuzz::check;

// Every list and table the program reads from the files at start-up.
void readEverything(bv::ProfileFile &viewer, bv::ProfileFile &statistics)
{
    (void)viewer.readList(bv::settings::viewer::PathHistory);
    bv::PrivateList privates;
    privates.load(viewer);
    bv::ListColors colors;
    (void)colors.load(viewer);
    int x, y, w, h;
    if (viewer.getWindowRect(x, y, w, h))
        check(w >= 32 && h >= 32, "window at least 32 x 32");
    (void)bv::readEngineOptions(statistics);
    (void)bv::readFilterLists(statistics);
    (void)bv::SearchSiteTable::read(statistics);
    (void)bv::AgentPatternTable::read(statistics, "Browser-Pattern");
    for (const bv::RcString &section : statistics.sectionNames()) {
        (void)bv::loadTargetSettings(statistics, section, false);
        (void)bv::loadTargetSettings(statistics, section, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string viewerBytes = bv::fuzz::nextPiece(rest);
    const std::string statisticsBytes = bv::fuzz::nextPiece(rest);
    const std::string viewerPath = bv::fuzz::scratchFile("brisvane.ini");
    const std::string statisticsPath = bv::fuzz::scratchFile("Quenmark.ini");
    bv::fuzz::writeFile(viewerPath, viewerBytes);
    bv::fuzz::writeFile(statisticsPath, statisticsBytes);
    ::unlink(bv::backupPathOf(viewerPath).c_str());
    ::unlink(bv::backupPathOf(statisticsPath).c_str());
    bv::ini::clearCache();

    bv::ensureDefaultFiles(viewerPath, statisticsPath); // both exist: nothing is replaced
    check(bv::fuzz::readFile(viewerPath) == viewerBytes, "an existing file is kept");
    bv::ProfileFile viewer(viewerPath), statistics(statisticsPath);
    const bool viewerOld = viewer.readVersion() != bv::programVersion();
    bv::upgradeViewerSettings(viewer);
    bv::upgradeStatisticsSettings(statistics);
    check(viewer.readVersion() == bv::programVersion(), "the viewer file is current");
    check(statistics.readVersion() == bv::programVersion(), "the statistics file is current");
    if (viewerOld)
        check(bv::fuzz::readFile(bv::backupPathOf(viewerPath)) == viewerBytes,
              "the upgrade kept the old viewer file");
    readEverything(viewer, statistics);

    // Keys with names of any bytes (the rest of the input, a few bytes each; a few of them, as
    // each write replaces the file).
    for (int names = 0; names < 8 && !rest.empty(); ++names) {
        const size_t length =
            std::min<size_t>(1 + static_cast<unsigned char>(rest[0]) % 12, rest.size());
        const std::string name(rest.substr(0, length));
        rest.remove_prefix(length);
        const std::string before = bv::fuzz::readFile(viewerPath);
        const bool keyOk = bv::ini::isValidKeyName(name);
        const bool written = bv::ini::writeString(viewerPath, "Fuzz", name, "value");
        check(written == keyOk, "a write succeeds exactly for a valid name");
        if (!written) {
            check(bv::fuzz::readFile(viewerPath) == before, "a refused write changes nothing");
            continue;
        }
        bv::ini::clearCache();
        const bv::IniDocument doc(bv::fuzz::readFile(viewerPath));
        check(doc.find("Fuzz", name).value_or("<absent>") == "value", "the key reads back");
        check(doc.find("Setup", "Version").has_value(), "the version stays");
    }
    readEverything(viewer, statistics);
    return 0;
}
