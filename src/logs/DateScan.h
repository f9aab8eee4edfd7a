#pragma once

#include <cstddef>

namespace bv {

// The date texts of log lines, read by hand because every line of every file passes through
// them. Each reader behaves exactly like sscanf with the format named in its comment over the
// NUL-terminated text: same items, same values (%d skips leading white space, takes a sign
// and saturates like strtol before narrowing to int; %c takes any one byte), and returns the
// number of items converted. Where sscanf would return EOF (the text ends before the first
// item) these return 0. `maxItems` stops early when the caller needs only the first items.
struct ScannedDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zone = 0;               // ±hhmm as written
    char monthName[3] = {};     // the three month letters
    char separator = 0;         // the byte between date and time
    const char *word = nullptr; // the leading word of the error-log form (at most 255 bytes)
    size_t wordLength = 0;
};

// "%d/%c%c%c/%d%c%d:%d:%d %d": day, month letters, year, separator, hour, minute, second, zone
// (10 items; the first 5 are "%d/%c%c%c/%d").
int scanNamedDateTime(const char *text, ScannedDate &out, int maxItems = 10);
// "%d/%d/%d%c%d:%d:%d %d": year, month, day, separator, hour, minute, second, zone (8 items;
// the first 3 are "%d/%d/%d", which counts the same as "%d/%d/%d,").
int scanNumericDateTime(const char *text, ScannedDate &out, int maxItems = 8);
// "%255s %c%c%c %d %d:%d:%d %d": weekday word, month letters, day, hour, minute, second,
// year (9 items).
int scanErrorLogDate(const char *text, ScannedDate &out);
// "%d/%d/%d, %d:%d:%d": year, month, day, hour, minute, second (6 items).
int scanCommaDateTime(const char *text, ScannedDate &out);

} // namespace bv
