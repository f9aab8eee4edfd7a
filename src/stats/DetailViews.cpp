/*
 * Turns one log record into the text key under which a detail view counts it, and maps detail tab
 * positions to views and back. The table kViews ties a view's number to its rule function and list
 * defaults; detailKey looks the rule up there, runs it and returns the key as owned text. Rules
 * hand back views into the record, the caller's scratch or static label tables, so a key must be
 * used or copied before the scratch serves the next record. The label and date writers are shared
 * by the rules and the public key functions, which keeps seeded and tallied keys equal byte for
 * byte.
 */
#include "stats/DetailViews.h"

#include "hosts/Hosts.h"
#include "stats/EngineOptions.h"
#include "stats/KeyAnalysis.h"
#include "stats/TargetSettings.h"
#include "stats/TargetTabs.h"

#include <array>
#include <cstdio>

namespace bv {

KnownHostName HostsNameSource::nameOf(Ipv4Address address) const
{
    // A look-up counts as ended when it failed or when a name is there. An empty name without the
    // failed flag therefore stays pending, and domainKey reports it as querying.
    Hosts::Display d = m_hosts.displayName(HostKey(address));
    return KnownHostName{d.name, d.failed || !d.name.empty()};
}

// ---- labels ----

namespace {

// The Total tab has one position more than the others: Span is inserted at 5 and pushes Host and
// the views after it up by one, so Request, view 8, sits at position 9.
constexpr int kTotalTab = static_cast<int>(TargetTab::Total);
constexpr int kPlainTabCount = 16;
constexpr int kTotalTabCount = 17;
constexpr int kTotalSpanPosition = 5;
constexpr int kTotalRequestPosition = 9;

// The leading digit makes byte order equal weekday order, which the tally's key order relies on.
// The static table is built on first use and lives until the program ends, so weekRule can return
// a view into it.
const std::array<RcString, 7> &weekLabels()
{
    static const std::array<RcString, 7> labels{"0: Sun", "1: Mon", "2: Tue", "3: Wed",
                                                "4: Thu", "5: Fri", "6: Sat"};
    return labels;
}

const std::array<RcString, 24> &timeLabels()
{
    static const std::array<RcString, 24> labels = [] {
        std::array<RcString, 24> l;
        // Two-digit hours keep the labels in clock order when sorted as bytes; hour 9 gives
        // "09:00-09:59", which sorts before "10:00-10:59".
        for (int h = 0; h < 24; ++h)
            l[h] = RcString::format("%02d:00-%02d:59", h, h);
        return l;
    }();
    return labels;
}

// The blanks on the left line the texts up so that byte order is also order of length: a blank
// sorts before a digit, so "   5:01" comes before "  10:01", and "  45:01" before "1:00:01".
// Changing the padding would shuffle the list when it is sorted by key.
const std::array<RcString, kSpanLabelCount> &spanLabels()
{
    static const std::array<RcString, kSpanLabelCount> labels{
        "   0:00",           "   0:01 -    0:10", "   0:11 -    0:30", "   0:31 -    1:00",
        "   1:01 -    2:00", "   2:01 -    3:00", "   3:01 -    5:00", "   5:01 -   10:00",
        "  10:01 -   15:00", "  15:01 -   20:00", "  20:01 -   30:00", "  30:01 -   45:00",
        "  45:01 - 1:00:00", "1:00:01 - 1:30:00", "1:30:01 - 2:00:00", "2:00:01 - 3:00:00",
        "3:00:01 - 6:00:00", "6:00:01 -"};
    return labels;
}

// Upper bounds of span labels 1 to 16; label 17 takes the rest.
constexpr int64_t kSpanBounds[] = {10,   30,   60,   120,  180,  300,  600,   900,
                                   1200, 1800, 2700, 3600, 5400, 7200, 10800, 21600};

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
int64_t daysFromCivil(int64_t y, int m, int d)
{
    // January and February count as months of the year before, so a leap day falls at the end of
    // the shifted year and needs no special case.
    y -= m <= 2;
    // Division in C++ truncates toward zero, so negative years are moved down first to get a
    // floor. Year -1 gives era -1 and year 399 of that era, never a negative remainder.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, counted from March, in integer arithmetic: April is month 1 and gives
    // 155 / 5 = 31, May is month 2 and gives 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves the origin to 1970-01-01. For that
    // date era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// "%4d/%02d" and "%4d/%02d/%02d" into a buffer of at least 16 bytes; gives the length.
size_t writeMonth(const LogDateTime &d, char *out)
{
    // Usual dates are written digit by digit to spare a formatter call per record. This branch
    // writes no terminating zero, so callers must use the returned length.
    if (d.year >= 1000 && d.year <= 9999 && d.month < 100) {
        int y = d.year;
        out[0] = char('0' + y / 1000);
        out[1] = char('0' + y / 100 % 10);
        out[2] = char('0' + y / 10 % 10);
        out[3] = char('0' + y % 10);
        out[4] = '/';
        out[5] = char('0' + d.month / 10);
        out[6] = char('0' + d.month % 10);
        return 7;
    }
    // Takes the years that do not have four digits, padded on the left with blanks to width four,
    // as in " 999/05".
    return static_cast<size_t>(std::snprintf(out, 16, "%4d/%02d", d.year, d.month));
}

size_t writeDay(const LogDateTime &d, char *out)
{
    // The Day key begins with the Month key, so for a four-digit year and a two-digit month its
    // first 7 bytes are exactly that month's key. The seeding of months depends on this.
    size_t n = writeMonth(d, out);
    if (d.day < 100) {
        out[n] = '/';
        out[n + 1] = char('0' + d.day / 10);
        out[n + 2] = char('0' + d.day % 10);
        return n + 3;
    }
    return n + static_cast<size_t>(std::snprintf(out + n, 16, "/%02d", d.day));
}

std::string_view hourLabel(int hour, KeyScratch &s)
{
    // The result points into the static table for a normal hour but into the scratch for any
    // other, so callers must treat it as living no longer than the scratch.
    if (hour >= 0 && hour < 24)
        return timeLabels()[static_cast<size_t>(hour)].view();
    int n = std::snprintf(s.buffer, sizeof s.buffer, "%02d:00-%02d:59", hour, hour);
    return std::string_view(s.buffer, static_cast<size_t>(n));
}

// Word 1 of a request as LogRecord::url() cuts it, without copying.
std::string_view urlOf(const RcString &request)
{
    return requestWord(request.view(), 1);
}

// The url up to its first '?' or '#' (find_first_of would call memchr once per byte).
std::string_view pathOfUrl(std::string_view url)
{
    for (size_t i = 0; i < url.size(); ++i)
        if (url[i] == '?' || url[i] == '#')
            return url.substr(0, i);
    return url;
}

std::string_view keep(KeyScratch &s, RcString text)
{
    // The text is moved into the scratch before the view is taken; a view of the parameter itself
    // would dangle on return. The next call with the same scratch replaces the text and ends the
    // earlier view.
    s.text = std::move(text);
    return s.text.view();
}

// ---- key rules ----

std::string_view monthRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    return std::string_view(s.buffer, writeMonth(r.dateTime, s.buffer));
}

std::string_view dayRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    return std::string_view(s.buffer, writeDay(r.dateTime, s.buffer));
}

std::string_view weekRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &)
{
    // weekdayOf returns 0 to 6 whatever the date holds, so the index needs no check here.
    return weekLabels()[static_cast<size_t>(weekdayOf(r.dateTime))].view();
}

