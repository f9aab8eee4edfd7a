/*
 * Turns one web log line into a LogRecord, or into just the few fields or the day key a caller
 * needs. The line's form is chosen by its bytes: a leading '[' means an error-log line, a third
 * token shaped like a slashed date means the comma form, and the rest is read as the form with a
 * bracketed date. Each token taken moves the tokenizer on, so fields must be read in column order
 * and unwanted ones still taken. The full, quick and probing parsers work on a Tokenizer and lean
 * on the NUL it writes after a token; the scan functions and the in-place probe use ConstTokens,
 * which leaves the line untouched and goes by lengths alone.
 */
#include "logs/LineParser.h"

#include "foundation/Ipv4.h"
#include "logs/DateScan.h"

#include <cstring>
#include <string>
#include <string_view>

namespace bv {

namespace {

// A double quote closes itself, '[' is closed by ']'.
constexpr const char *kOpenQuotes = "\"[";
constexpr const char *kCloseQuotes = "\"]";

// A view into the line being read: it owns nothing and is good only as long as those bytes stand.
// Whether a NUL follows the token depends on the reader that made it, so code that needs a C
// string may take tokens from the Tokenizer only.
struct Token
{
    const char *p;
    size_t n;
};

inline Token take(Tokenizer &tokenizer)
{
    // The token must be fetched first: tokenLength() tells the length of the token last read.
    const char *p = tokenizer.nextToken();
    return {p, tokenizer.tokenLength()};
}

inline bool isDash(Token t)
{
    // The length is tested first, so an empty token's byte is not read.
    return t.n == 1 && t.p[0] == '-';
}

// "-" is by far the most frequent field value: share the one instance instead of allocating.
inline RcString field(Token t)
{
    return isDash(t) ? DashValue() : RcString(t.p, t.n);
}

// A field's text from the reader's texts when it gives them, else a copy of its own.
inline RcString keep(FieldTexts *texts, FieldTexts::Field f, const char *p, size_t n)
{
    return texts ? texts->text(f, p, n) : RcString(p, n);
}

inline RcString keepField(FieldTexts *texts, FieldTexts::Field f, Token t)
{
    // A dash takes the shared instance even when a pool is given, so it needs no lookup there.
    return isDash(t) ? DashValue() : keep(texts, f, t.p, t.n);
}

// A comma-form field without its trailing comma (a field without one is left whole).
inline Token withoutComma(Token t)
{
    // The length test keeps an empty token from reading the byte before it. Only one comma goes:
    // "a,," becomes "a,", and a lone "," becomes empty.
    if (t.n > 0 && t.p[t.n - 1] == ',')
        --t.n;
    return t;
}

// Takes an unsigned byte, so bytes from 0x80 up compare as large values, not negative ones. A NUL
// is no space, which ends the blank-skipping loop below at the text's end.
inline bool isSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading decimal number of a NUL-terminated text, atoi-style (blanks, sign, digits);
// anything else reads as 0. Saturates instead of wrapping.
int64_t decimalValue(const char *p)
{
    while (isSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        unsigned d = static_cast<unsigned>(*p++ - '0');
        // The test comes before the multiplication, so v never wraps. With v =
        // 1844674407370955161, a digit 5 still fits and gives exactly UINT64_MAX, while a 6
        // saturates; once there, v stays there for all further digits.
        v = v > (UINT64_MAX - d) / 10 ? UINT64_MAX : v * 10 + d;
    }
    // Magnitudes of 2^63 and more are answered directly, since negating such a value as int64_t
    // would overflow.
    if (negative)
        return v >= (uint64_t(1) << 63) ? INT64_MIN : -static_cast<int64_t>(v);
    return v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
}

inline int32_t toInt32(int64_t v)
{
    // Clamps where a plain cast would cut bits off: 4294967297 gives 2147483647, not 1.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

inline int32_t numberField(Tokenizer &tokenizer)
{
    // Hands over the pointer without a length, so it relies on the token's NUL. A "-" field reads
    // as 0: the sign is consumed and no digit follows.
    return toInt32(decimalValue(tokenizer.nextToken()));
}

// Four plain decimal parts of at most three digits, without leading zeros (which would make
// them octal): what almost every line has, read without the general parser.
bool readPlainDottedQuad(const char *p, size_t n, Ipv4Address &out)
{
    Ipv4Address address = 0;
    size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= n || p[i] != '.')
                return false;
            ++i;
        }
        const size_t start = i;
        unsigned value = 0;
        // Three digits at most keep value below 1000, so it cannot overflow. A fourth digit is
        // left unread and then fails the dot test of the next part, or the length test after the
        // last.
        while (i < n && p[i] >= '0' && p[i] <= '9' && i - start < 3)
            value = value * 10 + static_cast<unsigned>(p[i++] - '0');
        // Refuses an empty part ("1..2.3"), one above 255, and a leading zero: "0" passes, "01"
        // does not.
        if (i == start || value > 255 || (p[start] == '0' && i - start > 1))
            return false;
        address = address << 8 | value;
    }
    // Bytes left over after the fourth part refuse the text. So does the one quad whose value
    // equals kNoAddress, as the caller could not tell it from a failure.
    if (i != n || address == kNoAddress)
        return false;
    out = address;
    return true;
}

