#include "logs/LogLoader.h"

#include "foundation/Saturating.h"
#include "logs/ChunkLines.h"
#include "logs/ChunkStart.h"
#include "logs/NamingRule.h"
#include "platform/FileSearch.h"
#include "platform/Processors.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace bv {

namespace {

constexpr const char *kCaption = "Brisvane";
// A file is judged by its first lines: more than half of them undated means it is no log.
constexpr int kProbeLines = 16;

std::string withName(const char *utf8Format, const RcString &name)
{
    return RcString::format(sj(utf8Format), name.c_str()).str();
}

// Ok unless the user cancelled.
bool askToSkip(Prompter &prompter, const char *utf8Format, const RcString &name)
{
    return prompter.askOkCancel(kCaption, withName(utf8Format, name));
}

enum class FileVerdict
{
    Accepted,
    Rejected,
    Cancelled
};

FileVerdict judgeFile(LogFile &file, const RcString &name, Tokenizer &tokenizer, bool quiet,
                      const LoadContext &context)
{
    if (!readLine(file, tokenizer)) {
        if (file.readFailed()) {
            context.prompter.warn(
                kCaption,
                withName("%s の読み込みエラーが発生しました。このファイルを無視します。", name));
        } else if (!quiet && !context.ignoreInvalid &&
                   !askToSkip(context.prompter, "%s は空のようです。このファイルを無視します。",
                              name)) {
            return FileVerdict::Cancelled;
        }
        return FileVerdict::Rejected;
    }
    int probed = 0, bad = 0;
    do {
        ++probed;
        if (!anyDateTest(tokenizer))
            ++bad;
    } while (probed < kProbeLines && readLine(file, tokenizer));
    if (2 * bad <= probed)
        return FileVerdict::Accepted;
    if (!quiet && !context.ignoreInvalid &&
        !askToSkip(context.prompter,
                   "%s はNCSA形式のログファイルではないようです。このファイルを無視します。", name))
        return FileVerdict::Cancelled;
    return FileVerdict::Rejected;
}

// Reads the next line of the file and probes it; false at the end of the file. A whole line in
// the read buffer is probed where it lies; the others, and the lines whose day the bracket
// does not give, go through the tokenizer.
bool scanLine(LogFile &file, Tokenizer &tokenizer, const ParseSettings &settings, ScannedLine &line)
{
    const char *begin = file.bufferBegin();
    const size_t buffered = static_cast<size_t>(file.bufferEnd() - begin);
    const void *lf = buffered ? std::memchr(begin, '\n', buffered) : nullptr;
    if (lf) {
        const size_t length = static_cast<size_t>(static_cast<const char *>(lf) - begin) + 1;
        if (probeBracketDayInPlace(begin, length, line.key, line.size, settings)) {
            file.consume(length);
            line.length = length;
            line.dated = true;
            return true;
        }
    }
    if (!readLine(file, tokenizer))
        return false;
    line.dated = probeDayKey(tokenizer, line.key, line.size, settings);
    line.length = tokenizer.recordedLength();
    return true;
}

// Builds the index of one file from its lines in file order, and pumps the progress window
// after every kPumpInterval-th line (an abort keeps the lines up to that pump).
class FileScan
{
public:
    FileScan(LogSet &set, FileIndex k, ProgressWindow *window, int64_t doneBefore)
        : m_set(set), m_file(k), m_window(window), m_doneBefore(doneBefore)
    {
    }

    // False once the user aborted.
    bool add(const ScannedLine &line)
    {
        if (line.dated) {
            LineIndex &index = m_set.lineIndex;
            if (!m_current || !(m_current->key == line.key)) {
                const auto here = static_cast<LinePosition>(index.size());
                if (m_current)
                    m_current->end = here;
                m_set.days.push_back(DayEntry{line.key, here, here});
                m_current = &m_set.days.back();
            }
            index.push_back(LinePos(m_file, m_offset));
            ++m_records;
            m_bytes = saturatingAdd(m_bytes, line.size);
        }
        m_offset += line.length;
        if (m_window && ++m_lines == kPumpInterval) {
            m_lines = 0;
            m_window->pump();
            if (m_window->aborted())
                return false;
            m_window->setPosition(m_doneBefore + static_cast<int64_t>(m_offset));
        }
        return true;
    }

    // The file offset after the lines added.
    FileOffset offset() const { return m_offset; }

