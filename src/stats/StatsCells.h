#pragma once

#include "foundation/RcString.h"
#include "hosts/HostKey.h"
#include "stats/CellForm.h"
#include "stats/DetailViews.h"
#include "stats/RecordKind.h"
#include "stats/StatsColumns.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace bv {

class ProfileFile;
class StatisticsEngine;
struct ClassEntry;
struct LogRecord;

// Results of a text function remembered by the buffer of their input. The kept records' texts
// are pooled, so the equal texts of a list share one buffer and the function runs about once per
// text. The remembered input holds its buffer, which therefore is neither freed nor written
// (a shared buffer is copied before a write) while its result stands.
class BufferMemo
{
public:
    // `source` names the function's state: another source forgets every result.
    template <typename Compute>
    RcString get(const RcString &input, std::pair<const void *, uint64_t> source, Compute compute)
    {
        if (!m_slots || source != m_source) {
            m_slots = std::make_unique<Slot[]>(kSlots);
            m_source = source;
        }
        Slot &slot = m_slots[(reinterpret_cast<uintptr_t>(input.data()) >> 4) % kSlots];
        if (!slot.input.sharesBufferWith(input)) {
            slot.result = compute(input);
            slot.input = input;
        }
        return slot.result;
    }

private:
    static constexpr size_t kSlots = 4096;
    struct Slot
    {
        RcString input, result;
    };
    std::unique_ptr<Slot[]> m_slots;
    std::pair<const void *, uint64_t> m_source{};
};

// What the texts of the statistics lists and of the export read: the engine (tab names, class
// labels, the analyses, the options), the statistics settings file and the known host names.
// It remembers the decoded texts of the rows it was asked for: one list's, on one thread.
class StatsTexts
{
public:
    // `names` may be null: no address has been looked up.
    StatsTexts(const StatisticsEngine &engine, const ProfileFile &settings,
               const HostNameSource *names = nullptr);

    const StatisticsEngine &engine() const { return m_engine; }
    const HostNameSource *hostNames() const { return m_names; }

    // The known name of a host; empty when none is known, for a host given by name, and when the
    // stored text is the host's own text (a look-up that found no name).
    RcString knownName(const HostKey &host) const;
    // The same for a Host tab key (a dotted address or a name).
    RcString knownNameOfKey(const RcString &key) const;
    // A view's name from section DetailTab (key view + 1), the built-in name by default.
    RcString viewName(DetailView view) const;
    RcString decode(const RcString &text) const;
    RcString keyword(const RcString &referer) const;
    // The decoded path and query of a request (LogRecord::path and query).
    RcString decodedPath(const RcString &request) const;
    RcString decodedQuery(const RcString &request) const;
    // "%d: %s" of a status and its description, "(Unknown)" when it has none.
    RcString responseLabel(int status) const;
    // The target's text: Summary the group's name, Error the response label, Total the item's
    // name, every other tab the key as stored.
    RcString classText(int tab, const RcString &key) const;

private:
    const StatisticsEngine &m_engine;
    const ProfileFile &m_settings;
    // The analysis in use and its generation: what the remembered texts were made by.
    std::pair<const void *, uint64_t> analysisState() const;

    const HostNameSource *m_names;
    mutable BufferMemo m_decoded, m_keywords, m_paths, m_queries;
};

// The hits of a class under a host class choice (Global, Private or both).
uint64_t classHitsUnder(const ClassEntry &entry, HostClass hostClass);

// The text of a target list cell (0 server, 1 key, 2 hits) of the target tab `tab`.
RcString targetCellText(const StatsTexts &texts, int tab, const ClassEntry &entry, int column,
                        CellForm form, HostClass hostClass);

// A record's own host text: its name when the log gives one, else the dotted address.
RcString recordHostText(const LogRecord &record);
// A session's span: "%d:%02d" (minutes, seconds) below 3,601 seconds, else "%d:%02d:%02d"; a
// negative span is "-" and the form of its magnitude.
RcString detailSpanText(int32_t seconds);
// True for the records the Detail view shows as sessions (the Total target).
bool isSessionRow(const LogRecord &record);

// The text of a Detail view cell of the target tab `tab`.
RcString detailCellText(const StatsTexts &texts, int tab, const LogRecord &record,
                        DetailColumn column, CellForm form);

// The counts the status line (1063) reports.
struct StatusLineCounts
{
    int targetTab = 0;
    int selectedTargets = 0;
    int targetRows = 0;
    int selectedRows = 0;
    int detailRows = 0;
    bool tallyView = false;
    uint64_t targetHits = 0;  // the selected targets' hits under the host class choice
    uint64_t selectedSum = 0; // the summed counts of the selected detail rows
    uint64_t allSum = 0;      // the summed counts of every detail row
};
RcString statusLineText(const StatusLineCounts &counts);

// The look-up status (1064): "No Lookup Threads." without look-up threads, "Querying %d host
// names..." while look-ups are pending, else empty.
RcString lookupStatusText(bool hasThreads, int pending);

} // namespace bv
