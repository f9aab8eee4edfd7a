#pragma once

#include "foundation/RcString.h"

#include <vector>

namespace bv {

struct LogSet;

// The statistics target tabs the viewer asks the statistics window to track; OpenSelection
// asks for the window's open-time selection.
enum class TrackKind
{
    OpenSelection = -1,
    Directory = 1,
    Url = 2,
    Host = 3,
    User = 4,
    Referer = 5,
    Keyword = 6,
};

// Whether an access is a statistics target under the current log's target settings.
enum class TargetTest
{
    NotTarget,
    Target,     // by an individual target address, a directory or "All"
    ByFileType, // through the file types counted as targets
};

// What the viewer asks of the statistics window. The statistics window implements it; until it
// exists the program wires NoStatistics, which does nothing and holds no results.
class StatisticsPort
{
public:
    virtual ~StatisticsPort() = default;

    // The viewer loaded a new log set (its path, display name and files).
    virtual void attachLogSet(const RcString &path, const RcString &displayName, LogSet *logs) = 0;
    // Shows the window; when it was hidden before, or when server and key are both given,
    // selects the target (OpenSelection: the window's open-time selection).
    virtual void trackTarget(TrackKind kind, const RcString &server, const RcString &key) = 0;
    // Individual target addresses (server, URL path) and target file types (lower-cased
    // extensions; empty stands for directory accesses).
    virtual void addTargetAddress(const RcString &server, const RcString &path) = 0;
    virtual void removeTargetAddress(const RcString &server, const RcString &path) = 0;
    virtual void addTargetFileType(const RcString &extension) = 0;
    virtual void removeTargetFileType(const RcString &extension) = 0;

    // The engine's target test of a request to `path` (without its query) on `server`.
    virtual TargetTest targetTest(const RcString &server, const RcString &path) const = 0;
    // The Directory key of a path at the target directory level.
    virtual RcString directoryKey(const RcString &path) const = 0;
    // The search keywords of a referer as the Keyword target takes them: the whole keyword, or
    // its words when keywords are split; none when the referer is no search.
    virtual std::vector<RcString> keywords(const RcString &referer) const = 0;

    // Whether the window is shown, and whether it holds counted results (which a change of the
    // targets makes stale: the viewer then offers a recount).
    virtual bool isShown() const = 0;
    virtual bool holdsResults() const = 0;
    virtual void recount() = 0;
    // The viewer settings changed (the Server setting, the colours): repaint, re-read.
    virtual void viewerSettingsChanged() = 0;
};

// The port before the statistics window exists: nothing is shown, nothing is a target.
class NoStatistics : public StatisticsPort
{
public:
    void attachLogSet(const RcString &, const RcString &, LogSet *) override {}
    void trackTarget(TrackKind, const RcString &, const RcString &) override {}
    void addTargetAddress(const RcString &, const RcString &) override {}
    void removeTargetAddress(const RcString &, const RcString &) override {}
    void addTargetFileType(const RcString &) override {}
    void removeTargetFileType(const RcString &) override {}
    TargetTest targetTest(const RcString &, const RcString &) const override
    {
        return TargetTest::NotTarget;
    }
    RcString directoryKey(const RcString &) const override { return RcString(); }
    std::vector<RcString> keywords(const RcString &) const override { return {}; }
    bool isShown() const override { return false; }
    bool holdsResults() const override { return false; }
    void recount() override {}
    void viewerSettingsChanged() override {}
};

} // namespace bv