std::string_view timeRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    return hourLabel(r.dateTime.hour, s);
}

std::string_view hostRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    // A name stored in the record wins over its address. The host name source is not asked here,
    // unlike in the Domain view, so a name found later does not change this key.
    if (!r.hostName.empty())
        return r.hostName.view();
    // By hand: the platform's formatter goes through snprintf, which would cost more than
    // the rest of the tally together.
    char *p = s.buffer;
    // Writes the four octets from the highest down without leading zeros: 105 gives '1', '0', '5'
    // and 7 gives just '7'. The tens digit is tested on the whole octet, not on the digit, so the
    // 0 of 105 is kept. The longest result is 15 bytes.
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned octet = (r.address >> shift) & 0xFFu;
        if (octet >= 100)
            *p++ = char('0' + octet / 100);
        if (octet >= 10)
            *p++ = char('0' + octet / 10 % 10);
        *p++ = char('0' + octet % 10);
        // The last octet has shift 0 and gets no dot after it.
        if (shift)
            *p++ = '.';
    }
    return std::string_view(s.buffer, static_cast<size_t>(p - s.buffer));
}

std::string_view domainRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &s)
{
    // Passing c.pending on lets a tally learn how many of its records still wait for a name.
    return keep(s, domainKey(r, c.options.detailDomainLevel, c.names, c.pending));
}

