/*
 * Drives the log loader through real files in a scratch folder and checks what ends up in a
 * LogSet: the open files, the line index, the day entries and the totals. A load runs in two
 * steps, openLogFiles judging each file by its first lines and scanLogFiles indexing the lines;
 * loadLogFiles covers both, and some tests call the steps one by one to reach a state in between.
 * Questions and warnings land in a recording prompter and the progress window in a recording
 * factory, so that their texts, answers and aborts can be scripted. The threaded scans are
 * compared with a scan by one reader instead of with fixed numbers. The readers are then run over
 * the finished set, and the last tests expand file name patterns.
 */
#include "logs/LogLoader.h"
#include "logs/LogReaders.h"
#include "logs/NamingRule.h"
#include "logs/ParseSettings.h"
#include "platform/TextCodec.h"
#include "support/ProcessState.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using bv::test::RecordingPrompter;
using bv::test::ScratchFolder;

// A combined line of the given day and hour with the given size.
std::string line(int day, int hour = 10, int size = 100, int month = 1)
{
    // The month argument counts from 1 and is not checked, so it has to stay within 1 to 12.
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[200];
    // The hour goes into the request path as well as the time, which lets hourOf() tell which line
    // a reader returned. The path's number is not padded, so a line of hour 9 is one byte shorter
    // than one of hour 10.
    std::snprintf(buf, sizeof buf,
                  "192.0.2.1 www - [%02d/%s/2004:%02d:00:00 +0900] \"GET /p%d HTTP/1.1\" 200 %d "
                  "\"-\" \"UA\"\n",
                  day, months[month - 1], hour, hour, size);
    return buf;
}
const std::string kUndated = "this line carries no date at all\n";

// The hour of a line made by line(), from its request path.
int hourOf(const bv::Tokenizer &t)
{
    const std::string text = t.lineStart();
    // The 6 skips "GET /p" itself and stoi stops at the next space, so "GET /p13 HTTP/1.1" gives
    // 13.
    return std::stoi(text.substr(text.find("GET /p") + 6));
}

// Dated lines come first and all carry one day of January 2004; the hour runs 0 to 23 and starts
// again, so 50 lines still make one run of a day. Callers that need undated lines in front have to
// put them there themselves.
std::string lines(int dated, int undated, int day = 2)
{
    std::string text;
    for (int i = 0; i < dated; ++i)
        text += line(day, i % 24);
    for (int i = 0; i < undated; ++i)
        text += kUndated;
    return text;
}

// The loader takes its names in code page 932, while the tests keep paths in UTF-8 for the system
// calls.
bv::RcString cp(const std::string &path)
{
    return bv::RcString(bv::utf8ToCp932(path));
}

// The name goes in as given, without the conversion cp() does, so expected and actual texts agree
// only for names whose bytes are the same in both encodings, as plain ASCII ones are.
std::string msg(const char *utf8Format, const std::string &name)
{
    return bv::RcString::format(bv::sj(utf8Format), name.c_str()).str();
}

class LoaderTest : public ::testing::Test
{
protected:
    // As the first member it is built before the others and destroyed last, so it is in force for
    // the whole of each test, the clean-up of the other members included.
    bv::test::ParseSettingsGuard parse{true, false};

    // Returns the path in UTF-8, to be passed through cp() for the loader. A second call with the
    // same name replaces the contents, which the test of the growing file uses to start each scan
    // from the same text.
    std::string make(const std::string &name, const std::string &text)
    {
        std::string path = dir.file(name);
        ScratchFolder::write(path, text);
        return path;
    }
    // The context points at the fixture's own progress factory, so abortAfterPumps may be set on
    // it at any time before the load. scanThreads keeps its default here; tests that choose the
    // number of threads build a context of their own.
    bv::LoadContext context(bool ignore = false)
    {
        return bv::LoadContext{prompter, &progress, ignore};
    }

    ScratchFolder dir;
    // Messages pile up over all loads of a test, so a test with several cases clears them in
    // between. With no answer queued a question does not stop the load; a queued Cancel does.
    RecordingPrompter prompter;
    bv::test::RecordingProgressFactory progress;
};

// ---------------------------------------------------------------------------------------------
// Packing of line positions

TEST(LinePos, KeepsFileAndSixtyFourBitOffset)
{
    // High values in both parts at once would show a bit of the one spilling into the other. 383
    // is the index of the 384th file, the last one the pattern test below lets into its list.
    const struct
    {
        bv::FileIndex file;
        bv::FileOffset offset;
    } cases[] = {
        {0, 0},
        {1, 0x7FFFFFFFull},
        {2, 0x80000000ull},    // just past 2 GiB
        {383, 0x100000000ull}, // 4 GiB
        {383, (1ull << 40) + 12345},
        {511, bv::LinePos::kMaxOffset},
    };
    for (const auto &c : cases) {
        const bv::LinePos pos(c.file, c.offset);
        EXPECT_EQ(pos.file(), c.file);
        EXPECT_EQ(pos.offset(), c.offset);
    }
    // Checked while compiling: file and offset share eight bytes, so a growing LinePos would raise
    // the cost of every indexed line.
    static_assert(sizeof(bv::LinePos) == 8 && sizeof(bv::DayEntry) == 12);
}

