#pragma once

#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"
#include "logs/LogRecord.h"
#include "logs/ParseSettings.h"
#include "logs/SharedTexts.h"
#include "stats/TargetSettings.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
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

// The lines of one chunk, counted: the records of the kept lines (with a full parse, of every
// line), each tagged with its RecordKind or kNotKept. Their texts come from the shared pools.
struct CountedBatch
{
    static constexpr int32_t kNotKept = -1;

    std::vector<LogRecord> records;
    std::vector<uint32_t> lineNumbers; // per record: its line's place in the chunk, from 0
    uint64_t lines = 0;                // lines counted
    uint64_t lineBytes = 0;            // bytes of the lines counted, line feeds included
    bool readFailed = false;
    std::exception_ptr error; // what stopped the counting thread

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

    // The records' texts come from `texts`, through a ThreadTexts per thread.
    ChunkedCounting(const LineRules &rules, FileSource files, SharedTexts &texts)
        : m_rules(rules), m_files(files), m_texts(texts)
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
};

// The number of processors this process may run on.
int usableProcessors();

} // namespace bv
