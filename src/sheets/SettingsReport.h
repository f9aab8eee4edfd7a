#pragma once

#include "platform/Prompter.h"

namespace bv {

// What the viewer must do after its settings sheet was confirmed. Each page sets the flags its
// changes need; the viewer then acts on them in one fixed order (reactToSettingsReport).
struct SettingsReport
{
    bool latestLogQuestion = false; // the latest-log settings changed: offer to load it
    bool reloadLogs = false;        // the log format settings changed
    bool analyseDay = false;        // the session settings changed
    bool repaintLists = false;      // only colours changed
    bool recountStatistics = false; // the statistics depend on what changed

    SettingsReport &operator|=(const SettingsReport &other)
    {
        latestLogQuestion |= other.latestLogQuestion;
        reloadLogs |= other.reloadLogs;
        analyseDay |= other.analyseDay;
        repaintLists |= other.repaintLists;
        recountStatistics |= other.recountStatistics;
        return *this;
    }
    bool any() const
    {
        return latestLogQuestion || reloadLogs || analyseDay || repaintLists || recountStatistics;
    }
    friend bool operator==(const SettingsReport &, const SettingsReport &) = default;
};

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
