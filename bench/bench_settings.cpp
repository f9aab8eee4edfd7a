// Reading settings key by key, as the windows do at run time, and writing one key.
#include "foundation/ProfileFile.h"
#include "foundation/SettingsFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratchFolder()
{
    static std::string folder = [] {
        std::string pattern = "/tmp/bvbench.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    return folder;
}

bv::ProfileFile statisticsFile()
{
    std::string folder = scratchFolder();
    bv::ensureDefaultFiles(folder + "brisvane.ini", folder + "Quenmark.ini");
    return bv::ProfileFile(folder + "Quenmark.ini");
}

void BM_GetIntCached(benchmark::State &state)
{
    bv::ProfileFile file = statisticsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.getInt("Default", "Sum4.nKey", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntCached);

void BM_GetStringCached(benchmark::State &state)
{
    bv::ProfileFile file = statisticsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.getString("Browser-Pattern", "21"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringCached);

void BM_PutString(benchmark::State &state)
{
    bv::ProfileFile file = statisticsFile();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(file.putInt("Setup", "Access", i++ & 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutString);

} // namespace

BENCHMARK_MAIN();
