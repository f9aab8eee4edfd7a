// The loader's scan (date probe of every line, per-day index) over generated 100 MB and 1 GB
// combined logs, page-cached after the first pass. Reports MB/s, lines/s, the index's bytes
// per dated line and the peak resident growth of the run. Its peer is the least a day scan
// can do: one thread that reads the file through the same buffer size, finds each line's
// bracket date and keeps an 8-byte offset per dated line; BM_ScanOverMinimal runs both in
// turns and gives their ratio. bench/scan_memory.sh measures the memory of `brisvane-cli days`.
#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

long maxResidentKiB()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ScanLogFiles(benchmark::State &state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const std::string path = bv::bench::ensureBenchLog(megabytes);
    if (path.empty()) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::setParseSettings(true, false);
    bv::SilentPrompter prompter;
    bv::LoadContext context{prompter, nullptr, false};
    context.scanThreads = static_cast<int>(state.range(1)); // -1: one per processor
    const long rssBefore = maxResidentKiB();

    int64_t bytes = 0, lines = 0;
    size_t indexBytes = 0, dayCount = 0, records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bv::LogSet set;
        const bool opened = bv::openLogFiles(set, {bv::RcString(path)}, true, context) == 1;
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the generated log was rejected");
            return;
        }
        bytes += bv::scanLogFiles(set, context);
        lines += set.recordCount;
        indexBytes = set.indexMemoryBytes();
        dayCount = set.days.size();
        records = static_cast<size_t>(set.recordCount);
        state.PauseTiming(); // closing the set is not part of the scan
        set = bv::LogSet();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["days"] = static_cast<double>(dayCount);
    state.counters["index B/line"] =
        records ? static_cast<double>(indexBytes - dayCount * sizeof(bv::DayEntry)) /
                      static_cast<double>(records)
                : 0.0;
    state.counters["index MiB"] = static_cast<double>(indexBytes) / (1024.0 * 1024.0);
    state.counters["peak RSS growth MiB"] =
        static_cast<double>(maxResidentKiB() - rssBefore) / 1024.0;
}

// The minimal scanner: "[dd/Mon/yyyy" after the first '[' of a line gives its day.
size_t minimalScan(int fd, std::vector<uint64_t> &offsets)
{
    constexpr size_t kBuffer = bv::LogFile::kBufferSize;
    char *buffer = static_cast<char *>(std::aligned_alloc(4096, kBuffer));
    size_t kept = 0, days = 0;
    uint64_t fileOffset = 0;
    uint32_t lastDay = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer + kept, kBuffer - kept, off_t(fileOffset + kept));
        if (n <= 0)
            break;
        const size_t end = kept + size_t(n);
        size_t p = 0;
        while (p < end) {
            const char *lf = static_cast<const char *>(std::memchr(buffer + p, '\n', end - p));
            if (!lf)
                break;
            const size_t next = size_t(lf - buffer) + 1;
            const char *b = static_cast<const char *>(std::memchr(buffer + p, '[', next - p));
            if (b && lf - b > 12 && b[3] == '/' && b[7] == '/') {
                const uint32_t day = uint32_t(b[1]) << 24 ^ uint32_t(b[2]) << 16 ^
                                     uint32_t(b[4]) << 8 ^ uint32_t(b[11]);
                days += day != lastDay;
                lastDay = day;
                offsets.push_back(fileOffset + p);
            }
            p = next;
        }
        std::memmove(buffer, buffer + p, end - p);
        kept = end - p;
        fileOffset += p;
    }
    std::free(buffer);
    return days;
}

void BM_MinimalScan(benchmark::State &state)
{
    const std::string path = bv::bench::ensureBenchLog(static_cast<int>(state.range(0)));
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("no generated log");
        return;
    }
    int64_t bytes = 0, lines = 0;
    for (auto _ : state) {
        std::vector<uint64_t> offsets;
        benchmark::DoNotOptimize(minimalScan(fd, offsets));
        lines += int64_t(offsets.size());
        struct stat st;
        bytes += ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : 0;
    }
    ::close(fd);
    state.SetBytesProcessed(bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double secondsSince(std::chrono::steady_clock::time_point began)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The loader's scan (threads as on this machine) and the minimal scanner in turns, so that
// both see the same load; "ratio" is the median time of the scan over the minimal one's.
void BM_ScanOverMinimal(benchmark::State &state)
{
    const std::string path = bv::bench::ensureBenchLog(static_cast<int>(state.range(0)));
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::setParseSettings(true, false);
    bv::SilentPrompter prompter;
    bv::LoadContext context{prompter, nullptr, false};
    std::vector<double> scans, minimals;
    int64_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint64_t> offsets;
        auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(minimalScan(fd, offsets));
        minimals.push_back(secondsSince(began));
        offsets = std::vector<uint64_t>();

        bv::LogSet set;
        if (bv::openLogFiles(set, {bv::RcString(path)}, true, context) != 1) {
            state.SkipWithError("the generated log was rejected");
            break;
        }
        began = std::chrono::steady_clock::now();
        bytes += bv::scanLogFiles(set, context);
        scans.push_back(secondsSince(began));
        state.SetIterationTime(scans.back());
    }
    ::close(fd);
    state.SetBytesProcessed(bytes);
    state.counters["minimal ms"] = median(minimals) * 1000.0;
    state.counters["ratio"] = median(minimals) > 0 ? median(scans) / median(minimals) : 0.0;
}

BENCHMARK(BM_MinimalScan)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScanOverMinimal)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseManualTime();
BENCHMARK(BM_ScanLogFiles)
    ->Args({100, -1})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)
    ->UseRealTime();
BENCHMARK(BM_ScanLogFiles)
    ->ArgsProduct({{1000}, {0, 2, 4, 8, -1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