TEST(LineIndex, GrowsInChunksAndTrimsToItsSize)
{
    bv::LineIndex index;
    // Two full chunks and five more entries leave the last chunk mostly unused, which gives
    // shrinkToFit something to trim.
    const size_t n = bv::LineIndex::kChunkSize * 2 + 5;
    for (size_t i = 0; i < n; ++i)
        index.push_back(bv::LinePos(static_cast<int>(i % 7), i * 3));
    index.shrinkToFit();
    ASSERT_EQ(index.size(), n);
    for (size_t i = 0; i < n; i += 997)
        EXPECT_EQ(index[i].offset(), i * 3);
    // The 64 bytes leave room for a little bookkeeping beyond the entries themselves.
    EXPECT_LE(index.memoryBytes(), n * sizeof(bv::LinePos) + 64);
    index.push_back(bv::LinePos(1, 1)); // growing after a trim makes the chunk whole again
    EXPECT_EQ(index[n].offset(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Judging files by their first lines

struct ProbeCase
{
    int dated, undated;
    bool accepted;
};

// Each ProbeCase runs on a fixture object of its own, so the prompter starts empty and messages[0]
// is that case's own question.
class SixteenLineRule : public LoaderTest, public ::testing::WithParamInterface<ProbeCase>
{
};

TEST_P(SixteenLineRule, AcceptsAtMostHalfUndated)
{
    const ProbeCase c = GetParam();
    // Undated lines first, so that only the first 16 lines can count.
    std::string text;
    for (int i = 0; i < c.undated; ++i)
        text += kUndated;
    text += lines(c.dated, 0);
    const std::string path = make("a.log", text);
    bv::LogSet set;
    const int result = bv::openLogFiles(set, {cp(path)}, false, context());
    // The result is the number of files opened. A refused file makes it 0, not -1, as long as the
    // question is not answered with Cancel.
    EXPECT_EQ(result, c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_TRUE(prompter.messages.empty());
    } else {
        ASSERT_EQ(prompter.messages.size(), 1u);
        const auto &m = prompter.messages[0];
        EXPECT_EQ(m.caption, "Brisvane");
        EXPECT_EQ(m.icon, bv::PromptIcon::Question);
        EXPECT_EQ(m.buttons, bv::PromptButtons::OkCancel);
        EXPECT_EQ(
            m.text,
            msg("%s はNCSA形式のログファイルではないようです。このファイルを無視します。", path));
        // The refused file keeps an empty place, so indexes into files go on matching those into
        // fileNames.
        EXPECT_EQ(set.files[0], nullptr);
    }
}

// Undated lines may make up half of the lines looked at, at most 16. 8 of 16 passes and 9 of 16
// does not; with short files 2 of 3 fails and 1 of 3 passes. In the last two cases the 16 lines
// hold 8 or 9 undated ones, and the 100 dated lines cannot save the file with 9.
INSTANTIATE_TEST_SUITE_P(Cases, SixteenLineRule,
                         ::testing::Values(ProbeCase{8, 8, true}, ProbeCase{7, 9, false},
                                           ProbeCase{1, 2, false}, ProbeCase{2, 1, true},
                                           ProbeCase{100, 8, true}, ProbeCase{100, 9, false}));

TEST_F(LoaderTest, QuietOrIgnoreAsksNothingButIgnoreWarnsAtTheEnd)
{
    const std::string bad = make("bad.log", lines(0, 20));
    const std::string empty = make("empty.log", "");
    bv::LogSet set;
    // The third argument asks for quiet: the file is still refused, but the result is 0 and not
    // even the closing warning appears.
    EXPECT_EQ(bv::openLogFiles(set, {cp(bad)}, true, context(true)), 0);
    EXPECT_TRUE(prompter.messages.empty());

    const struct
    {
        std::vector<std::string> names;
        const char *warning;
    } cases[] = {{{bad}, "NCSA形式のログファイルではないようです。"},
                 {{bad, empty}, "NCSA形式のログファイルがありません。"}};
    // Not quiet but ignoring, the load replaces the question for each file by one warning at the
    // end and returns -1. A single name gets the text about that file's format, several names get
    // the text that no log was found among them.
    for (const auto &c : cases) {
        prompter.messages.clear();
        bv::NameList names;
        for (const auto &n : c.names)
            names.push_back(cp(n));
        EXPECT_EQ(bv::openLogFiles(set, names, false, context(true)), -1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Warning);
        EXPECT_EQ(prompter.messages[0].text, bv::sj(c.warning));
    }
}

TEST_F(LoaderTest, SkipsUnopenableAndEmptyFilesAfterAsking)
{
    const std::string good = make("good.log", lines(3, 0));
    const std::string empty = make("empty.log", "");
    const std::string missing = dir.file("missing.log");
    bv::LogSet set;
    // Both marks are set beforehand so that the check further down proves a fresh load clears
    // them; reloadLogFiles, tested below, keeps them.
    set.latestLogMark = set.pastLogMark = true;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(missing), cp(empty), cp(good)}, "x", context()));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text,
              msg("%s を読み込めません。このファイルを無視します。", missing));
    EXPECT_EQ(prompter.messages[1].text,
              msg("%s は空のようです。このファイルを無視します。", empty));
    // Names of skipped files stay in the set, with a null in files at the same index, so the good
    // file is found at index 2 and not at 0.
    EXPECT_EQ(set.fileNames.size(), 3u);
    EXPECT_EQ(set.files[0], nullptr);
    EXPECT_EQ(set.files[1], nullptr);
    EXPECT_NE(set.files[2], nullptr);
    EXPECT_EQ(set.files.openCount, 1);
    EXPECT_EQ(set.recordCount, 3);
    EXPECT_FALSE(set.latestLogMark || set.pastLogMark);

    // Cancel on the first question leaves the loaded set alone.
    prompter.messages.clear();
    // The second load names two files and the set still shows three, so a cancelled load must not
    // touch the set before its questions are answered.
    prompter.answers.push_back(bv::PromptAnswer::Cancel);
    EXPECT_FALSE(bv::loadLogFiles(set, {cp(missing), cp(good)}, "x", context()));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(set.fileNames.size(), 3u);
    EXPECT_EQ(set.recordCount, 3);
}

