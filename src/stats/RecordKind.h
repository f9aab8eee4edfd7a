#pragma once

#include <cstdint>

namespace bv {

// What the statistics engine stores in LogRecord::tag of every record it keeps. Kinds are
// selected by a bitwise and with a mask: mask 1 takes Target and TargetError, mask 2 Error and
// TargetError, mask 4 sessions, mask 8 hourly totals.
enum class RecordKind : int32_t
{
    Target = 1,      // a target access with status below 400
    Error = 2,       // not a target, status 400 or above
    TargetError = 3, // a target access with status 400 or above
    Session = 4,     // a Total session record
    HourlyTotal = 8, // a Total hourly record
};

using KindMask = int32_t;
inline constexpr KindMask kTargetMask = 1;
inline constexpr KindMask kErrorMask = 2;
inline constexpr KindMask kSessionMask = 4;
inline constexpr KindMask kHourlyMask = 8;

inline bool kindMatches(int32_t tag, KindMask mask)
{
    return (tag & mask) != 0;
}

// The host class selection of the statistics window (setting Setup/Access).
enum class HostClass : int
{
    AllHosts = 0,
    Global = 1,
    Private = 2
};

} // namespace bv
