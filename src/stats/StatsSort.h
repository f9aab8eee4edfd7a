#pragma once

#include "stats/RecordKind.h"
#include "stats/StatsColumns.h"
#include "stats/TallySort.h"

#include <string_view>
#include <vector>

namespace bv {

class StatsTexts;
struct ClassEntry;
struct LogRecord;

// Sorts the rows of the target list of tab `tab`. Column 0: server, then key; column 1: key
// (the Host tab by known name without case, with Ctrl by domain labels from the right), then
// server; column 2:
// hits under the host class choice, then server and key. Descending reverses only the first
// comparison; rows equal in every respect keep their order.
void sortTargetRows(std::vector<const ClassEntry *> &rows, const ListSortState &sort, int tab,
                    HostClass hostClass, const StatsTexts &texts);

// Sorts the records of the Detail view by one of its columns (see DetailColumn); ties by date
// and time, then the given order.
void sortDetailRecords(std::vector<const LogRecord *> &rows, const ListSortState &sort,
                       const StatsTexts &texts);

} // namespace bv