// Names that are no regular file (a FIFO, a device that never ends, a socket, a folder) are
// passed over with the unreadable-file message instead of blocking or reading for ever.
TEST_F(LoaderTest, OnlyRegularFilesAreRead)
{
    const std::string good = make("good.log", lines(2, 0));
    const std::string fifo = dir.file("fifo.log");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.file("socket.log");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array and needs room for the closing zero too, hence "less than" and not
    // "at most"; a scratch folder with a very long path stops the test here.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Binding is what creates the socket's entry in the folder; nobody has to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // dir.path() ends with a separator, which is cut off so that the folder is named like a file
    // would be.
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    const std::vector<std::string> others = {fifo, "/dev/zero", socketPath, folder};
    // LogFile::open is tried by itself first, to show that the refusal sits there and not only in
    // the loader around it.
    for (const std::string &name : others) {
        bv::LogFile file;
        EXPECT_FALSE(file.open(name)) << name;
    }
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(
        set, {cp(fifo), cp("/dev/zero"), cp(socketPath), cp(folder), cp(good)}, "x", context()));
    ::close(sock);
    // One question for each odd name, in the order the names were given, and none for the good log
    // at the end.
    ASSERT_EQ(prompter.messages.size(), others.size());
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(prompter.messages[i].text,
                  msg("%s を読み込めません。このファイルを無視します。", others[i]));
    EXPECT_EQ(set.files.openCount, 1);
    EXPECT_EQ(set.recordCount, 2);
}

// Two sizes of 2^63 - 1 hold the set's byte total at 2^63 - 1 instead of wrapping.
TEST_F(LoaderTest, ByteTotalHoldsAtTheLargestSize)
{
    // This local string hides the helper line() for the rest of the test. The first line alone
    // brings the total to 2^63 - 1, so the second would overflow it.
    const std::string line = "192.0.2.1 - - [10/Jan/2026:10:00:00 +0900] \"GET / HTTP/1.1\" 200 "
                             "9223372036854775807\n";
    const std::string log = make("huge.log", line + line);
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(log)}, "x", context()));
    // Holding the total must not drop the line: both still count as records.
    EXPECT_EQ(set.recordCount, 2);
    EXPECT_EQ(set.byteTotal, INT64_MAX);
}

TEST_F(LoaderTest, CancelOnAnyQuestionEndsTheLoad)
{
    const std::string good = make("good.log", lines(3, 0));
    const struct
    {
        std::string name;
        const char *question;
    } cases[] = {
        {dir.file("missing.log"), "%s を読み込めません。このファイルを無視します。"},
        {make("empty.log", ""), "%s は空のようです。このファイルを無視します。"},
        {make("bad.log", lines(0, 5)),
         "%s はNCSA形式のログファイルではないようです。このファイルを無視します。"},
    };
    for (const auto &c : cases) {
        prompter.messages.clear();
        // The answers are replaced, not added to, so each case begins with exactly one Cancel.
        prompter.answers = {bv::PromptAnswer::Cancel};
        bv::LogSet set;
        // The good log after the questioned file would give a result of 1 if the load went on; -1
        // and a single message show that it ended at the question.
        EXPECT_EQ(bv::openLogFiles(set, {cp(c.name), cp(good)}, false, context()), -1);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, msg(c.question, c.name));
        EXPECT_EQ(prompter.messages[0].buttons, bv::PromptButtons::OkCancel);
    }
}

TEST_F(LoaderTest, AReadErrorIsWarnedEvenWhenQuiet)
{
    // Reading a process's memory file from offset 0 fails with an I/O error.
    bv::LogSet set;
    // The file can be opened, so the failure only comes with the first read while the format is
    // judged. Quiet drops the questions but not this warning, and the file is passed over with a
    // result of 0.
    EXPECT_EQ(bv::openLogFiles(set, {"/proc/self/mem"}, true, context()), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Warning);
    EXPECT_EQ(
        prompter.messages[0].text,
        msg("%s の読み込みエラーが発生しました。このファイルを無視します。", "/proc/self/mem"));
}

