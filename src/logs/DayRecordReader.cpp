#include "logs/DayRecordReader.h"

#include "foundation/Parts.h"
#include "logs/LineParser.h"
#include "logs/LogReaders.h"
#include "logs/PooledTexts.h"
#include "platform/PageMapping.h"
#include "platform/Processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace bv {

namespace {

// Ranges are large enough that a thread's seek and buffer refill at each start cost little,
// and numerous enough that threads taking them one by one finish at about the same time.
constexpr int32_t kMinRangeLines = 4096;
constexpr int kRangesPerThread = 8;
constexpr size_t kProgressLines = 1024;

// The dated lines [first, end) of the index and every line that starts in the bytes
// [begin, stop) of the file: the dated ones and the undated ones after them.
struct Range
{
    LinePosition first = 0;
    LinePosition end = 0;
    FileOffset begin = 0;
    FileOffset stop = 0;
    size_t lines = 0;      // counted in the first pass
    size_t base = 0;       // the place of the range's first record
    bool differs = false;  // the file does not read as the index and the count say
    bool parsed = false;   // every line parsed as counted
    bool finished = false; // its thread is done with it (under the hand-over's lock)
    int worker = 0;        // the thread that parsed it
};

// What one thread keeps through both passes: its stream of the day's file.
struct Worker
{
    int index = 0;
    LogFile file;
    bool open = false;
    std::exception_ptr error;
};

size_t countNewlines(const char *p, size_t n)
{
    size_t count = 0;
    const char *end = p + n;
    while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// Counts the lines that start in [begin, stop): lines end at their line feed, and the file's
// last line may lack one. After the day's first range the byte before `begin` must end a
// line, or one reader from the day's start would not start a line there: false then, as for
// a failed read.
bool countRange(LogFile &file, Range &range, bool dayStart)
{
    const FileOffset from = dayStart ? range.begin : range.begin - 1;
    if (!file.seek(from))
        return false;
    FileOffset pos = from;
    size_t newlines = 0;
    char last = '\n';
    while (pos < range.stop) {
        if (file.bufferBegin() == file.bufferEnd() && !file.fill())
            break;
        const char *p = file.bufferBegin();
        size_t n = size_t(std::min<FileOffset>(FileOffset(file.bufferEnd() - p), range.stop - pos));
        if (pos < range.begin) {
            if (*p != '\n')
                return false;
            file.consume(1);
            ++pos;
            continue;
        }
        newlines += countNewlines(p, n);
        last = p[n - 1];
        file.consume(n);
        pos += n;
    }
    if (file.readFailed())
        return false;
    range.lines = pos > range.begin ? newlines + (last != '\n' ? 1 : 0) : 0;
    return true;
}

// The ranges of the second pass and what the caller's thread learns of them in their order.
struct HandOver
{
    std::vector<Range> &ranges;
    // Per 1,024th record of the day: the bytes of the day up to the end of its line.
    std::vector<FileOffset> steps;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable finished; // a range is done, or a thread ends
    size_t running = 0;               // threads still taking ranges

    explicit HandOver(std::vector<Range> &r) : ranges(r) {}
};

// Parses the range's lines into records[base, base + lines), tagged as DayReader tags them.
void parseRange(const LogSet &set, const DayEntry &day, Worker &worker, Range &range,
                const ParseSettings &settings, PooledTexts &texts, Tokenizer &tokenizer,
                LogRecord *records, HandOver &hand)
{
    DayReader reader(set, DayEntry{day.key, range.first, range.end}, worker.file);
    if (!reader.valid()) {
        range.differs = true;
        return;
    }
    const FileOffset dayStart = set.lineIndex[size_t(day.first)].offset();
    size_t i = 0;
    while (i < range.lines && reader.next(tokenizer)) {
        LogRecord &record = records[range.base + i];
        record.clear();
        parseLine(tokenizer, record, settings, texts);
        record.tag = reader.tag();
        ++i;
        if ((range.base + i) % kProgressLines == 0) {
            hand.steps[(range.base + i) / kProgressLines - 1] = reader.offset() - dayStart;
            if (hand.stop.load(std::memory_order_relaxed))
                return;
        }
    }
    // As many lines as counted and none after them: the file still reads as in the count.
    range.differs = i != range.lines || reader.next(tokenizer) || reader.readFailed();
    range.parsed = !range.differs;
    range.worker = worker.index;
}

// Runs `work` for every worker, each on a thread of its own, while this thread runs `follow`;
// returns once every thread has ended. Workers whose thread cannot be started are left out
// (the others take their share); when none can be, this thread works as worker 0 first.
template <class Work, class Follow>
void runWorkers(std::vector<Worker> &workers, HandOver &hand, const Work &work,
                const Follow &follow)
{
    std::vector<std::thread> threads;
    struct Joiner
    {
        HandOver &hand;
        std::vector<std::thread> &threads;
        ~Joiner()
        {
            hand.stop.store(true);
            for (std::thread &t : threads)
                t.join();
        }
    } joiner{hand, threads};
    for (Worker &w : workers) {
        try {
            {
                std::lock_guard<std::mutex> guard(hand.lock);
                ++hand.running;
            }
            threads.emplace_back([&] {
                work(w);
                std::lock_guard<std::mutex> guard(hand.lock);
                --hand.running;
                hand.finished.notify_all();
            });
        } catch (const std::system_error &) {
            std::lock_guard<std::mutex> guard(hand.lock);
            --hand.running;
            break; // the threads there are do the work
        }
    }
    if (threads.empty())
        work(workers[0]);
    follow();
}

void rethrowError(const std::vector<Worker> &workers)
{
    for (const Worker &w : workers)
        if (w.error)
            std::rethrow_exception(w.error);
}

// The day read by one reader from its start.
DayRecordReader::Result readWhole(const LogSet &set, const DayEntry &day,
                                  const ParseSettings &settings, std::vector<LogRecord> &records,
                                  const DayRecordReader::Progress &progress)
{
    DayReader reader(set, day);
    records.clear();
    if (!reader.valid())
        return {};
    records.reserve(size_t(std::max(0, day.end - day.first)));
    Tokenizer tokenizer(Tokenizer::kLogLineCapacity);
    // Equal texts of the day share one buffer: a day of a million lines then costs a fraction
    // of the allocations, and of the frees when the next day replaces it.
    PooledTexts texts;
    size_t read = 0;
    while (reader.next(tokenizer)) {
        LogRecord &record = records.emplace_back();
        parseLine(tokenizer, record, settings, texts);
        // The line's position in the index; an undated line takes the dated line's before it.
        record.tag = reader.tag();
        if (progress && ++read % kProgressLines == 0 &&
            !progress(reader.offset() - reader.startOffset()))
            return {true, false};
    }
    return {false, reader.readFailed()};
}

// The day read in ranges by `threads` threads; nothing when one reader must read it (the file
// does not read as the index says, or a read failed). The progress hears of every 1,024th
// record in the order of the records, as from one reader, and a stop keeps the records up to
// there.
std::optional<DayRecordReader::Result>
readInRanges(const LogSet &set, const DayEntry &day, const ParseSettings &settings,
             std::vector<LogRecord> &records, const DayRecordReader::Progress &progress,
             int threads, int32_t rangeLines, const DayRecordReader::LastRead &last,
             DayRecordReader::LastRead &left)
{
    const LineIndex &index = set.lineIndex;
    LogFile *source = set.files[size_t(index[size_t(day.first)].file())];
    if (!source)
        return std::nullopt;
    std::vector<Range> ranges;
    for (LinePosition p = day.first; p < day.end; p += std::min(rangeLines, day.end - p)) {
        Range r;
        r.first = p;
        r.end = p + std::min(rangeLines, day.end - p);
        r.begin = index[size_t(r.first)].offset();
        r.stop = index[size_t(r.end)].offset();
        if (r.stop < r.begin)
            return std::nullopt;
        ranges.push_back(r);
    }
    std::vector<Worker> workers(size_t(std::min<size_t>(size_t(threads), ranges.size())));
    for (size_t i = 0; i < workers.size(); ++i)
        workers[i].index = int(i);
    // The records the last read left, when `records` still holds them.
    const bool lastWritten = last.data == records.data() && last.size == records.size();

    // First pass: every range's lines counted, so that each record's place is known; before
    // that each thread gives back the texts of one thread of the last read.
    {
        HandOver hand(ranges);
        runWorkers(
            workers, hand,
            [&](Worker &w) {
                try {
                    if (lastWritten) {
                        for (const DayRecordReader::Written &written : last.written) {
                            if (size_t(written.worker) % workers.size() != size_t(w.index))
                                continue;
                            for (size_t i = written.begin; i < written.end; ++i)
                                records[i].clear();
                        }
                    }
                    if (!w.open)
                        w.open = w.file.openSameFile(*source);
                    for (size_t k; (k = hand.next.fetch_add(1)) < ranges.size();)
                        ranges[k].differs = !w.open || !countRange(w.file, ranges[k], k == 0);
                } catch (...) {
                    w.error = std::current_exception();
                }
            },
            [] {});
    }
    rethrowError(workers);
    size_t total = 0;
    for (Range &r : ranges) {
        if (r.differs)
            return std::nullopt;
        r.base = total;
        total += r.lines;
    }

    // The records of the day before stay where they are: the threads overwrite them. A new
    // block has room for days a little longer, and its pages are mapped by the threads
    // together before the records are made in it.
    if (total > records.capacity()) {
        const size_t room = total + total / 8;
        records.clear();
        records.reserve(room);
        LogRecord *block = records.data();
        const int parts = int(workers.size());
        runParts(parts, [&](int part) {
            const size_t begin = total * size_t(part) / size_t(parts);
            const size_t end = total * size_t(part + 1) / size_t(parts);
            mapPagesNow(block + begin, (end - begin) * sizeof(LogRecord));
        });
    }
    records.resize(total);

    // Second pass: each range parsed into its places, while this thread follows the ranges in
    // their order for the progress.
    HandOver hand(ranges);
    hand.steps.resize(total / kProgressLines);
    size_t kept = total;
    bool stopped = false, differs = false;
    runWorkers(
        workers, hand,
        [&](Worker &w) {
            try {
                PooledTexts texts;
                Tokenizer tokenizer(Tokenizer::kLogLineCapacity);
                for (size_t k; !hand.stop.load(std::memory_order_relaxed) &&
                               (k = hand.next.fetch_add(1)) < ranges.size();) {
                    parseRange(set, day, w, ranges[k], settings, texts, tokenizer, records.data(),
                               hand);
                    std::lock_guard<std::mutex> guard(hand.lock);
                    ranges[k].finished = true;
                    hand.finished.notify_all();
                }
            } catch (...) {
                w.error = std::current_exception();
            }
        },
        [&] {
            size_t step = 0;
            for (const Range &r : ranges) {
                {
                    std::unique_lock<std::mutex> guard(hand.lock);
                    hand.finished.wait(guard, [&] { return r.finished || hand.running == 0; });
                    if (!r.finished)
                        return; // a thread failed
                }
                if (!r.parsed) {
                    differs = true;
                    hand.stop.store(true);
                    return;
                }
                for (; progress && (step + 1) * kProgressLines <= r.base + r.lines; ++step) {
                    if (!progress(hand.steps[step])) {
                        stopped = true;
                        kept = (step + 1) * kProgressLines;
                        hand.stop.store(true);
                        return;
                    }
                }
            }
        });
    rethrowError(workers);
    if (differs)
        return std::nullopt;
    records.resize(kept);
    for (const Range &r : ranges)
        if (r.parsed && r.base + r.lines <= kept)
            left.written.push_back({r.base, r.base + r.lines, r.worker});
    left.data = records.data();
    left.size = records.size();
    return DayRecordReader::Result{stopped, false};
}

} // namespace

int DayRecordReader::threadsFor(const DayEntry &day) const
{
    const int64_t lines = int64_t(day.end) - int64_t(day.first);
    if (m_options.threads >= 0)
        return lines > 0 ? m_options.threads : 1;
    return lines >= kParallelLines ? std::min(usableProcessorCount(), kMaxThreads) : 1;
}

DayRecordReader::Result DayRecordReader::read(const LogSet &set, const DayEntry &day,
                                              const ParseSettings &settings,
                                              std::vector<LogRecord> &records,
                                              const Progress &progress)
{
    // What the last read left is known only until `records` changes hands again.
    const LastRead last = std::exchange(m_last, LastRead());
    // The threads read their own copy: nothing the caller's thread may change meanwhile.
    const ParseSettings parse = settings;
    const int threads = threadsFor(day);
    if (threads > 1 && DayReader(set, day).valid()) {
        const int32_t lines = day.end - day.first;
        const int32_t perRange =
            m_options.rangeLines > 0
                ? m_options.rangeLines
                : std::max(kMinRangeLines,
                           (lines + threads * kRangesPerThread - 1) / (threads * kRangesPerThread));
        if (auto result =
                readInRanges(set, day, parse, records, progress, threads, perRange, last, m_last))
            return *result;
        m_last = LastRead();
    }
    return readWhole(set, day, parse, records, progress);
}

} // namespace bv
