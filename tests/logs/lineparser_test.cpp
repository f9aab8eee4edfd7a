/*
 * Checks the ways a log line is read: the full parse into a record, the partial parse, the date
 * probes that yield only a day and a size, and the scans that work on the line's bytes without a
 * tokenizer. Tables of lines pin the results as tab-separated text. Random changes of typical
 * lines then check the faster readers against the slower ones, which serve as the reference.
 * Further tests cover the record's own methods, damaged or huge input, and the host field. Each
 * read starts from its own tokenizer, since reading tokens moves it along the line.
 */
#include "foundation/Ipv4.h"
#include "logs/LineParser.h"
#include "logs/RecordText.h"
#include "support/ProcessState.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace {

using bv::DayKey;
using bv::LogRecord;
using bv::ParseSettings;
using bv::Tokenizer;

// Offsets are in seconds east of UTC, so nine hours are 32400.
constexpr int32_t kJst = 9 * 3600;

// Sets all three values together, so that a test states its settings in full and does not depend
// on the defaults.
ParseSettings settingsWith(bool server, bool timeZone, int32_t localOffset)
{
    ParseSettings s;
    s.server = server;
    s.timeZone = timeZone;
    s.localOffset = localOffset;
    return s;
}

// Works on a new record each time, so a field that the line lacks shows its empty value and not
// one left from an earlier line.
LogRecord parsed(const std::string &line, const ParseSettings &settings = ParseSettings())
{
    Tokenizer t;
    t.setLine(line.data(), line.size());
    LogRecord r;
    bv::parseLine(t, r, settings);
    return r;
}

// Prints the parsed record as one text, which lets a table row state all fields at once and a
// failure show them side by side.
std::string fullText(const std::string &line, const ParseSettings &settings = ParseSettings())
{
    return bv::recordFieldsText(parsed(line, settings));
}

// Prints only the server, request and status; the other fields of the record are not part of what
// the partial parse is tested for.
std::string quickText(const std::string &line)
{
    Tokenizer t;
    t.setLine(line.data(), line.size());
    LogRecord r;
    bv::parseLineQuick(t, r);
    return bv::quickFieldsText(r);
}

std::string probeText(const std::string &line, const ParseSettings &settings = ParseSettings())
{
    Tokenizer t;
    t.setLine(line.data(), line.size());
    DayKey key;
    // Starts at -1 so that a probe which succeeds without setting the size shows up, as the rows
    // expect 0 for lines that have none.
    int64_t size = -1;
    const bool ok = bv::probeDayKey(t, key, size, settings);
    return bv::probeResultText(ok, key, size);
}

const char kCombined[] = "127.0.0.1 - frank [10/Oct/2000:13:55:36 -0700] \"GET /apache_pb.gif "
                         "HTTP/1.0\" 200 2326 \"http://www.example.com/start.html\" "
                         "\"Mozilla/4.08 [en] (Win98; I ;Nav)\"\n";
// The full parse turns this into the request "error /export/home/live/ap/htdocs/test", from the
// level and the text after the message's first colon. The text before that colon becomes the
// referer, and the status is -1. Without a colon the whole message is the referer and the request
// stays empty.
const char kErrorLog[] = "[Wed Oct 11 14:32:52 2000] [error] [client 127.0.0.1] client denied by "
                         "server configuration: /export/home/live/ap/htdocs/test\n";
// The date in the third field marks this form. The method, path and parameters near the end are
// joined to "GET /index.htm?a=1", and of the numbers 15, 300 and 4000 the last is the size.
const char kComma[] = "192.0.2.1, -, 2003/10/10, 12:00:00, W3SVC1, WWW, 10.0.0.1, 15, 300, 4000, "
                      "200, 0, GET, /index.htm, a=1,\n";

// Holds a NUL inside the last quoted field, so a string must be built from it with the array's
// size; built from the pointer alone it would end at the x.
const char kControls[] = "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /\x01 HTTP/1.0\" 200 1 "
                         "\"a\tb\" \"x\0y\"\n";

// ---------------------------------------------------------------------------------------------
// Full parse

struct FullCase
{
    const char *name;
    // A std::string and not a pointer, because one of the lines contains a NUL and has to keep its
    // full length.
    std::string line;
    ParseSettings settings;
    const char *expected; // recordFieldsText of the result
};

class FullParse : public ::testing::TestWithParam<FullCase>
{
};

TEST_P(FullParse, Fields)
{
    EXPECT_EQ(fullText(GetParam().line, GetParam().settings), GetParam().expected);
}

// Objects at namespace scope in one source are initialised in the order they are defined, so these
// settings have to stand above the tables that copy them.
const ParseSettings kDefault;
const ParseSettings kNoServer = settingsWith(false, false, 0);
// The zone settings differ only in the local offset: 32400, 0 and 3600 seconds. Between them,
// conversions carry both forward and back over the ends of days, months and years.
const ParseSettings kZoneJst = settingsWith(true, true, kJst);
const ParseSettings kZoneUtc = settingsWith(true, true, 0);
const ParseSettings kZoneCet = settingsWith(true, true, 3600);

