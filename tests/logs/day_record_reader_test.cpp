#include "logs/DayRecordReader.h"
#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace bv {
namespace {

using test::ScratchFolder;

// A log of several days with what real logs hold besides plain lines: undated lines alone and
// in runs, empty lines, CR LF ends, the error-log and comma forms, a line past the 1 MiB a
// parse keeps, names and addresses, texts that repeat and texts that do not, and a last line
// without a line feed. Day 12 comes back after day 13.
std::string damagedLog(unsigned seed, const std::vector<int> &days = {11, 12, 13, 12, 14},
                       int linesPerDay = 150)
{
    std::mt19937 generator(seed);
    auto random = [&generator] { return unsigned(generator()); };
    std::string text = "a first line with no date\n";
    const char *servers[] = {"-", "www", "shop", "blog.example.jp"};
    const char *users[] = {"-", "john smith", "-", "x"};
    const char *agents[] = {"Mozilla/5.0", "Agent/1.0", "-"};
    for (int day : days) {
        const int lines = linesPerDay + int(random() % 200);
        for (int i = 0; i < lines; ++i) {
            const unsigned kind = random() % 40;
            char line[512];
            if (kind == 0) {
                text += "garbage without any date\n";
                continue;
            }
            if (kind == 1) {
                text += "\n";
                continue;
            }
            if (kind == 2) {
                for (unsigned k = 0; k < 1 + random() % 4; ++k)
                    text += "undated " + std::to_string(random()) + "\n";
                continue;
            }
            if (kind == 3) {
                std::snprintf(line, sizeof line,
                              "[Wed Jan %02d 10:%02d:00 2026] [error] [client 192.0.2.%u] File "
                              "does not exist: /x%u\n",
                              day, i % 60, random() % 9, random() % 5);
                text += line;
                continue;
            }
            if (kind == 4) {
                std::snprintf(line, sizeof line,
                              "192.0.2.%u, -, 2026/01/%02d, 11:%02d:00, W3SVC1, WWW, 10.0.0.1, "
                              "15, 300, 4000, 200, 0, GET, /c%u.htm, a=1,\n",
                              random() % 9, day, i % 60, random() % 7);
                text += line;
                continue;
            }
            const bool named = random() % 5 == 0;
            std::string host = named ? "host" + std::to_string(random() % 6) + ".example.jp"
                                     : "192.0.2." + std::to_string(random() % 12);
            std::snprintf(line, sizeof line,
                          "%s %s %s [%02d/Jan/2026:%02d:%02d:%02d +0900] \"GET /p%u.html?q=%u "
                          "HTTP/1.%u\" %d %u \"http://ref%u.example/\" \"%s\"%s",
                          host.c_str(), servers[random() % 4], users[random() % 4], day,
                          8 + i / 60 % 12, i % 60, int(random() % 60), random() % 30,
                          random() % 3 ? 0 : random(), random() % 2, random() % 5 ? 200 : 404,
                          random() % 5000, random() % 4, agents[random() % 3],
                          random() % 9 == 0 ? "\r\n" : "\n");
            text += line;
            if (i == 77 && day == 13) // longer than a parse keeps
                text += "192.0.2.1 - - [13/Jan/2026:09:00:00 +0900] \"GET /" +
                        std::string(1100 * 1024, 'L') + " HTTP/1.1\" 200 5 \"-\" \"-\"\n";
        }
    }
    text += "192.0.2.7 - - [14/Jan/2026:23:59:59 +0900] \"GET /last HTTP/1.1\" 200 9";
    return text;
}

class DayReadThreads : public ::testing::Test
{
protected:
    test::ParseSettingsGuard parse{true, false};
    ScratchFolder dir;
    test::RecordingPrompter prompter;

    LogSet load(const std::vector<std::string> &texts)
    {
        NameList names;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string path = dir.file("log" + std::to_string(i) + ".log");
            ScratchFolder::write(path, texts[i]);
            names.push_back(RcString(utf8ToCp932(path)));
        }
        LogSet set;
        LoadContext context{prompter, nullptr, true};
        EXPECT_TRUE(loadLogFiles(set, names, RcString("x"), context));
        return set;
    }

    static std::vector<LogRecord> oneReader(const LogSet &set, const DayEntry &day)
    {
        std::vector<LogRecord> records;
        DayRecordReader reader(DayRecordReader::Options{1, 0});
        EXPECT_FALSE(reader.read(set, day, parseSettings(), records).readFailed);
        return records;
    }
};

// The records (every field and the tag) in the same order, the one reader's as `expected`.
void expectSameRecords(const std::vector<LogRecord> &records,
                       const std::vector<LogRecord> &expected, const std::string &what)
{
    ASSERT_EQ(records.size(), expected.size()) << what;
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_TRUE(records[i] == expected[i]) << what << ", record " << i;
        ASSERT_EQ(records[i].tag, expected[i].tag) << what << ", record " << i;
        ASSERT_EQ(records[i].request, expected[i].request) << what << ", record " << i;
        ASSERT_EQ(records[i].hostName, expected[i].hostName) << what << ", record " << i;
    }
}

