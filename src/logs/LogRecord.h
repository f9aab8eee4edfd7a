#pragma once

#include "foundation/RcString.h"

#include <compare>
#include <cstdint>
#include <string_view>

namespace bv {

// Date and time of one access, packed as the line gave it. Values are stored without range
// checks; month is 0 when the month name was not recognised.
// Word n of a request as RcString::word(n, ' ') cuts it, and its url's path and query as
// LogRecord::path and query do, without a copy.
std::string_view requestWord(std::string_view request, int n);
std::string_view requestPath(std::string_view request);
std::string_view requestQuery(std::string_view request);

struct LogDateTime
{
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;

    friend bool operator==(const LogDateTime &, const LogDateTime &) = default;
    // Chronological for valid dates: year, month, day, hour, minute, second.
    friend auto operator<=>(const LogDateTime &, const LogDateTime &) = default;
};

// The day of a line as the date probe finds it; the per-day index is sorted by this order.
struct DayKey
{
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;

    friend bool operator==(const DayKey &, const DayKey &) = default;
    friend std::strong_ordering operator<=>(const DayKey &a, const DayKey &b)
    {
        if (auto c = a.year <=> b.year; c != 0)
            return c;
        if (auto c = a.month <=> b.month; c != 0)
            return c;
        return a.day <=> b.day;
    }
};
static_assert(sizeof(DayKey) == 4);

// One parsed log line. The parser fills every field but `tag`, which belongs to the reader
// (the viewer keeps the line's index position there, the statistics pass a class code).
struct LogRecord
{
    int32_t tag = 0;
    uint32_t address = 0; // IPv4 in host order; 0xFFFFFFFF when the client is a name
    RcString hostName;    // set only when the client is given by name
    RcString server;      // remote logname read as server name, or "-"
    RcString user;        // may contain blanks
    LogDateTime dateTime;
    RcString request;   // request line without its protocol, e.g. GET /a.html?x=1
    RcString protocol;  // text after "HTTP/", e.g. 1.1; empty when absent
    int32_t status = 0; // -1 for error-log lines
    int64_t size = 0;   // bytes sent; 64-bit because single responses pass 2 GiB
    int32_t ratio = 0;  // the number after the agent
    RcString referer;   // for error-log lines, the message
    RcString agent;

    // Back to the freshly constructed state (the parse sets hostName only for named hosts).
    void clear() { *this = LogRecord(); }

    // Pieces of `request`, computed on demand.
    RcString method() const { return request.word(0, ' '); }
    RcString url() const { return request.word(1, ' '); }
    RcString path() const { return url().spanBefore("?#"); }
    RcString query() const { return url().afterFirst('?'); }
    // The same pieces as views into `request`, for readers that only compare or copy once.
    std::string_view methodView() const { return requestWord(request.view(), 0); }
    std::string_view urlView() const { return requestWord(request.view(), 1); }
    std::string_view pathView() const { return requestPath(request.view()); }
    std::string_view queryView() const { return requestQuery(request.view()); }

    // Compares everything but `tag`. A host compares by name when either record has one,
    // otherwise by address, so that the relation stays symmetric.
    friend bool operator==(const LogRecord &a, const LogRecord &b);
};

// "Jan" ... "Dec" give 1 ... 12 (exact, case-sensitive); anything else gives 0.
int monthFromName(const char *threeBytes);

} // namespace bv