TEST_F(LoaderTest, AReadErrorDuringTheScanKeepsWhatWasRead)
{
    bv::LogSet set;
    auto file = std::make_unique<bv::LogFile>();
    // The set is put together by hand because openLogFiles would already have refused this file.
    // Name and file are appended in step, since both lists share their indexes.
    ASSERT_TRUE(file->open("/proc/self/mem"));
    set.fileNames.push_back("/proc/self/mem");
    set.files.append(std::move(file));
    bv::scanLogFiles(set, context());
    // Here the very first read fails, so nothing was indexed before it. The scan's warning names
    // no file, unlike the one given while opening.
    EXPECT_EQ(set.recordCount, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(
        prompter.messages[0].text,
        bv::sj("ログファイルの読み込みエラーが発生しました。ログデータを最後まで読み込めません。"));
}

TEST_F(LoaderTest, ReloadReadsTheSameNamesAgainAndKeepsTheMarks)
{
    const std::string a = make("a.log", lines(3, 0));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a)}, "x", context()));
    // Set after the load, since loading clears it. The file then gets five lines in place of
    // three, so a count of 5 proves the reload read the disk again.
    set.pastLogMark = true;
    ScratchFolder::write(a, lines(5, 0));
    ASSERT_TRUE(bv::reloadLogFiles(set, "x", context()));
    EXPECT_EQ(set.recordCount, 5);
    EXPECT_TRUE(set.pastLogMark);
    EXPECT_FALSE(set.latestLogMark);
}

TEST_F(LoaderTest, ReportsAFailedLoadOnceWithTheDisplayName)
{
    // A single missing file is fully explained by its own question. With two names there are two
    // questions and then the warning with the display name, which makes three messages.
    const struct
    {
        int names;
        size_t messages; // questions plus the closing warning
        bool closingWarning;
    } cases[] = {{1, 1, false}, {2, 3, true}};
    for (const auto &c : cases) {
        prompter.messages.clear();
        bv::NameList names;
        for (int i = 0; i < c.names; ++i)
            names.push_back(cp(dir.file("none" + std::to_string(i))));
        bv::LogSet set;
        EXPECT_FALSE(bv::loadLogFiles(set, names, "shown", context()));
        ASSERT_EQ(prompter.messages.size(), c.messages);
        // Comparing the equality with a flag lets one line check both that the closing warning
        // comes and that it stays away.
        EXPECT_EQ(prompter.messages.back().text == msg("%sを読み込めません。", "shown"),
                  c.closingWarning);
    }
}

TEST_F(LoaderTest, MoreNamesThanASetHoldsAreCut)
{
    const std::string good = make("good.log", lines(1, 0));
    // The same name 400 times: loadLogFiles does not merge repeated names, so each one takes a
    // place until the set is full. The surplus is dropped with one warning, not one for each name.
    bv::NameList names(400, cp(good));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, names, "x", context()));
    EXPECT_EQ(set.fileNames.size(), size_t(bv::kMaxLogFiles));
    EXPECT_EQ(set.files.openCount, bv::kMaxLogFiles);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              bv::sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
}

// ---------------------------------------------------------------------------------------------
// The scan

TEST_F(LoaderTest, SameDayInTwoFilesGivesTwoEntriesEachReadingItsOwnFile)
{
    const std::string a = make("a.log", line(1) + line(2, 1) + line(2, 2));
    const std::string b = make("b.log", line(2, 3) + line(3));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a), cp(b)}, "x", context()));
    // Entries are in day order over both files, and a day found in two files is listed twice
    // because an entry covers lines of one file only.
    const std::vector<std::string> expected = {"2004/01/01", "2004/01/02", "2004/01/02",
                                               "2004/01/03"};
    std::vector<std::string> texts;
    for (const auto &t : bv::dayTexts(set))
        texts.push_back(t.str());
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(set.recordCount, 5);
    EXPECT_EQ(set.byteTotal, 500);
    // An end entry holds the offset at which its file's lines stop, so the last line of a file has
    // an upper bound just like the others.
    EXPECT_EQ(set.lineIndex.size(), 7u); // five lines and two end entries

    std::vector<int> hoursOf[2];
    for (const bv::DayEntry &day : set.days) {
        if (!(day.key.day == 2))
            continue;
        bv::DayReader reader(set, day);
        ASSERT_TRUE(reader.valid());
        bv::Tokenizer t;
        // The file is taken from the entry's first line and not from the order of the entries, as
        // nothing here promises which of the two equal days comes first.
        const int file = set.lineIndex[day.first].file();
        while (reader.next(t))
            hoursOf[file].push_back(hourOf(t));
    }
    EXPECT_EQ(hoursOf[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(hoursOf[1], (std::vector<int>{3}));
}

TEST_F(LoaderTest, RunsOfDaysAndUndatedLinesInsideADay)
{
    // day 1, day 2 with an undated line inside, back to day 1, then day 2 again.
    const std::string text = line(1) + line(2, 1) + kUndated + line(2, 2) + line(1, 3) + line(2, 4);
    const std::string a = make("a.log", kUndated + text);
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a)}, "x", context()));
    // Entries are runs, not distinct days. Dated lines get positions 0 to 4, which gives day 1 at
    // 0 to 1, day 2 at 1 to 3, day 1 at 3 to 4 and day 2 at 4 to 5, each end excluded.
    ASSERT_EQ(set.days.size(), 4u);
    EXPECT_EQ(set.recordCount, 5);

    // The first 2004/01/02 run (positions 1 and 2) reads the undated line too; it takes the
    // position of the dated line before it.
    const bv::DayEntry *run = nullptr;
    // Two runs belong to day 2; the one that starts at position 1 has the undated line inside.
    for (const auto &d : set.days)
        if (d.key.day == 2 && d.first == 1)
            run = &d;
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->end, 3);
    bv::DayReader reader(set, *run);
    bv::Tokenizer t;
    std::vector<int> tags;
    std::vector<bool> undated;
    while (reader.next(t)) {
        tags.push_back(reader.tag());
        undated.push_back(std::string(t.lineStart()) == kUndated);
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(undated, (std::vector<bool>{false, true, false}));

    // The whole file: the leading undated line has no position yet.
    bv::FileLineReader file(set, 0);
    ASSERT_TRUE(file.valid());
    tags.clear();
    while (file.next(t))
        tags.push_back(file.tag());
    EXPECT_EQ(tags, (std::vector<int>{-1, 0, 1, 1, 2, 3, 4}));

    bv::IndexedLineReader indexed(set);
    // Undated lines take no position, so 3 is the fourth dated line, the return to day 1. A
    // position beyond the index gives false and no line.
    ASSERT_TRUE(indexed.read(3, t));
    EXPECT_EQ(std::string(t.lineStart()), line(1, 3));
    EXPECT_FALSE(indexed.read(99, t));
}

