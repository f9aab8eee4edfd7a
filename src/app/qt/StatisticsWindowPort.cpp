/*
 * Carries calls between the two windows in both directions. StatisticsWindowPort turns the
 * viewer's requests into calls on the statistics window's commands, session and engine, and
 * answers its questions from the engine's current settings. ViewerWindowLink drives the viewer's
 * log search and opens addresses. Both hold only a reference to their window, so the window must
 * outlive any call made through them.
 */
#include "app/qt/StatisticsWindowPort.h"

#include "foundation/Ipv4.h"
#include "platform/qt/UiServices.h"
#include "stats/StatsCells.h"
#include "stats/TargetSettings.h"
#include "stats/TargetTabs.h"
#include "stats/qt/StatisticsDialog.h"
#include "viewer/HostBrowse.h"
#include "viewer/LogSearch.h"
#include "viewer/ViewerCommands.h"
#include "viewer/qt/MainDialog.h"

namespace bv {

// ---- the viewer's calls ----

void StatisticsWindowPort::attachLogSet(const RcString &path, const RcString &displayName,
                                        LogSet *logs)
{
    m_window.attachLogSet(path, displayName, logs);
}

void StatisticsWindowPort::trackTarget(TrackKind kind, const RcString &server, const RcString &key)
{
    m_window.commands().trackFromViewer(int(kind), server, key);
}

void StatisticsWindowPort::addTargetAddress(const RcString &server, const RcString &path)
{
    m_window.commands().addTargetAddress(server, path);
}

void StatisticsWindowPort::removeTargetAddress(const RcString &server, const RcString &path)
{
    m_window.commands().removeTargetAddress(server, path);
}

void StatisticsWindowPort::addTargetFileType(const RcString &extension)
{
    m_window.commands().addTargetFileType(extension);
}

void StatisticsWindowPort::removeTargetFileType(const RcString &extension)
{
    m_window.commands().removeTargetFileType(extension);
}

// Runs the target test twice, the second time with the file type rules removed. A path that
// matches only through its extension passes the first test and fails the second, giving
// ByFileType; one that also matches by address passes both and gives Target.
TargetTest StatisticsWindowPort::targetTest(const RcString &server, const RcString &path) const
{
    const TargetSettings &settings = m_window.session().engine().targetSettings();
    if (!isTargetPath(settings, server.view(), path.view()))
        return TargetTest::NotTarget;
    // Without the file types, is it still a target (by an address, a directory or "All")?
    TargetSettings withoutTypes = settings;
    // The change is made to a copy, so the engine's own settings stay as they are. noExt is
    // cleared along with the list because it counts as a file type rule here.
    withoutTypes.extensions.clear();
    withoutTypes.noExt = false;
    return isTargetPath(withoutTypes, server.view(), path.view()) ? TargetTest::Target
                                                                  : TargetTest::ByFileType;
}

RcString StatisticsWindowPort::directoryKey(const RcString &path) const
{
    // The bv:: prefix is needed: inside this method the plain name would find the member, which
    // hides the free function.
    return bv::directoryKey(path.view(),
                            m_window.session().engine().options().targetDirectoryLevel);
}

std::vector<RcString> StatisticsWindowPort::keywords(const RcString &referer) const
{
    const StatisticsSession &s = m_window.session();
    RcString keyword = s.analysis().extractKeyword(referer);
    if (keyword.empty())
        return {};
    // Lowering comes before the split, so each key made from the keyword has the same case
    // treatment.
    if (!s.engine().options().caseKeyword)
        keyword.lower();
    return keywordKeys(keyword, s.engine().options().splitKeyword);
}

bool StatisticsWindowPort::isShown() const
{
    return m_window.session().shown();
}

// A window that is shown but has no log set still answers false.
bool StatisticsWindowPort::holdsResults() const
{
    // Results exist only while the window is shown: hiding frees them.
    return m_window.session().shown() && m_window.session().engine().logSet() != nullptr;
}

void StatisticsWindowPort::recount()
{
    m_window.session().recount();
}

void StatisticsWindowPort::viewerSettingsChanged()
{
    m_window.session().notifyChanged(StatisticsView::TargetRows | StatisticsView::DetailRows);
}

// ---- the statistics window's calls ----

void ViewerWindowLink::bringViewerToFront()
{
    // raise() changes the stacking order and activateWindow() asks for the keyboard focus, so both
    // are called.
    m_viewer.raise();
    m_viewer.activateWindow();
}

void ViewerWindowLink::searchLog(int kind, const RcString &server, const RcString &text)
{
    // findNext takes no search text, so the search has to be set before it runs.
    m_viewer.logSearch().setSearch(server, text, searchTargetAt(kind));
    bringViewerToFront();
    m_viewer.logSearch().findNext(false);
}

void ViewerWindowLink::showRecord(const LogRecord &record, int kind)
{
    // The record's text for the kind becomes the search, so that F3 goes on from it.
    RcString text = record.request;
    // Kinds without a case here keep the request set above as their search text.
    switch (SearchTarget(kind)) {
    case SearchTarget::Host:
        text = recordHostText(record);
        break;
    case SearchTarget::User:
        text = record.user;
        break;
    case SearchTarget::Url:
        text = record.path();
        break;
    default:
        break;
    }
    m_viewer.logSearch().setSearch(record.server, text, searchTargetAt(kind));
    bringViewerToFront();
    m_viewer.logSearch().showRecord(record, false);
}

void ViewerWindowLink::showSession(const LogRecord &session)
{
    bringViewerToFront();
    m_viewer.logSearch().showSession(session);
}

void ViewerWindowLink::browseUrl(const RcString &server, const RcString &path)
{
    m_viewer.commands().browseUrl(server, path);
}

void ViewerWindowLink::browseHost(const RcString &host, const RcString &knownName)
{
    // The URL is made from the known name and the address parsed from host; when none results,
    // nothing is opened.
    const RcString url = hostBrowseUrl(knownName, parseDottedQuad(host.view()));
    if (!url.empty())
        UiServices::instance().openExternally(url.str());
}

// A referer that fails the test is dropped without a message.
void ViewerWindowLink::openReferer(const RcString &referer)
{
    // A referer is text from the log: only web addresses go to the desktop's opener.
    if (isBrowsableUrl(referer))
        UiServices::instance().openExternally(referer.str());
}

} // namespace bv
