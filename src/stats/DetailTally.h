#pragma once

#include "foundation/RcString.h"
#include "stats/DetailViews.h"
#include "stats/TargetTabs.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace bv {

class StatisticsEngine;
struct LogRecord;

// One row of a tally: a key and the value its records added.
struct TallyEntry
{
    RcString key;
    uint64_t count = 0;
};

// The result of one tallyDetail: the entries in key order (unsigned bytes), the selection
// total used as 100 %, the pending look-ups the Domain view met, and for the Detail view the
// records of the selected classes. Read under its own lock: the drawing code may read while
// the window thread rebuilds.
class DetailTally
{
public:
    std::vector<TallyEntry> entries() const;
    size_t entryCount() const;
    std::vector<const LogRecord *> records() const;
    size_t recordCount() const;
    // Never 0 once tallied: a sum of 0 is stored as 1.
    uint64_t selectionTotal() const;
    uint64_t pendingCount() const;

    void clear();
    void assign(std::vector<TallyEntry> entries, uint64_t selectionTotal, uint64_t pending);
    void assignRecords(std::vector<const LogRecord *> records, uint64_t selectionTotal);

private:
    mutable std::mutex m_lock;
    std::vector<TallyEntry> m_entries;
    std::vector<const LogRecord *> m_records;
    uint64_t m_selectionTotal = 0;
    uint64_t m_pending = 0;
};

// The detail stage of the statistics engine: the current detail view, the classes selected in
// the target list, and the tally of the view over them. The window (and the report command)
// sets the selection, picks a tab position and asks for a tally; every rule of the stage
// lives here, so the window only shows the result. Runs under the engine lock.
class DetailTallies
{
public:
    // Registers with the engine so that every reset empties the tally and the selection; the
    // registration does nothing once this object is gone.
    explicit DetailTallies(StatisticsEngine &engine);
    DetailTallies(const DetailTallies &) = delete;
    DetailTallies &operator=(const DetailTallies &) = delete;

    // The host names of the Host and Domain views (none: no address has been looked up).
    void setHostNames(const HostNameSource *names) { m_names = names; }
    const HostNameSource *hostNames() const { return m_names; }

    // The classes selected in the target list of the current target tab, in list order. They
    // are kept by (server, key) and found again at each tally, so a later classification never
    // leaves a stale class behind. While position 0 of the Total tab is shown, the view follows
    // the selection (Term for an Access or Transfer class, else Detail); returns true when the
    // view changed thereby, after which the window rebuilds its columns.
    bool setSelection(const std::vector<const ClassEntry *> &classes);
    bool setSelectionKeys(std::vector<ClassKey> keys);
    void clearSelection();
    const std::vector<ClassKey> &selection() const { return m_selection; }
    // The selected classes that exist in the current tab, in selection order.
    std::vector<const ClassEntry *> selectedClasses() const;

    // Maps a tab position of the current target tab to its view (detailViewAt), stores both
    // and empties the tally. Gives the view.
    DetailView selectDetailView(int position);
    int position() const { return m_position; }
    DetailView view() const { return m_view; }

    // Builds the tally of the current view (or the record list of the Detail view) over the
    // selected classes with the options of this moment. With no class selected the tally and
    // the record list stay empty.
    void tallyDetail();
    const DetailTally &tally() const { return m_tally; }
    // A class of value type Accesses or Bytes is selected.
    bool volumeSelected() const;
    // The current view is not tallied for this selection (a volume class with a view other
    // than Month, Day, Week, Time or Term): the window shows an empty, disabled list.
    bool viewDisabled() const;
    // The count cells are byte totals: Total tab, first selected class Transfer.
    bool countsBytes() const;

    // Empties the tally and the record list (the view and selection stay).
    void clearTally() { m_tally.clear(); }

private:
    bool followSelection();
    void seed(std::vector<TallyEntry> &out) const;

    StatisticsEngine &m_engine;
    const HostNameSource *m_names = nullptr;
    std::vector<ClassKey> m_selection;
    int m_selectionTab = -1;
    int m_position = 0;
    DetailView m_view = DetailView::Detail;
    DetailTally m_tally;
    std::shared_ptr<DetailTallies *> m_self; // the engine's reset hook holds it weakly
};

} // namespace bv
