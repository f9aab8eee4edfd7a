#pragma once

#include "foundation/RcString.h"

namespace bv {

// The pages of the viewer settings sheet "Brisvaneの設定", in their order.
enum class SettingsPage
{
    LastShown = -1,
    Basic = 0,
    ServerUrls = 1, // "サーバーのURL"
    PrivateAddresses = 2,
    ListColors = 3,
    LatestLog = 4,
    PastLogs = 5,
    PathHistory = 6,
    System = 7,
};

// What the sheet reports when it ends.
struct SettingsReport
{
    bool confirmed = false;          // OK; Cancel leaves everything else false
    bool latestLogChanged = false;   // ask whether to load the latest log
    bool reloadLogs = false;         // the log format settings changed
    bool analyseDay = false;         // the session settings changed
    bool repaintLists = false;       // the colours changed
    bool statisticsAffected = false; // offer a recount when the statistics hold results
};

// How the viewer opens its settings sheet. The sheet implements it; until it exists the
// program wires NoSettingsSheet, which reports a cancelled sheet.
class SettingsPort
{
public:
    virtual ~SettingsPort() = default;
    // Runs the sheet modally at the page (`server` pre-entered on the server page).
    virtual SettingsReport openSettings(SettingsPage page, const RcString &server) = 0;
};

class NoSettingsSheet : public SettingsPort
{
public:
    SettingsReport openSettings(SettingsPage, const RcString &) override { return {}; }
};

} // namespace bv
