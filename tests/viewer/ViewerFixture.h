#pragma once

#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"
#include "viewer/LogSearch.h"
#include "viewer/ViewerCommands.h"
#include "viewer/ViewerModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bv::test {

// Restores the process-wide parse settings when the test ends.
class ParseSettingsGuard
{
public:
    ParseSettingsGuard() : m_saved(parseSettings()) {}
    ~ParseSettingsGuard() { setParseSettings(m_saved); }
    ParseSettingsGuard(const ParseSettingsGuard &) = delete;
    ParseSettingsGuard &operator=(const ParseSettingsGuard &) = delete;

private:
    ParseSettings m_saved;
};

// One combined-format line.
struct Line
{
    std::string host = "192.0.2.1";
    std::string time = "10:00:00";
    std::string request = "GET /a.html";
    std::string server = "www";
    std::string user = "-";
    std::string referer = "-";
    std::string agent = "Agent/1.0";
    int status = 200;
    long long size = 100;
    std::string date = "10/Jan/2026";

    std::string text() const
    {
        // Text beyond 2047 characters is cut, the closing newline with it.
        char line[2048];
        std::snprintf(line, sizeof line,
                      "%s %s %s [%s:%s +0900] \"%s HTTP/1.1\" %d %lld \"%s\" \"%s\"\n",
                      host.c_str(), server.c_str(), user.c_str(), date.c_str(), time.c_str(),
                      request.c_str(), status, size, referer.c_str(), agent.c_str());
        return line;
    }
};

// Private hosts are 10.x.x.x; names, resolved hosts and keywords as a test gives them; the
// private list and the filter settings are recorded.
class TestServices : public ViewerServices
{
public:
    std::map<uint32_t, std::string> names;   // known names of addresses
    std::map<std::string, HostKey> resolved; // FindByName
    std::vector<HostKey> privateHosts;       // besides 10.x.x.x
    std::vector<std::string> privateCalls;

    bool isPrivateHost(const HostKey &h) override
    {
        // The name check comes first, so the address field of a named host is not taken for a
        // 10.x.x.x address.
        if (!h.isNamed() && (h.address >> 24) == 10)
            return true;
        return std::find(privateHosts.begin(), privateHosts.end(), h) != privateHosts.end();
    }
    RcString knownName(const HostKey &h) override
    {
        const auto it = names.find(h.address);
        return h.isNamed() || it == names.end() ? RcString() : RcString(it->second);
    }
    RcString extractKeyword(const RcString &referer) override
    {
        // Takes all that follows the first "q=", further parameters included: "?q=abc&hl=ja" gives
        // "abc&hl=ja".
        const char *q = std::strstr(referer.c_str(), "q=");
        return q ? RcString(q + 2) : RcString();
    }
    HostKey findByName(const RcString &text) override
    {
        const auto it = resolved.find(text.str());
        // An unknown name gives a default HostKey.
        return it != resolved.end() ? it->second : HostKey();
    }
    void addPrivate(const PrivateEntry &e) override
    {
        privateCalls.push_back("add " + privateEntryText(e).str());
        // A network is stored as its address alone. isPrivateHost() compares whole keys, so the
        // other hosts of that network do not become private here.
        privateHosts.push_back(e.isNetwork() ? HostKey(e.address) : HostKey(kNoAddress, e.name));
    }
    void removePrivate(const HostKey &h) override
    {
        privateCalls.push_back("remove " + h.text().str());
        // Removes every equal entry. A 10.x.x.x host stays private even so, since that rule does
        // not use the list.
        std::erase(privateHosts, h);
    }
    void savePrivateList() override { privateCalls.push_back("save"); }
};

// What the model asks of its window.
class RecordingView : public ViewerView
{
public:
    int broughtToFront = 0;
    int sessionListFocused = 0;
    void bringToFront() override { ++broughtToFront; }
    void focusSessionList() override { ++sessionListFocused; }
};

// A log in a scratch folder, loaded as the window loads one, with the model and the search
// over it.
struct Viewer
{
    // Declared first, so it saves the settings before the constructor body changes them and
    // restores them after all other members are gone.
    ParseSettingsGuard guard;
    ScratchFolder folder;
    RecordingPrompter prompter;
    RecordingProgressFactory progress;
    TestServices services;
    RecordingView view;
    LogSet set;
    // Holds on to the members above and is used by the search below, so this order of declaration
    // has to stay.
    ViewerModel model{prompter, &progress, services, &view};
    LogSearch search{model, services, &progress};

    explicit Viewer(bool serverSetting = true) { setParseSettings(serverSetting, false); }

    void load(const std::vector<Line> &lines, const std::string &name = "access.log")
    {
        std::string text;
        for (const Line &l : lines)
            text += l.text();
        loadText(text, name);
    }
    void loadText(const std::string &text, const std::string &name = "access.log")
    {
        const std::string path = folder.file(name);
        ScratchFolder::write(path, text);
        // Messages of the load go to a prompter of their own, so messages() does not list them.
        SilentPrompter quiet;
        LoadContext context{quiet, nullptr, false};
        // A failed assertion leaves only this function; the calling test runs on with no log set
        // in the model.
        ASSERT_TRUE(loadLogFiles(set, {RcString(path)}, RcString(path), context));
        model.setLogSet(&set);
        model.showNewestDay();
    }
    // The record shown in the record list, "" when none.
    std::string shownRequest() const
    {
        const LogRecord *r = model.selectedRecord();
        return r ? r->request.str() : std::string();
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto &m : prompter.messages)
            out.push_back(m.text);
        return out;
    }
};

} // namespace bv::test