std::string_view userRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &)
{
    return r.user.view();
}

std::string_view requestRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &)
{
    std::string_view request = r.request.view();
    // Everything from the '?' goes, including what follows the url: "GET /a?x=1 HTTP/1.0" becomes
    // "GET /a". Without a '?' find gives npos and the whole request stays.
    if (c.options.omitRequestQuery)
        request = request.substr(0, request.find('?'));
    return request;
}

std::string_view directoryRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &)
{
    std::string_view url = urlOf(r.request);
    // Query and fragment are cut off first, so a slash inside them is not taken for a directory
    // level.
    return directoryPrefix(pathOfUrl(url), c.options.detailDirectoryLevel);
}

// fileTypeKey without an allocation for the usual short types.
std::string_view fileTypeRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    std::string_view url = urlOf(r.request);
    std::string_view path = pathOfUrl(url);
    if (path.empty())
        return {};
    // A path that ends in a separator names a directory; such requests share the key "/", apart
    // from the empty key of files without a type.
    if (path.back() == '/' || path.back() == '\\')
        return "/";
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    // A separator after the last dot means the dot belongs to a directory name: "/v1.2/readme" has
    // no type, although its last dot is followed by text.
    for (size_t i = dot + 1; i < path.size(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            return {};
    std::string_view type = path.substr(dot + 1);
    // A type that does not fit the 64-byte buffer takes the allocating route; the loop below
    // relies on this bound.
    if (type.size() > sizeof s.buffer)
        return keep(s, fileTypeKey(url));
    // Lowers ASCII letters so that "GIF" and "gif" fall into one entry; other bytes pass
    // unchanged, independent of the locale.
    for (size_t i = 0; i < type.size(); ++i) {
        char ch = type[i];
        s.buffer[i] = ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
    }
    return std::string_view(s.buffer, type.size());
}

std::string_view refererRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &s)
{
    return keep(s, c.analysis.refererDetailKey(r, c.options, c.settings));
}

std::string_view keywordRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &s)
{
    RcString keyword = c.analysis.extractKeyword(r.referer);
    // Unless case matters, differently written forms of a keyword are merged into one key before
    // counting.
    if (!c.options.caseKeyword)
        keyword.lower();
    return keep(s, std::move(keyword));
}

std::string_view agentRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &)
{
    return r.agent.view();
}

std::string_view browserRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &s)
{
    return keep(s, c.analysis.browserLabel(r.agent.view()));
}

std::string_view osRule(const DetailKeyContext &c, const LogRecord &r, KeyScratch &s)
{
    return keep(s, c.analysis.systemLabel(r.agent.view()));
}

// The Day key, a blank and the Time label, into a buffer of at least 64 bytes.
size_t writeTerm(const LogDateTime &d, char *out)
{
    // Date first, then hour, both with leading zeros, makes byte order follow time for four-digit
    // years. A usual key is 10 + 1 + 11 = 22 bytes, such as "2004/03/07 13:00-13:59".
    size_t n = writeDay(d, out);
    out[n++] = ' ';
    if (d.hour < 24) {
        std::string_view label = timeLabels()[d.hour].view();
        label.copy(out + n, label.size());
        return n + label.size();
    }
    return n + static_cast<size_t>(std::snprintf(out + n, 32, "%02d:00-%02d:59", d.hour, d.hour));
}

