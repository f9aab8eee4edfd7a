#pragma once

#include "sheets/SettingsReport.h"

#include <cstdint>
#include <string>

namespace bv {

class Hosts;
class ProfileFile;

// Page 0 "基本設定": section Setup of the viewer settings.
struct BaseSettings
{
    bool server = true;              // Server: the remote logname is the server name
    bool timeZone = false;           // TimeZone: server time shown as local time
    bool ignore = false;             // Ignore: no warning about files in an invalid format
    uint32_t sessionSeconds = 600;   // Session: the continuation time
    uint32_t hostMask = 0xFFFFFFFFu; // HostMask: hosts under this mask are one visitor

    friend bool operator==(const BaseSettings &, const BaseSettings &) = default;
};
BaseSettings readBaseSettings(const ProfileFile &viewerSettings);
void writeBaseSettings(ProfileFile &viewerSettings, const BaseSettings &settings);
// What the change from `before` to `after` asks of the viewer: the server flag, the session
// time and the mask analyse the day again, the time zone reloads; all but Ignore recount.
SettingsReport baseSettingsReport(const BaseSettings &before, const BaseSettings &after);

// Page 7 "高度": the host look-up settings, read by the program at start-up only.
struct SystemSettings
{
    bool lockQuery = false;
    uint32_t threadCount = 8;
    bool nsdb = false;

    friend bool operator==(const SystemSettings &, const SystemSettings &) = default;
};

// The look-up settings the running service was started with (set once at start-up).
struct LookupSettingsInUse
{
    bool exclusive = false;
    int threadCount = 8;
};
LookupSettingsInUse &lookupSettingsInUse();

// LockQuery defaults to what the running service uses.
SystemSettings readSystemSettings(const ProfileFile &viewerSettings,
                                  const LookupSettingsInUse &inUse);
void writeSystemSettings(ProfileFile &viewerSettings, const SystemSettings &settings);

// After the page was written: "ホスト名照会に対する設定は、次回起動時に反映されます。" when the
// look-up settings differ from those in use; then the host name database switched on (the
// question whether to read the saved file) or off (the table emptied).
void systemSettingsConfirmed(const SystemSettings &before, const SystemSettings &after,
                             const LookupSettingsInUse &inUse, Hosts &hosts,
                             const std::string &databasePath, Prompter &prompter);

} // namespace bv