    void finish()
    {
        m_set.recordCount += m_records;
        m_set.byteTotal = saturatingAdd(m_set.byteTotal, m_bytes);
        if (m_current) {
            m_current->end = static_cast<LinePosition>(m_set.lineIndex.size());
            m_set.lineIndex.push_back(LinePos(m_file, m_offset));
        }
    }

private:
    LogSet &m_set;
    FileIndex m_file;
    ProgressWindow *m_window;
    int64_t m_doneBefore;
    FileOffset m_offset = 0;
    DayEntry *m_current = nullptr;
    int32_t m_records = 0;
    int64_t m_bytes = 0;
    unsigned m_lines = 0;
};

// Below this size a file is scanned on the caller's thread alone: starting and waking threads
// costs more than they win on a day or two of log. A chunk is about 10,000 lines: handing one
// over (a thread's wake-up) costs little beside scanning it, and the lines of the chunks in
// flight, which lie beside the growing index, stay near a megabyte.
constexpr int64_t kParallelScanBytes = 64 * 1024 * 1024;
constexpr FileOffset kScanChunkBytes = 2 * 1024 * 1024;
constexpr int kMaxScanThreads = 8;
static_assert(kScanChunkBytes <= ChunkLines::kMaxSpan);

// The lines of one chunk of a file: those that start in [begin, end). Each chunk has cache
// lines of its own: a thread writes it for every line it scans, next to other threads' chunks.
struct alignas(64) ScanChunk
{
    FileOffset begin = 0;
    FileOffset end = 0;
    ChunkLines lines;
    bool readFailed = false;
    bool ready = false;
    std::exception_ptr error;
};

void scanChunk(LogFile &reader, const ParseSettings &settings, const std::atomic<bool> &stop,
               ScanChunk &chunk)
{
    // A chunk after the first starts with the first line that begins inside it: the line
    // standing across its start belongs to the chunk before.
    if (!seekChunkStart(reader, chunk.begin, chunk.end)) {
        chunk.readFailed = true;
        return;
    }
    Tokenizer tokenizer;
    ScannedLine line;
    unsigned lines = 0;
    for (FileOffset start = reader.tell();
         start < chunk.end && scanLine(reader, tokenizer, settings, line); start += line.length) {
        chunk.lines.append(start, line);
        if (++lines % kPumpInterval == 0 && stop.load(std::memory_order_relaxed))
            break;
    }
    chunk.readFailed = reader.readFailed();
}

enum class ParallelScan
{
    Done,
    Aborted,
    NotStarted // no thread could be started
};

// Scans the chunks of a file's first `fileSize` bytes on several threads; the caller's thread
// takes their lines in file order, so the index is the one a single reader builds, and pumps
// the window as one would. `readFailed` tells whether a read failed (the lines after the
// failure are not taken). Lines that begin past those bytes (the file grew) are left to the
// caller.
ParallelScan scanInParallel(LogFile &file, int64_t fileSize, int threads,
                            const ParseSettings &settings, FileScan &scan, bool &readFailed)
{
    const FileOffset size = static_cast<FileOffset>(fileSize);
    const size_t count = static_cast<size_t>((size + kScanChunkBytes - 1) / kScanChunkBytes);
    // A chunk per thread in flight, and two ready to be taken.
    const size_t window = static_cast<size_t>(threads) + 2;
    std::vector<ScanChunk> slots(window);
    std::mutex lock;
    std::condition_variable scanned, taken;
    size_t next = 0, consumed = 0;
    std::atomic<bool> stop{false};

    auto work = [&] {
        LogFile reader;
        const bool open = reader.openSameFile(file);
        for (;;) {
            size_t k;
            {
                std::unique_lock<std::mutex> guard(lock);
                taken.wait(guard, [&] {
                    return stop.load() || next >= count || next < consumed + window;
                });
                if (stop.load() || next >= count)
                    return;
                k = next++;
            }
            ScanChunk &chunk = slots[k % window];
            chunk.begin = FileOffset(k) * kScanChunkBytes;
            chunk.end = chunk.begin + kScanChunkBytes;
            // Room for lines of 128 bytes at the first use: growing by steps in each thread
            // would leave the smaller blocks behind in that thread's heap.
            chunk.lines.reset(chunk.begin, kScanChunkBytes / 128);
            try {
                if (open)
                    scanChunk(reader, settings, stop, chunk);
                else
                    chunk.readFailed = true;
            } catch (...) {
                chunk.error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                chunk.ready = true;
            }
            scanned.notify_one();
        }
    };

    std::vector<std::thread> workers;
    // Every thread ends before the slots go, whatever happens on this thread.
    struct Joiner
    {
        std::mutex &lock;
        std::atomic<bool> &stop;
        std::condition_variable &taken;
        std::vector<std::thread> &workers;
        ~Joiner()
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                stop.store(true);
            }
            taken.notify_all();
            for (std::thread &t : workers)
                t.join();
        }
    } joiner{lock, stop, taken, workers};
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // the threads there are do the work
        }
    }
    if (workers.empty())
        return ParallelScan::NotStarted;

    for (size_t k = 0; k < count; ++k) {
        ScanChunk &chunk = slots[k % window];
        {
            std::unique_lock<std::mutex> guard(lock);
            scanned.wait(guard, [&] { return chunk.ready; });
        }
        if (chunk.error)
            std::rethrow_exception(chunk.error);
        bool goOn = true;
        ScannedLine line;
        for (ChunkLines::Reader lines(chunk.lines); lines.next(line);)
            if (!(goOn = scan.add(line)))
                break;
        // A failed read ends the file there, as it ends a single reader.
        readFailed = chunk.readFailed;
        chunk.readFailed = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            chunk.ready = false;
            consumed = k + 1;
        }
        taken.notify_all();
        if (!goOn)
            return ParallelScan::Aborted;
        if (readFailed)
            break;
    }
    return ParallelScan::Done;
}