std::string_view termRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &s)
{
    return std::string_view(s.buffer, writeTerm(r.dateTime, s.buffer));
}

std::string_view spanRule(const DetailKeyContext &, const LogRecord &r, KeyScratch &)
{
    // For this view the status field is read as a session length in seconds.
    return spanLabelAt(spanIndex(r.status)).view();
}

using S = SeededKeys;
// detailViewDef indexes this table by the view's number, so the rows must stay in the order of the
// enum. Views whose keys have a natural order (dates, hours, weekdays, spans) start sorted by key
// ascending, the others by count descending. Setting memoized is right only where equal text in
// the named field yields an equal key during one tally.
const DetailViewDef kViews[kDetailViewCount] = {
    {.view = DetailView::Detail,
     .defaultName = "Detail",
     .keyRule = nullptr,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 66,
     .keyColumnName = "Date",
     .countColumnName = "",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Month,
     .defaultName = "Month",
     .keyRule = monthRule,
     .seeded = S::Months,
     .volumeView = true,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 66,
     .keyColumnName = "Month",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Day,
     .defaultName = "Day",
     .keyRule = dayRule,
     .seeded = S::Days,
     .volumeView = true,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 66,
     .keyColumnName = "Day",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Week,
     .defaultName = "Week",
     .keyRule = weekRule,
     .seeded = S::Weekdays,
     .volumeView = true,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 66,
     .keyColumnName = "Week",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Time,
     .defaultName = "Time",
     .keyRule = timeRule,
     .seeded = S::Hours,
     .volumeView = true,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 66,
     .keyColumnName = "Time",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Host,
     .defaultName = "Host",
     .keyRule = hostRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Host",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Domain,
     .defaultName = "Domain",
     .keyRule = domainRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 160,
     .keyColumnName = "Domain",
     .countColumnName = "Hits",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::User,
     .defaultName = "User",
     .keyRule = userRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 100,
     .keyColumnName = "User",
     .countColumnName = "Hits",
     .text = &LogRecord::user,
     .memoized = false},
    {.view = DetailView::Request,
     .defaultName = "Request",
     .keyRule = requestRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = true,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Request",
     .countColumnName = "Hits",
     .text = &LogRecord::request,
     .memoized = false},
    {.view = DetailView::Directory,
     .defaultName = "Directory",
     .keyRule = directoryRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = true,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Directory",
     .countColumnName = "Hits",
     .text = &LogRecord::request,
     .memoized = false},
    {.view = DetailView::FileType,
     .defaultName = "FileType",
     .keyRule = fileTypeRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 66,
     .keyColumnName = "FileType",
     .countColumnName = "Hits",
     .text = &LogRecord::request,
     .memoized = false},
    {.view = DetailView::Referer,
     .defaultName = "Referer",
     .keyRule = refererRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = true,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Referer",
     .countColumnName = "Hits",
     .text = &LogRecord::referer,
     .memoized = true},
    {.view = DetailView::Keyword,
     .defaultName = "Keyword",
     .keyRule = keywordRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Keyword",
     .countColumnName = "Hits",
     .text = &LogRecord::referer,
     .memoized = true},
    {.view = DetailView::Agent,
     .defaultName = "Agent",
     .keyRule = agentRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 200,
     .keyColumnName = "Agent",
     .countColumnName = "Hits",
     .text = &LogRecord::agent,
     .memoized = false},
    {.view = DetailView::Browser,
     .defaultName = "Browser",
     .keyRule = browserRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 100,
     .keyColumnName = "Browser",
     .countColumnName = "Hits",
     .text = &LogRecord::agent,
     .memoized = true},
    {.view = DetailView::OS,
     .defaultName = "OS",
     .keyRule = osRule,
     .seeded = S::None,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 1,
     .defaultDescending = true,
     .keyColumnWidth = 100,
     .keyColumnName = "OS",
     .countColumnName = "Hits",
     .text = &LogRecord::agent,
     .memoized = true},
    {.view = DetailView::Term,
     .defaultName = "Term",
     .keyRule = termRule,
     .seeded = S::None,
     .volumeView = true,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 132,
     .keyColumnName = "Term",
     .countColumnName = "Count",
     .text = nullptr,
     .memoized = false},
    {.view = DetailView::Span,
     .defaultName = "Span",
     .keyRule = spanRule,
     .seeded = S::Spans,
     .volumeView = false,
     .decodedKey = false,
     .defaultSortColumn = 0,
     .defaultDescending = false,
     .keyColumnWidth = 92,
     .keyColumnName = "Span",
     .countColumnName = "Count",
     .text = nullptr,
     .memoized = false},
};

} // namespace