// The scan probes whole lines in its read buffer and the rest through the tokenizer; the index
// is what the tokenizer's probe gives line by line, whatever the lines' shapes and places.
TEST_F(LoaderTest, TheScanIndexesWhatTheTokenizerProbeFinds)
{
    // Shapes that could mislead a quick search for the date: an escaped quote with a CRLF ending,
    // zero bytes within the time, a backslash before the closing bracket, a bracket opened too
    // early, two other log formats and a line without a date. The length 47 is spelled out because
    // the string would otherwise end at its first zero byte.
    const std::string odd[] = {
        "h - - [03/Jan/2004:10:00:00 +0900] \"GET /q\\\" x\" 200 7\r\n",
        std::string("h - - [03/Jan/2004:10:00:\0\0 +0900] \"GET\" 200 8\n", 47),
        "h - - [03/Jan/2004:10:00:00 +0900\\] \"GET /\" 200 9\n",
        "h [x - [04/Jan/2004:10:00:00 +0900] \"GET /\" 200 10\n",
        "[Sat Jan 03 10:00:00 2004] [error] [client 192.0.2.1] gone\n",
        "192.0.2.1, -, 2004/01/03, 10:00:00, W3SVC, S, 192.0.2.2, 1, 2, 3, 200, 0, GET, /, -,\n",
        kUndated,
    };
    // More than three buffers of text make lines straddle the places where the buffer is refilled.
    std::string text;
    for (int i = 0; text.size() < 3 * bv::LogFile::kBufferSize; ++i) {
        text += i % 9 == 0 ? odd[size_t(i / 9) % std::size(odd)] : line(1 + i / 3000, i % 24, i);
        // The first 60 characters include the whole date, so the line is dated although its
        // request is cut short and only part of it is kept.
        if (i == 2000) // a line over the kept 1 MiB
            text += line(2).substr(0, 60) + std::string(bv::Tokenizer::kMaxKeptLine, 'z') + "\n";
    }
    text += line(9).substr(0, line(9).size() - 1); // no line feed at the end
    const std::string path = make("odd.log", text);

    struct Expected
    {
        uint64_t offset;
        bv::DayKey key;
    };
    // The reference is built first, reading the file line by line through the tokenizer without
    // any index.
    std::vector<Expected> expected;
    int64_t bytes = 0;
    {
        bv::LogFile file;
        ASSERT_TRUE(file.open(path));
        bv::Tokenizer t;
        uint64_t offset = 0;
        bv::DayKey key;
        int64_t size = 0;
        while (bv::readLine(file, t)) {
            if (bv::probeDayKey(t, key, size)) {
                expected.push_back({offset, key});
                bytes += size;
            }
            // The offset must advance for undated lines as well, and by the length taken from the
            // file even where less of the line was kept; otherwise all later offsets would be off.
            offset += t.recordedLength();
        }
    }
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(path)}, "x", context(true)));
    ASSERT_EQ(static_cast<size_t>(set.recordCount), expected.size());
    EXPECT_EQ(set.byteTotal, bytes);
    // The days are kept in day order; their lines, put back in file order, are the expected.
    std::vector<Expected> indexed;
    // The end of a day is excluded, so the file's end entry is never taken for a line.
    for (const bv::DayEntry &day : set.days)
        for (bv::LinePosition i = day.first; i < day.end; ++i)
            indexed.push_back({set.lineIndex[size_t(i)].offset(), day.key});
    std::sort(indexed.begin(), indexed.end(),
              [](const Expected &a, const Expected &b) { return a.offset < b.offset; });
    ASSERT_EQ(indexed.size(), expected.size());
    for (size_t i = 0; i < indexed.size(); ++i) {
        ASSERT_EQ(indexed[i].offset, expected[i].offset) << i;
        ASSERT_TRUE(indexed[i].key == expected[i].key) << i;
    }
}

