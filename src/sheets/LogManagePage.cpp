/*
 * Reads, writes and checks the log location settings for two modes that share one struct. The mode
 * flag picks the section, and the start mode takes part only when the flag is off. The leave
 * checks themselves are delegated, with the settings repacked into the state they expect.
 */
#include "sheets/LogManagePage.h"

#include "settings/ProfileFile.h"

namespace bv {

namespace {

const char *sectionOf(bool pastLogMode)
{
    return pastLogMode ? kOldLogSection : kNewLogSection;
}

} // namespace

LogManageSettings readLogManageSettings(const ProfileFile &viewerSettings, bool pastLogMode)
{
    LogManageSettings s;
    s.startMode = viewerSettings.get(settings::viewer::NewLogMode);
    // Unknown numbers count as "ask": a stored 7 is read as -1.
    if (s.startMode != 0 && s.startMode != 1)
        s.startMode = -1;
    s.location = readLogLocation(viewerSettings, sectionOf(pastLogMode));
    return s;
}

void writeLogManageSettings(ProfileFile &viewerSettings, bool pastLogMode,
                            const LogManageSettings &s)
{
    auto batch = viewerSettings.batch();
    // Past-log mode reads the start mode as well but must not store it, as it belongs to the
    // start-up page.
    if (!pastLogMode)
        viewerSettings.put(settings::viewer::NewLogMode, s.startMode);
    writeLogLocation(viewerSettings, sectionOf(pastLogMode), s.location);
}

bool logLocationControlsEnabled(bool pastLogMode, int startMode)
{
    return pastLogMode || startMode == 1;
}

bool leaveLogManagePage(bool pastLogMode, const LogManageSettings &s, bool pastChoiceStored,
                        Prompter &prompter)
{
    LogLocationPageState page;
    page.pastLogMode = pastLogMode;
    page.latestLogSelected = s.startMode == 1;
    page.pastChoiceStored = pastChoiceStored;
    page.location = s.location;
    return leaveLogLocationPage(page, prompter);
}

void takeBrowsedLogFile(LogManageSettings &s, const RcString &chosenFile)
{
    RcString folder = chosenFile.directoryPart();
    const RcString name(chosenFile.view().substr(folder.size()));
    // The folder is stored without its separator.
    if (folder.size() > 1)
        folder.dropLast();
    s.location.dir = folder;
    // A rule that is already typed stays, together with its method.
    if (s.location.name.empty()) {
        s.location.name = name;
        s.location.method = 0;
    }
}

SettingsReport logManageReport(bool pastLogMode, const LogManageSettings &before,
                               const LogManageSettings &after)
{
    SettingsReport r;
    // Only a start-up page that loads the newest log has one to offer.
    r.latestLogChanged = !pastLogMode && after.startMode == 1 && !(before == after);
    return r;
}

} // namespace bv
