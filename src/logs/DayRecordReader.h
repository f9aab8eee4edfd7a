#pragma once

#include "foundation/Tokenizer.h"
#include "logs/LogRecord.h"
#include "logs/LogSet.h"
#include "logs/ParseSettings.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bv {

// Reads and parses the lines of one day entry into records, in line order, each tagged as
// DayReader tags its line. A day of many lines is cut into ranges of dated lines (the index
// says where each starts); threads first count the lines of each range, then parse each range
// into the places its records take, each thread with a stream of the file and a pool of texts
// of its own (equal texts of one thread share a buffer). The records are those one reader
// parsing the whole entry makes: where a range's start is no line start in the file any more,
// the file changed between the passes, or a read failed, the day is read again by one reader.
class DayRecordReader
{
public:
    static constexpr int kMaxThreads = 8;
    // Days of fewer dated lines than this are read on the caller's thread (unless the threads
    // are given): starting threads costs more than they win there.
    static constexpr int32_t kParallelLines = 8192;

    struct Options
    {
        // -1: one per processor, at most kMaxThreads, for days of kParallelLines and more;
        // 0 or 1: the caller's thread alone; N > 1: that many for any day.
        int threads = -1;
        // Dated lines per range; 0: enough ranges for the threads to finish together.
        int32_t rangeLines = 0;
    };

    // Called on the caller's thread while the day is read, with the bytes of the day read so
    // far: every 1,024 lines on one thread; once the threads start and then every few
    // milliseconds while they read. False stops the reading.
    using Progress = std::function<bool(FileOffset done)>;

    struct Result
    {
        // The progress stopped the reading: `records` holds the lines read up to then (with
        // threads, the ranges read whole from the day's start).
        bool aborted = false;
        // A read failed: `records` holds the lines before the failure.
        bool readFailed = false;
    };

    DayRecordReader() = default;
    explicit DayRecordReader(Options options) : m_options(options) {}

    // Replaces `records` by the day's records; DayReader(set, day) must be valid(). The
    // elements `records` holds are overwritten where they stand (threads give back the texts
    // of the day before), so reading a day after another reuses the memory of the last.
    Result read(const LogSet &set, const DayEntry &day, const ParseSettings &settings,
                std::vector<LogRecord> &records, const Progress &progress = {});

    // Which thread of the last read wrote which of the records it left: the threads of the
    // next read give back the texts of one thread's records each before they count, so that
    // no two of them count down the same texts at once (each thread pools its own).
    struct Written
    {
        size_t begin = 0;
        size_t end = 0;
        int worker = 0;
    };
    struct LastRead
    {
        std::vector<Written> written;
        const LogRecord *data = nullptr; // the vector they are in, as it was left
        size_t size = 0;
    };

private:
    int threadsFor(const DayEntry &day) const;

    Options m_options;
    LastRead m_last;
};

} // namespace bv
