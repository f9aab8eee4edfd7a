#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"
#include "logs/LogRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

struct EngineOptions;
struct TargetSettings;
class KeyAnalysis;

// The eighteen detail views, numbered as the keys of section DetailTab minus 1.
enum class DetailView : int
{
    Detail = 0, // the records themselves
    Month = 1,
    Day = 2,
    Week = 3,
    Time = 4,
    Host = 5,
    Domain = 6,
    User = 7,
    Request = 8,
    Directory = 9,
    FileType = 10,
    Referer = 11,
    Keyword = 12,
    Agent = 13,
    Browser = 14,
    OS = 15,
    Term = 16,
    Span = 17,
};
inline constexpr int kDetailViewCount = 18;

// The keys a view lists even without records.
enum class SeededKeys
{
    None,
    Months,   // the first 7 bytes of every day of the loaded logs
    Days,     // every day of the loaded logs
    Weekdays, // the 7 week labels
    Hours,    // the 24 time labels
    Spans,    // the 18 span labels
};

// The key of a domain whose address has not been looked up yet.
inline constexpr const char *kQueryingKey = "- (Querying)";

// What the tallies and the cell texts need of the host name service.
struct KnownHostName
{
    RcString name;         // empty when none is known
    bool lookedUp = false; // a look-up has ended (with or without a name)
};
class HostNameSource
{
public:
    virtual ~HostNameSource() = default;
    // The name known for an address host. A look-up that found no name gives an empty name
    // with lookedUp set.
    virtual KnownHostName nameOf(Ipv4Address address) const = 0;
};

class Hosts;
// The names of the program's host name service (cache, then database).
class HostsNameSource final : public HostNameSource
{
public:
    explicit HostsNameSource(const Hosts &hosts) : m_hosts(hosts) {}
    KnownHostName nameOf(Ipv4Address address) const override;

private:
    const Hosts &m_hosts;
};

// What a detail key rule reads: the options and target settings of the moment, the analyses,
// and the host names (the Domain view counts the look-ups it finds pending).
struct DetailKeyContext
{
    const EngineOptions &options;
    const TargetSettings &settings;
    const KeyAnalysis &analysis;
    const HostNameSource *names = nullptr; // none: no address has been looked up
    uint64_t *pending = nullptr;           // the Domain view adds 1 per "- (Querying)" key
};

// Room for the key of one record. A rule returns a view into the record, into `buffer` or
// into `text`, valid until the next call with the same scratch; most rules allocate nothing.
struct KeyScratch
{
    char buffer[64];
    RcString text;
};
using DetailKeyRule = std::string_view (*)(const DetailKeyContext &, const LogRecord &,
                                           KeyScratch &);

// One row per detail view: its name, key rule, seeded keys, what the tallies and lists do
// with it, and its built-in key column.
struct DetailViewDef
{
    DetailView view;
    const char *defaultName; // section DetailTab, key view + 1; the built-in column section
    DetailKeyRule keyRule;   // null for Detail
    SeededKeys seeded;
    bool volumeView;       // still tallied while an Accesses or Bytes class is selected
    bool decodedKey;       // the key is shown decoded (Request, Directory, Referer)
    int defaultSortColumn; // DetailViewState default
    bool defaultDescending;
    int keyColumnWidth;          // built-in width of column 0
    const char *keyColumnName;   // built-in caption of column 0
    const char *countColumnName; // built-in caption of column 1 ("Hits", "Count")
    RcString LogRecord::*text;   // the text field the rule reads (for prefetching), or null
    bool memoized;               // the key depends on `text` alone and costs more than a look-up
};
const DetailViewDef &detailViewDef(DetailView view);
inline const DetailViewDef &detailViewDef(int view)
{
    return detailViewDef(static_cast<DetailView>(view >= 0 && view < kDetailViewCount ? view : 0));
}

// ---- the detail tab sets ----

// 16 tabs (views Detail to OS) on target tabs 0 to 7, 17 on the Total tab.
int detailTabCount(int targetTab);
// The view at a tab position. On the Total tab position 0 is Term when `volumeSelected` (a
// class of value type Accesses or Bytes is selected) and Detail otherwise, position 5 is Span
// and the positions above 5 are the views one less. A position out of range gives Detail.
DetailView detailViewAt(int targetTab, int position, bool volumeSelected);
// The tab position showing a view on a target tab; -1 when no tab shows it there.
int detailTabPosition(int targetTab, DetailView view);
// The key of section DetailTab (1 to 18) whose caption the tab at a position shows (on the
// Total tab position 0 keeps key 1 whichever view it shows); 0 for the Total tab's position 9
// (Request), which shows [Total] URL instead, and for positions out of range.
int detailTabCaptionKey(int targetTab, int position);

// ---- labels ----

// "0: Sun" ... "6: Sat" (weekday modulo 7).
RcString weekLabel(int weekday);
// The weekday (Sunday 0) of a date; out-of-range months and days carry over as a calendar
// normalises them (month 0 is December of the year before, day 32 of January is February 1).
int weekdayOf(const LogDateTime &date);
// "hh:00-hh:59"; hours out of 0..23 keep their number.
RcString timeLabel(int hour);
// The span label index (0 to 17) of a session of `seconds` (negative spans count as index 1).
int spanIndex(int64_t seconds);
RcString spanLabel(int64_t seconds);
const RcString &spanLabelAt(int index);
inline constexpr int kSpanLabelCount = 18;
// "%4d/%02d" and "%4d/%02d/%02d" of a date; Term: the Day key, a blank and the Time label.
RcString monthKey(const LogDateTime &date);
RcString dayKey(const LogDateTime &date);
RcString termKey(const LogDateTime &date);

// The Domain key of a client at a level (1 to 8): its name's last `level` labels, lower-cased;
// "-" for an empty name, an address looked up without a name, or an empty last label; "-
// (Querying)" for an address not looked up yet, which also adds 1 to *pending when given.
RcString domainKey(const LogRecord &client, int level, const HostNameSource *names,
                   uint64_t *pending = nullptr);
// The label part of domainKey for a name: the text after the level-th dot from the end.
RcString domainOfName(std::string_view name, int level);

// The key of one record in a view (not Detail), as an owned text.
RcString detailKey(DetailView view, const DetailKeyContext &context, const LogRecord &record);

} // namespace bv
