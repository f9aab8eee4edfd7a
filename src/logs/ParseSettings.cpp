/*
 * Holds the process-wide parser settings and converts a logged time from its own zone to the local
 * one. The conversion turns the date into a count of days since 1970, adds the shift in seconds
 * and turns the result back, so carries over days, months and years need no special cases.
 */
#include "logs/ParseSettings.h"

#include "platform/LocalZone.h"

namespace bv {

namespace {

ParseSettings g_settings;

// Rounds towards minus infinity, where plain division rounds towards zero: -1 by 12 gives -1, not
// 0. Times before 1970 and months below 1 depend on it.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, which puts the leap day at the very end: 1 March is day 0 of
    // the year, 1 January day 306.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days; 719468 is the number of days from 1 March of year 0 to
    // 1 January 1970.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t &y, int64_t &m, int64_t &d)
{
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

} // namespace

const ParseSettings &parseSettings()
{
    return g_settings;
}

void setParseSettings(bool server, bool timeZone)
{
    g_settings.server = server;
    g_settings.timeZone = timeZone;
    g_settings.localOffset = localStandardOffset();
}

void setParseSettings(const ParseSettings &settings)
{
    g_settings = settings;
}

int64_t zoneOffsetSeconds(int zone)
{
    // Widened first, so that negating the lowest int cannot overflow.
    const int64_t z = zone;
    const int64_t magnitude = z < 0 ? -z : z;
    // Splitting the magnitude keeps hours and minutes apart for both signs: -330 gives 3 hours and
    // 30 minutes, so -12600.
    const int64_t seconds = (magnitude / 100) * 3600 + (magnitude % 100) * 60;
    return z < 0 ? -seconds : seconds;
}

void shiftToLocal(LogDateTime &dt, int zone, int32_t localOffset)
{
    // For a local offset of 32400 and zone -500 the move is 32400 + 18000 = 50400 seconds, so
    // 12:00 becomes 02:00 of the next day.
    const int64_t move = static_cast<int64_t>(localOffset) - zoneOffsetSeconds(zone);
    if (move == 0)
        return;
    // Out-of-range fields (the parse stores what the line says) carry like any other.
    const int64_t monthIndex = static_cast<int64_t>(dt.month) - 1;
    // Month 13 has index 12 and becomes month 1 of the following year.
    const int64_t year = dt.year + floorDiv(monthIndex, 12);
    const int64_t month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    // Counting from the first of the month lets a day beyond its end run on into the next.
    const int64_t days = daysFromCivil(year, month, 1) + dt.day - 1;
    const int64_t seconds =
        days * 86400 + dt.hour * 3600 + dt.minute * 60 + static_cast<int64_t>(dt.second) + move;
    const int64_t newDays = floorDiv(seconds, 86400);
    int64_t rest = seconds - newDays * 86400;
    int64_t y, m, d;
    civilFromDays(newDays, y, m, d);
    dt.year = static_cast<uint16_t>(y);
    dt.month = static_cast<uint8_t>(m);
    dt.day = static_cast<uint8_t>(d);
    dt.hour = static_cast<uint8_t>(rest / 3600);
    rest %= 3600;
    dt.minute = static_cast<uint8_t>(rest / 60);
    dt.second = static_cast<uint8_t>(rest % 60);
}

} // namespace bv