// Stores the client either as an address or, when neither parser finds one, as text. hostName is
// written only in the second case; for an address it keeps what the record held, so `address` has
// to be looked at first.
void setHost(LogRecord &record, const char *p, size_t n, FieldTexts *texts = nullptr)
{
    Ipv4Address address;
    if (readPlainDottedQuad(p, n, address)) {
        record.address = address;
        return;
    }
    // Takes the spellings the fast path refuses, such as parts with leading zeros.
    address = parseDottedQuad(std::string_view(p, n));
    record.address = address;
    if (address == kNoAddress)
        record.hostName = keep(texts, FieldTexts::HostName, p, n);
}

bool hasCommaShape(Token t)
{
    // The length test guards the two byte reads; ten is the length of a date like 2004/01/31. Only
    // the slashes are looked at, not the digits, and a trailing comma does no harm.
    return t.n >= 10 && t.p[4] == '/' && t.p[7] == '/';
}

// Returns a reference to a static, so it stays valid after the call. An empty result means the
// version is not one of the two shared ones and the caller has to keep the text itself.
const RcString &sharedProtocol(const char *p, size_t n)
{
    // Immortal: threads that parse together would otherwise all count on the same two buffers,
    // nearly every line.
    static const RcString v11 = RcString::immortal("1.1"), v10 = RcString::immortal("1.0");
    static const RcString none;
    if (n == 3 && std::memcmp(p, "1.1", 3) == 0)
        return v11;
    if (n == 3 && std::memcmp(p, "1.0", 3) == 0)
        return v10;
    return none;
}

void setRequestAndProtocol(LogRecord &record, Token q, FieldTexts *texts)
{
    static const char kHttp[] = " HTTP/";
    // Searches from the end, so blanks inside the target stay in the request. For "GET /a b
    // HTTP/1.1" (17 bytes) the last blank is at 8: the request is the first 8 bytes, "GET /a b",
    // and the version is the 3 bytes from 14, "1.1".
    const void *blank = q.n ? memrchr(q.p, ' ', q.n) : nullptr;
    if (blank) {
        const size_t at = static_cast<size_t>(static_cast<const char *>(blank) - q.p);
        // The six bytes compared include the blank itself, so the length test must count from the
        // blank.
        if (q.n - at >= 6 && std::memcmp(q.p + at, kHttp, 6) == 0) {
            record.request = keep(texts, FieldTexts::Request, q.p, at);
            const char *version = q.p + at + 6;
            const size_t versionLength = q.n - at - 6;
            const RcString &shared = sharedProtocol(version, versionLength);
            record.protocol =
                shared.empty() ? keep(texts, FieldTexts::Protocol, version, versionLength) : shared;
            return;
        }
    }
    // Without the marker the whole text is the request, and protocol is left as it was.
    record.request = keep(texts, FieldTexts::Request, q.p, q.n);
}

