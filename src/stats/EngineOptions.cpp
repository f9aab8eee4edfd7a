/*
 * Moves the engine's options and filter lists between the settings profile and plain structs.
 * Reading turns integers into flags, brings levels into range and cuts names; writing covers the
 * flags and numbers, not the names. Reading the filter lists can also write: a list without a
 * count is seeded first and then read back through a snapshot, so it needs a profile it may
 * change.
 */
#include "stats/EngineOptions.h"

#include "settings/ProfileFile.h"

#include <algorithm>

namespace bv {

namespace {

constexpr const char *kSetup = "Setup";
constexpr const char *kTotal = "Total";

// A setting out of range goes to the nearest limit, not to its default: a TargetDirectoryLevel of
// 12 reads as 8, and -3 as 0. The low limit must not exceed the high one.
int clampLevel(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// Total tab names are kept up to 63 bytes.
RcString shortName(const RcString &text)
{
    return text.size() > 63 ? RcString(text.data(), 63) : text;
}

} // namespace

EngineOptions readEngineOptions(const ProfileFile &p)
{
    EngineOptions o;
    o.total = p.getInt(kSetup, "Total", 0) != 0;
    o.peek = p.getInt(kTotal, "Peek", 0) != 0;
    o.targetDirectoryLevel = clampLevel(p.getInt(kSetup, "TargetDirectoryLevel", 1), 0, 8);
    o.detailDirectoryLevel = clampLevel(p.getInt(kSetup, "DetailDirectoryLevel", 2), 0, 8);
    // Unlike the directory levels this one starts at 1, so a stored 0 reads as 1.
    o.detailDomainLevel = clampLevel(p.getInt(kSetup, "DetailDomainLevel", 2), 1, 8);
    // Not clamped, so writeEngineOptions can put back the very number that was read.
    o.targetDomainLevel = p.getInt(kSetup, "TargetDomainLevel", 1);
    o.omitRequestQuery = p.getInt(kSetup, "OmitRequestQuery", 0) != 0;
    o.omitRefererQuery = p.getInt(kSetup, "OmitRefererQuery", 0) != 0;
    o.omitLocal = p.getInt(kSetup, "OmitLocal", 1) != 0;
    o.omitReferer = clampLevel(p.getInt(kSetup, "OmitReferer", 0), 0, 2);
    o.gatherLocal = p.getInt(kSetup, "GatherLocal", 1) != 0;
    o.gatherReferer = clampLevel(p.getInt(kSetup, "GatherReferer", 0), 0, 2);
    o.caseKeyword = p.getInt(kSetup, "CaseKeyword", 0) != 0;
    o.splitKeyword = p.getInt(kSetup, "SplitKeyword", 1) != 0;

    // The profile numbers the names from 1 and the array from 0: key "3" fills totalNames[2], with
    // the struct's own "Session" passed as the fallback.
    for (int i = 0; i < 4; ++i)
        o.totalNames[i] =
            shortName(p.getString(kTotal, RcString::fromInt(i + 1).c_str(), o.totalNames[i]));
    o.hitsName = shortName(p.getString(kTotal, "Hits", o.hitsName));
    o.urlName = shortName(p.getString(kTotal, "URL", o.urlName));
    o.statusName = shortName(p.getString(kTotal, "Status", o.statusName));
    return o;
}

// Numbers are written unchecked; the limits apply when they are read again.
void writeEngineOptions(ProfileFile &p, const EngineOptions &o)
{
    p.putInt(kSetup, "Total", o.total ? 1 : 0);
    p.putInt(kTotal, "Peek", o.peek ? 1 : 0);
    p.putInt(kSetup, "TargetDirectoryLevel", o.targetDirectoryLevel);
    p.putInt(kSetup, "DetailDirectoryLevel", o.detailDirectoryLevel);
    p.putInt(kSetup, "DetailDomainLevel", o.detailDomainLevel);
    p.putInt(kSetup, "TargetDomainLevel", o.targetDomainLevel);
    p.putInt(kSetup, "OmitRequestQuery", o.omitRequestQuery ? 1 : 0);
    p.putInt(kSetup, "OmitRefererQuery", o.omitRefererQuery ? 1 : 0);
    p.putInt(kSetup, "OmitLocal", o.omitLocal ? 1 : 0);
    p.putInt(kSetup, "OmitReferer", o.omitReferer);
    p.putInt(kSetup, "GatherLocal", o.gatherLocal ? 1 : 0);
    p.putInt(kSetup, "GatherReferer", o.gatherReferer);
    p.putInt(kSetup, "CaseKeyword", o.caseKeyword ? 1 : 0);
    p.putInt(kSetup, "SplitKeyword", o.splitKeyword ? 1 : 0);
}

FilterLists readFilterLists(ProfileFile &p)
{
    FilterLists lists;
    // A count of 0 is a list emptied on purpose and stays empty; only a missing or negative count
    // brings the defaults.
    if (p.getInt("Method", "nMethod", -1) < 0) {
        p.putInt("Method", "nMethod", 3);
        p.putString("Method", "1", RcString("HEAD"));
        p.putString("Method", "2", RcString("GET"));
        p.putString("Method", "3", RcString("POST"));
    }
    // Taken after the seeding, so that defaults written just now are read like stored entries.
    const ProfileSnapshot methods = p.snapshot();
    for (ProfileSnapshot::Entry &e :
         methods.numbered("Method", "", methods.listCount("Method", "nMethod", 0)))
        if (!e.value.empty())
            lists.methods.push_back(std::move(e.value));
    if (p.getInt("Status", "nStatus", -1) < 0) {
        p.putInt("Status", "nStatus", 3);
        p.putInt("Status", "1", 200);
        p.putInt("Status", "2", 206);
        p.putInt("Status", "3", 304);
    }
    // The first snapshot predates the status defaults, so a new one is needed.
    const ProfileSnapshot statuses = p.snapshot();
    for (const ProfileSnapshot::Entry &e :
         statuses.numbered("Status", "", statuses.listCount("Status", "nStatus", 0))) {
        // An empty entry counts as 0, and only positive numbers are kept, so the list can be
        // shorter than nStatus.
        const int status = e.value.empty() ? 0 : ini::parseLeadingInt(e.value.view());
        if (status > 0)
            lists.statuses.push_back(status);
    }
    return lists;
}

} // namespace bv
