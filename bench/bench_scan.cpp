// The loader's scan (date probe of every line, per-day index) over generated 100 MB and 1 GB
// combined logs, page-cached after the first pass. Reports MB/s, lines/s, the index's bytes
// per dated line and the peak resident growth of the run.
#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <sys/resource.h>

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

BENCHMARK(BM_ScanLogFiles)->Arg(100)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_ScanLogFiles)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
