#pragma once

#include "foundation/RcString.h"

#include <array>
#include <vector>

namespace bv {

class ProfileFile;

// Options of the statistics engine, read from the statistics settings file when the window is
// set up and again after its settings sheet is confirmed. Section Setup unless noted.
struct EngineOptions
{
    bool total = false;           // Total: accumulate hourly totals and sessions
    bool peek = false;            // Total/Peek: sessions without bytes form their own class
    int targetDirectoryLevel = 1; // 0 to 8
    int detailDirectoryLevel = 2; // 0 to 8
    int detailDomainLevel = 2;    // 1 to 8
    int targetDomainLevel = 1;    // kept and written back; nothing depends on it
    bool omitRequestQuery = false;
    bool omitRefererQuery = false;
    bool omitLocal = true;
    int omitReferer = 0; // 0 none, 1 search sites, 2 non-search sites
    bool gatherLocal = true;
    int gatherReferer = 0; // 0 none, 1 search sites, 2 non-search sites
    bool caseKeyword = false;
    bool splitKeyword = true;

    // Section Total: names of the Total classes "1" to "4" and of three Total tab columns.
    std::array<RcString, 4> totalNames{"Access", "Transfer", "Session", "Peek"};
    RcString hitsName{"Count"};
    RcString urlName{"Entrance"};
    RcString statusName{"Span"};
};

EngineOptions readEngineOptions(const ProfileFile &profile);
void writeEngineOptions(ProfileFile &profile, const EngineOptions &options);

// The method and status lists of the window's filters (sections Method and Status). Missing
// lists are written with their defaults (HEAD, GET, POST; 200, 206, 304) when read.
struct FilterLists
{
    std::vector<RcString> methods;
    std::vector<int> statuses;
};
FilterLists readFilterLists(ProfileFile &profile);

} // namespace bv