// The message of an error-log line: the rest after the client part, blanks before it and
// the line end after it removed. When it holds a colon that is not its last byte, `request`
// becomes "level object" (the text two bytes after the first colon) and the message is cut
// before the colon. Without such a colon `request` stays empty.
void readErrorMessage(Tokenizer &tokenizer, Token level, RcString &request, RcString *message)
{
    const char *line = tokenizer.lineStart();
    size_t begin = tokenizer.cursorOffset();
    size_t end = tokenizer.lineLength();
    // Blanks go at the front, but the loop for the end removes only bytes below 0x20, so trailing
    // spaces stay part of the message.
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) < 0x20)
        --end;
    const char *text = line + begin;
    size_t length = end - begin;
    const char *colon =
        length ? static_cast<const char *>(std::memchr(text, ':', length)) : nullptr;
    // Requiring a byte after the colon keeps objectLength from wrapping below zero. With level
    // "error" and the text "File missing: /x" (16 bytes), cut is 12 and objectLength 2: the
    // request becomes "error /x" and the message "File missing".
    if (colon && colon + 1 < text + length) {
        const size_t cut = static_cast<size_t>(colon - text);
        // The byte after the colon is skipped whatever it is; normally it is a blank.
        const char *object = colon + 2;
        const size_t objectLength = length - cut - 2;
        request = RcString(level.p, level.n);
        request.append(' ');
        request.append(object, objectLength);
        length = cut;
    }
    // The quick parse passes null here, as it wants the request alone.
    if (message)
        *message = RcString(text, length);
}

// Fills a record from a line of bracketed date, level and client, followed by free text. The
// message is stored in `referer`. Size, protocol, agent and ratio have no source in this form and
// keep what the record held.
void parseErrorLog(Tokenizer &tokenizer, LogRecord &record, FieldTexts *texts)
{
    const Token date = take(tokenizer);
    ScannedDate s;
    const int n = scanErrorLogDate(date.p, s);
    record.dateTime.year = static_cast<uint16_t>(s.year);
    // The month name is looked up only when the scan got as far as four fields; otherwise the
    // month is 0.
    record.dateTime.month = static_cast<uint8_t>(n >= 4 ? monthFromName(s.monthName) : 0);
    record.dateTime.day = static_cast<uint8_t>(s.day);
    record.dateTime.hour = static_cast<uint8_t>(s.hour);
    record.dateTime.minute = static_cast<uint8_t>(s.minute);
    record.dateTime.second = static_cast<uint8_t>(s.second);

    record.server = DashValue();
    record.user = DashValue();
    const Token level = take(tokenizer);
    const Token client = take(tokenizer);
    const RcString host = RcString(client.p, client.n).word(1, ' ');
    setHost(record, host.c_str(), host.size(), texts);
    readErrorMessage(tokenizer, level, record.request, &record.referer);
    // readErrorMessage made a string of its own; it is exchanged for the pooled one. The pool
    // reads the old text before the assignment lets go of it.
    if (texts)
        record.referer =
            texts->text(FieldTexts::Referer, record.referer.data(), record.referer.size());
    // This form has no status column; parseLineQuick marks its error-log records with the same -1.
    record.status = -1;
}

// Joins the date and time fields with a blank, as the comma-form date format expects.
ScannedDate scanCommaFields(Token date, Token time)
{
    ScannedDate s;
    char small[128];
    // The tokens are joined as they come, commas included: "2004/01/31," and "10:20:30," make 11 +
    // 1 + 9 = 21 bytes.
    const size_t joined = date.n + 1 + time.n;
    std::string large;
    char *buf = small;
    // The extra byte is for the NUL, so up to 127 joined bytes fit the stack buffer and longer
    // input goes to the heap string.
    if (joined + 1 > sizeof small) {
        large.resize(joined + 1);
        buf = large.data();
    }
    std::memcpy(buf, date.p, date.n);
    buf[date.n] = ' ';
    std::memcpy(buf + date.n + 1, time.p, time.n);
    buf[joined] = 0;
    scanCommaDateTime(buf, s);
    return s;
}

