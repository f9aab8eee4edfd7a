/*
 * Puts the rows of the target list and of the Detail view in order by rearranging the caller's
 * pointers; the entries and records behind them are only read. Both public functions copy the
 * pointers into a temporary list with what the comparisons need, sort that list and write the
 * pointers back. Column sorts go through sortRows, where the direction applies to the primary
 * comparison alone. The Date column takes its own path through sortByDate, whose direction covers
 * the texts as well.
 */
#include "stats/StatsSort.h"

#include "logs/LogRecord.h"
#include "platform/Inet.h"
#include "stats/StatsCells.h"
#include "stats/TallyText.h"
#include "stats/TargetTabs.h"

#include <algorithm>

namespace bv {

namespace {

int compareBytes(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

template <typename T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Sorts positions by a primary comparison (reversed when descending) and ascending ties.
template <typename Row, typename Primary, typename Ties>
void sortRows(std::vector<Row> &rows, bool descending, Primary primary, Ties ties)
{
    // Descending flips the test instead of reversing the finished list, so ties still ascend. Hits
    // 5, 9, 5 on servers b, a, a sort descending to 9/a, 5/a, 5/b. Two rows equal in both
    // comparisons yield false either way round, as std::stable_sort requires, and keep their
    // order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        int c = primary(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return ties(a, b) < 0;
    });
}

// A record's own host text (recordHostText) in `buffer` or in the record.
std::string_view hostTextOf(const LogRecord &r, char (&buffer)[16])
{
    // The result points into the record or into the caller's buffer, so both must outlive it. The
    // longest dotted quad has 15 characters and fits the buffer.
    if (!r.hostName.empty())
        return r.hostName.view();
    return {buffer, formatDottedQuad(r.address, buffer)};
}

} // namespace

void sortTargetRows(std::vector<const ClassEntry *> &rows, const ListSortState &sort, int tab,
                    HostClass hostClass, const StatsTexts &texts)
{
    struct Row
    {
        const ClassEntry *entry;
        RcString hostKey; // the Host tab's key text for column 1
        // Index in the incoming rows, the last tie-breaker.
        size_t position;
    };
    std::vector<Row> list;
    list.reserve(rows.size());
    const bool byHostName = tab == static_cast<int>(TargetTab::Host) && sort.column == 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The name is fetched once per row, before the sort, so a name that becomes known
        // meanwhile cannot make comparisons contradict each other. On other tabs and columns
        // hostKey stays empty and is not read.
        Row row{rows[i], RcString(), i};
        if (byHostName)
            row.hostKey = hostKeySortName(rows[i]->key, texts.hostNames());
        list.push_back(std::move(row));
    }
    auto byServer = [](const Row &a, const Row &b) {
        return RcString::compare(a.entry->server, b.entry->server);
    };
    auto byKey = [](const Row &a, const Row &b) {
        return RcString::compare(a.entry->key, b.entry->key);
    };
    auto byPosition = [](const Row &a, const Row &b) {
        return compareValues(a.position, b.position);
    };
    switch (sort.column) {
    case 0:
        sortRows(list, sort.descending, byServer, [&](const Row &a, const Row &b) {
            int c = byKey(a, b);
            return c != 0 ? c : byPosition(a, b);
        });
        break;
    case 1:
        sortRows(
            list, sort.descending,
            [&](const Row &a, const Row &b) {
                if (!byHostName)
                    return byKey(a, b);
                return sort.ctrl ? compareDomainLabels(a.hostKey, b.hostKey)
                                 : compareNoCase(a.hostKey, b.hostKey);
            },
            [&](const Row &a, const Row &b) {
                int c = byServer(a, b);
                return c != 0 ? c : byPosition(a, b);
            });
        break;
    // Every column number other than 0 and 1 lands here and sorts by hits.
    default:
        sortRows(
            list, sort.descending,
            [&](const Row &a, const Row &b) {
                // The hits are worked out again in each comparison, so the entries must not change
                // while the sort runs.
                return compareValues(classHitsUnder(*a.entry, hostClass),
                                     classHitsUnder(*b.entry, hostClass));
            },
            [&](const Row &a, const Row &b) {
                int c = byServer(a, b);
                if (c == 0)
                    c = byKey(a, b);
                return c != 0 ? c : byPosition(a, b);
            });
        break;
    }
    for (size_t i = 0; i < list.size(); ++i)
        rows[i] = list[i].entry;
}

