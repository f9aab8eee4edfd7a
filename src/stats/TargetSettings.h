#pragma once

#include "foundation/RcString.h"
#include "stats/SummaryCondition.h"

#include <unordered_set>
#include <vector>

namespace bv {

class ProfileFile;

// One individual target address: a server word ("*" for any) and a wildcard pattern of paths.
struct TargetAddress
{
    RcString server;
    RcString pattern;

    friend bool operator==(const TargetAddress &a, const TargetAddress &b)
    {
        return a.server == b.server && a.pattern == b.pattern;
    }
};

// The open-time selection of a log's statistics (target tab, detail tab position, class).
struct OpenSelection
{
    int targetTab = 1;
    int detailTab = 1;
    RcString target;
};

// What is a statistics target for one log, with its summary groups and local domains.
// Kept in the statistics settings file, either in the log's own section or, while `useDefault`
// is set, in section "Default" (only `useDefault` itself always lives in the log's section).
struct TargetSettings
{
    bool useDefault = true;               // key Default
    bool all = false;                     // key All: every access is a target
    bool dir = true;                      // key Dir: directory accesses are targets
    bool noExt = false;                   // key NoExt: paths without a file type are targets
    std::vector<RcString> extensions;     // nExt/Ext%d, in stored order, compared exactly
    std::vector<TargetAddress> addresses; // nKey/Key%d, in stored order
    std::vector<SummaryGroup> groups;     // nSum/Sum%d...
    std::vector<RcString> domains;        // nDomain/Domain%d, the local domains
    OpenSelection open;

    // Exact comparison; the list is short, so a scan beats hashing a fresh string per line.
    bool hasExtension(std::string_view type) const
    {
        for (const RcString &e : extensions)
            if (e.view() == type)
                return true;
        return false;
    }
    bool isLocalDomain(const RcString &host) const { return m_domainSet.count(host) != 0; }
    // Rebuilds the domain look-up set; call after changing `domains` directly.
    void rebuildSets();

private:
    std::unordered_set<RcString> m_domainSet;
};

// True when a request to `path` (the url without its query) on `server` is a statistics
// target under `settings`.
bool isTargetPath(const TargetSettings &settings, std::string_view server, std::string_view path);

// Section "Default": the common settings every log uses unless it has its own.
inline constexpr const char *kDefaultSection = "Default";

// Reads the settings of the log whose settings name is `name`. `Default` is read from the log's
// section; unless it is 0 or `ownSection` is set, every other key comes from section "Default".
TargetSettings loadTargetSettings(const ProfileFile &profile, const RcString &name,
                                  bool ownSection);
// Writes `Default` to the log's section and every other key to section "Default" while it is
// set, else to the log's section. Nothing happens for an empty name.
void saveTargetSettings(ProfileFile &profile, const RcString &name, const TargetSettings &settings);

// The summary group list alone (also used by the settings sheet).
std::vector<SummaryGroup> readSummaryGroups(const ProfileFile &profile, const char *section);
void writeSummaryGroups(ProfileFile &profile, const char *section,
                        const std::vector<SummaryGroup> &groups);

} // namespace bv
