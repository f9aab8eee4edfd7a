#pragma once

#include "foundation/Tokenizer.h"
#include "logs/LogRecord.h"
#include "logs/ParseSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bv {

// Full parse of the line just read into the tokenizer. Never fails: fields the line does not
// give stay empty or 0. `record` must be fresh or cleared; `tag` is not touched. The tokenizer
// is consumed (NULs are written into its line), so parse a line once per read.
void parseLine(Tokenizer &tokenizer, LogRecord &record);
void parseLine(Tokenizer &tokenizer, LogRecord &record, const ParseSettings &settings);

// Where a full parse takes the texts it keeps. A reader that keeps many records can hand out one
// shared buffer for equal texts instead of a fresh copy each; the texts stay the same.
class FieldTexts
{
public:
    enum Field
    {
        HostName,
        Server,
        User,
        Request,
        Protocol,
        Referer,
        Agent
    };
    virtual RcString text(Field field, const char *bytes, size_t length) = 0;
    virtual ~FieldTexts() = default;
};
// The full parse taking the single-piece texts from `texts` ("-" stays the shared instance).
void parseLine(Tokenizer &tokenizer, LogRecord &record, const ParseSettings &settings,
               FieldTexts &texts);

// Partial parse for pre-filtering: fills only `server`, `request` and `status`. `request` keeps
// its protocol part and `server` is the second field whatever the Server setting.
void parseLineQuick(Tokenizer &tokenizer, LogRecord &record);

// What parseLineQuick gives for an NCSA line, read without touching the line: views into it.
struct QuickFields
{
    std::string_view server;  // the second field as it stands ("-" included)
    std::string_view request; // with its protocol part
    int32_t status = 0;
    // The first three fields are unquoted: each ends at the next blank, as a plain split of the
    // line at blanks would cut it.
    bool plainHead = false;
};
// The same fields as parseLineQuick for an NCSA line (the tokens, quotes and numbers exactly as
// the tokenizer and the partial parse read them), without writing into the line or allocating.
// False for the error-log and comma forms, which the caller hands to parseLineQuick.
bool scanQuickFields(const char *line, size_t length, QuickFields &fields);
// The request token (with its protocol) and the referer of an NCSA line as the full parse
// reads them, views into the line found without writing into it (the log search tests them
// before it parses a line). False for the error-log and comma forms.
struct SearchFields
{
    std::string_view request;
    std::string_view referer;
};
bool scanSearchFields(const char *line, size_t length, SearchFields &fields);

// The date probe of the loader: true when the line carries a usable date; gives its day and,
// for NCSA lines, the size field (0 otherwise).
bool probeDayKey(Tokenizer &tokenizer, DayKey &key, int64_t &size);
bool probeDayKey(Tokenizer &tokenizer, DayKey &key, int64_t &size, const ParseSettings &settings);
// The probe's bracket test on a line where it lies (`length` bytes, line feed included), with
// no copy and no NUL written: true with the day and size exactly when probeDayKey would find
// them in the bracket. False means that probeDayKey must decide (no bracket date, an unusual
// shape): the loader scans the usual lines in its read buffer this way.
bool probeBracketDayInPlace(const char *line, size_t length, DayKey &key, int64_t &size,
                            const ParseSettings &settings);

// The pieces of a line the probe looks at, each NUL-terminated inside the tokenizer's line:
// the first token, the user part (from the third field up to the '[') and the bracket content.
struct ProbeFields
{
    const char *first = "";
    size_t firstLength = 0;
    const char *userPart = "";
    size_t userLength = 0;
    const char *bracket = "";
    size_t bracketLength = 0;
};
// Sets the parser's quotes and splits the line; the tokenizer's cursor ends after the bracket.
ProbeFields splitProbeFields(Tokenizer &tokenizer);

// The three date tests of the probe, usable one by one (the loader judges a file by them).
// The bracket day: day/Mon/year, or year/month/day with a year of 1971 to 2029 and a month of
// 1 to 12. With the TimeZone setting on, the day is that of the converted date and time.
bool bracketDayKey(const char *bracket, DayKey &key, const ParseSettings &settings);
// The error-log date: "weekday Mon day hh:mm:ss year" with all of its items.
bool errorLogDayKey(const char *first, DayKey &key);
// The comma-form day "year/month/day," at the start of the user part.
bool commaDayKey(const char *userPart, DayKey &key);
// True when any of the three tests accepts the line.
bool anyDateTest(Tokenizer &tokenizer, const ParseSettings &settings = parseSettings());

// Date and time of an NCSA bracket, as the full parse reads it: day/Mon/year:hh:mm:ss zone, or
// year/month/day hh:mm:ss zone. Converted to local time when the setting asks and a zone was
// given (never for month 0).
LogDateTime readBracketDateTime(const char *bracket, const ParseSettings &settings);

} // namespace bv