namespace {

// The Date column's order (date and time, then the request, then the host; ties by the
// previous position) in two steps: by the packed date and time, which a log mostly has
// already, then each run of one second by its texts. The Detail view of a busy class holds
// millions of records, which the plain comparison would sort by their texts throughout.
void sortByDate(std::vector<const LogRecord *> &rows, bool descending)
{
    struct Row
    {
        // Kept beside the pointer so that comparing times does not have to follow it to the
        // record.
        uint64_t when;
        const LogRecord *r;
    };
    std::vector<Row> list;
    list.reserve(rows.size());
    for (const LogRecord *r : rows)
        list.push_back({packedDateTime(r->dateTime), r});
    const auto byWhen = [descending](const Row &a, const Row &b) {
        return descending ? a.when > b.when : a.when < b.when;
    };
    // The check is one linear pass and spares the sort when the rows already stand in the wanted
    // direction. Equal times keep their order here, which the second step relies on for its ties.
    if (!std::is_sorted(list.begin(), list.end(), byWhen))
        std::stable_sort(list.begin(), list.end(), byWhen);
    const auto byTexts = [descending](const Row &a, const Row &b) {
        int c = compareBytes(a.r->request, b.r->request);
        if (c == 0) {
            // Both host texts are alive during the comparison, so each needs a buffer of its own.
            char left[16], right[16];
            c = compareBytes(hostTextOf(*a.r, left), hostTextOf(*b.r, right));
        }
        // Here descending reverses request and host too, unlike the ties in sortRows; only records
        // with equal texts keep their previous order.
        return descending ? c > 0 : c < 0;
    };
    // Equal times are neighbours after the first step, so a run ends at the first different one.
    // Times 10, 10, 11 give a run of two, sorted by its texts, and a run of one, which is skipped.
    // No record leaves its run, so the order by time stays intact.
    for (auto first = list.begin(); first != list.end();) {
        auto last = first + 1;
        while (last != list.end() && last->when == first->when)
            ++last;
        if (last - first > 1 && !std::is_sorted(first, last, byTexts))
            std::stable_sort(first, last, byTexts);
        first = last;
    }
    for (size_t i = 0; i < list.size(); ++i)
        rows[i] = list[i].r;
}

} // namespace

void sortDetailRecords(std::vector<const LogRecord *> &rows, const ListSortState &sort,
                       const StatsTexts &texts)
{
    // A column outside the table leaves the rows as they came and keeps detailColumnDef from being
    // asked for it.
    if (sort.column < 0 || sort.column >= kDetailColumnCount)
        return;
    if (static_cast<DetailColumn>(sort.column) == DetailColumn::Date) {
        sortByDate(rows, sort.descending);
        return;
    }
    const DetailColumnDef &column = detailColumnDef(sort.column);
    std::vector<DetailSortRow> list(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        DetailSortRow &row = list[i];
        row.record = rows[i];
        row.when = packedDateTime(rows[i]->dateTime);
        row.position = i;
        // A column may lack either function; the field then keeps its initial value. The texts are
        // made once per row here rather than in each comparison.
        if (column.sortText)
            row.text = column.sortText(texts, *rows[i], row.kept);
        if (column.tieText)
            row.tieText = column.tieText(*rows[i]);
    }
    // Ctrl matters only for a column with a ctrlOrder; elsewhere the normal order applies.
    const DetailSortOrder order = sort.ctrl && column.ctrlOrder ? column.ctrlOrder : column.order;
    sortRows(list, sort.descending, order, column.ties);
    for (size_t i = 0; i < list.size(); ++i)
        rows[i] = list[i].record;
}

} // namespace bv
