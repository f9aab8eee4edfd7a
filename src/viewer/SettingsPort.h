#pragma once

#include "foundation/RcString.h"

namespace bv {

// How the viewer reaches its settings sheet and the past-log dialog, which live above it.
class SettingsPort
{
public:
    virtual ~SettingsPort() = default;
    // Opens the settings sheet at a page (-1: the one shown last), page 1 with a server name
    // when one is given. After OK the viewer has read its settings again and refreshed what
    // the changes need. True when the sheet was confirmed.
    virtual bool openSettings(int startPage, const RcString &serverName) = 0;
    // The path box's last entry "過去ログの追加表示...".
    virtual void addPastLogs() = 0;
};

} // namespace bv
