// The log search over the generated 1 GB log, page-cached: findNext with a text that no line
// holds passes every line of the index once. Reports MB/s per search target, beside the
// loader's scan of the same file as `brisvane-cli days` runs it (in the same process run, so
// both see the same machine load).
#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "platform/Prompter.h"
#include "support/LogGenerator.h"
#include "viewer/LogSearch.h"
#include "viewer/ViewerModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kMegabytes = 1000;

// One loaded set of the generated log, kept for every benchmark of the run.
struct LoadedLog
{
    bv::LogSet set;
    int64_t bytes = 0;
    bool ok = false;
};

LoadedLog &loadedLog()
{
    static std::unique_ptr<LoadedLog> log = [] {
        auto l = std::make_unique<LoadedLog>();
        const std::string path = bv::bench::ensureBenchLog(kMegabytes);
        if (path.empty())
            return l;
        bv::setParseSettings(true, false);
        bv::SilentPrompter prompter;
        bv::LoadContext context{prompter, nullptr, false};
        if (bv::openLogFiles(l->set, {bv::RcString(path)}, true, context) != 1)
            return l;
        l->bytes = bv::scanLogFiles(l->set, context);
        l->ok = true;
        return l;
    }();
    return *log;
}

void BM_FindNextNoMatch(benchmark::State &state)
{
    LoadedLog &log = loadedLog();
    if (!log.ok) {
        state.SkipWithError("no generated log");
        return;
    }
    const auto target = static_cast<bv::SearchTarget>(state.range(0));
    state.SetLabel(bv::searchTargetDef(target).name);
    bv::SilentPrompter prompter;
    bv::ViewerServices services;
    bv::ViewerModel model(prompter, nullptr, services);
    model.setLogSet(&log.set);
    bv::LogSearch search(model, services, nullptr);
    int64_t bytes = 0, lines = 0;
    for (auto _ : state) {
        search.setSearch(bv::RcString(), bv::RcString("zq-no-such-text-qz"), target);
        search.state().position = 0;
        search.findNext(false);
        bytes += log.bytes;
        lines += int64_t(log.set.lineIndex.size());
    }
    state.SetBytesProcessed(bytes);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// The command line's day list of the same file: open, scan, print the days.
void BM_CliDays(benchmark::State &state)
{
    LoadedLog &log = loadedLog();
    if (!log.ok) {
        state.SkipWithError("no generated log");
        return;
    }
    const std::string command = std::string("'") + BRISVANE_CLI + "' days '" +
                                bv::bench::ensureBenchLog(kMegabytes) + "' > /dev/null";
    int64_t bytes = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("brisvane-cli days failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        bytes += log.bytes;
    }
    state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_FindNextNoMatch)
    ->DenseRange(0, bv::kSearchTargetCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CliDays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
