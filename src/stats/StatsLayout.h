#pragma once

#include "platform/DialogTemplate.h"

#include <map>
#include <optional>

namespace bv {

class ProfileFile;

// The controls of dialog 134, the statistics window, by their numbers.
enum class StatsControl : int
{
    StartDay = 1050,
    EndDay = 1051,
    Server = 1052,
    Recount = 1053,
    HostClass = 1054,
    Setting = 1055,
    Method = 1056,
    Status = 1057,
    Export = 1058,
    TargetTabs = 1059,
    TargetList = 1060,
    DetailTabs = 1061,
    DetailList = 1062,
    StatusLine = 1063,
    LookupStatus = 1064,
};

// Dialog 134, "Quenmark".
const DialogTemplate &statisticsDialogTemplate();

struct StatsRect
{
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const StatsRect &, const StatsRect &) = default;
};

// Where the controls of the statistics window go. The window is never laid out smaller than
// its template; buttons keep their distance to the right edge, the lists and tab sets grow in
// width, the target list's bottom follows the divider and the detail part lies below it down
// to the status line, which moves with the bottom. The look-up status stands at the right of
// the status line, as wide as its text (at most its template's width): the status line takes
// the rest, so its long text is cut only while host names are being looked up.
class StatsLayout
{
public:
    StatsLayout();

    // The divider is the top of the band between the target list and the detail tabs.
    int initialDivider() const { return m_initialDivider; }
    // Between its initial position and that plus the growth of the client height.
    int clampDivider(int divider, int clientHeight) const;
    // `lookupTextWidth` is the width of the look-up status's text (negative: the whole room).
    std::map<StatsControl, StatsRect> place(int clientWidth, int clientHeight, int divider,
                                            int lookupTextWidth = -1) const;
    // The band the mouse drags, for the current size and divider.
    StatsRect dividerBand(int clientWidth, int divider) const;

private:
    int m_initialDivider;
};

// The stored window rectangle ([Window] X, Y, CX, CY) to apply: none when a key is missing or
// the rectangle lies off a screen of the given size; sizes are raised to at least 32 and the
// corner kept so that 32 pixels stay reachable.
std::optional<StatsRect> storedWindowRect(const ProfileFile &settings, int screenWidth,
                                          int screenHeight);
// [Window] Center, clamped as the divider is.
int storedDivider(const ProfileFile &settings, const StatsLayout &layout, int clientHeight);
void writeWindowPlacement(ProfileFile &settings, const StatsRect &rect, bool writeRect,
                          int divider);

} // namespace bv
