#pragma once

#include "app/ProgramLife.h"

#include <functional>
#include <string>
#include <vector>

namespace bv::test {

// A stand-in main window for the program's start and end: records the calls in order, runs a
// test's script in some of them and answers the latest-log call as told. `Port` is the window
// interface the code under test takes (MainWindowPort or one built on it).
template <class Port = MainWindowPort> class RecordingWindow : public Port
{
public:
    std::vector<std::string> calls;
    std::function<void()> onOpenPath, onOpenLogDialog, onWriteState;
    bool latestFound = false;

    bool openPath(const RcString &path) override
    {
        calls.push_back("openPath " + std::string(path.c_str()));
        if (onOpenPath)
            onOpenPath();
        return true;
    }
    void openLogDialog() override
    {
        calls.push_back("dialog");
        if (onOpenLogDialog)
            onOpenLogDialog();
    }
    bool loadLatestLog() override
    {
        calls.push_back("latest");
        return latestFound;
    }
    void setOpenRoute(OpenRoute route) override
    {
        calls.push_back(route == OpenRoute::Names       ? "route names"
                        : route == OpenRoute::LatestLog ? "route latest"
                                                        : "route none");
    }
    void writeState() override
    {
        calls.push_back("writeState");
        if (onWriteState)
            onWriteState();
    }
};

} // namespace bv::test