// Threads scan a large file's chunks; the index, the totals, the pumps and an abort's cut are
// those of one reader. Chunk starts fall inside lines, on line feeds and inside a long line.
TEST_F(LoaderTest, ThreadsScanALargeFileAsOneReaderAlsoWhenAborted)
{
    std::string text = kUndated;
    for (int i = 0; text.size() < 21 * 1024 * 1024; ++i) {
        // Every seventh line is undated and the day changes every 40,000 lines, so the chunks have
        // to agree on runs of days and not just on offsets.
        text += i % 7 == 0 ? kUndated : line(1 + i / 40000, i % 24, i);
        // The filler is 5 MiB plus i bytes, so the long lines differ in length and end at
        // different places relative to the chunks.
        if (i % 50000 == 1) // lines across several chunk starts
            text += line(3).substr(0, 50) + std::string(5 * 1024 * 1024 + i, 'w') + "\n";
    }
    text += line(9) + "a last line without a line feed";
    const std::string path = make("large.log", text);

    // Plain copies of what a scan left behind, since the LogSet itself ends with the lambda.
    struct Scan
    {
        std::vector<bv::DayEntry> days;
        std::vector<uint64_t> index;
        int32_t records;
        int64_t bytes;
        int pumps;
        bool aborted;
    };
    // Zero threads is the single reader all others are measured against, and an abort after 0
    // pumps means no abort. The context ignores bad files and the open is quiet, so no question
    // comes in between.
    auto scanWith = [&](int threads, int abortAfterPumps) {
        bv::test::RecordingProgressFactory factory;
        factory.abortAfterPumps = abortAfterPumps;
        bv::LoadContext c{prompter, &factory, true};
        c.scanThreads = threads;
        bv::LogSet set;
        EXPECT_EQ(bv::openLogFiles(set, {cp(path)}, true, c), 1);
        bv::scanLogFiles(set, c);
        Scan out{set.days, {}, set.recordCount, set.byteTotal, 0, set.aborted};
        for (size_t i = 0; i < set.lineIndex.size(); ++i)
            out.index.push_back(set.lineIndex[i].offset());
        if (!factory.created.empty())
            out.pumps = factory.created.back()->pumps;
        return out;
    };
    // One full scan, one cut early and one cut later.
    for (int abortAfter : {0, 3, 40}) {
        const Scan one = scanWith(0, abortAfter);
        EXPECT_EQ(one.aborted, abortAfter > 0);
        EXPECT_GT(one.records, 0);
        for (int threads : {2, 5}) {
            const Scan many = scanWith(threads, abortAfter);
            ASSERT_EQ(many.days.size(), one.days.size()) << threads << " " << abortAfter;
            for (size_t d = 0; d < one.days.size(); ++d) {
                EXPECT_TRUE(many.days[d].key == one.days[d].key);
                EXPECT_EQ(many.days[d].first, one.days[d].first);
                EXPECT_EQ(many.days[d].end, one.days[d].end);
            }
            // After an abort the threads may have read further than the cut; none of that may show
            // in the index, the totals or the number of pumps.
            EXPECT_EQ(many.index, one.index) << threads << " " << abortAfter;
            EXPECT_EQ(many.records, one.records);
            EXPECT_EQ(many.bytes, one.bytes);
            EXPECT_EQ(many.pumps, one.pumps);
            EXPECT_EQ(many.aborted, one.aborted);
        }
    }
}

