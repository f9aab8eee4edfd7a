#include "stats/ChunkedCounting.h"

#include "logs/ChunkStart.h"
#include "stats/RecordKind.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace bv {

namespace {

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The path of a request's url (word 1 up to its first '?' or '#'), in one pass.
std::string_view pathOfRequest(std::string_view request)
{
    const char *p = request.data();
    const char *end = p + request.size();
    while (p < end && isBlankOrControl(*p))
        ++p;
    while (p < end && !isBlankOrControl(*p))
        ++p;
    while (p < end && isBlankOrControl(*p))
        ++p;
    const char *start = p;
    while (p < end && !isBlankOrControl(*p) && *p != '?' && *p != '#')
        ++p;
    return std::string_view(start, static_cast<size_t>(p - start));
}

// NCSA lines are those that are neither the error-log form (a leading '[') nor the comma form
// (a third field shaped yyyy/mm/dd,).
bool isNcsaLine(const char *line, size_t length)
{
    if (length == 0 || line[0] == '[')
        return false;
    std::string_view v(line, length);
    size_t i = 0;
    for (int field = 0; field < 3; ++field) {
        while (i < v.size() && isBlankOrControl(v[i]))
            ++i;
        size_t start = i;
        while (i < v.size() && !isBlankOrControl(v[i]))
            ++i;
        if (field == 2) {
            std::string_view t = v.substr(start, i - start);
            return !(t.size() >= 10 && t[4] == '/' && t[7] == '/');
        }
    }
    return true;
}

constexpr uint64_t kStopCheckInterval = 256; // lines

} // namespace

// ---- CountedBatch ----

void CountedBatch::clear()
{
    records.clear();
    lineNumbers.clear();
    others.clear();
    otherLines.clear();
    servers.clear();
    grid = HourlyGrid();
    visitors.clear();
    otherVisitors.clear();
    lines = 0;
    lineBytes = 0;
    readFailed = false;
    error = nullptr;
}

// ---- chunks ----

std::vector<CountingChunk> planChunks(const std::vector<int64_t> &fileSizes, uint64_t chunkBytes)
{
    std::vector<CountingChunk> chunks;
    chunkBytes = std::max<uint64_t>(chunkBytes, 1);
    for (size_t f = 0; f < fileSizes.size(); ++f) {
        if (fileSizes[f] < 0)
            continue;
        const uint64_t size = static_cast<uint64_t>(fileSizes[f]);
        const uint64_t count = std::max<uint64_t>(size / chunkBytes, 1);
        for (uint64_t c = 0; c < count; ++c) {
            CountingChunk chunk;
            chunk.file = f;
            chunk.begin = c * chunkBytes;
            chunk.end = c + 1 == count ? CountingChunk::kToEnd : (c + 1) * chunkBytes;
            chunks.push_back(chunk);
        }
    }
    return chunks;
}

void countChunk(LogFile &reader, const CountingChunk &chunk, const LineRules &rules,
                FieldTexts &texts, const std::atomic<bool> &stop, CountedBatch &out)
{
    out.clear();
    // A chunk after the first starts with the first line that begins inside it: the line
    // standing across its start belongs to the chunk before.
    if (!seekChunkStart(reader, chunk.begin, chunk.end)) {
        out.readFailed = true;
        return;
    }

    const bool dashServer = !rules.parse.server;
    Tokenizer line(Tokenizer::kLogLineCapacity);
    Tokenizer quick(Tokenizer::kLogLineCapacity);
    uint64_t lines = 0;

    while (reader.tell() < chunk.end && readLine(reader, line)) {
        out.lineBytes += line.recordedLength();
        LogRecord *parsed = nullptr;
        bool target;
        int32_t status;
        if (rules.full) {
            parsed = &out.records.emplace_back();
            parseLine(line, *parsed, rules.parse, texts);
            target = isTargetPath(rules.target, parsed->server.view(),
                                  pathOfRequest(parsed->request.view()));
            status = parsed->status;
        } else {
            // The partial parse reads the line in place, so that it can still be parsed fully;
            // the error-log and comma forms go through the tokenizer on a copy.
            QuickFields fields;
            std::string_view server;
            std::string_view request;
            std::optional<LogRecord> probe; // fresh for every line: nothing left from the last
            bool plainNcsa = false;
            if (scanQuickFields(line.lineStart(), line.lineLength(), fields)) {
                server = fields.server;
                request = fields.request;
                status = fields.status;
                // Unquoted first fields are cut at blanks as isNcsaLine cuts them, and the
                // scan has seen that the third is no comma-form date.
                plainNcsa = fields.plainHead && line.lineLength() > 0;
            } else {
                quick.setLine(line.lineStart(), line.lineLength());
                parseLineQuick(quick, probe.emplace());
                server = probe->server.view();
                request = probe->request.view();
                status = probe->status;
            }
            // With the server field switched off, targets must not depend on the parse mode.
            if (dashServer && (plainNcsa || isNcsaLine(line.lineStart(), line.lineLength())))
                server = "-";
            target = isTargetPath(rules.target, server, pathOfRequest(request));
        }
        if (target || status > 399) {
            if (!parsed) {
                parsed = &out.records.emplace_back();
                parseLine(line, *parsed, rules.parse, texts);
            }
            if (target)
                parsed->tag = static_cast<int32_t>(status > 399 ? RecordKind::TargetError
                                                                : RecordKind::Target);
            else
                parsed->tag = static_cast<int32_t>(RecordKind::Error);
            out.lineNumbers.push_back(static_cast<uint32_t>(lines));
        } else if (parsed) {
            // The Total statistics see every access; otherwise a record not kept goes again.
            if (rules.total) {
                parsed->tag = CountedBatch::kNotKept;
                out.others.push_back(std::move(*parsed));
                out.otherLines.push_back(static_cast<uint32_t>(lines));
            }
            out.records.pop_back();
        }
        if (++lines % kStopCheckInterval == 0 && stop.load(std::memory_order_relaxed))
            break;
    }
    out.lines = lines;
    out.readFailed = reader.readFailed();
}