const FullCase kFullCases[] = {
    {"Combined", kCombined, kDefault,
     "127.0.0.1\t\t-\tfrank\t2000/10/10 13:55:36\tGET /apache_pb.gif\t1.0\t200\t2326\t0\t"
     "http://www.example.com/start.html\tMozilla/4.08 [en] (Win98; I ;Nav)"},
    {"CombinedWithRatio",
     "10.1.2.3 www bob [01/Jan/2004:00:00:00 +0900] \"GET / HTTP/1.1\" 200 5 "
     "\"-\" \"UA\" 85\n",
     kDefault, "10.1.2.3\t\twww\tbob\t2004/01/01 00:00:00\tGET /\t1.1\t200\t5\t85\t-\tUA"},
    {"UserWithBlanks",
     "192.0.2.1 www john smith [10/Oct/2000:13:55:36 +0900] \"GET /a HTTP/1.1\" "
     "304 - \"-\" \"-\"\n",
     kDefault, "192.0.2.1\t\twww\tjohn smith\t2000/10/10 13:55:36\tGET /a\t1.1\t304\t0\t0\t-\t-"},
    {"UserWithManyBlanks", "192.0.2.1 - a  b\tc [10/Oct/2000:13:55:36 +0900] \"GET /\" 200 1\n",
     kDefault, "192.0.2.1\t\t-\ta b c\t2000/10/10 13:55:36\tGET /\t\t200\t1\t0\t\t"},
    {"Common", "192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 100\n", kDefault,
     "192.0.2.1\t\t-\t-\t2000/10/10 13:55:36\tGET /\t1.0\t200\t100\t0\t\t"},
    {"NamedHost", "host.example.com - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\n",
     kDefault,
     "255.255.255.255\thost.example.com\t-\t-\t2000/10/10 13:55:36\tGET /\t1.0\t200\t1\t0\t\t"},
    {"RequestWithoutProtocol", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /\t\t200\t1\t0\t\t"},
    {"LastBlankNotBeforeHttp",
     "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1 x\" 200 1\n", kDefault,
     "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /a HTTP/1.1 x\t\t200\t1\t0\t\t"},
    {"HttpsIsNoProtocolCut", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTPS/1\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /a HTTPS/1\t\t200\t1\t0\t\t"},
    {"HttpWithoutVersion", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /a\t\t200\t1\t0\t\t"},
    {"OtherProtocolVersion", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/2.0\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /a\t2.0\t200\t1\t0\t\t"},
    {"StatusAndSizeDash", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" - -\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /\t1.0\t0\t0\t0\t\t"},
    {"SizeAbove2GiB",
     "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /iso HTTP/1.1\" 200 5000000000\n", kDefault,
     "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /iso\t1.1\t200\t5000000000\t0\t\t"},
    {"MissingFields", "192.0.2.1 - -\n", kDefault,
     "192.0.2.1\t\t-\t-\t0000/00/00 00:00:00\t\t\t0\t0\t0\t\t"},
    {"EmptyLine", "\n", kDefault, "255.255.255.255\t\t\t\t0000/00/00 00:00:00\t\t\t0\t0\t0\t\t"},
    {"ServerSettingOff", kCombined, kNoServer,
     "127.0.0.1\t\t-\tfrank\t2000/10/10 13:55:36\tGET /apache_pb.gif\t1.0\t200\t2326\t0\t"
     "http://www.example.com/start.html\tMozilla/4.08 [en] (Win98; I ;Nav)"},
    {"ServerSettingOffHidesName",
     "1.2.3.4 www - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\n", kNoServer,
     "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /\t1.0\t200\t1\t0\t\t"},
    {"MonthInOtherCase", "1.2.3.4 - - [10/oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2000/00/10 13:55:36\tGET /\t1.0\t200\t1\t0\t\t"},
    {"YearFirstDate", "1.2.3.4 - - [2003/10/10 12:00:00 +0900] \"GET / HTTP/1.0\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2003/10/10 12:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"YearFirstOutsideProbeRange",
     "1.2.3.4 - - [2030/01/01 12:00:00 +0900] \"GET / HTTP/1.0\" 200 1\n", kDefault,
     "1.2.3.4\t\t-\t-\t2030/01/01 12:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ControlBytesInQuotedFields", std::string(kControls, sizeof kControls - 1), kDefault,
     "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /\\x01\t1.0\t200\t1\t0\ta\\x09b\tx\\x00y"},
    // Zone conversion
    {"ZoneCarriesIntoNewYear",
     "1.2.3.4 - - [31/Dec/2003:20:00:00 -0500] \"GET / HTTP/1.0\" 200 1\n", kZoneJst,
     "1.2.3.4\t\t-\t-\t2004/01/01 10:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneWithHalfHour", "1.2.3.4 - - [10/Oct/2000:13:55:36 +0530] \"GET / HTTP/1.0\" 200 1\n",
     kZoneJst, "1.2.3.4\t\t-\t-\t2000/10/10 17:25:36\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneBackIntoOldYear", "1.2.3.4 - - [01/Jan/2004:01:00:00 +0900] \"GET / HTTP/1.0\" 200 1\n",
     kZoneUtc, "1.2.3.4\t\t-\t-\t2003/12/31 16:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneIntoLeapDay", "1.2.3.4 - - [28/Feb/2004:23:30:00 +0000] \"GET / HTTP/1.0\" 200 1\n",
     kZoneCet, "1.2.3.4\t\t-\t-\t2004/02/29 00:30:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneOverFebruaryEnd", "1.2.3.4 - - [28/Feb/2003:23:30:00 +0000] \"GET / HTTP/1.0\" 200 1\n",
     kZoneCet, "1.2.3.4\t\t-\t-\t2003/03/01 00:30:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneBackOverMonthStart",
     "1.2.3.4 - - [01/Mar/2000:00:10:00 +0100] \"GET / HTTP/1.0\" 200 1\n", kZoneUtc,
     "1.2.3.4\t\t-\t-\t2000/02/29 23:10:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneYearFirst", "1.2.3.4 - - [2003/12/31 20:00:00 -0500] \"GET / HTTP/1.0\" 200 1\n",
     kZoneJst, "1.2.3.4\t\t-\t-\t2004/01/01 10:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneEqualToLocalLeavesFieldsAlone",
     "1.2.3.4 - - [10/Oct/2000:25:61:61 +0900] \"GET / HTTP/1.0\" 200 1\n", kZoneJst,
     "1.2.3.4\t\t-\t-\t2000/10/10 25:61:61\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneMissingKeepsTime", "1.2.3.4 - - [10/Oct/2000:13:55:36] \"GET / HTTP/1.0\" 200 1\n",
     kZoneJst, "1.2.3.4\t\t-\t-\t2000/10/10 13:55:36\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneWithUnknownMonthKeepsTime",
     "1.2.3.4 - - [31/dec/2003:20:00:00 -0500] \"GET / HTTP/1.0\" 200 1\n", kZoneJst,
     "1.2.3.4\t\t-\t-\t2003/00/31 20:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    {"ZoneOffKeepsTime", "1.2.3.4 - - [31/Dec/2003:20:00:00 -0500] \"GET / HTTP/1.0\" 200 1\n",
     kDefault, "1.2.3.4\t\t-\t-\t2003/12/31 20:00:00\tGET /\t1.0\t200\t1\t0\t\t"},
    // Error-log form
    {"ErrorLog", kErrorLog, kDefault,
     "127.0.0.1\t\t-\t-\t2000/10/11 14:32:52\terror /export/home/live/ap/htdocs/test\t\t-1\t0\t0\t"
     "client denied by server configuration\t"},
    {"ErrorLogWithoutColon",
     "[Wed Oct 11 14:32:52 2000] [error] [client 192.0.2.9] no colon here\n", kDefault,
     "192.0.2.9\t\t-\t-\t2000/10/11 14:32:52\t\t\t-1\t0\t0\tno colon here\t"},
    {"ErrorLogColonAtEnd",
     "[Wed Oct 11 14:32:52 2000] [error] [client 192.0.2.9] File does not exist:\r\n", kDefault,
     "192.0.2.9\t\t-\t-\t2000/10/11 14:32:52\t\t\t-1\t0\t0\tFile does not exist:\t"},
    {"ErrorLogCutAtFirstColon", "[Wed Oct 11 14:32:52 2000] [notice] [client 192.0.2.9] a: b: c\n",
     kDefault, "192.0.2.9\t\t-\t-\t2000/10/11 14:32:52\tnotice b: c\t\t-1\t0\t0\ta\t"},
    {"ErrorLogNamedClient", "[Wed Oct 11 14:32:52 2000] [error] [client host.example] x: /y\n",
     kDefault,
     "255.255.255.255\thost.example\t-\t-\t2000/10/11 14:32:52\terror /y\t\t-1\t0\t0\tx\t"},
    {"ErrorLogShortDate", "[Wed Oct 11] [error] [client 192.0.2.9] m\n", kDefault,
     "192.0.2.9\t\t-\t-\t0000/10/11 00:00:00\t\t\t-1\t0\t0\tm\t"},
    {"ErrorLogNoZoneConversion", kErrorLog, kZoneUtc,
     "127.0.0.1\t\t-\t-\t2000/10/11 14:32:52\terror /export/home/live/ap/htdocs/test\t\t-1\t0\t0\t"
     "client denied by server configuration\t"},
    // Comma form
    {"Comma", kComma, kDefault,
     "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /index.htm?a=1\t\t200\t4000\t0\t\t"},
    {"CommaKeepsServerWhenSettingOff", kComma, kNoServer,
     "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /index.htm?a=1\t\t200\t4000\t0\t\t"},
    {"CommaNoZoneConversion", kComma, kZoneUtc,
     "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /index.htm?a=1\t\t200\t4000\t0\t\t"},
    {"CommaParametersDash",
     "host.example, alice, 2003/10/10, 12:00:00, W3SVC1, WWW, 10.0.0.1, 15, 300, 4000, 404, 2, "
     "GET, /x.htm, -,\n",
     kDefault,
     "255.255.255.255\thost.example\tWWW\talice\t2003/10/10 12:00:00\tGET /x.htm\t\t404\t4000\t0\t"
     "\t"},
    {"CommaFieldWithoutCommaKeepsLastByte",
     "192.0.2.1, -, 2003/10/10, 12:00:00, W3SVC1, WWW 10.0.0.1, 15, 300, 4000, 200, 0, GET, /i, "
     "q\n",
     kDefault, "192.0.2.1\t\tWWW\t-\t2003/10/10 12:00:00\tGET /i?q\t\t200\t4000\t0\t\t"},
    {"CommaTruncated", "192.0.2.1, bob, 2003/10/10, 12:00:00,\n", kDefault,
     "192.0.2.1\t\t\tbob\t2003/10/10 12:00:00\t \t\t0\t0\t0\t\t"},
};

// The case names become part of the test names, so they must be unique within a table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Lines, FullParse, ::testing::ValuesIn(kFullCases), bv::test::CaseName());

// ---------------------------------------------------------------------------------------------
// Partial parse

struct QuickCase
{
    const char *name;
    // A plain pointer, so a line in this table ends at its first NUL; a case with a NUL inside
    // would need a string with a length.
    const char *line;
    const char *expected; // server, request, status
};

class QuickParse : public ::testing::TestWithParam<QuickCase>
{
};

TEST_P(QuickParse, Fields)
{
    EXPECT_EQ(quickText(GetParam().line), GetParam().expected);
}

const QuickCase kQuickCases[] = {
    {"CombinedKeepsProtocol", kCombined, "-\tGET /apache_pb.gif HTTP/1.0\t200"},
    {"SecondFieldIsServer",
     "1.2.3.4 www john smith [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 404 1\n",
     "www\tGET /a HTTP/1.1\t404"},
    {"StatusDash", "1.2.3.4 www - [10/Oct/2000:13:55:36 -0700] \"GET /\" - -\n", "www\tGET /\t0"},
    {"NoBracket", "1.2.3.4 www -\n", "www\t\t0"},
    {"ErrorLog", kErrorLog, "-\terror /export/home/live/ap/htdocs/test\t-1"},
    {"ErrorLogWithoutColon", "[Wed Oct 11 14:32:52 2000] [warn] [client 1.2.3.4] no colon\n",
     "-\t\t-1"},
    {"Comma", kComma, "WWW\tGET /index.htm?a=1\t200"},
};

INSTANTIATE_TEST_SUITE_P(Lines, QuickParse, ::testing::ValuesIn(kQuickCases), bv::test::CaseName());

// The partial parse takes no settings argument, so the guard is what could bring the server-off
// setting to it. With that setting the full parse shows "-" for "www"; here the name has to
// remain.
TEST(QuickParse, IgnoresTheServerSetting)
{
    const bv::test::ParseSettingsGuard parse(kNoServer);
    EXPECT_EQ(quickText("1.2.3.4 www - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 1\n"),
              "www\tGET /\t200");
}

// Up to four random changes of a line, each setting, inserting or erasing bytes: a changed
// byte is one of `specials`, or one time in eight `randomByte()`.
void mutate(std::string &line, std::mt19937 &rng, std::string_view specials,
            const std::function<char()> &randomByte)
{
    // Gives 0 to 4 changes. With 0 the seed goes through as it is, which keeps well-formed lines
    // in the mix.
    const int mutations = static_cast<int>(rng() % 5);
    for (int k = 0; k < mutations; ++k) {
        // An index within the line, or 0 for an empty one, so the remainder is never taken by
        // zero. `specials` must not be empty for the same reason.
        const size_t at = line.empty() ? 0 : rng() % line.size();
        const char c = rng() % 8 == 0 ? randomByte() : specials[rng() % specials.size()];
        switch (rng() % 3) {
        case 0:
            if (!line.empty())
                line[at] = c;
            break;
        case 1:
            // Position 0 of an empty line is valid for an insertion, so a line that was erased
            // completely can grow again.
            line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        default:
            // Removes one to four bytes, fewer at the end of the line, where erase clips the
            // count. On an empty line it removes nothing.
            line.erase(at, 1 + rng() % 4);
            break;
        }
    }
}

// The constant-line scan gives what the partial parse gives, for every NCSA line, and declines
// exactly the error-log and comma forms.
TEST(QuickParse, ScanAgreesWithThePartialParse)
{
    // Two of the ten seeds are the forms the scan has to decline. The others include an escaped
    // quote, an extra bracket, a request without quotes and lines with nothing in them.
    const std::string seeds[] = {
        kCombined,
        "1.2.3.4 www john smith [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 404 1\n",
        "h - - [10/Oct/2000:13:55:36 -0700] \"GET /a\\\" b\" 200 5 \"r\" \"a\"\n",
        "h s u [x] [10/Oct/2000] GET /plain 301\n",
        "h s u [10/Oct/2000] \"\" \" 200\"\n",
        kErrorLog,
        kComma,
        "",
        "\n",
    };
    // A fixed seed, so a failing line comes up again at the same round of the next run.
    std::mt19937 rng(2024);
    // Becomes a string_view that ends before the closing NUL, so NUL bytes get into a line only
    // through the random byte function.
    const char specials[] = "[]\"\\ \t/,-+0123456789:.?#";
    // Counts the lines that were really compared; without it the test would also pass if the scan
    // declined nearly everything.
    int scanned = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string line = seeds[rng() % std::size(seeds)];
        mutate(line, rng, specials, [&rng] { return static_cast<char>(rng()); });
        Tokenizer t;
        t.setLine(line.data(), line.size());
        LogRecord r;
        bv::parseLineQuick(t, r);
        bv::QuickFields f;
        const bool ncsa = bv::scanQuickFields(line.data(), line.size(), f);
        // Works out the comma form on its own, apart from the scan: the third field has slashes at
        // offsets 4 and 7, as in 2003/10/10. The length is tested first so that both offsets lie
        // inside the token.
        const bool commaShape = [&] {
            Tokenizer w;
            w.setLine(line.data(), line.size());
            // Lets a quoted or bracketed stretch count as one field, so blanks inside it do not
            // shift which field is the third.
            w.setQuotes("\"[", "\"]");
            w.nextToken();
            w.nextToken();
            const char *third = w.nextToken();
            return w.tokenLength() >= 10 && third[4] == '/' && third[7] == '/';
        }();
        // A line that starts with a bracket is taken as the error-log form. An empty line is
        // neither that nor the comma form, so the scan must accept it.
        const bool expectNcsa = !(!line.empty() && line[0] == '[') && !commaShape;
        ASSERT_EQ(ncsa, expectNcsa) << line;
        if (!ncsa)
            continue;
        ++scanned;
        // When the scan reports a plain head, its server must be the second word of a simple
        // split, and the third word must not look like a date.
        if (f.plainHead) {
            // Then the first fields are what a plain split at blanks gives.
            std::vector<std::string> words;
            std::string word;
            // The blank added at the end closes the last word, which would otherwise never reach
            // the list.
            for (char c : line + " ") {
                // Control bytes and NUL separate words just as a blank does. The cast keeps bytes
                // above 0x7F from being negative and counting as blanks.
                if (static_cast<unsigned char>(c) <= 0x20) {
                    if (!word.empty())
                        words.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            // Fills up with empty strings, so a line of fewer than three words can still be
            // indexed and is expected to give an empty server.
            words.resize(3);
            ASSERT_EQ(f.server, words[1]) << line;
            ASSERT_FALSE(words[2].size() >= 10 && words[2][4] == '/' && words[2][7] == '/') << line;
        }
        // From here on the scan is held against the record of the partial parse, whether or not
        // the head was plain.
        ASSERT_EQ(f.server, r.server.view()) << line;
        ASSERT_EQ(f.request, r.request.view()) << line;
        ASSERT_EQ(f.status, r.status) << line;
        // The search's scan reads the request and referer of the full parse.
        bv::SearchFields s;
        ASSERT_TRUE(bv::scanSearchFields(line.data(), line.size(), s)) << line;
        Tokenizer full;
        full.setLine(line.data(), line.size());
        LogRecord whole;
        bv::parseLine(full, whole);
        ASSERT_EQ(s.referer, whole.referer.view()) << line;
        // The search's request may still carry the protocol that the full parse cuts off, so only
        // the leading part is compared. If the scan's request were the shorter one, substr would
        // return less and the comparison would fail.
        ASSERT_EQ(s.request.substr(0, whole.request.size()), whole.request.view()) << line;
    }
    // Half of the rounds is the floor; two seeds in ten are declined unless a change turns them
    // into another form.
    EXPECT_GT(scanned, 20000);
}

// The probe in place agrees with the tokenizer's probe wherever it answers, and answers for
// the usual lines.
TEST(Probe, InPlaceAgreesWithTheTokenizerProbe)
{
    // Some lines aim at where a bracketed field starts and ends: an escaped closing bracket, a
    // bracket opened inside the user part and a first field in quotes.
    const std::string seeds[] = {
        kCombined,
        "1.2.3.4 www john smith [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 404 1\n",
        "h - - [10/Oct/2000:13:55:36 -0700] \"GET /a\\\" b\" 200 5 \"r\" \"a\"\n",
        "h - - [10/Oct/2000:13:55:36 +0900\\] x] \"GET /\" 200 77\n",
        "\"h h\" [i - [2001/02/03 04:05:06] \"GET /\" 200 12\r\n",
        "h s u [x] [10/Oct/2000] GET /plain 301\n",
        kErrorLog,
        kComma,
        "",
        "\n",
    };
    // Used in turn, so the in-place probe is checked both with the day as written and with the day
    // after zone conversion.
    const ParseSettings settings[] = {kDefault, kZoneJst};
    std::mt19937 rng(1802);
    const char specials[] = "[]\"\\ \t\r/,-+0123456789:.?#";
    int answered = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string line = seeds[rng() % std::size(seeds)];
        // Half of these random bytes are NUL, far more than chance would give, to test that both
        // probes treat a NUL within the line alike.
        mutate(line, rng, specials, [&rng] { return static_cast<char>(rng() % 2 ? 0 : rng()); });
        const ParseSettings &s = settings[i % 2];
        bv::DayKey inPlace, probed;
        int64_t inPlaceSize = -1, probedSize = -1;
        // False means that the in-place probe gives no answer, not that the line has no date, so
        // such lines are passed over and only the answers are compared.
        if (!bv::probeBracketDayInPlace(line.data(), line.size(), inPlace, inPlaceSize, s))
            continue;
        ++answered;
        Tokenizer t;
        t.setLine(line.data(), line.size());
        // An answer in place is allowed only where the tokenizer's probe finds a date too; a line
        // that one accepts and the other rejects fails here.
        ASSERT_TRUE(bv::probeDayKey(t, probed, probedSize, s)) << line;
        ASSERT_TRUE(inPlace == probed) << line;
        ASSERT_EQ(inPlaceSize, probedSize) << line;
    }
    // Makes sure that declining is the exception: at least a quarter of the changed lines has to
    // be answered in place.
    EXPECT_GT(answered, 10000);
}

// A reader's shared texts change no field of the full parse, in any of the line forms.
TEST(FullParse, TextsFromTheReaderGiveTheSameRecord)
{
    // Stands in for a reader that supplies the text of fields. It returns the same bytes it is
    // given, so any difference in the record comes from the path through the parser.
    struct CountingTexts : bv::FieldTexts
    {
        // Shows that the parser really asked for texts; if it ignored the argument, the two
        // records would be equal and prove nothing.
        int calls = 0;
        bv::RcString text(Field, const char *bytes, size_t length) override
        {
            ++calls;
            return bv::RcString(bytes, length);
        }
    } texts;
    const std::string lines[] = {
        kCombined,
        kErrorLog,
        kComma,
        "1.2.3.4 www john smith [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/2.0\" 404 1\n",
        "host.example.jp - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 - \"-\" \"-\"\n",
        "[Wed Oct 11 14:32:52 2000] [warn] [client 1.2.3.4] no colon\n",
        "",
    };
    // The second settings switch the server name off and the zone conversion on, so the branches
    // that depend on them run with supplied texts as well.
    for (const ParseSettings &settings : {ParseSettings(), settingsWith(false, true, kJst)}) {
        for (const std::string &line : lines) {
            Tokenizer a, b;
            a.setLine(line.data(), line.size());
            b.setLine(line.data(), line.size());
            LogRecord plain, shared;
            bv::parseLine(a, plain, settings);
            bv::parseLine(b, shared, settings, texts);
            EXPECT_EQ(plain, shared) << line;
            // Equality passes over the address of a named host, while the printed fields include
            // it, so both comparisons are needed.
            EXPECT_EQ(bv::recordFieldsText(plain), bv::recordFieldsText(shared)) << line;
        }
    }
    EXPECT_GT(texts.calls, 10);
}

// ---------------------------------------------------------------------------------------------
// Date probe

struct ProbeCase
{
    const char *name;
    const char *line;
    ParseSettings settings;
    // Reads "OK", the day and the size with tabs between them, or "FAIL" alone when the probe
    // finds no date.
    const char *expected;
};

class Probe : public ::testing::TestWithParam<ProbeCase>
{
};

TEST_P(Probe, Result)
{
    EXPECT_EQ(probeText(GetParam().line, GetParam().settings), GetParam().expected);
}

// A year-first date in brackets counts from 1971 to 2029 and with months 1 to 12; the rows stand
// on both sides of each limit. The full parse has no such range and shows 2030/01/01 as written. A
// month name in another case still gives a day, with month 0. The comma and error-log forms report
// size 0, even though the comma line contains 4000.
const ProbeCase kProbeCases[] = {
    {"Combined", kCombined, kDefault, "OK\t2000/10/10\t2326"},
    {"UserWithBlanks", "1.2.3.4 - john smith [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 77\n",
     kDefault, "OK\t2000/10/10\t77"},
    {"SizeDash", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 304 -\n", kDefault,
     "OK\t2000/10/10\t0"},
    {"SizeAbove2GiB", "1.2.3.4 - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 3000000000\n",
     kDefault, "OK\t2000/10/10\t3000000000"},
    {"MonthInOtherCase", "1.2.3.4 - - [10/oct/2000:13:55:36 -0700] \"GET /\" 200 5\n", kDefault,
     "OK\t2000/00/10\t5"},
    {"DayOnly", "1.2.3.4 - - [10/Oct/2000] \"GET /\" 200 5\n", kDefault, "OK\t2000/10/10\t5"},
    {"YearFirst", "1.2.3.4 - - [2003/10/10 12:00:00 +0900] \"GET /\" 200 5\n", kDefault,
     "OK\t2003/10/10\t5"},
    {"YearFirstLastYear", "1.2.3.4 - - [2029/12/31 12:00:00] \"GET /\" 200 5\n", kDefault,
     "OK\t2029/12/31\t5"},
    {"YearFirstFirstYear", "1.2.3.4 - - [1971/01/01 12:00:00] \"GET /\" 200 5\n", kDefault,
     "OK\t1971/01/01\t5"},
    {"YearFirst2030", "1.2.3.4 - - [2030/01/01 12:00:00] \"GET /\" 200 5\n", kDefault, "FAIL"},
    {"YearFirst1970", "1.2.3.4 - - [1970/12/31 12:00:00] \"GET /\" 200 5\n", kDefault, "FAIL"},
    {"YearFirstMonth13", "1.2.3.4 - - [2003/13/01 12:00:00] \"GET /\" 200 5\n", kDefault, "FAIL"},
    {"YearFirstMonth0", "1.2.3.4 - - [2003/00/01 12:00:00] \"GET /\" 200 5\n", kDefault, "FAIL"},
    {"NoDateInBracket", "1.2.3.4 - - [hello] \"GET /\" 200 5\n", kDefault, "FAIL"},
    {"ErrorLog", kErrorLog, kDefault, "OK\t2000/10/11\t0"},
    {"ErrorLogWithoutYear", "[Wed Oct 11 14:32:52] [error] [client 1.2.3.4] x\n", kDefault, "FAIL"},
    {"Comma", kComma, kDefault, "OK\t2003/10/10\t0"},
    {"CommaLikeUserPart", "a b 2003/10/10 x\n", kDefault, "OK\t2003/10/10\t0"},
    {"Garbage", "hello world\n", kDefault, "FAIL"},
    {"EmptyLine", "\n", kDefault, "FAIL"},
    {"BlankLine", "   \t \r\n", kDefault, "FAIL"},
    // With the conversion on, the probe gives the day the converted record shows.
    {"ZoneNewYear", "1.2.3.4 - - [31/Dec/2003:20:00:00 -0500] \"GET /\" 200 5\n", kZoneJst,
     "OK\t2004/01/01\t5"},
    {"ZoneHalfHourCrossesMidnight", "1.2.3.4 - - [31/Dec/2003:23:40:00 -0030] \"GET /\" 200 5\n",
     kZoneUtc, "OK\t2004/01/01\t5"},
    {"ZoneYearFirst", "1.2.3.4 - - [2003/12/31 20:00:00 -0500] \"GET /\" 200 5\n", kZoneJst,
     "OK\t2004/01/01\t5"},
    {"ZoneUnknownMonthKeepsDay", "1.2.3.4 - - [31/dec/2003:20:00:00 -0500] \"GET /\" 200 5\n",
     kZoneJst, "OK\t2003/00/31\t5"},
    {"ZoneMissingKeepsDay", "1.2.3.4 - - [31/Dec/2003:20:00:00] \"GET /\" 200 5\n", kZoneJst,
     "OK\t2003/12/31\t5"},
    {"ZoneOff", "1.2.3.4 - - [31/Dec/2003:20:00:00 -0500] \"GET /\" 200 5\n", kDefault,
     "OK\t2003/12/31\t5"},
};

INSTANTIATE_TEST_SUITE_P(Lines, Probe, ::testing::ValuesIn(kProbeCases), bv::test::CaseName());

TEST(Probe, DayMatchesConvertedRecordForEveryZone)
{
    // Random dates with random zones, where the day must be the one the full parse arrives at.
    // Conversion can move it by a day either way, so months and years get crossed too.
    std::mt19937 rng(7);
    const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 3000; ++i) {
        // Hours run from -12 to 14, and the minutes below are 0, 15, 30 or 45.
        const int zoneHours = static_cast<int>(rng() % 27) - 12;
        const int zoneMinutes = static_cast<int>(rng() % 4) * 15;
        // The minutes take the sign of the hours: -5 hours and 30 minutes give -500 - 30 = -530.
        // Adding them instead would give -470, which is no zone.
        const int zone = zoneHours * 100 + (zoneHours < 0 ? -zoneMinutes : zoneMinutes);
        char line[200];
        // The format %+05d always writes the sign and four digits, so -530 becomes "-0530". Days
        // stop at 28 to be valid in each month, and the years 1999 to 2006 include the leap years
        // 2000 and 2004.
        std::snprintf(line, sizeof line,
                      "1.2.3.4 - - [%02d/%s/%d:%02d:%02d:%02d %+05d] \"GET /\" 200 5\n",
                      1 + static_cast<int>(rng() % 28), months[rng() % 12],
                      1999 + static_cast<int>(rng() % 8), static_cast<int>(rng() % 24),
                      static_cast<int>(rng() % 60), static_cast<int>(rng() % 60), zone);
        // The local offset is drawn to the second and not in quarter hours, so the converted time
        // may fall on any second next to midnight.
        const ParseSettings s =
            settingsWith(true, true, static_cast<int32_t>(rng() % 50401) - 12 * 3600);
        Tokenizer t;
        t.setLine(line, std::strlen(line));
        DayKey key;
        int64_t size = 0;
        ASSERT_TRUE(bv::probeDayKey(t, key, size, s)) << line;
        const LogRecord r = parsed(line, s);
        // DayKey takes day, month and year in that order. The parentheses keep the macro from
        // splitting its arguments at the commas inside the braces.
        ASSERT_EQ(key, (DayKey{r.dateTime.day, r.dateTime.month, r.dateTime.year})) << line;
    }
}

TEST(Probe, DateTestsOneByOne)
{
    struct Row
    {
        const char *line;
        // States which of the three tests accepts the line. No row has more than one, so a test
        // that answers for a form not its own is noticed.
        bool bracket, errorLog, comma;
    };
    const Row rows[] = {
        {kCombined, true, false, false},
        {kErrorLog, false, true, false},
        {kComma, false, false, true},
        {"1.2.3.4 - - [2030/01/01] x\n", false, false, false},
        {"garbage line\n", false, false, false},
    };
    for (const Row &row : rows) {
        Tokenizer t;
        t.setLine(row.line, std::strlen(row.line));
        // The line is split once and each test gets its own piece: the bracketed field, the first
        // field or the user part. The comma form's date is looked for in the user part because it
        // stands in the third field.
        const bv::ProbeFields f = bv::splitProbeFields(t);
        DayKey key;
        EXPECT_EQ(bv::bracketDayKey(f.bracket, key, kDefault), row.bracket) << row.line;
        EXPECT_EQ(bv::errorLogDayKey(f.first, key), row.errorLog) << row.line;
        EXPECT_EQ(bv::commaDayKey(f.userPart, key), row.comma) << row.line;
        // The split has already moved the first tokenizer along the line, so the combined test
        // needs one set to the line anew.
        Tokenizer again;
        again.setLine(row.line, std::strlen(row.line));
        EXPECT_EQ(bv::anyDateTest(again, kDefault), row.bracket || row.errorLog || row.comma);
    }
}

// ---------------------------------------------------------------------------------------------
// Records

TEST(LogRecord, DerivedPiecesOfTheRequest)
{
    LogRecord r;
    r.request = "GET /index.html?x=1#top";
    EXPECT_EQ(r.method(), "GET");
    EXPECT_EQ(r.url(), "/index.html?x=1#top");
    EXPECT_EQ(r.path(), "/index.html");
    // The query runs to the end of the address, so the part after "#" belongs to it.
    EXPECT_EQ(r.query(), "x=1#top");
    // Without a blank the whole request is the method, and the address and what derives from it
    // are empty.
    r.request = "GET";
    EXPECT_EQ(r.url(), "");
    EXPECT_EQ(r.path(), "");
    EXPECT_EQ(r.query(), "");
    // The views cut where the copies do.
    for (const char *request :
         {"GET /index.html?x=1#top", "GET", "", " GET  /a#b?c  HTTP", "\tPOST\x01/p?q", "GET /?"}) {
        // The texts include leading blanks, a control byte between the words, "#" before "?" and
        // an empty query, where two ways of cutting could easily disagree.
        r.request = request;
        EXPECT_EQ(r.methodView(), r.method().view()) << request;
        EXPECT_EQ(r.urlView(), r.url().view()) << request;
        EXPECT_EQ(r.pathView(), r.path().view()) << request;
        EXPECT_EQ(r.queryView(), r.query().view()) << request;
    }
}

TEST(LogRecord, EqualityComparesEveryFieldButTag)
{
    const LogRecord base = parsed(kCombined);
    LogRecord same = parsed(kCombined);
    // The tag is not part of equality, so a record with another tag still compares equal.
    same.tag = 42;
    EXPECT_EQ(base, same);

    using Change = void (*)(LogRecord &);
    // Each entry alters one field of the parsed line. `^= 1` changes a number whatever it was; the
    // assigned values have to differ from those in kCombined, or the entry would test nothing. A
    // field added to the record needs an entry here, or leaving it out of the comparison would go
    // unnoticed.
    const Change changes[] = {
        [](LogRecord &r) { r.address ^= 1; },
        [](LogRecord &r) { r.hostName = "name"; },
        [](LogRecord &r) { r.server = "www"; },
        [](LogRecord &r) { r.user = "x"; },
        [](LogRecord &r) { r.dateTime.second ^= 1; },
        [](LogRecord &r) { r.dateTime.year ^= 1; },
        [](LogRecord &r) { r.request = "GET /"; },
        [](LogRecord &r) { r.protocol = "1.1"; },
        [](LogRecord &r) { r.status = 404; },
        [](LogRecord &r) { r.size = int64_t(1) << 33; },
        [](LogRecord &r) { r.ratio = 5; },
        [](LogRecord &r) { r.referer = "-"; },
        [](LogRecord &r) { r.agent = "-"; },
    };
    for (Change change : changes) {
        LogRecord other = base;
        change(other);
        // Compared in both directions, because equality has to be symmetric.
        EXPECT_FALSE(base == other);
        EXPECT_FALSE(other == base);
    }
    // Named hosts compare by name; the address field does not matter then.
    LogRecord a = parsed("host.example - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 1\n");
    LogRecord b = a;
    b.address = 7;
    EXPECT_EQ(a, b);
}

TEST(LogRecord, ClearRestoresTheEmptyRecord)
{
    LogRecord r = parsed(kCombined);
    r.tag = 3;
    r.clear();
    // Checked by itself, since the comparison with an empty record ignores the tag.
    EXPECT_EQ(r.tag, 0);
    EXPECT_EQ(r, LogRecord());
    EXPECT_TRUE(r.hostName.empty());
}

TEST(LogRecord, DayKeyOrder)
{
    // The year decides first, then the month, then the day. In the first two pairs the earlier
    // date has the larger day, so comparing in the order the fields are written would fail.
    EXPECT_LT((DayKey{31, 12, 2003}), (DayKey{1, 1, 2004}));
    EXPECT_LT((DayKey{31, 1, 2004}), (DayKey{1, 2, 2004}));
    EXPECT_LT((DayKey{1, 2, 2004}), (DayKey{2, 2, 2004}));
    EXPECT_EQ((DayKey{1, 2, 2004}), (DayKey{1, 2, 2004}));
}

TEST(MonthFromName, ExactNames)
{
    const char *names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1, which leaves 0 free to mean that the name is unknown.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bv::monthFromName(names[i]), i + 1) << names[i];
    // Only three bytes are looked at; shorter texts end at their NUL.
    const std::pair<const char *, int> others[] = {{"jan", 0}, {"JAN", 0}, {"Jun ", 6},
                                                   {"Ju", 0},  {"", 0},    {"Okt", 0},
                                                   {"Dez", 0}, {"Sept", 9}};
    for (const auto &[text, month] : others)
        EXPECT_EQ(bv::monthFromName(text), month) << text;
}

// ---------------------------------------------------------------------------------------------
// Bad input never crashes

void parseEveryWay(const std::string &line)
{
    // Runs the line through the full parse, the partial parse, the day probe and the combined date
    // test. Nothing is compared: the check is that each call returns. The zone settings are used
    // so that the conversion code sees the bad input too.
    for (int way = 0; way < 4; ++way) {
        Tokenizer t;
        t.setLine(line.data(), line.size());
        LogRecord r;
        DayKey key;
        int64_t size;
        switch (way) {
        case 0:
            bv::parseLine(t, r, kZoneJst);
            break;
        case 1:
            bv::parseLineQuick(t, r);
            break;
        case 2:
            bv::probeDayKey(t, key, size, kZoneJst);
            break;
        default:
            bv::anyDateTest(t, kZoneJst);
            break;
        }
    }
}

TEST(BadInput, HugeLines)
{
    // Each line stresses one thing at a megabyte: a single endless word, brackets or quotes that
    // do not close, a message full of colons, and a number with far too many digits.
    const size_t mb = 1024 * 1024;
    parseEveryWay(std::string(mb, 'a'));
    parseEveryWay(std::string(mb, '['));
    parseEveryWay(std::string(mb, '"'));
    parseEveryWay("[" + std::string(mb, ':'));
    parseEveryWay("1.2.3.4, x, 2003/10/10, " + std::string(mb, '9'));
    // There is no bracket after the words, so the user part takes in all that follows the second
    // field.
    std::string manyWords = "1.2.3.4 - ";
    for (int i = 0; i < 200000; ++i)
        manyWords += "w ";
    parseEveryWay(manyWords);
    // 200000 letters and the 199999 blanks between them make 399999; the blank at the end of the
    // line is not kept.
    EXPECT_EQ(parsed(manyWords).user.size(), 2 * 200000 - 1);
}

TEST(BadInput, NulBytesAndGarbage)
{
    // The length is passed explicitly, as the string would otherwise end at the first NUL.
    parseEveryWay(std::string("\0\0\0", 3));
    parseEveryWay(std::string("[\0", 2));
    parseEveryWay(std::string("1.2.3.4 - - [10/Oct/2000\0:13:55:36 -0700] \"GET\0/\" 200 1", 52));
    std::mt19937 rng(99);
    for (int i = 0; i < 5000; ++i) {
        // Lengths from 0 to 299, so empty lines come up as well.
        std::string line(rng() % 300, '\0');
        // About one byte in four comes from the characters that shape a log line, so that
        // brackets, quotes and dates are at least begun; the others can be any byte.
        for (char &c : line)
            c = static_cast<char>(rng() % 4 == 0 ? "[]\" /:,-0123456789"[rng() % 18] : rng());
        parseEveryWay(line);
    }
}

} // namespace

namespace {

// The full parse must take a host for an address exactly when the dotted-quad parser does, so that
// parser supplies the expected value.
TEST(HostField, AgreesWithTheDottedQuadParser)
{
    std::mt19937 rng(5);
    // The dot appears twice to come up more often, and the x makes some texts plainly names. No
    // piece is a blank, quote or bracket, so the text stays a single field.
    const char pieces[] = "0123456789..x";
    for (int i = 0; i < 20000; ++i) {
        std::string host;
        if (i % 2) {
            // Parts go up to 299, so many of these look like addresses but have a part above 255.
            host = std::to_string(rng() % 300) + "." + std::to_string(rng() % 300) + "." +
                   std::to_string(rng() % 300) + "." + std::to_string(rng() % 300);
            // Puts an extra 0 somewhere into the text, which produces leading zeros and parts with
            // too many digits.
            if (i % 7 == 0)
                host.insert(rng() % host.size(), 1, '0');
        } else {
            // One to 16 characters, one more than the 15 of the longest dotted quad.
            host.resize(1 + rng() % 16);
            for (char &c : host)
                c = pieces[rng() % (sizeof pieces - 1)];
        }
        const LogRecord r = parsed(host + " - - [10/Oct/2000:13:55:36 -0700] \"GET /\" 200 1\n");
        const bv::Ipv4Address expected = bv::parseDottedQuad(host);
        EXPECT_EQ(r.address, expected) << host;
        // The name is kept only when the text gave no address; otherwise it must be empty, so a
        // record does not carry the same host twice.
        EXPECT_EQ(r.hostName, expected == bv::kNoAddress ? host.c_str() : "") << host;
    }
}

} // namespace
