#pragma once

#include "foundation/RcString.h"
#include "logs/LogRecord.h"
#include "viewer/SameHost.h"

#include <cstdint>

namespace bv {

// Time of day in seconds, the measure both session passes compare.
inline int32_t secondOfDay(const LogDateTime &t)
{
    return t.hour * 3600 + t.minute * 60 + t.second;
}

// One visitor session of the shown day: accesses of one host, server and user without a pause
// longer than the continuation time.
struct Session
{
    LogDateTime start;
    // Last access; once the merge pass has run, its hour, minute and second hold the magnitude
    // of the span (`span` keeps the sign: logs out of time order give negative spans).
    LogDateTime end;
    uint32_t address = 0xFFFFFFFFu;
    RcString hostName;
    RcString server;
    RcString user;
    int32_t firstRecord = 0; // position of the first record in the day's records
    int32_t extent = 0;      // records from the first up to the last one, others in between
    int32_t count = 0;       // accesses; 0 marks a run merged into an earlier session
    int64_t bytes = 0;
    bool multiHost = false; // joined records of different addresses (under a mask)
    bool visible = true;    // result of the server, user and host-class filters
    int32_t span = 0;       // signed seconds from start to end, set by the merge pass
};

} // namespace bv
