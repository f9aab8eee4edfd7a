#pragma once

#include "stats/StatisticsSession.h"
#include "viewer/StatisticsPort.h"

namespace bv {

class CMainDialog;
class CStatisticsDialog;

// The viewer's port to the statistics window: logs, tracking, the targets the viewer's menus
// add or remove, and the target tests its menus ask.
class StatisticsWindowPort : public StatisticsPort
{
public:
    explicit StatisticsWindowPort(CStatisticsDialog &window) : m_window(window) {}

    void attachLogSet(const RcString &path, const RcString &displayName, LogSet *logs) override;
    void trackTarget(TrackKind kind, const RcString &server, const RcString &key) override;
    void addTargetAddress(const RcString &server, const RcString &path) override;
    void removeTargetAddress(const RcString &server, const RcString &path) override;
    void addTargetFileType(const RcString &extension) override;
    void removeTargetFileType(const RcString &extension) override;
    TargetTest targetTest(const RcString &server, const RcString &path) const override;
    RcString directoryKey(const RcString &path) const override;
    std::vector<RcString> keywords(const RcString &referer) const override;
    bool isShown() const override;
    bool holdsResults() const override;
    void recount() override;
    void viewerSettingsChanged() override;

private:
    CStatisticsDialog &m_window;
};

// The statistics window's port to the viewer: the log search, an access or a session shown,
// and browsing through the viewer's server URLs.
class ViewerWindowLink : public StatisticsViewerPort
{
public:
    explicit ViewerWindowLink(CMainDialog &viewer) : m_viewer(viewer) {}

    void bringViewerToFront() override;
    void searchLog(int kind, const RcString &server, const RcString &text) override;
    void showRecord(const LogRecord &record, int kind) override;
    void showSession(const LogRecord &session) override;
    void browseUrl(const RcString &server, const RcString &path) override;
    void browseHost(const RcString &host, const RcString &knownName) override;
    void openReferer(const RcString &referer) override;

private:
    CMainDialog &m_viewer;
};

} // namespace bv
