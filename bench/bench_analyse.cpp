// Day analysis of one day of 1,000,000 generated records: read, parse, group and merge.
#include "logs/LogLoader.h"
#include "support/LogGenerator.h"
#include "viewer/DayAnalysis.h"
#include "viewer/ViewerModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Times the viewer's work on one large day, first in full through ViewerModel and then for the
// grouping and merging passes alone. Both benchmarks share one day, generated if needed and loaded
// on first use, then kept until the process ends. Each builds its own model that points at this
// shared set. When generating or loading fails, the benchmarks are skipped with an error.
constexpr uint64_t kRecords = 1000000;

// The generated day, kept in /tmp between runs.
const std::string &dayLog()
{
    static const std::string path = [] {
        const std::string p = "/tmp/brisvane_bench_analyse_1m.log";
        std::error_code ec;
        // The error_code overload returns false instead of throwing, so a failed check leads to
        // generation. An existing file is taken as it stands: after changing the options below,
        // delete it, or the old records are measured.
        if (!std::filesystem::exists(p, ec)) {
            bv::bench::LogGeneratorOptions options;
            options.lines = kRecords;
            options.days = 1;
            options.garbageEvery = 0;
            if (!bv::bench::generateLog(p, options).ok)
                return std::string();
        }
        return p;
    }();
    return path;
}

struct LoadedDay
{
    bv::SilentPrompter prompter;
    bv::ViewerServices services;
    bv::LogSet set;
    bool ok = false;

    LoadedDay()
    {
        if (dayLog().empty())
            return;
        bv::LoadContext context{prompter, nullptr, false};
        ok = bv::loadLogFiles(set, {bv::RcString(dayLog().c_str())}, bv::RcString(), context);
    }
};

// The loaded day, or null when it could not be had (the benchmark is skipped then).
LoadedDay *loadedDay(benchmark::State &state)
{
    static LoadedDay day;
    if (!day.ok) {
        state.SkipWithError("could not generate or load the log");
        return nullptr;
    }
    return &day;
}

// A viewer model over the loaded day.
std::unique_ptr<bv::ViewerModel> modelOf(LoadedDay &day)
{
    auto model = std::make_unique<bv::ViewerModel>(day.prompter, nullptr, day.services);
    // The model is given a pointer to the set, so the day must outlive the model; the static in
    // loadedDay does.
    model->setLogSet(&day.set);
    return model;
}

void BM_AnalyseDay(benchmark::State &state)
{
    LoadedDay *day = loadedDay(state);
    if (!day)
        return;
    const std::unique_ptr<bv::ViewerModel> model = modelOf(*day);
    int64_t records = 0;
    for (auto _ : state) {
        model->chooseDay(model->dayCount() - 1);
        records += int64_t(model->dayRecords().size());
        benchmark::DoNotOptimize(model->sessions().data());
    }
    // The sum covers all iterations and is divided by wall-clock time: 5 rounds of 1,000,000
    // records in 2 s show as 2,500,000 records/s.
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    state.counters["sessions"] = double(model->sessions().size());
}
BENCHMARK(BM_AnalyseDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two passes alone, over the records of the day.
void BM_GroupAndMerge(benchmark::State &state)
{
    LoadedDay *day = loadedDay(state);
    if (!day)
        return;
    const std::unique_ptr<bv::ViewerModel> model = modelOf(*day);
    // Choosing the day before the loop keeps reading and parsing out of the measured time.
    model->chooseDay(model->dayCount() - 1);
    const auto &records = model->dayRecords();
    std::vector<bv::Session> runs, sessions;
    for (auto _ : state) {
        bv::groupRuns(records, 600, bv::HostRule{}, runs);
        // Works on the runs that groupRuns has just written, so the two calls cannot be swapped.
        bv::mergeRuns(runs, 600, bv::HostRule{}, sessions);
        benchmark::DoNotOptimize(sessions.data());
    }
    state.counters["records/s"] = benchmark::Counter(
        double(records.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GroupAndMerge)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