// Reads the three last columns used, in order, and joins them: "GET, /a, x=1," becomes "GET
// /a?x=1", and with "-" as parameters just "GET /a".
RcString commaRequest(Tokenizer &tokenizer)
{
    const Token method = withoutComma(take(tokenizer));
    const Token target = withoutComma(take(tokenizer));
    const Token parameters = withoutComma(take(tokenizer));
    RcString request(method.p, method.n);
    request.append(' ');
    request.append(target.p, target.n);
    // A missing parameters field adds nothing, like "-".
    if (parameters.n > 0 && !isDash(parameters)) {
        request.append('?');
        request.append(parameters.p, parameters.n);
    }
    return request;
}

// The caller has already taken the first three tokens to recognise the form; here they mean
// client, user and date, and reading goes on at the time. Protocol, referer, agent and ratio are
// not written.
void parseCommaForm(Tokenizer &tokenizer, LogRecord &record, Token client, Token user, Token date,
                    FieldTexts *texts)
{
    const Token host = withoutComma(client);
    setHost(record, host.p, host.n, texts);
    record.user = keepField(texts, FieldTexts::User, withoutComma(user));
    // The time is the fourth token and must be taken here, before the columns skipped below.
    const ScannedDate s = scanCommaFields(date, take(tokenizer));
    record.dateTime.year = static_cast<uint16_t>(s.year);
    record.dateTime.month = static_cast<uint8_t>(s.month);
    record.dateTime.day = static_cast<uint8_t>(s.day);
    record.dateTime.hour = static_cast<uint8_t>(s.hour);
    record.dateTime.minute = static_cast<uint8_t>(s.minute);
    record.dateTime.second = static_cast<uint8_t>(s.second);
    take(tokenizer); // service
    record.server = keepField(texts, FieldTexts::Server, withoutComma(take(tokenizer)));
    take(tokenizer); // server address
    take(tokenizer); // time taken
    take(tokenizer); // bytes received
    record.size = decimalValue(tokenizer.nextToken());
    record.status = numberField(tokenizer);
    take(tokenizer); // system status
    record.request = commaRequest(tokenizer);
}

// Reads the text in a date bracket, trying the form with a month name first and the numeric one
// after it. The zone is handed out apart and not applied; hasZone tells whether the text had one.
LogDateTime readBracket(const char *text, int &zone, bool &hasZone)
{
    LogDateTime dt;
    ScannedDate s;
    int n = scanNamedDateTime(text, s);
    // Nine fields are a full date and time with a month name; the tenth is the zone. In the
    // numeric form the zone is the eighth.
    if (n >= 9) {
        s.month = monthFromName(s.monthName);
        hasZone = n == 10;
    } else {
        // Cleared so that nothing a partly matching first scan stored shows up in the numeric
        // result.
        s = ScannedDate();
        n = scanNumericDateTime(text, s);
        hasZone = n == 8;
    }
    zone = s.zone;
    dt.year = static_cast<uint16_t>(s.year);
    dt.month = static_cast<uint8_t>(s.month);
    dt.day = static_cast<uint8_t>(s.day);
    dt.hour = static_cast<uint8_t>(s.hour);
    dt.minute = static_cast<uint8_t>(s.minute);
    dt.second = static_cast<uint8_t>(s.second);
    return dt;
}

} // namespace

LogDateTime readBracketDateTime(const char *bracket, const ParseSettings &settings)
{
    int zone = 0;
    bool hasZone = false;
    LogDateTime dt = readBracket(bracket, zone, hasZone);
    // Shifts only when conversion is on, the line states its zone and a month was read; otherwise
    // the time stays as written in the log.
    if (settings.timeZone && hasZone && dt.month != 0)
        shiftToLocal(dt, zone, settings.localOffset);
    return dt;
}

void parseLine(Tokenizer &tokenizer, LogRecord &record)
{
    parseLine(tokenizer, record, parseSettings());
}

