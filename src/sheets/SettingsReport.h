#pragma once

#include "platform/Prompter.h"
#include "viewer/SettingsPort.h"

namespace bv {

// The flags a page's changes set in the sheet's report (SettingsReport of the viewer's port);
// flags only ever go on.
void addReport(SettingsReport &into, const SettingsReport &from);

// What the viewer does for the report; the viewer window (and tests) implement it.
class SettingsReactionTarget
{
public:
    virtual ~SettingsReactionTarget() = default;
    // Open route 1 and Refresh: the newest log is loaded.
    virtual void loadLatestLog() = 0;
    // Refresh by the current open route.
    virtual void reloadLogs() = 0;
    // The shown day analysed again (nothing expanded).
    virtual void analyseDayAgain() = 0;
    // Both windows' lists drawn again.
    virtual void repaintLists() = 0;
    // True when the statistics window is shown and holds results.
    virtual bool statisticsHoldResults() = 0;
    virtual void recountStatistics() = 0;
};

// The viewer's answer to a confirmed sheet, in this order: the latest-log question (Yes loads
// the newest log and skips the next three steps), else a reload, else a new analysis of the
// day, else a repaint; then the recount question when the statistics are affected, unless the
// logs were loaded again (a load already recounts a shown statistics window). Questions use
// the caption "Brisvane".
void reactToSettingsReport(const SettingsReport &report, SettingsReactionTarget &viewer,
                           Prompter &prompter);

} // namespace bv
