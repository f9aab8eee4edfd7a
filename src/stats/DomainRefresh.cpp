/*
 * Gates view rebuilds by time and pending look-ups, and finds the querying row by linear search.
 */
#include "stats/DomainRefresh.h"

#include "stats/DetailTally.h"
#include "stats/DetailViews.h"

namespace bv {

bool DomainRefresh::nameArrived(int pending, bool queryingRowWaits, int64_t nowMs) const
{
    if (m_paused)
        return false;
    // Before the first rebuild there is no time to measure from, so the throttled case passes.
    if (pending > 1 || !queryingRowWaits)
        return !m_rebuiltOnce || nowMs - m_lastRebuildMs >= kIntervalMs;
    return true;
}

int queryingRow(const std::vector<TallyEntry> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == kQueryingKey)
            return static_cast<int>(i);
    return -1;
}

} // namespace bv
