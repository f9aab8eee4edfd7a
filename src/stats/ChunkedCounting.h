#pragma once

#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"
#include "logs/LogRecord.h"
#include "logs/ParseSettings.h"
#include "logs/SharedTexts.h"
#include "stats/TargetSettings.h"
#include "stats/TotalCounting.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bv {

// What the counting of a line needs to decide, copied at the start of a pass so that the
// counting threads share nothing the window's thread may change meanwhile.
struct LineRules
{
    ParseSettings parse;
    TargetSettings target;
    bool total = false; // the Total statistics: every line is parsed fully
    bool full = false;  // every line is parsed fully (Total on, or every access a target)
};

// The lines of one chunk, counted: the records of the kept lines, each tagged with its
// RecordKind, and with the Total statistics those of the other lines. Their texts come from the
// shared pools.
struct CountedBatch
{
    static constexpr int32_t kNotKept = -1; // the tag of `others`

    std::vector<LogRecord> records;
    std::vector<uint32_t> lineNumbers; // per record: its line's place in the chunk, from 0
    std::vector<LogRecord> others;     // the Total statistics' records of lines not kept
    std::vector<uint32_t> otherLines;
    uint64_t lines = 0;     // lines counted
    uint64_t lineBytes = 0; // bytes of the lines counted, line feeds included
    bool readFailed = false;
    std::exception_ptr error; // what stopped the counting thread
    // The summary the counting thread made of the records (ChunkedCounting::Summary), which
    // the taker adds up instead of going through the records.
    std::vector<std::pair<RcString, uint64_t>> servers; // target accesses per server
    // With Total: the hourly grid of every record, and the SessionBuilder::visitorHash of
    // each record and of each of `others`.
    HourlyGrid grid;
    std::vector<uint64_t> visitors, otherVisitors;

    void clear();
};

// A byte range of one file. Its lines are those that start inside it.
struct CountingChunk
{
    static constexpr FileOffset kToEnd = ~FileOffset(0);
    size_t file = 0;
    FileOffset begin = 0;
    FileOffset end = kToEnd; // the file's last chunk reads on to wherever the file ends
};

// Splits files of the given sizes into chunks of about `chunkBytes` (a file that is too small
// or of unknown size is one chunk). Files of size -1 are left out.
std::vector<CountingChunk> planChunks(const std::vector<int64_t> &fileSizes, uint64_t chunkBytes);

// Counts the lines of one chunk: the quick or full parse, the target test and the error test.
// `reader` reads the chunk's file; its buffer is kept between chunks. The full parse takes its
// texts from `texts`. The time of a stop request is checked every few hundred lines.
void countChunk(LogFile &reader, const CountingChunk &chunk, const LineRules &rules,
                FieldTexts &texts, const std::atomic<bool> &stop, CountedBatch &out);

// Counts chunks on several threads and hands their batches to the caller's thread in chunk
// order. With no threads the chunks are counted on the caller's thread, one at a time.
class ChunkedCounting
{
public:
    // The open file of a chunk (null: the file is skipped).
    using FileSource = std::function<LogFile *(size_t file)>;
    // Takes the batch of a chunk; false stops the counting (the window's abort button).
    using Consumer = std::function<bool(const CountingChunk &, CountedBatch &)>;
    // Called while the caller's thread waits for the next batch; false stops the counting.
    using Waiting = std::function<bool()>;
    // Summarises a counted batch on the thread that counted it (before it is handed over).
    using Summary = std::function<void(CountedBatch &)>;

    // The records' texts come from `texts`, through a ThreadTexts per thread.
    ChunkedCounting(const LineRules &rules, FileSource files, SharedTexts &texts,
                    Summary summary = {})
        : m_rules(rules), m_files(std::move(files)), m_texts(texts), m_summary(std::move(summary))
    {
    }

    // Counts every chunk and returns once all are handed over or the counting stopped.
    // Rethrows what a counting thread threw, after every thread has ended.
    void run(const std::vector<CountingChunk> &chunks, int threads, const Consumer &consume,
             const Waiting &waiting);

private:
    void countHere(const std::vector<CountingChunk> &chunks, const Consumer &consume);

    const LineRules &m_rules;
    FileSource m_files;
    SharedTexts &m_texts;
    Summary m_summary;
};

} // namespace bv
