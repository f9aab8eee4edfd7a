/*
 * Keeps a host table that replace leaves sorted and free of duplicate addresses; find depends on
 * that order for its binary search, while findByName walks the rows in address order.
 */
#include "hosts/HostDatabase.h"

#include <algorithm>

namespace bv {

void HostDatabase::replace(std::vector<HostRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HostRow &a, const HostRow &b) { return a.address < b.address; });
    // Unique compares neighbours only, so it needs the sort first; stability makes the survivor
    // the row that came first in the input.
    auto end = std::unique(rows.begin(), rows.end(), [](const HostRow &a, const HostRow &b) {
        return a.address == b.address;
    });
    rows.erase(end, rows.end());
    std::lock_guard guard(m_lock);
    // The former rows end up in the parameter, which outlives the guard, so they are freed without
    // holding the lock.
    m_rows.swap(rows);
}

void HostDatabase::clear()
{
    // Declared before the guard and so destroyed after it: the old rows are freed once the lock is
    // released.
    std::vector<HostRow> old;
    std::lock_guard guard(m_lock);
    m_rows.swap(old);
}

RcString HostDatabase::find(Ipv4Address address) const
{
    std::lock_guard guard(m_lock);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), address,
                               [](const HostRow &row, Ipv4Address a) { return row.address < a; });
    if (it != m_rows.end() && it->address == address)
        return it->name;
    return RcString();
}

std::optional<HostRow> HostDatabase::findByName(std::string_view name) const
{
    std::lock_guard guard(m_lock);
    for (const HostRow &row : m_rows) {
        if (row.name.view() == name)
            return row;
    }
    return std::nullopt;
}

std::vector<HostRow> HostDatabase::rows() const
{
    std::lock_guard guard(m_lock);
    return m_rows;
}

size_t HostDatabase::size() const
{
    std::lock_guard guard(m_lock);
    return m_rows.size();
}

} // namespace bv