const DetailViewDef &detailViewDef(DetailView view)
{
    int v = static_cast<int>(view);
    // A number outside the table gives the Detail row, whose keyRule is null, so callers must test
    // the rule before calling it.
    return kViews[v >= 0 && v < kDetailViewCount ? v : 0];
}

// ---- the detail tab sets ----

int detailTabCount(int targetTab)
{
    // The extra position is Span's. Term has none of its own, since it shares position 0 with
    // Detail.
    return targetTab == kTotalTab ? kTotalTabCount : kPlainTabCount;
}

DetailView detailViewAt(int targetTab, int position, bool volumeSelected)
{
    if (position < 0 || position >= detailTabCount(targetTab))
        return DetailView::Detail;
    // On these tabs the position is the view's number, and the range check above keeps it within 0
    // to 15, so Term and Span cannot be reached.
    if (targetTab != kTotalTab)
        return static_cast<DetailView>(position);
    if (position == 0)
        return volumeSelected ? DetailView::Term : DetailView::Detail;
    if (position == kTotalSpanPosition)
        return DetailView::Span;
    // Undoes the shift caused by Span: position 4 is Time (4), 6 is Host (5) and 16 is OS (15).
    return static_cast<DetailView>(position < kTotalSpanPosition ? position : position - 1);
}

int detailTabPosition(int targetTab, DetailView view)
{
    int v = static_cast<int>(view);
    // Term (16) and Span (17) lie beyond the 16 plain positions and give -1.
    if (targetTab != kTotalTab)
        return v < kPlainTabCount ? v : -1;
    // Must remain the inverse of detailViewAt. Detail and Term both lead to 0, so the way back
    // from 0 needs the selection to tell them apart; Host, view 5, leads to 6.
    switch (view) {
    case DetailView::Detail:
    case DetailView::Term:
        return 0;
    case DetailView::Span:
        return kTotalSpanPosition;
    default:
        return v < kTotalSpanPosition ? v : v + 1;
    }
}

int detailTabCaptionKey(int targetTab, int position)
{
    if (position < 0 || position >= detailTabCount(targetTab))
        return 0;
    // Caption keys are view numbers plus 1, and up to here position and view number agree.
    if (targetTab != kTotalTab || position < kTotalSpanPosition)
        return position + 1;
    if (position == kTotalSpanPosition)
        return static_cast<int>(DetailView::Span) + 1;
    if (position == kTotalRequestPosition)
        return 0;
    return position; // view position - 1, key view + 1
}

// ---- labels ----

RcString weekLabel(int weekday)
{
    // The remainder keeps the sign of the dividend, so -1 stays -1 and is lifted to 6, Saturday.
    int w = weekday % 7;
    return weekLabels()[static_cast<size_t>(w < 0 ? w + 7 : w)];
}

