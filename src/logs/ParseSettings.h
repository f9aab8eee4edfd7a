#pragma once

#include "logs/LogRecord.h"

#include <cstdint>

namespace bv {

// The two viewer settings that steer the line parser, copied into memory when the settings are
// loaded or saved, plus the local zone offset that the conversion needs.
struct ParseSettings
{
    // Setup/Server: keep the second field of NCSA lines as the server name.
    bool server = true;
    // Setup/TimeZone: convert server times to the local time of this computer.
    bool timeZone = false;
    // Standard offset of the local zone, seconds east of UTC (read when the flags are set).
    int32_t localOffset = 0;

    friend bool operator==(const ParseSettings &, const ParseSettings &) = default;
};

// The process-wide flags every parse uses unless it is given its own. They are set on the
// window thread only, between parses.
const ParseSettings &parseSettings();
// Sets the flags and reads the local zone's standard offset anew (TZ included).
void setParseSettings(bool server, bool timeZone);
void setParseSettings(const ParseSettings &settings);

// Seconds east of UTC of a zone written as ±hhmm.
int64_t zoneOffsetSeconds(int zone);

// Moves the date and time by (localOffset - zone offset) seconds, carrying into minute, hour,
// day, month and year; nothing changes when the move is 0. The caller leaves month 0 alone.
void shiftToLocal(LogDateTime &dateTime, int zone, int32_t localOffset);

} // namespace bv