namespace {

// The common body of the public overloads. `texts` may be null, and then each field gets a copy of
// its own.
void parseLineWith(Tokenizer &tokenizer, LogRecord &record, const ParseSettings &settings,
                   FieldTexts *texts)
{
    // Set on each call, so the result does not depend on the quotes the tokenizer had before.
    tokenizer.setQuotes(kOpenQuotes, kCloseQuotes);
    if (tokenizer.lineStart()[0] == '[') {
        parseErrorLog(tokenizer, record, texts);
        return;
    }
    // Separate statements fix the order in which the three tokens are read. They are taken before
    // the form is known and passed on to the comma form, where they mean other columns.
    const Token host = take(tokenizer);
    const Token server = take(tokenizer);
    const Token user = take(tokenizer);
    if (hasCommaShape(user)) {
        parseCommaForm(tokenizer, record, host, server, user, texts);
        return;
    }
    setHost(record, host.p, host.n, texts);
    // The server token has been consumed either way; the setting decides only whether it is kept.
    record.server = settings.server ? keepField(texts, FieldTexts::Server, server) : DashValue();
    // A user name with blanks runs up to the bracketed date.
    const unsigned char afterUser = tokenizer.peekAfterBlanks();
    if (afterUser == 0 || afterUser == '[') {
        record.user = keepField(texts, FieldTexts::User, user);
    } else {
        // Gathered in a string outside the pool, so that only the finished name is pooled. The
        // words are joined with one blank each, so a name with several blanks in a row ends up
        // with single ones.
        record.user = field(user);
        for (;;) {
            const unsigned char next = tokenizer.peekAfterBlanks();
            if (next == 0 || next == '[')
                break;
            const Token more = take(tokenizer);
            record.user.append(' ');
            record.user.append(more.p, more.n);
        }
        if (texts)
            record.user = texts->text(FieldTexts::User, record.user.data(), record.user.size());
    }
    // The bracket, the request and the fields after them must be read in just this order, as each
    // call takes the next column.
    record.dateTime = readBracketDateTime(take(tokenizer).p, settings);
    setRequestAndProtocol(record, take(tokenizer), texts);
    record.status = numberField(tokenizer);
    record.size = decimalValue(tokenizer.nextToken());
    record.referer = keepField(texts, FieldTexts::Referer, take(tokenizer));
    record.agent = keepField(texts, FieldTexts::Agent, take(tokenizer));
    record.ratio = numberField(tokenizer);
}

} // namespace

void parseLine(Tokenizer &tokenizer, LogRecord &record, const ParseSettings &settings)
{
    parseLineWith(tokenizer, record, settings, nullptr);
}

void parseLine(Tokenizer &tokenizer, LogRecord &record, const ParseSettings &settings,
               FieldTexts &texts)
{
    parseLineWith(tokenizer, record, settings, &texts);
}

// Fills only server, request and status; the other columns are taken just to get past them. Unlike
// in the full parse, the request keeps its " HTTP/..." ending and no protocol is split off.
void parseLineQuick(Tokenizer &tokenizer, LogRecord &record)
{
    tokenizer.setQuotes(kOpenQuotes, kCloseQuotes);
    if (tokenizer.lineStart()[0] == '[') {
        take(tokenizer); // date
        record.server = DashValue();
        const Token level = take(tokenizer);
        take(tokenizer); // client
        readErrorMessage(tokenizer, level, record.request, nullptr);
        record.status = -1;
        return;
    }
    take(tokenizer); // host
    record.server = field(take(tokenizer));
    const Token third = take(tokenizer);
    if (hasCommaShape(third)) {
        take(tokenizer); // time
        take(tokenizer); // service
        // Replaces the value set above, because the second token of the comma form is the user,
        // not the server.
        record.server = field(withoutComma(take(tokenizer)));
        for (int skip = 0; skip < 4; ++skip) // server address, time taken, bytes in and out
            take(tokenizer);
        record.status = numberField(tokenizer);
        take(tokenizer); // system status
        record.request = commaRequest(tokenizer);
        return;
    }
    // Jumps over the rest of a user name with blanks, so the next token is the date bracket.
    tokenizer.skipTo('[');
    take(tokenizer); // date
    record.request = field(take(tokenizer));
    record.status = numberField(tokenizer);
}