// ---- ChunkedCounting ----

namespace {

// The counting threads' side of the hand-over: the batches in flight, in slots by chunk number.
struct HandOver
{
    struct Slot
    {
        CountedBatch batch;
        bool ready = false;
    };
    explicit HandOver(size_t window) : slots(window) {}

    std::mutex lock;
    std::condition_variable counted; // a batch became ready
    std::condition_variable taken;   // a slot became free, or the counting stops
    std::vector<Slot> slots;
    size_t next = 0;     // the next chunk a thread takes
    size_t consumed = 0; // the chunks handed over so far
    std::atomic<bool> stop{false};

    Slot &slotOf(size_t chunk) { return slots[chunk % slots.size()]; }
};

// Reads the chunks of one file after another; reopens its stream when the file changes.
class ChunkReader
{
public:
    ChunkReader(const ChunkedCounting::FileSource &files, SharedTexts &texts)
        : m_files(files), m_texts(texts)
    {
    }

    void count(const CountingChunk &chunk, const LineRules &rules, const std::atomic<bool> &stop,
               const ChunkedCounting::Summary &summary, CountedBatch &out)
    {
        if (chunk.file != m_file) {
            m_file = chunk.file;
            LogFile *file = m_files(chunk.file);
            m_open = file && m_reader.openSameFile(*file);
        }
        if (!m_open) {
            out.clear();
            out.readFailed = true;
            return;
        }
        // The taker keeps the records' buffer (RecordList::append): room for about as many as
        // the chunk before saves growing it, and a buffer much larger than its records shrinks.
        out.records.reserve(m_expected);
        countChunk(m_reader, chunk, rules, m_texts, stop, out);
        const size_t kept = out.records.size();
        m_expected = kept + kept / 16 + 16;
        if (out.records.capacity() > m_expected)
            out.records.shrink_to_fit();
        if (summary)
            summary(out);
    }

private:
    const ChunkedCounting::FileSource &m_files;
    ThreadTexts m_texts;
    size_t m_expected = 0; // records of the next chunk, as a guess
    LogFile m_reader;
    size_t m_file = SIZE_MAX;
    bool m_open = false;
};

} // namespace

void ChunkedCounting::countHere(const std::vector<CountingChunk> &chunks, const Consumer &consume)
{
    const std::atomic<bool> never{false};
    ChunkReader reader(m_files, m_texts);
    CountedBatch batch;
    for (const CountingChunk &chunk : chunks) {
        reader.count(chunk, m_rules, never, m_summary, batch);
        if (!consume(chunk, batch))
            return;
    }
}

void ChunkedCounting::run(const std::vector<CountingChunk> &chunks, int threads,
                          const Consumer &consume, const Waiting &waiting)
{
    if (threads <= 0 || chunks.size() <= 1) {
        countHere(chunks, consume);
        return;
    }

    // Two batches per thread in flight: one being counted, one waiting to be taken.
    HandOver hand(static_cast<size_t>(threads) * 2);
    auto work = [&] {
        ChunkReader reader(m_files, m_texts);
        for (;;) {
            size_t k;
            {
                std::unique_lock<std::mutex> guard(hand.lock);
                hand.taken.wait(guard, [&] {
                    return hand.stop.load() || hand.next >= chunks.size() ||
                           hand.next < hand.consumed + hand.slots.size();
                });
                if (hand.stop.load() || hand.next >= chunks.size())
                    return;
                k = hand.next++;
            }
            HandOver::Slot &slot = hand.slotOf(k);
            try {
                reader.count(chunks[k], m_rules, hand.stop, m_summary, slot.batch);
            } catch (...) {
                slot.batch.error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> guard(hand.lock);
                slot.ready = true;
            }
            hand.counted.notify_one();
        }
    };

    std::vector<std::thread> workers;
    // Every thread ends before the hand-over goes, whatever the consumer throws.
    struct Joiner
    {
        HandOver &hand;
        std::vector<std::thread> &workers;
        ~Joiner()
        {
            {
                std::lock_guard<std::mutex> guard(hand.lock);
                hand.stop.store(true);
            }
            hand.taken.notify_all();
            for (std::thread &t : workers)
                t.join();
        }
    } joiner{hand, workers};
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // the threads there are do the work
        }
    }
    if (workers.empty()) {
        countHere(chunks, consume);
        return;
    }

    for (size_t k = 0; k < chunks.size(); ++k) {
        HandOver::Slot &slot = hand.slotOf(k);
        {
            std::unique_lock<std::mutex> guard(hand.lock);
            while (!slot.ready) {
                if (hand.counted.wait_for(guard, std::chrono::milliseconds(20)) ==
                    std::cv_status::timeout) {
                    guard.unlock();
                    const bool goOn = waiting();
                    guard.lock();
                    if (!goOn)
                        return;
                }
            }
        }
        if (slot.batch.error)
            std::rethrow_exception(slot.batch.error);
        // The batch is cleared by the thread that counts into it next.
        const bool goOn = consume(chunks[k], slot.batch);
        {
            std::lock_guard<std::mutex> guard(hand.lock);
            slot.ready = false;
            hand.consumed = k + 1;
        }
        hand.taken.notify_all();
        if (!goOn)
            return;
    }
}

} // namespace bv
