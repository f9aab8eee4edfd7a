/*
 * Loads two groups of viewer settings into plain structs, stores them again and works out what a
 * change calls for. For the base group the answer is only a report that the caller has to act on,
 * whereas the look-up group is handled here with a message and calls on the hosts. That message
 * depends on one shared record of the look-up values in use.
 */
#include "sheets/BasePages.h"

#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

#include <algorithm>

namespace bv {

namespace keys = settings::viewer;

BaseSettings readBaseSettings(const ProfileFile &viewerSettings)
{
    BaseSettings s;
    s.server = viewerSettings.get(keys::Server) != 0;
    s.timeZone = viewerSettings.get(keys::TimeZone) != 0;
    s.ignore = viewerSettings.get(keys::Ignore) != 0;
    s.sessionSeconds = uint32_t(viewerSettings.get(keys::Session));
    s.hostMask = uint32_t(viewerSettings.get(keys::HostMask));
    return s;
}

void writeBaseSettings(ProfileFile &viewerSettings, const BaseSettings &s)
{
    auto batch = viewerSettings.batch();
    viewerSettings.put(keys::Server, s.server ? 1 : 0);
    viewerSettings.put(keys::TimeZone, s.timeZone ? 1 : 0);
    viewerSettings.put(keys::Ignore, s.ignore ? 1 : 0);
    viewerSettings.put(keys::Session, int(s.sessionSeconds));
    // The mask passes through a signed int: 0xFFFFFFFF is stored as -1 and turns back into
    // 0xFFFFFFFF when read.
    viewerSettings.put(keys::HostMask, int(s.hostMask));
}

SettingsReport baseSettingsReport(const BaseSettings &before, const BaseSettings &after)
{
    SettingsReport r;
    if (before.server != after.server || before.sessionSeconds != after.sessionSeconds ||
        before.hostMask != after.hostMask)
        r.analyseDay = r.statisticsAffected = true;
    if (before.timeZone != after.timeZone)
        r.reloadLogs = r.statisticsAffected = true;
    return r;
}

LookupSettingsInUse &lookupSettingsInUse()
{
    static LookupSettingsInUse inUse;
    return inUse;
}

SystemSettings readSystemSettings(const ProfileFile &viewerSettings,
                                  const LookupSettingsInUse &inUse)
{
    SystemSettings s;
    // Passes its own fallback, so a missing key yields the mode in use and raises no restart
    // message by itself.
    s.lockQuery = viewerSettings.getInt(keys::LockQuery.section, keys::LockQuery.key,
                                        inUse.exclusive ? 1 : 0) != 0;
    // Clamped before the conversion, as -3 would otherwise become 4294967293 threads.
    s.threadCount = uint32_t(std::max(0, viewerSettings.get(keys::ThreadCount)));
    s.nsdb = viewerSettings.get(keys::NSDB) != 0;
    return s;
}

void writeSystemSettings(ProfileFile &viewerSettings, const SystemSettings &s)
{
    auto batch = viewerSettings.batch();
    viewerSettings.put(keys::LockQuery, s.lockQuery ? 1 : 0);
    viewerSettings.put(keys::ThreadCount, int(s.threadCount));
    viewerSettings.put(keys::NSDB, s.nsdb ? 1 : 0);
}

void systemSettingsConfirmed(const SystemSettings &before, const SystemSettings &after,
                             const LookupSettingsInUse &inUse, Hosts &hosts,
                             const std::string &databasePath, Prompter &prompter)
{
    // Compares with the values in use, not with before, so the message returns on each
    // confirmation until they match. Widening to 64 bits keeps 4294967295 from equalling -1.
    if (after.lockQuery != inUse.exclusive || int64_t(after.threadCount) != inUse.threadCount)
        prompter.ask("Brisvane - Setting", PromptIcon::Information, PromptButtons::Ok,
                     sj("ホスト名照会に対する設定は、次回起動時に反映されます。"));
    if (!before.nsdb && after.nsdb)
        hostDatabaseSwitchedOn(hosts, prompter, databasePath);
    else if (before.nsdb && !after.nsdb)
        hostDatabaseSwitchedOff(hosts);
}

} // namespace bv