namespace {

// The tokenizer's reading of a line with the parser's quotes, done on a constant line: tokens
// end where the tokenizer would write its NULs, which no later token ever reads.
class ConstTokens
{
public:
    ConstTokens(const char *line, size_t length) : m_line(line), m_end(length) {}

    // Gives the next token without its quotes. At the end of the line it gives an empty token
    // pointing just past the line, again on each further call, so missing columns read as empty.
    Token next()
    {
        size_t p = m_cursor;
        while (p < m_end && static_cast<unsigned char>(m_line[p]) <= 0x20)
            ++p;
        if (p >= m_end) {
            m_cursor = m_end;
            return {m_line + m_end, 0};
        }
        const char c = m_line[p];
        if (c == '"' || c == '[') {
            m_quoted = true;
            const char close = c == '"' ? '"' : ']';
            const size_t start = p + 1;
            size_t q = start;
            for (;;) {
                const void *hit = q < m_end ? std::memchr(m_line + q, close, m_end - q) : nullptr;
                // A quote that is never closed runs to the end of the line.
                if (!hit) {
                    q = m_end;
                    break;
                }
                q = static_cast<size_t>(static_cast<const char *>(hit) - m_line);
                // A closing byte right after a backslash belongs to the token, and the backslash
                // stays in it: "a \"b\" c" is one token. Only the single byte before is looked at.
                if (q == start || m_line[q - 1] != '\\')
                    break;
                ++q;
            }
            m_cursor = q < m_end ? q + 1 : m_end;
            return {m_line + start, q - start};
        }
        size_t q = p;
        // Quotes count only at a token's start; inside an unquoted token they are plain bytes. The
        // blank that ends the token is stepped over.
        while (q<m_end &&static_cast<unsigned char>(m_line[q])> 0x20)
            ++q;
        m_cursor = q < m_end ? q + 1 : m_end;
        return {m_line + p, q - p};
    }

    // True when a token so far began with a quote.
    bool anyQuoted() const { return m_quoted; }

    // Tokenizer::peekAfterBlanks: the next byte after blanks, 0 at the end; does not move.
    unsigned char peekAfterBlanks() const
    {
        size_t p = m_cursor;
        while (p < m_end && static_cast<unsigned char>(m_line[p]) <= 0x20)
            ++p;
        return p < m_end ? static_cast<unsigned char>(m_line[p]) : 0;
    }

    // Tokenizer::skipTo: the cursor moves onto the byte (or to the end), after blanks.
    void skipTo(char byte)
    {
        size_t p = m_cursor;
        while (p < m_end && static_cast<unsigned char>(m_line[p]) <= 0x20)
            ++p;
        if (p < m_end) {
            const void *hit = std::memchr(m_line + p, byte, m_end - p);
            // The search ignores quotes, so the byte is found inside quoted text too. When it is
            // missing, the cursor goes to the end and later tokens are empty.
            p = hit ? static_cast<size_t>(static_cast<const char *>(hit) - m_line) : m_end;
        }
        m_cursor = p;
    }

private:
    const char *m_line;
    size_t m_end;
    // Offset of the next byte to read, never beyond m_end.
    size_t m_cursor = 0;
    bool m_quoted = false;
};

// decimalValue over a token that is not NUL-terminated; an embedded NUL ends it as before.
int64_t decimalValue(Token t)
{
    // Each read is checked against `end`, because the byte after the token belongs to the line and
    // could be another digit or lie outside the buffer.
    const char *p = t.p;
    const char *end = t.p + t.n;
    while (p < end && isSpace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    uint64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        unsigned d = static_cast<unsigned>(*p++ - '0');
        v = v > (UINT64_MAX - d) / 10 ? UINT64_MAX : v * 10 + d;
    }
    if (negative)
        return v >= (uint64_t(1) << 63) ? INT64_MIN : -static_cast<int64_t>(v);
    return v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
}

} // namespace

