/*
 * Each access is formatted into a text line, the lines are written to a file, and the file is read
 * back through readLine() and parseLine() to build the index that the viewer code works on. load()
 * only makes the text; loadText() does the rest and can be called directly for text that is no
 * valid access. Both return the fixture's own LogSet, so a second call replaces what an earlier
 * reference shows.
 */
#pragma once

#include "foundation/Saturating.h"
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"
#include "logs/LogSet.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bv::test {

// One access of a test log, written as a combined-format line.
struct Access
{
    const char *host;
    const char *time; // "10:00:00"
    const char *server = "www";
    const char *user = "-";
    int status = 200;
    long long size = 100;
    const char *date = "10/Jan/2026";
};

inline std::string accessLine(const Access &a)
{
    // A line longer than 511 characters is cut and loses its newline, which would join it to the
    // next one.
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s %s %s [%s:%s +0900] \"GET /a.html HTTP/1.1\" %d %lld \"-\" \"Agent\"\n",
                  a.host, a.server, a.user, a.date, a.time, a.status, a.size);
    return line;
}

// A log file in a scratch folder of its own and a LogSet over it, indexed by day as a load
// does it: one entry per run of lines of one day, and an end entry after the last line.
class DayFixture
{
public:
    explicit DayFixture(const std::string &name) : m_path(m_folder.file(name + ".log")) {}

    LogSet &load(const std::vector<Access> &accesses)
    {
        std::string text;
        for (const Access &a : accesses)
            text += accessLine(a);
        return loadText(text);
    }

    LogSet &loadText(const std::string &text)
    {
        {
            // The inner block closes the stream, so the whole text is in the file before open()
            // reads it.
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        m_set = LogSet();
        auto file = std::make_unique<LogFile>();
        EXPECT_TRUE(file->open(m_path));
        // The plain pointer stays usable after the move, because the set then owns the same
        // LogFile.
        LogFile *handle = file.get();
        m_set.fileNames.push_back(RcString(m_path.c_str()));
        m_set.files.append(std::move(file));

        Tokenizer tokenizer;
        FileOffset offset = 0;
        bool inDay = false;
        DayKey current;
        while (readLine(*handle, tokenizer)) {
            LogRecord r;
            parseLine(tokenizer, r);
            const DayKey key{r.dateTime.day, r.dateTime.month, r.dateTime.year};
            // Only a change of date starts an entry, so the dates 9, 10, 9 give three entries.
            if (!inDay || !(key == current)) {
                if (inDay)
                    m_set.days.back().end = LinePosition(m_set.lineIndex.size());
                m_set.days.push_back({key, LinePosition(m_set.lineIndex.size()), 0});
                current = key;
                inDay = true;
            }
            m_set.lineIndex.push_back(LinePos(0, offset));
            ++m_set.recordCount;
            m_set.byteTotal = saturatingAdd(m_set.byteTotal, r.size);
            offset += tokenizer.recordedLength();
        }
        if (inDay) {
            // With two lines on one day and one on the next, the days cover 0 to 2 and 2 to 3, and
            // the index has four entries. An empty text gets neither a day nor an end entry.
            m_set.days.back().end = LinePosition(m_set.lineIndex.size());
            m_set.lineIndex.push_back(LinePos(0, offset));
        }
        return m_set;
    }

    LogSet &set() { return m_set; }
    const std::string &path() const { return m_path; }

private:
    // Must stay before m_path, whose initialiser asks the folder for the file name.
    ScratchFolder m_folder;
    std::string m_path;
    LogSet m_set;
};

} // namespace bv::test