int scanThreads(int wanted)
{
    if (wanted >= 0)
        return wanted;
    return std::clamp(usableProcessorCount(), 1, kMaxScanThreads);
}

// Scans file k into the set's index; true when the user aborted.
bool scanFile(LogSet &set, FileIndex k, Tokenizer &tokenizer, ProgressWindow *window,
              int64_t doneBefore, const LoadContext &context)
{
    LogFile &file = *set.files[static_cast<size_t>(k)];
    if (!file.seek(0)) {
        context.prompter.warn(
            kCaption, sj("ログファイルのシークエラーが発生しました。このファイルを無視します。"));
        return false;
    }
    const ParseSettings &settings = parseSettings();
    FileScan scan(set, k, window, doneBefore);
    bool readFailed = false;
    const int threads = scanThreads(context.scanThreads);
    const int64_t size = file.fileSize();
    ParallelScan parallel = ParallelScan::NotStarted;
    // Threads asked for by number scan any file of more than one chunk.
    const int64_t parallelFrom =
        context.scanThreads < 0 ? kParallelScanBytes : static_cast<int64_t>(kScanChunkBytes) + 1;
    if (threads > 1 && size >= parallelFrom)
        parallel = scanInParallel(file, size, threads, settings, scan, readFailed);
    bool aborted = parallel == ParallelScan::Aborted;
    // One reader scans the file, or the lines the file has grown by while threads scanned it.
    bool oneReader = parallel == ParallelScan::NotStarted;
    if (parallel == ParallelScan::Done && !readFailed) {
        oneReader = file.seek(scan.offset());
        readFailed = !oneReader;
    }
    if (oneReader) {
        ScannedLine line;
        while (scanLine(file, tokenizer, settings, line)) {
            if (!scan.add(line)) {
                aborted = true;
                break;
            }
        }
        readFailed = file.readFailed();
    }
    scan.finish();
    if (readFailed)
        context.prompter.warn(kCaption, sj("ログファイルの読み込みエラーが発生しました。"
                                           "ログデータを最後まで読み込めません。"));
    return aborted;
}

} // namespace