// Reads what parseLineQuick reads, without copying or changing the line. False means an error-log
// or comma line, with `fields` left untouched. On success the views point into `line` and last
// only as long as it does.
bool scanQuickFields(const char *line, size_t length, QuickFields &fields)
{
    if (length > 0 && line[0] == '[')
        return false;
    ConstTokens tokens(line, length);
    tokens.next(); // host
    const Token server = tokens.next();
    const Token third = tokens.next();
    if (hasCommaShape(third))
        return false;
    // Must be asked before the date is read: its '[' would count as a quote too.
    fields.plainHead = !tokens.anyQuoted();
    tokens.skipTo('[');
    tokens.next(); // date
    const Token request = tokens.next();
    fields.server = std::string_view(server.p, server.n);
    fields.request = std::string_view(request.p, request.n);
    fields.status = toInt32(decimalValue(tokens.next()));
    return true;
}

// Finds request and referer in the bracketed-date form only; for the two other forms it returns
// false and leaves `fields` alone. The views point into `line`.
bool scanSearchFields(const char *line, size_t length, SearchFields &fields)
{
    if (length > 0 && line[0] == '[')
        return false;
    ConstTokens tokens(line, length);
    tokens.next(); // host
    tokens.next(); // server
    // The third token is the user's first word; it has to be consumed before the loop below looks
    // for further words.
    if (hasCommaShape(tokens.next()))
        return false;
    // A user name with blanks runs up to the bracketed date, as the full parse reads it.
    for (unsigned char c = tokens.peekAfterBlanks(); c != 0 && c != '[';
         c = tokens.peekAfterBlanks())
        tokens.next();
    tokens.next(); // date
    const Token request = tokens.next();
    tokens.next(); // status
    tokens.next(); // size
    const Token referer = tokens.next();
    fields.request = std::string_view(request.p, request.n);
    fields.referer = std::string_view(referer.p, referer.n);
    return true;
}

// Cuts a line into the pieces that may hold its date, before the form is known: the first token
// for an error-log line, the stretch after the second token for the comma form, the bracket for
// the rest. The pointers lead into the tokenizer's line.
ProbeFields splitProbeFields(Tokenizer &tokenizer)
{
    tokenizer.setQuotes(kOpenQuotes, kCloseQuotes);
    ProbeFields f;
    f.first = tokenizer.nextToken();
    f.firstLength = tokenizer.tokenLength();
    tokenizer.nextToken();
    // In the comma form this stretch begins with the date, which is why commaDayKey reads it.
    f.userPart = tokenizer.skipTo('[');
    f.userLength = tokenizer.tokenLength();
    f.bracket = tokenizer.nextToken();
    f.bracketLength = tokenizer.tokenLength();
    return f;
}

// Reads the day from a bracket's text, which must end in a NUL. `key` is written only when the
// result is true.
bool bracketDayKey(const char *bracket, DayKey &key, const ParseSettings &settings)
{
    ScannedDate s;
    // The scan is limited to five fields, so a bracket with a damaged end can still give its day.
    if (scanNamedDateTime(bracket, s, 5) == 5) {
        key.day = static_cast<uint8_t>(s.day);
        key.month = static_cast<uint8_t>(monthFromName(s.monthName));
        key.year = static_cast<uint16_t>(s.year);
    } else {
        s = ScannedDate();
        // Three bare numbers are weak evidence of a date, so the year must be 1971 to 2029 and the
        // month 1 to 12. The day is not checked.
        if (scanNumericDateTime(bracket, s, 3) != 3 || s.year < 1971 || s.year > 2029 ||
            s.month < 1 || s.month > 12)
            return false;
        key.day = static_cast<uint8_t>(s.day);
        key.month = static_cast<uint8_t>(s.month);
        key.year = static_cast<uint16_t>(s.year);
    }
    if (settings.timeZone) {
        // The same conversion as the full parse, so a line lands in the day its record shows.
        int zone = 0;
        // The short scan above stops before the zone, so the text is read again in full. Near
        // midnight the shift can move the line to the day before or after; without a zone the key
        // stays as read.
        bool hasZone = false;
        LogDateTime dt = readBracket(bracket, zone, hasZone);
        if (hasZone && dt.month != 0) {
            shiftToLocal(dt, zone, settings.localOffset);
            key.day = dt.day;
            key.month = dt.month;
            key.year = dt.year;
        }
    }
    return true;
}

