#pragma once

#include "foundation/RcString.h"
#include "stats/DetailViews.h"

#include <string_view>
#include <vector>

namespace bv {

struct TallyEntry;

// The sort state of a statistics list (TargetViewState, DetailViewState): the column, the
// direction and the Ctrl state of the last click.
struct ListSortState
{
    int column = 0;
    bool descending = false;
    bool ctrl = false;

    // A click on a column header: the sort column reverses, another column sorts ascending;
    // a Ctrl state other than the stored one resets to ascending and is stored.
    void click(int clickedColumn, bool ctrlHeld);
};
// The DetailViewState default of a view: column 0 ascending for Detail, Month, Day, Week,
// Time, Term and Span; column 1 (count) descending for Host to OS.
ListSortState defaultDetailSort(DetailView view);

// ASCII letters without case, then unsigned bytes.
int compareNoCase(std::string_view a, std::string_view b);
// By dot-separated labels from the right (the last label first), each without ASCII case; a
// name that runs out of labels first sorts first.
int compareDomainLabels(std::string_view a, std::string_view b);

// Sorts the rows of a tally view (given in key order). Column 0: key in byte order; Host view:
// the known name (the key when none) without case, with Ctrl by domain labels from the right;
// Domain view with Ctrl: domain labels from the right; ties by count. Columns 1, 2 and 3: by
// count, ties by key. Descending reverses the primary comparison only. Names are read once
// per row before sorting.
void sortTallyEntries(std::vector<TallyEntry> &rows, DetailView view, const ListSortState &state,
                      const HostNameSource *names);

} // namespace bv