int openLogFiles(LogSet &target, const NameList &names, bool quiet, const LoadContext &context)
{
    target.files.clear();
    target.clearIndex();
    target.fileNames = names;
    if (target.fileNames.size() > static_cast<size_t>(kMaxLogFiles)) {
        // A drop or a file dialog can bring more names than a set can index.
        context.prompter.warn(kCaption,
                              sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
        target.fileNames.resize(kMaxLogFiles);
    }
    for (const RcString &name : target.fileNames) {
        auto file = std::make_unique<LogFile>();
        if (!file->open(nativePath(name.view())))
            file.reset();
        target.files.append(std::move(file));
    }

    Tokenizer tokenizer;
    size_t unopenable = 0, rejected = 0;
    for (size_t i = 0; i < target.fileNames.size(); ++i) {
        const RcString &name = target.fileNames[i];
        LogFile *file = target.files[i];
        if (!file) {
            if (!quiet && !askToSkip(context.prompter,
                                     "%s を読み込めません。このファイルを無視します。", name))
                return -1;
            ++unopenable;
            continue;
        }
        FileVerdict verdict = judgeFile(*file, name, tokenizer, quiet, context);
        if (verdict == FileVerdict::Cancelled)
            return -1;
        if (verdict == FileVerdict::Rejected) {
            target.closeFile(static_cast<long>(i));
            ++rejected;
        }
    }

    if (target.files.openCount > 0)
        return target.files.openCount;
    const size_t count = target.fileNames.size();
    if (count > 0 && unopenable == count)
        return count > 1 ? 0 : -1;
    if (!quiet && context.ignoreInvalid && rejected > 0) {
        context.prompter.warn(kCaption, count == 1 ? sj("NCSA形式のログファイルではないようです。")
                                                   : sj("NCSA形式のログファイルがありません。"));
        return -1;
    }
    return 0;
}

bool loadLogFiles(LogSet &set, const NameList &names, const RcString &displayName,
                  const LoadContext &context)
{
    LogSet fresh;
    const int result = openLogFiles(fresh, names, false, context);
    if (result == 0)
        context.prompter.warn(kCaption, withName("%sを読み込めません。", displayName));
    if (result <= 0)
        return false;
    // Taking over the new set closes the old files and drops the old index and marks.
    set = std::move(fresh);
    set.files.totalFileBytes = scanLogFiles(set, context);
    return true;
}

bool reloadLogFiles(LogSet &set, const RcString &displayName, const LoadContext &context)
{
    const NameList names = set.fileNames;
    const bool latest = set.latestLogMark, past = set.pastLogMark;
    if (!loadLogFiles(set, names, displayName, context))
        return false;
    set.latestLogMark = latest;
    set.pastLogMark = past;
    return true;
}

int64_t scanLogFiles(LogSet &set, const LoadContext &context)
{
    set.aborted = false;
    int64_t sum = 0;
    for (size_t i = 0; i < set.files.size(); ++i) {
        LogFile *file = set.files[i];
        if (!file)
            continue;
        const int64_t length = file->fileSize();
        if (length > 0)
            sum += length;
        if (!file->seek(0))
            context.prompter.warn(kCaption, sj("ログファイルのシークエラーが発生しました。"));
    }

    std::unique_ptr<ProgressWindow> window;
    if (sum > kScanProgressThreshold && context.progress) {
        window = context.progress->create();
        window->open(sj("ログファイルの読み込み中..."), sj("ログファイルを読み込んでいます..."));
        window->setRange(0, sum);
    }

    set.clearIndex();
    Tokenizer tokenizer;
    int64_t done = 0;
    for (size_t i = set.files.size(); i-- > 0;) {
        LogFile *file = set.files[i];
        if (!file)
            continue;
        const int64_t before = done;
        const bool aborted =
            scanFile(set, static_cast<FileIndex>(i), tokenizer, window.get(), before, context);
        done = before + std::max<int64_t>(file->fileSize(), 0);
        if (window && !aborted)
            window->setPosition(std::min(done, sum));
        if (aborted)
            break;
    }

    std::stable_sort(set.days.begin(), set.days.end(),
                     [](const DayEntry &a, const DayEntry &b) { return a.key < b.key; });
    set.days.shrink_to_fit();
    set.lineIndex.shrinkToFit();

    if (window) {
        set.aborted = window->aborted();
        window->close();
    }
    return sum;
}

int expandPattern(NameList &list, const RcString &pattern, int64_t from, int64_t to,
                  const RcString &rule, Prompter &prompter)
{
    if (pattern.empty())
        return -1;
    const std::vector<FoundFile> found = searchFiles(pattern);
    if (found.empty())
        return 0;
    const RcString folder(pattern.data(), lastElementStart(pattern.view()));
    for (const FoundFile &entry : found) {
        if (list.size() >= static_cast<size_t>(kMaxLogFiles)) {
            prompter.warn(kCaption, sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
            break;
        }
        if (entry.kind != FileKind::Regular)
            continue;
        const int64_t time = rule.empty() ? entry.lastWrite : dateFromName(rule, entry.name);
        if (time < from || time >= to)
            continue;
        RcString full = folder + entry.name;
        if (std::find(list.begin(), list.end(), full) == list.end())
            list.push_back(std::move(full));
    }
    return static_cast<int>(list.size());
}

RcString dayText(const DayKey &key)
{
    return RcString::format("%4d/%02d/%02d", key.year, key.month, key.day);
}

std::vector<RcString> dayTexts(const LogSet &set)
{
    std::vector<RcString> texts;
    texts.reserve(set.days.size());
    for (const DayEntry &day : set.days)
        texts.push_back(dayText(day.key));
    return texts;
}

} // namespace bv
