#pragma once

#include <cstdint>
#include <vector>

namespace bv {

struct TallyEntry;

// When the Domain view is rebuilt while host names arrive. A name that leaves more than one
// look-up pending, or that comes while no row waits under "- (Querying)", rebuilds the view at
// most once per interval; the last pending name rebuilds it at once. Pausing stops rebuilds.
class DomainRefresh
{
public:
    static constexpr int64_t kIntervalMs = 5000;

    // A name arrived while the Domain view is shown; true when the view is to be rebuilt now.
    bool nameArrived(int pending, bool queryingRowWaits, int64_t nowMs) const;
    // The view was rebuilt (by a refresh or by the user) at this time.
    void rebuilt(int64_t nowMs)
    {
        m_lastRebuildMs = nowMs;
        m_rebuiltOnce = true;
    }

    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }

private:
    int64_t m_lastRebuildMs = 0;
    bool m_rebuiltOnce = false;
    bool m_paused = false;
};

// The position of the row under "- (Querying)" in sorted rows (the row that blinks), or -1.
int queryingRow(const std::vector<TallyEntry> &rows);

} // namespace bv