bool errorLogDayKey(const char *first, DayKey &key)
{
    ScannedDate s;
    // Asks for all nine fields, which is stricter than parseErrorLog, where a partial date still
    // makes a record.
    if (scanErrorLogDate(first, s) != 9)
        return false;
    key.day = static_cast<uint8_t>(s.day);
    key.month = static_cast<uint8_t>(monthFromName(s.monthName));
    key.year = static_cast<uint16_t>(s.year);
    return true;
}

bool commaDayKey(const char *userPart, DayKey &key)
{
    ScannedDate s;
    if (scanNumericDateTime(userPart, s, 3) != 3)
        return false;
    key.day = static_cast<uint8_t>(s.day);
    key.month = static_cast<uint8_t>(s.month);
    key.year = static_cast<uint16_t>(s.year);
    return true;
}

bool anyDateTest(Tokenizer &tokenizer, const ParseSettings &settings)
{
    const ProbeFields f = splitProbeFields(tokenizer);
    DayKey key;
    // The tests stop at the first that succeeds; only the answer counts and the key is dropped.
    // The tokenizer has moved past the bracket afterwards.
    return bracketDayKey(f.bracket, key, settings) || errorLogDayKey(f.first, key) ||
           commaDayKey(f.userPart, key);
}

// Covers the bracketed-date form alone, without writing to the line. False means that this
// function cannot tell, so the line may still have a date of another form; `key` and `size` are
// then unchanged.
bool probeBracketDayInPlace(const char *line, size_t length, DayKey &key, int64_t &size,
                            const ParseSettings &settings)
{
    ConstTokens tokens(line, length);
    tokens.next(); // host
    tokens.next(); // ident
    tokens.skipTo('[');
    const Token bracket = tokens.next();
    // The date tests read a C string: the bracket's bytes up to its first NUL, as the
    // tokenizer's NUL at the close would end them.
    char text[256];
    // Up to 255 bytes fit with the NUL; an empty or longer bracket is refused.
    if (bracket.n == 0 || bracket.n >= sizeof text)
        return false;
    std::memcpy(text, bracket.p, bracket.n);
    text[bracket.n] = 0;
    if (!bracketDayKey(text, key, settings))
        return false;
    tokens.next(); // request
    tokens.next(); // status
    // A line that ends before the size column gives 0, from the empty token.
    size = decimalValue(tokens.next());
    return true;
}

bool probeDayKey(Tokenizer &tokenizer, DayKey &key, int64_t &size)
{
    return probeDayKey(tokenizer, key, size, parseSettings());
}

// Tries the bracket, then the error-log date, then the comma form. In an error-log line the
// bracket found may be the client's, which is no date, so the test of the first token follows.
bool probeDayKey(Tokenizer &tokenizer, DayKey &key, int64_t &size, const ParseSettings &settings)
{
    const ProbeFields f = splitProbeFields(tokenizer);
    // Set first because only the bracketed-date form reads a size; the two others report 0.
    size = 0;
    if (f.bracketLength > 0 && bracketDayKey(f.bracket, key, settings)) {
        // Taken only once the bracket proved to be a date, since only then are the next columns
        // request, status and size.
        tokenizer.nextToken(); // request
        tokenizer.nextToken(); // status
        size = decimalValue(tokenizer.nextToken());
        return true;
    }
    if (f.firstLength == 0)
        return false;
    if (errorLogDayKey(f.first, key))
        return true;
    if (f.userLength == 0)
        return false;
    return commaDayKey(f.userPart, key);
}

} // namespace bv
