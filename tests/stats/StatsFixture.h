/*
 * Gives engine tests a small working set-up: logLine builds one line of log text, addLog writes
 * such text to a scratch file and opens it, and count binds the open files and runs the counting.
 * hits and keys then read the classes of one tab. Both select the tab first, because selecting is
 * what classifies a tab still marked as needing it, so a test that changes settings calls
 * markAllNeedClassification and asks again.
 */
#pragma once

#include "logs/LogSet.h"
#include "settings/ProfileFile.h"
#include "stats/StatisticsEngine.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace bv::test {

// One combined-format line; time is "dd/Mon/yyyy:hh:mm:ss".
inline std::string logLine(const std::string &host, const std::string &time,
                           const std::string &request, int status, long long size = 100,
                           const std::string &referer = "-", const std::string &server = "-",
                           const std::string &user = "-", const std::string &agent = "Agent/1")
{
    std::ostringstream s;
    s << host << ' ' << server << ' ' << user << " [" << time << " +0000] \"" << request
      << " HTTP/1.1\" " << status << ' ' << size << " \"" << referer << "\" \"" << agent << "\"\n";
    return s.str();
}

// An engine over a scratch copy of the statistics settings fixture and log files written by
// the test.
class StatsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(BRISVANE_TEST_DATA) + "/stats/Quenmark.ini", std::ios::binary);
        std::ofstream out(m_dir + "Quenmark.ini", std::ios::binary);
        out << in.rdbuf();
        // Closed here so that the whole copy is on disk before ProfileFile opens the path.
        out.close();
        profile = std::make_shared<ProfileFile>(m_dir + "Quenmark.ini");
        engine = std::make_unique<StatisticsEngine>(profile);
        engine->setPrompter(&prompter);
        engine->setProgressFactory(&progress);
    }

    void addLog(const std::string &text)
    {
        // The number of files so far makes the name: log0.log, then log1.log.
        std::string path = m_dir + "log" + std::to_string(logs.files.size()) + ".log";
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before open reads it.
        std::ofstream(path, std::ios::binary) << text;
        auto file = std::make_unique<LogFile>();
        // A failed ASSERT leaves addLog only; the test body goes on without this file.
        ASSERT_TRUE(file->open(path));
        logs.fileNames.push_back(RcString(path.c_str()));
        logs.files.append(std::move(file));
    }

    // Binds the logs and counts them.
    void count(bool total = false)
    {
        engine->attachLogSet(RcString("test.log"), RcString(), &logs);
        engine->options().total = total;
        engine->recount();
    }

    // Hits of class (server "-", key) on a tab, 0 when absent.
    uint64_t hits(TargetTab tab, const std::string &key, const std::string &server = "-")
    {
        engine->selectTargetTab(static_cast<int>(tab));
        const auto &classes = engine->result(static_cast<int>(tab)).classes;
        auto it = classes.find(ClassKey{RcString(server.c_str()), RcString(key.c_str())});
        return it == classes.end() ? 0 : it->second.globalHits + it->second.privateHits;
    }

    std::vector<std::string> keys(TargetTab tab)
    {
        engine->selectTargetTab(static_cast<int>(tab));
        std::vector<std::string> out;
        for (const auto &[k, e] : engine->result(static_cast<int>(tab)).classes)
            out.push_back(e.key.str());
        return out;
    }

    ScratchFolder m_folder;
    // Set from m_folder, so it must stay declared after it; file names are appended without a
    // separator.
    const std::string m_dir = m_folder.path();
    std::shared_ptr<ProfileFile> profile;
    std::unique_ptr<StatisticsEngine> engine;
    LogSet logs;
    RecordingPrompter prompter;
    RecordingProgressFactory progress;
};

} // namespace bv::test