// A file that grows while threads scan it is read to its new end as by one reader: the
// threads take the chunks of the length it had, the window's thread the lines after them.
TEST_F(LoaderTest, AFileThatGrowsWhileThreadsScanItIsReadToItsNewEnd)
{
    std::string text;
    int32_t dated = 0;
    for (; text.size() < 15 * 1024 * 1024 + 3000; ++dated)
        text += line(1 + dated / 40000, dated % 24, dated);
    std::string grown;
    // Four of every five appended lines are dated, so ten lines add 8 to the expected count. Their
    // days begin at 20, apart from those of the first part.
    for (int i = 0; grown.size() < 3 * 1024 * 1024; ++i) {
        grown += i % 5 == 0 ? kUndated : line(20 + i / 20000, i % 24, i);
        dated += i % 5 != 0;
    }

    struct Scan
    {
        std::vector<bv::DayEntry> days;
        std::vector<uint64_t> index;
        int32_t records;
        int64_t bytes;
        int pumps;
    };
    auto scanWith = [&](int threads) {
        // Written anew for each scan, because the scan before left the file in its grown state.
        const std::string path = make("growing.log", text);
        bv::test::RecordingProgressFactory factory;
        // The first pump comes while the first chunk's lines are taken. The file is long
        // enough that no thread has begun its last chunk then (threads + 2 chunks are in
        // flight), so none can read a line that is still being written.
        factory.onPump = [&, grow = true]() mutable {
            // exchange clears the flag on the first pump, so the file grows once however many
            // pumps follow. Closing it within the callback flushes all the bytes before the scan
            // goes on.
            if (std::exchange(grow, false)) {
                std::FILE *f = std::fopen(path.c_str(), "ab");
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(std::fwrite(grown.data(), 1, grown.size(), f), grown.size());
                std::fclose(f);
            }
        };
        bv::LoadContext c{prompter, &factory, true};
        c.scanThreads = threads;
        bv::LogSet set;
        EXPECT_EQ(bv::openLogFiles(set, {cp(path)}, true, c), 1);
        bv::scanLogFiles(set, c);
        Scan out{set.days, {}, set.recordCount, set.byteTotal, 0};
        for (size_t i = 0; i < set.lineIndex.size(); ++i)
            out.index.push_back(set.lineIndex[i].offset());
        if (!factory.created.empty())
            out.pumps = factory.created.back()->pumps;
        return out;
    };
    const Scan one = scanWith(0);
    ASSERT_FALSE(one.index.empty());
    // The end entry lies at the grown length, not at the length the file had when it was opened.
    EXPECT_EQ(one.index.back(), text.size() + grown.size()); // the end entry
    EXPECT_EQ(one.records, dated); // the lines that came after the scan began as well
    for (int threads : {2, 5}) {
        const Scan many = scanWith(threads);
        ASSERT_EQ(many.days.size(), one.days.size()) << threads;
        for (size_t d = 0; d < one.days.size(); ++d) {
            EXPECT_TRUE(many.days[d].key == one.days[d].key);
            EXPECT_EQ(many.days[d].first, one.days[d].first);
            EXPECT_EQ(many.days[d].end, one.days[d].end);
        }
        EXPECT_EQ(many.index, one.index) << threads;
        EXPECT_EQ(many.records, one.records);
        EXPECT_EQ(many.bytes, one.bytes);
        EXPECT_EQ(many.pumps, one.pumps);
    }
}

TEST_F(LoaderTest, AFileCutAfterTheScanEndsItsDaysEarly)
{
    const std::string a = make("a.log", lines(50, 0) + line(3));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a)}, "x", context()));
    ASSERT_EQ(set.days.size(), 2u);
    // line(2) has the two-digit path /p10, while the first ten lines have /p0 to /p9 and are one
    // byte shorter each. The cut therefore falls 17 bytes into the eleventh line, 10 for the
    // difference and 7 added.
    ASSERT_EQ(::truncate(a.c_str(), static_cast<off_t>(line(2).size() * 10 + 7)), 0);
    bv::Tokenizer t;
    for (const bv::DayEntry &day : set.days) {
        bv::DayReader reader(set, day);
        int n = 0;
        while (reader.next(t))
            ++n;
        // The index still holds all 51 lines, so a reader has to stop at the real end of the file
        // and not trust the entry. The second day starts past the cut.
        EXPECT_LE(n, 11);
    }
    bv::FileLineReader file(set, 0);
    int n = 0;
    while (file.next(t))
        ++n;
    EXPECT_EQ(n, 11); // ten whole lines and the cut piece
    bv::IndexedLineReader indexed(set);
    // Position 40 is within the index, but its offset now lies beyond the end of the file.
    EXPECT_FALSE(indexed.read(40, t));
}

TEST_F(LoaderTest, DaysOutsideTheIndexOrAcrossFilesAreNotRead)
{
    const std::string a = make("a.log", lines(2, 0));
    const std::string b = make("b.log", lines(2, 0));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a), cp(b)}, "x", context()));
    // Each file adds two lines and an end entry. The range 0 to 4 thus runs over the first file's
    // end into the second, -1 lies before the index and 99 far behind it.
    const bv::DayKey key = set.days[0].key;
    for (const bv::DayEntry &bad :
         {bv::DayEntry{key, -1, 2}, bv::DayEntry{key, 0, 99}, bv::DayEntry{key, 0, 4}}) {
        EXPECT_FALSE(bv::DayReader(set, bad).valid());
    }
}

TEST_F(LoaderTest, AbortingKeepsTheDaysOfTheFilesScannedSoFar)
{
    // Two files of about 6 MB each: together above the progress threshold.
    std::string big;
    for (int i = 0; big.size() < 6'000'000; ++i)
        big += line(1 + (i / 20000) % 28, i % 24);
    const std::string a = make("a.log", big);
    const std::string b = make("b.log", big);
    progress.abortAfterPumps = 3;
    bv::LogSet set;
    // An aborted load still counts as a success; only the aborted flag tells that the set is
    // partial.
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a), cp(b)}, "x", context()));
    EXPECT_TRUE(set.aborted);
    // One window serves the whole set, and its upper limit is the size of both files together.
    ASSERT_EQ(progress.created.size(), 1u);
    const auto &rec = *progress.created[0];
    EXPECT_TRUE(rec.opened && rec.closed);
    EXPECT_EQ(rec.caption, bv::sj("ログファイルの読み込み中..."));
    EXPECT_EQ(rec.text, bv::sj("ログファイルを読み込んでいます..."));
    EXPECT_EQ(rec.high, static_cast<int64_t>(2 * big.size()));
    EXPECT_EQ(rec.pumps, 3);
    // The last file is scanned first; it stops after three pumps of 1,024 lines.
    EXPECT_EQ(set.recordCount, 3 * 1024);
    // Index 1 is b.log. The file that was never begun leaves nothing in the index, not even an end
    // entry, hence 3 * 1024 + 1 entries.
    for (const auto &d : set.days)
        EXPECT_EQ(set.lineIndex[d.first].file(), 1);
    EXPECT_EQ(set.lineIndex.size(), 3u * 1024 + 1);

    // Without aborting, the whole set is indexed and the flag stays clear.
    progress.abortAfterPumps = 0;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a), cp(b)}, "x", context()));
    EXPECT_FALSE(set.aborted);
    EXPECT_EQ(set.files.totalFileBytes, static_cast<int64_t>(2 * big.size()));
    // Each load makes a window of its own, so back() is the one of the second load, which must
    // have reached the full size.
    EXPECT_EQ(progress.created.back()->position, static_cast<int64_t>(2 * big.size()));
}

