/*
 * Describes each column of the detail list as one table row of function pointers: how its cell is
 * shown, exported and sorted. detailColumnDef hands out a row, and through it callers reach the
 * functions kept local here. A list text may depend on the target tab and the cell form, while a
 * CSV text gets neither, so an exported field has the same content on every tab. Each column's tie
 * order ends at the row's place before the sort, which keeps equal rows in their earlier order.
 * Session rows use the same record fields with another meaning, so a function that shows such a
 * field asks isSessionRow first.
 */
#include "stats/DetailColumns.h"

#include "foundation/TextFormat.h"
#include "logs/LogRecord.h"
#include "stats/StatsCells.h"
#include "stats/TallySort.h"

#include <cinttypes>

namespace bv {

namespace {

namespace keys = settings::stats;

// ---- texts ----

// `value` in decimal with at least `width` digits, zeros in front (as "%0*u").
char *writePadded(char *out, unsigned value, int width)
{
    // Room for the 10 digits of the largest 32-bit value.
    char digits[12];
    int n = 0;
    // The digits come out lowest first and are copied back in reverse below. The test stands at
    // the end so that 0 still yields one digit.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    // A longer number is never cut: 7 with width 2 gives "07", while 2024 with width 2 gives
    // "2024".
    for (int i = n; i < width; ++i)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    // Returns the place after the last digit so that calls can be chained. No terminating zero is
    // written, so the caller has to work out the length from this pointer.
    return out;
}

// Three numbers joined by `separator`, each of at least `widths` digits: "%04d/%02d/%02d" and
// "%02d:%02d:%02d" without the formatter, which would cost more than the rest of the row.
RcString joinedNumbers(unsigned a, int widthA, unsigned b, unsigned c, char separator)
{
    // Exactly enough for the worst case of three 10-digit numbers and two separators. A wider
    // field or a fourth number needs a larger buffer.
    char text[32];
    char *p = writePadded(text, a, widthA);
    *p++ = separator;
    p = writePadded(p, b, 2);
    *p++ = separator;
    p = writePadded(p, c, 2);
    return RcString(text, static_cast<size_t>(p - text));
}

RcString dateOf(const LogRecord &r)
{
    return joinedNumbers(r.dateTime.year, 4, r.dateTime.month, r.dateTime.day, '/');
}

RcString timeOf(const LogRecord &r)
{
    return joinedNumbers(r.dateTime.hour, 2, r.dateTime.minute, r.dateTime.second, ':');
}

RcString decimal(int64_t value)
{
    return RcString::format("%" PRId64, value);
}

// The session span of the export: hours are not limited.
RcString exportSpan(int32_t seconds)
{
    // Widened before the sign is changed, because the lowest int32_t has no positive counterpart
    // in 32 bits.
    const int64_t m = seconds < 0 ? -int64_t(seconds) : int64_t(seconds);
    // The sign is written apart from the digits, so the minutes and seconds never carry one: -3725
    // gives "-1:02:05", and 90000 gives "25:00:00" rather than a day and an hour.
    return RcString::format("%s%lld:%02lld:%02lld", seconds < 0 ? "-" : "", (long long)(m / 3600),
                            (long long)(m / 60 % 60), (long long)(m % 60));
}

bool onTab(const DetailCellContext &c, TargetTab tab)
{
    return c.tab == static_cast<int>(tab);
}

// The known name of the record's host, empty when none is known.
RcString knownNameOf(const StatsTexts &texts, const LogRecord &r)
{
    if (!r.hostName.empty())
        return RcString(); // a host given by name has no other name
    // Looked up by address alone; the empty name is what this branch has already established for
    // the record.
    return texts.knownName(HostKey(r.address, RcString()));
}

// ---- list texts ----

RcString dateText(const DetailCellContext &, const LogRecord &r)
{
    return dateOf(r);
}

RcString timeText(const DetailCellContext &, const LogRecord &r)
{
    return timeOf(r);
}

// The cell stays empty on the Host tab. Elsewhere a drawn cell shows the known name in place of
// the record's own host text, and the other forms give both, the name first with a space between.
// A name equal to the own text counts as none, so the same text is never given twice.
RcString hostText(const DetailCellContext &c, const LogRecord &r)
{
    if (onTab(c, TargetTab::Host))
        return RcString();
    RcString own = recordHostText(r);
    RcString name = knownNameOf(c.texts, r);
    if (name.empty() || name == own)
        return own;
    if (c.form == CellForm::Drawn)
        return name;
    name.append(' ');
    name.append(own);
    return name;
}

RcString userText(const DetailCellContext &c, const LogRecord &r)
{
    return onTab(c, TargetTab::User) ? RcString() : r.user;
}

RcString methodText(const DetailCellContext &, const LogRecord &r)
{
    return isSessionRow(r) ? RcString() : RcString(r.methodView());
}

// A session row's request is decoded whole instead of being split into path and query, and it is
// shown on the URL tab too, because this test comes before the one for the tab.
RcString urlText(const DetailCellContext &c, const LogRecord &r)
{
    if (isSessionRow(r))
        return c.texts.decode(r.request);
    return onTab(c, TargetTab::URL) ? RcString() : c.texts.decodedPath(r.request);
}

RcString queryText(const DetailCellContext &c, const LogRecord &r)
{
    return isSessionRow(r) ? RcString() : c.texts.decodedQuery(r.request);
}

RcString httpText(const DetailCellContext &, const LogRecord &r)
{
    return r.protocol;
}

// In a session row the status field holds a time span in seconds. That test must come first, since
// a negative span would otherwise be shown as "-" and the Error tab would blank it.
RcString statusText(const DetailCellContext &c, const LogRecord &r)
{
    if (isSessionRow(r))
        return detailSpanText(r.status);
    if (onTab(c, TargetTab::Error))
        return RcString();
    if (r.status < 0)
        return RcString("-");
    // A drawn cell gets the bare number; the other forms get the label that the texts hold for
    // that status.
    return c.form == CellForm::Drawn ? RcString::fromInt(r.status)
                                     : c.texts.responseLabel(r.status);
}

RcString sizeText(const DetailCellContext &, const LogRecord &r)
{
    if (isSessionRow(r))
        return formatKilobytes(r.size);
    RcString text = formatGrouped64(r.size);
    // A ratio of 0 or less adds nothing; 35 adds " (35%)" after the grouped size.
    if (r.ratio > 0) {
        char ratio[24] = " (";
        // Writing starts behind the two characters " (" that the buffer already holds.
        char *p = writePadded(ratio + 2, static_cast<unsigned>(r.ratio), 1);
        *p++ = '%';
        *p++ = ')';
        text.append(ratio, static_cast<size_t>(p - ratio));
    }
    return text;
}

RcString refererText(const DetailCellContext &c, const LogRecord &r)
{
    return c.texts.decode(r.referer);
}

// The keyword has no field of its own in the record; it is derived from the referer each time.
RcString keywordText(const DetailCellContext &c, const LogRecord &r)
{
    return c.texts.keyword(r.referer);
}

RcString agentText(const DetailCellContext &, const LogRecord &r)
{
    return r.agent;
}

// ---- export fields ----

RcString csvDate(const StatsTexts &, const LogRecord &r)
{
    return dateOf(r);
}

RcString csvTime(const StatsTexts &, const LogRecord &r)
{
    return timeOf(r);
}

RcString csvHost(const StatsTexts &, const LogRecord &r)
{
    return recordHostText(r);
}

// Fills the second field that the Host column exports. It is empty when no name is known or when
// the name would only repeat the first field, but the field itself is still written, which keeps
// the row in step with the two headings.
RcString csvHostName(const StatsTexts &texts, const LogRecord &r)
{
    RcString name = knownNameOf(texts, r);
    return name == recordHostText(r) ? RcString() : name;
}

RcString csvUser(const StatsTexts &, const LogRecord &r)
{
    return r.user;
}

RcString csvMethod(const StatsTexts &, const LogRecord &r)
{
    return isSessionRow(r) ? RcString() : RcString(r.methodView());
}

RcString csvUrl(const StatsTexts &texts, const LogRecord &r)
{
    return isSessionRow(r) ? texts.decode(r.request) : texts.decodedPath(r.request);
}

RcString csvQuery(const StatsTexts &texts, const LogRecord &r)
{
    return isSessionRow(r) ? RcString() : texts.decodedQuery(r.request);
}

RcString csvHttp(const StatsTexts &, const LogRecord &r)
{
    return r.protocol;
}

// Unlike the list, the export writes the plain number without a label, and it does so on the Error
// tab as well.
RcString csvStatus(const StatsTexts &, const LogRecord &r)
{
    if (isSessionRow(r))
        return exportSpan(r.status);
    if (r.status < 0)
        return RcString("-");
    return decimal(r.status);
}

// The plain number without grouping or ratio, since grouping commas would split a field that is
// written bare.
RcString csvSize(const StatsTexts &, const LogRecord &r)
{
    return decimal(r.size);
}

RcString csvReferer(const StatsTexts &texts, const LogRecord &r)
{
    return texts.decode(r.referer);
}

RcString csvKeyword(const StatsTexts &texts, const LogRecord &r)
{
    return texts.keyword(r.referer);
}

RcString csvAgent(const StatsTexts &, const LogRecord &r)
{
    return r.agent;
}

// ---- sort texts ----

std::string_view sortHost(const StatsTexts &, const LogRecord &r, RcString &kept)
{
    // The record's own text is returned without a copy. Otherwise the text is built in `kept`, and
    // the view points into it, so the caller must leave `kept` alive and unchanged for as long as
    // it uses the view.
    if (!r.hostName.empty())
        return r.hostName.view();
    kept = recordHostText(r);
    return kept.view();
}

std::string_view sortMethod(const StatsTexts &, const LogRecord &r, RcString &)
{
    return r.methodView();
}

// Sorts by the stored bytes, not by the decoded text that the list shows, so nothing has to be
// built and `kept` stays unused. Session rows use the whole request, as their cell does.
std::string_view sortUrl(const StatsTexts &, const LogRecord &r, RcString &)
{
    return isSessionRow(r) ? r.request.view() : r.pathView();
}

std::string_view sortQuery(const StatsTexts &, const LogRecord &r, RcString &)
{
    return r.queryView();
}

// A tie text function has no `kept` to build a text in, so it can only return a view of something
// that outlives the call.
std::string_view urlWord(const LogRecord &r)
{
    return r.urlView();
}

std::string_view sortKeyword(const StatsTexts &texts, const LogRecord &r, RcString &kept)
{
    // Assigned before the view is taken, because the keyword is a new string that would otherwise
    // be gone on return.
    kept = texts.keyword(r.referer);
    return kept.view();
}

// ---- sort orders ----

int compareBytes(std::string_view a, std::string_view b)
{
    // Bytes are compared as unsigned values, so double-byte text sorts after ASCII. The sign is
    // reduced to -1, 0 or 1, as in compareValues.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

template <typename T> int compareValues(const T &a, const T &b)
{
    // Needs only "<" and avoids a subtraction, which could overflow for distant values.
    return a < b ? -1 : b < a ? 1 : 0;
}

using Row = DetailSortRow;

int byPosition(const Row &a, const Row &b)
{
    return compareValues(a.position, b.position);
}

// Date and time, then the place before the sort: the ties of most columns.
int byDateTime(const Row &a, const Row &b)
{
    const int c = compareValues(a.when, b.when);
    return c != 0 ? c : byPosition(a, b);
}

// The Date column's own order: date and time, then the request, then the host.
int dateOrder(const Row &a, const Row &b)
{
    int c = compareValues(a.when, b.when);
    // The later keys are compared only when the earlier ones are equal, so the host texts, which
    // are built for every comparison, are rarely needed.
    if (c == 0)
        c = compareBytes(a.record->request, b.record->request);
    if (c == 0)
        c = compareBytes(recordHostText(*a.record), recordHostText(*b.record));
    return c;
}

// The ties of the Time column: rows with the same time of day on different days are put in order
// of their date.
int dateOrderThenPosition(const Row &a, const Row &b)
{
    const int c = dateOrder(a, b);
    return c != 0 ? c : byPosition(a, b);
}

int secondOfDay(const LogDateTime &d)
{
    // 10:30:15 gives 37815; the date plays no part, so the same time on two days compares equal.
    return d.hour * 3600 + d.minute * 60 + d.second;
}

int timeOfDayOrder(const Row &a, const Row &b)
{
    return compareValues(secondOfDay(a.record->dateTime), secondOfDay(b.record->dateTime));
}

// Reads the text prepared in the row, so a column with this order must also name a sortText
// function.
int byText(const Row &a, const Row &b)
{
    return compareBytes(a.text, b.text);
}

int byDomainLabels(const Row &a, const Row &b)
{
    return compareDomainLabels(a.text, b.text);
}

// Compares a record field directly, so its columns need no sortText. The field is a template
// argument because the table holds plain function pointers, which cannot carry it as data.
template <RcString LogRecord::*field> int byField(const Row &a, const Row &b)
{
    return compareBytes((a.record->*field).view(), (b.record->*field).view());
}

int byStatus(const Row &a, const Row &b)
{
    return compareValues(a.record->status, b.record->status);
}

int bySize(const Row &a, const Row &b)
{
    return compareValues(a.record->size, b.record->size);
}

// `order`, then date and time, then the place before the sort.
template <DetailSortOrder order> int thenDateTime(const Row &a, const Row &b)
{
    // `order` is a template argument for the same reason, which lets the table combine a second
    // key with the common ties.
    const int c = order(a, b);
    return c != 0 ? c : byDateTime(a, b);
}

// Used by the Query column, whose tieText is urlWord: rows with equal queries are grouped by URL
// before the date counts.
int byTieText(const Row &a, const Row &b)
{
    return compareBytes(a.tieText, b.tieText);
}

// ---- the table ----

const settings::ColumnDefault &builtIn(DetailColumn c)
{
    // Indexed by the column's value, so the settings' list must keep the order of DetailColumn.
    return keys::DetailColumns[static_cast<size_t>(c)];
}

using C = DetailColumn;
using A = ColumnAlign;

// The rows must stand in the order of DetailColumn's values, because detailColumnDef picks them by
// index and does not look at `column`. The Bare columns hold only digits, signs and separators
// that cannot break a CSV row; a column with text from the log needs Plain or Quoted. Where
// hiddenOn names the Host, User, URL or Error tab, the list text function also gives an empty cell
// on that tab, so the two have to be changed together.
const DetailColumnDef kColumns[kDetailColumnCount] = {
    {.column = C::Date,
     .builtIn = builtIn(C::Date),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = dateText,
     .csvForm = CsvForm::Bare,
     .csvText = csvDate,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = dateOrder,
     .ctrlOrder = nullptr,
     .ties = byPosition},
    {.column = C::Time,
     .builtIn = builtIn(C::Time),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = timeText,
     .csvForm = CsvForm::Bare,
     .csvText = csvTime,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = timeOfDayOrder,
     .ctrlOrder = nullptr,
     .ties = dateOrderThenPosition},
    {.column = C::Host,
     .builtIn = builtIn(C::Host),
     .hiddenOn = TargetTab::Host,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = hostText,
     .csvForm = CsvForm::Plain,
     .csvText = csvHost,
     .csvSecondText = csvHostName,
     .csvSecondHeading = "(%s Name)",
     .sortText = sortHost,
     .tieText = nullptr,
     .order = byText,
     .ctrlOrder = byDomainLabels,
     .ties = byDateTime},
    {.column = C::User,
     .builtIn = builtIn(C::User),
     .hiddenOn = TargetTab::User,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = userText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvUser,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = byField<&LogRecord::user>,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
    {.column = C::Method,
     .builtIn = builtIn(C::Method),
     .hiddenOn = TargetTab::Total,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = methodText,
     .csvForm = CsvForm::Plain,
     .csvText = csvMethod,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = sortMethod,
     .tieText = nullptr,
     .order = byText,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
    {.column = C::URL,
     .builtIn = builtIn(C::URL),
     .hiddenOn = TargetTab::URL,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::Url,
     .text = urlText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvUrl,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = sortUrl,
     .tieText = nullptr,
     .order = byText,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
    {.column = C::Query,
     .builtIn = builtIn(C::Query),
     .hiddenOn = TargetTab::Total,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = queryText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvQuery,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = sortQuery,
     .tieText = urlWord,
     .order = byText,
     .ctrlOrder = nullptr,
     .ties = thenDateTime<byTieText>},
    {.column = C::HTTP,
     .builtIn = builtIn(C::HTTP),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = httpText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvHttp,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = byField<&LogRecord::protocol>,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
    {.column = C::Status,
     .builtIn = builtIn(C::Status),
     .hiddenOn = TargetTab::Error,
     .align = A::Left,
     .totalAlign = A::Right,
     .totalCaption = TotalCaption::Status,
     .text = statusText,
     .csvForm = CsvForm::Bare,
     .csvText = csvStatus,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = byStatus,
     .ctrlOrder = nullptr,
     .ties = thenDateTime<bySize>},
    {.column = C::Size,
     .builtIn = builtIn(C::Size),
     .hiddenOn = std::nullopt,
     .align = A::Right,
     .totalAlign = A::Right,
     .totalCaption = TotalCaption::None,
     .text = sizeText,
     .csvForm = CsvForm::Bare,
     .csvText = csvSize,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = bySize,
     .ctrlOrder = nullptr,
     .ties = thenDateTime<byStatus>},
    {.column = C::Referer,
     .builtIn = builtIn(C::Referer),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = refererText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvReferer,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = byField<&LogRecord::referer>,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
    {.column = C::Keyword,
     .builtIn = builtIn(C::Keyword),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = keywordText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvKeyword,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = sortKeyword,
     .tieText = nullptr,
     .order = byText,
     .ctrlOrder = nullptr,
     .ties = thenDateTime<byField<&LogRecord::referer>>},
    {.column = C::Agent,
     .builtIn = builtIn(C::Agent),
     .hiddenOn = std::nullopt,
     .align = A::Left,
     .totalAlign = A::Left,
     .totalCaption = TotalCaption::None,
     .text = agentText,
     .csvForm = CsvForm::Quoted,
     .csvText = csvAgent,
     .csvSecondText = nullptr,
     .csvSecondHeading = nullptr,
     .sortText = nullptr,
     .tieText = nullptr,
     .order = byField<&LogRecord::agent>,
     .ctrlOrder = nullptr,
     .ties = byDateTime},
};

} // namespace

// A value outside the table, negative ones included, gives the first row, Date, so the reference
// is always valid.
const DetailColumnDef &detailColumnDef(DetailColumn column)
{
    const int c = static_cast<int>(column);
    return kColumns[c >= 0 && c < kDetailColumnCount ? c : 0];
}

// Packs the fields with the year highest, so that comparing two numbers compares two times:
// January 31 lies below February 1 because the month stands above the day. This holds while each
// field below the year fits its 8 bits and is not negative.
uint64_t packedDateTime(const LogDateTime &d)
{
    // Each field is widened before its shift, since shifting a 32-bit value by 32 or 40 places is
    // undefined.
    return uint64_t(d.year) << 40 | uint64_t(d.month) << 32 | uint64_t(d.day) << 24 |
           uint64_t(d.hour) << 16 | uint64_t(d.minute) << 8 | uint64_t(d.second);
}

} // namespace bv
