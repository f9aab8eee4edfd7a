// Reading settings key by key, as the windows do at run time, and writing one key.
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/time.h>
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

// A file last written an hour ago: the steady state of a running program.
bv::ProfileFile settledStatisticsFile()
{
    bv::ProfileFile file = statisticsFile();
    struct timeval old[2];
    ::gettimeofday(&old[0], nullptr);
    old[0].tv_sec -= 3600;
    old[1] = old[0];
    ::utimes(file.path().c_str(), old);
    return file;
}

void BM_GetIntCached(benchmark::State &state)
{
    bv::ProfileFile file = settledStatisticsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.getInt("Default", "Sum4.nKey", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntCached);

void BM_GetStringCached(benchmark::State &state)
{
    bv::ProfileFile file = settledStatisticsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.getString("Browser-Pattern", "21"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringCached);

// Within two seconds of a write the file's bytes are compared on each read.
void BM_GetIntYoungFile(benchmark::State &state)
{
    bv::ProfileFile file = statisticsFile();
    file.putInt("Setup", "Access", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.getInt("Default", "Sum4.nKey", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntYoungFile);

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