int weekdayOf(const LogDateTime &date)
{
    // Months and days outside their ranges carry over as the calendar conversion would.
    int64_t m0 = static_cast<int64_t>(date.month) - 1;
    // Rounds down for months below 1 as well: month 0 has m0 = -1, so (-1 - 11) / 12 = -1 takes a
    // year off and the next line gives month 12. Month 13 adds a year and gives month 1.
    int64_t year = date.year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    int month = static_cast<int>(m0 - (year - date.year) * 12) + 1;
    // Counting from the first of the month and adding the day afterwards lets any day number run
    // over into neighbouring months.
    int64_t days = daysFromCivil(year, month, 1) + (static_cast<int64_t>(date.day) - 1);
    // Day 0 gives 4, Thursday. Dates before 1970 can leave a negative remainder: day -5 gives -1,
    // which becomes 6, Saturday.
    int64_t w = (days + 4) % 7; // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w);
}

RcString timeLabel(int hour)
{
    KeyScratch s;
    // The label may lie in the local scratch, so it is returned as owned text rather than as a
    // view.
    return RcString(hourLabel(hour, s));
}

int spanIndex(int64_t seconds)
{
    // Zero has a label of its own and must be caught first, because the loop would put it under
    // the first bound.
    if (seconds == 0)
        return 0;
    // The first bound not below the value decides, so bounds are inclusive and must stay ascending
    // and in step with the labels: 60 gives index 3 ("0:31 - 1:00"), 61 gives 4, and 21601 passes
    // them all and gives 17.
    for (int i = 0; i < 16; ++i)
        if (seconds <= kSpanBounds[i])
            return i + 1;
    return 17;
}

const RcString &spanLabelAt(int index)
{
    // An index out of range falls back to the label "0:00". The reference stays valid because the
    // table is static.
    return spanLabels()[static_cast<size_t>(index >= 0 && index < kSpanLabelCount ? index : 0)];
}

RcString spanLabel(int64_t seconds)
{
    return spanLabelAt(spanIndex(seconds));
}

RcString monthKey(const LogDateTime &date)
{
    char buffer[32];
    // The length is passed along because writeMonth does not promise a terminated text.
    return RcString(buffer, writeMonth(date, buffer));
}

RcString dayKey(const LogDateTime &date)
{
    char buffer[32];
    return RcString(buffer, writeDay(date, buffer));
}

RcString termKey(const LogDateTime &date)
{
    char buffer[64];
    return RcString(buffer, writeTerm(date, buffer));
}

RcString domainOfName(std::string_view name, int level)
{
    // With a level of 0 the dot count below could never match and the full name would come back;
    // raising it to 1 gives the last label instead.
    if (level < 1)
        level = 1;
    size_t start = 0;
    int dots = 0;
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] == '.' && ++dots == level) {
            start = i + 1;
            break;
        }
    }
    // Nothing is left after the chosen dot, as for a name ending in a dot at level 1, or the name
    // itself is empty.
    if (start == name.size())
        return RcString("-");
    RcString key(name.substr(start));
    key.lower();
    return key;
}

RcString domainKey(const LogRecord &client, int level, const HostNameSource *names,
                   uint64_t *pending)
{
    RcString name = client.hostName;
    // The record's own name comes first; the source is asked only when that is empty. Without a
    // source the default KnownHostName is not looked up, so the client counts as pending.
    if (name.empty()) {
        KnownHostName known = names ? names->nameOf(client.address) : KnownHostName{};
        if (known.name.empty()) {
            // A finished look-up without a name is final and must not raise the pending count, or
            // the caller would see work outstanding that has already ended.
            if (known.lookedUp)
                return RcString("-");
            if (pending)
                ++*pending;
            // Clients still waiting share this one key, so they form a single entry until a later
            // tally finds their names.
            return RcString(kQueryingKey);
        }
        name = known.name;
    }
    if (name.empty())
        return RcString("-");
    return domainOfName(name.view(), level);
}

RcString detailKey(DetailView view, const DetailKeyContext &context, const LogRecord &record)
{
    DetailKeyRule rule = detailViewDef(view).keyRule;
    // Detail has no rule, so it yields an empty key, as does a view number outside the table.
    if (!rule)
        return RcString();
    KeyScratch s;
    std::string_view key = rule(context, record, s);
    // The view may point into the scratch above, which ends with this call, so the text has to be
    // owned before returning.
    return RcString(key);
}

} // namespace bv
