/*
 * Keeps the sort state of the statistics lists and provides the text orders they share. A header
 * click changes a ListSortState, which sortTallyEntries then turns into a key order, a direction
 * and a tie rule. The sort itself runs over small items that point at the rows, and the rows are
 * moved into place once at the end.
 */
#include "stats/TallySort.h"

#include "stats/DetailTally.h"
#include "stats/TallyText.h"

#include <algorithm>

namespace bv {

void ListSortState::click(int clickedColumn, bool ctrlHeld)
{
    if (clickedColumn == column) {
        descending = !descending;
    } else {
        column = clickedColumn;
        descending = false;
    }
    // This comes after the column step so that it overrides the reversal. From column 0 ascending
    // without Ctrl, a Ctrl click on column 0 first turns to descending, then is reset to
    // ascending; a second Ctrl click gives descending.
    if (ctrlHeld != ctrl) {
        ctrl = ctrlHeld;
        descending = false;
    }
}

ListSortState defaultDetailSort(DetailView view)
{
    const DetailViewDef &def = detailViewDef(view);
    return ListSortState{def.defaultSortColumn, def.defaultDescending, false};
}

namespace {

unsigned char foldAscii(unsigned char c)
{
    // Bytes outside A to Z pass unchanged, so the result does not depend on a locale.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int compareBytes(std::string_view a, std::string_view b)
{
    int c = a.compare(b); // char_traits<char> compares as unsigned char
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

template <class T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

int compareNoCase(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = foldAscii(static_cast<unsigned char>(a[i]));
        unsigned char y = foldAscii(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal beginnings the shorter text sorts first. Texts that differ only in case give 0,
    // so callers need a tie rule.
    return compareValues(a.size(), b.size());
}

int compareDomainLabels(std::string_view a, std::string_view b)
{
    size_t ea = a.size(), eb = b.size();
    for (;;) {
        bool moreA = ea != std::string_view::npos, moreB = eb != std::string_view::npos;
        if (!moreA || !moreB)
            return moreA == moreB ? 0 : moreA ? 1 : -1;
        // An end of 0 occurs for an empty name or one with a leading dot. Without the test, ea - 1
        // would wrap round and rfind would search the whole name again.
        size_t da = ea == 0 ? std::string_view::npos : a.rfind('.', ea - 1);
        size_t db = eb == 0 ? std::string_view::npos : b.rfind('.', eb - 1);
        size_t sa = da == std::string_view::npos ? 0 : da + 1;
        size_t sb = db == std::string_view::npos ? 0 : db + 1;
        if (int c = compareNoCase(a.substr(sa, ea - sa), b.substr(sb, eb - sb)))
            return c;
        ea = da;
        eb = db;
    }
}

void sortTallyEntries(std::vector<TallyEntry> &rows, DetailView view, const ListSortState &state,
                      const HostNameSource *names)
{
    enum class KeyOrder
    {
        Bytes,
        NoCase,
        Labels
    };
    KeyOrder order = KeyOrder::Bytes;
    if (view == DetailView::Host)
        order = state.ctrl ? KeyOrder::Labels : KeyOrder::NoCase;
    else if (view == DetailView::Domain && state.ctrl)
        order = KeyOrder::Labels;

    // Host names may arrive while sorting: read each row's name once. The sort runs over
    // small records beside each other rather than through the rows.
    std::vector<RcString> sortNames;
    // Names are needed only when the key column of the Host view is sorted; otherwise sortNames
    // stays empty and the items use the row's key.
    if (view == DetailView::Host && state.column == 0) {
        sortNames.reserve(rows.size());
        for (const TallyEntry &e : rows)
            sortNames.push_back(hostKeySortName(e.key, names));
    }
    // The views point into rows and sortNames, so neither may change until the sort is over.
    struct Item
    {
        std::string_view sortKey; // what column 0 compares
        std::string_view key;
        uint64_t count;
        size_t row;
    };
    std::vector<Item> items(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        items[i] = Item{sortNames.empty() ? rows[i].key.view() : sortNames[i].view(),
                        rows[i].key.view(), rows[i].count, i};
    auto compareKeys = [order](std::string_view a, std::string_view b) {
        switch (order) {
        case KeyOrder::NoCase:
            return compareNoCase(a, b);
        case KeyOrder::Labels:
            return compareDomainLabels(a, b);
        default:
            return compareBytes(a, b);
        }
    };

    // The sign multiplies the primary comparison only. Counts 3, 7, 3 with keys b, c, a sort
    // descending to 7/c, 3/a, 3/b.
    const int sign = state.descending ? -1 : 1;
    const bool byKey = state.column == 0;
    std::stable_sort(items.begin(), items.end(), [&](const Item &x, const Item &y) {
        int c;
        if (byKey) {
            c = sign * compareKeys(x.sortKey, y.sortKey);
            if (c == 0)
                c = compareValues(x.count, y.count);
        } else {
            c = sign * compareValues(x.count, y.count);
            if (c == 0)
                c = compareBytes(x.key, y.key);
        }
        return c < 0;
    });
    std::vector<TallyEntry> sorted;
    sorted.reserve(rows.size());
    // Each row index occurs once among the items, so each entry is moved exactly once.
    for (const Item &item : items)
        sorted.push_back(std::move(rows[item.row]));
    rows = std::move(sorted);
}

} // namespace bv