// Threads reading ranges of any size, down to one dated line, give every day's records as one
// reader does, and so does a read into a vector that holds another day's records.
TEST_F(DayReadThreads, RangesOfAnySizeGiveTheOneReadersRecords)
{
    const LogSet set = load({damagedLog(1), damagedLog(2)});
    ASSERT_GE(set.days.size(), 10u); // days in both files, day 12 twice in each
    std::vector<std::vector<LogRecord>> expected;
    for (const DayEntry &day : set.days)
        expected.push_back(oneReader(set, day));

    struct Case
    {
        int threads;
        int32_t rangeLines;
    };
    for (const Case c :
         {Case{2, 1}, Case{3, 2}, Case{8, 3}, Case{4, 7}, Case{2, 64}, Case{5, 100000}}) {
        DayRecordReader reader(DayRecordReader::Options{c.threads, c.rangeLines});
        std::vector<LogRecord> records;
        // The days one after another into the same vector, in an order that grows and shrinks.
        for (size_t k = 0; k < set.days.size(); ++k) {
            const size_t d = (k * 7) % set.days.size();
            const DayRecordReader::Result r =
                reader.read(set, set.days[d], parseSettings(), records);
            EXPECT_FALSE(r.aborted);
            EXPECT_FALSE(r.readFailed);
            expectSameRecords(records, expected[d],
                              "threads " + std::to_string(c.threads) + ", lines " +
                                  std::to_string(c.rangeLines) + ", day " + std::to_string(d));
        }
    }
}

// A file changed after its scan no longer matches the index where the ranges start: the day is
// what one reader makes of the file as it now is. A cut file ends its days early.
TEST_F(DayReadThreads, AChangedOrCutFileGivesWhatOneReaderReads)
{
    const std::string text = damagedLog(3);
    LogSet set = load({text});
    const std::string path = dir.file("log0.log");
    const DayEntry day = set.days[2];
    // The set's stream forgets what it buffered of the file before it changed.
    const auto forgetBuffer = [&] { set.files[0]->seek(FileOffset(text.size()) * 4); };

    // The same length with every line one byte later: no range starts at a line start.
    ScratchFolder::write(path, std::string("x").append(text, 0, text.size() - 1));
    forgetBuffer();
    std::vector<LogRecord> records;
    DayRecordReader(DayRecordReader::Options{4, 5}).read(set, day, parseSettings(), records);
    expectSameRecords(records, oneReader(set, day), "shifted");

    ScratchFolder::write(path, text);
    ASSERT_EQ(::truncate(path.c_str(), off_t(set.lineIndex[size_t(day.first + 40)].offset() + 3)),
              0);
    forgetBuffer();
    DayRecordReader(DayRecordReader::Options{4, 5}).read(set, day, parseSettings(), records);
    const std::vector<LogRecord> cut = oneReader(set, day);
    EXPECT_GT(cut.size(), 40u);
    expectSameRecords(records, cut, "cut");
}

// The progress hears of every 1,024th record with the bytes up to its line's end, and a stop
// keeps the records up to there: as from one reader, call by call.
TEST_F(DayReadThreads, ProgressAndStopAreThoseOfOneReader)
{
    const LogSet set = load({damagedLog(4, {12, 13}, 4000)});
    for (const DayEntry &day : set.days) {
        if (day.end - day.first < 3000)
            continue;
        for (int stopAt : {0, 1, 2}) {
            std::vector<std::vector<FileOffset>> calls;
            std::vector<std::vector<LogRecord>> results;
            std::vector<DayRecordReader::Result> outcomes;
            for (const DayRecordReader::Options o :
                 {DayRecordReader::Options{1, 0}, DayRecordReader::Options{3, 5},
                  DayRecordReader::Options{8, 700}}) {
                std::vector<FileOffset> done;
                std::vector<LogRecord> records;
                outcomes.push_back(DayRecordReader(o).read(set, day, parseSettings(), records,
                                                           [&](FileOffset bytes) {
                                                               done.push_back(bytes);
                                                               return int(done.size()) != stopAt;
                                                           }));
                calls.push_back(done);
                results.push_back(std::move(records));
            }
            for (size_t k = 1; k < results.size(); ++k) {
                EXPECT_EQ(calls[k], calls[0]) << "stop at " << stopAt;
                EXPECT_EQ(outcomes[k].aborted, outcomes[0].aborted);
                expectSameRecords(results[k], results[0], "stop at " + std::to_string(stopAt));
            }
            EXPECT_EQ(outcomes[0].aborted, stopAt > 0);
            if (stopAt > 0)
                EXPECT_EQ(results[0].size(), size_t(stopAt) * 1024);
            else
                EXPECT_EQ(calls[0].size(), results[0].size() / 1024);
        }
        return;
    }
    FAIL() << "no day of 3,000 lines";
}

// A day of many lines is read by threads without being asked; the records are the same.
TEST_F(DayReadThreads, LargeDaysAreReadByThreadsAsByOneReader)
{
    std::string text;
    for (int i = 0; i < 3 * DayRecordReader::kParallelLines; ++i) {
        text += "192.0.2." + std::to_string(i % 250) +
                " - - [10/Jan/2026:10:" + std::to_string(10 + i / 6000) + ":00 +0900] \"GET /p" +
                std::to_string(i % 900) + " HTTP/1.1\" 200 " + std::to_string(i) +
                " \"-\" \"UA\"\n";
        if (i % 997 == 0)
            text += "undated\n";
    }
    const LogSet set = load({text});
    ASSERT_EQ(set.days.size(), 1u);
    std::vector<LogRecord> records;
    DayRecordReader().read(set, set.days[0], parseSettings(), records);
    expectSameRecords(records, oneReader(set, set.days[0]), "default threads");
}

} // namespace
} // namespace bv