TEST_F(LoaderTest, SmallSetsGetNoProgressWindow)
{
    const std::string a = make("a.log", lines(2000, 0));
    bv::LogSet set;
    ASSERT_TRUE(bv::loadLogFiles(set, {cp(a)}, "x", context()));
    // Without a window there are no pumps either, so a small load cannot be aborted.
    EXPECT_TRUE(progress.created.empty());
    EXPECT_FALSE(set.aborted);
}

// ---------------------------------------------------------------------------------------------
// Pattern expansion

TEST_F(LoaderTest, PatternOfFiveHundredFilesStopsAtTheLimitWithOneWarning)
{
    // Empty files will do, as a log's contents only matter once it is opened.
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%03d.log", i);
        make(name, "");
    }
    ::mkdir(dir.file("f999.log.d").c_str(), 0755);
    bv::NameList list;
    const int n = bv::expandPattern(list, cp(dir.file("f*.log")), bv::kAnyTimeFrom, bv::kAnyTimeTo,
                                    bv::RcString(), prompter);
    // The names are taken in order, so the first 384, f000 to f383, remain. The folder f999.log.d
    // does not fit the pattern, which has to match the whole name.
    EXPECT_EQ(n, 384);
    ASSERT_EQ(list.size(), 384u);
    EXPECT_EQ(list.front().str(), dir.file("f000.log"));
    EXPECT_EQ(list.back().str(), dir.file("f383.log"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              bv::sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
}

TEST_F(LoaderTest, PatternExpansionResults)
{
    make("ex_040101.log", "");
    make("ex_040102.log", "");
    make("ex_991231.log", "");
    // This name and the folder below are there to be left out: six question marks want six
    // characters, and a folder is not listed even when its name fits.
    make("ex_bad.log", "");
    ::mkdir(dir.file("ex_040103.log").c_str(), 0755);
    // An empty pattern gives -1, one without matches 0. With a rule the date comes from the name,
    // and the range includes its start but not its end: from January 1 to January 2 only
    // ex_040101.log stays. Up to January 1, 2004 only ex_991231.log does, so 99 is read as 1999.
    // In the last case ex_bad.log matches the pattern but carries no date for the rule and drops
    // out.
    const struct
    {
        std::string pattern;
        const char *rule;
        int64_t from, to;
        std::vector<std::string> names;
        int result;
    } cases[] = {
        {"", "", bv::kAnyTimeFrom, bv::kAnyTimeTo, {}, -1},
        {dir.file("zz*"), "", bv::kAnyTimeFrom, bv::kAnyTimeTo, {}, 0},
        {dir.file("ex_??????.log"),
         "",
         bv::kAnyTimeFrom,
         bv::kAnyTimeTo,
         {"ex_040101.log", "ex_040102.log", "ex_991231.log"},
         3},
        {dir.file("ex_??????.log"),
         "ex_YYMMDD.log",
         bv::localMidnight(2004, 1, 1),
         bv::localMidnight(2004, 1, 2),
         {"ex_040101.log"},
         1},
        {dir.file("ex_??????.log"),
         "ex_YYMMDD.log",
         bv::kAnyTimeFrom,
         bv::localMidnight(2004, 1, 1),
         {"ex_991231.log"},
         1},
        {dir.file("ex_*.log"),
         "ex_YYMMDD.log",
         0,
         bv::kAnyTimeTo,
         {"ex_040101.log", "ex_040102.log", "ex_991231.log"},
         3},
    };
    for (const auto &c : cases) {
        bv::NameList list;
        EXPECT_EQ(bv::expandPattern(list, cp(c.pattern), c.from, c.to, c.rule, prompter), c.result)
            << c.pattern << " " << c.rule;
        std::vector<std::string> names;
        for (const auto &n : list)
            names.push_back(n.str().substr(dir.path().size()));
        EXPECT_EQ(names, c.names) << c.pattern << " " << c.rule;
    }
    // Names already in the list are not added twice.
    bv::NameList list{cp(dir.file("ex_040101.log"))};
    // Two files match and one of them is already listed, yet the result is 2, so it is not the
    // number of names newly added.
    EXPECT_EQ(bv::expandPattern(list, cp(dir.file("ex_0401*.log")), bv::kAnyTimeFrom,
                                bv::kAnyTimeTo, "", prompter),
              2);
}

} // namespace
