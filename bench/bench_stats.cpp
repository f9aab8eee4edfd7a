// The statistics counting pass and the classification of all nine target tabs over a generated
// 1 GB combined log (about 5 million lines, kept in /tmp between runs), with the statistics
// settings file's defaults and with the Total statistics on. Reports MB/s and lines/s, the kept
// records, the heap they hold (bytes per kept record) and the peak resident size of each run.
#include "logs/LogSet.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "stats/KeyAnalysis.h"
#include "stats/StatisticsEngine.h"
#include "stats/TextAnalysis.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The analyses the statistics window installs: search sites, local domains, response texts.
class WindowAnalysis : public bv::KeyAnalysis
{
public:
    // Built once, inside setup(), so reading the tables from the profile stays out of the timed
    // passes.
    explicit WindowAnalysis(const bv::ProfileFile &profile) : m_tables(profile) {}
    bv::RcString extractKeyword(const bv::RcString &referer) const override
    {
        return m_tables.keyword(referer.view());
    }
    // Joins three sources: the engine's options, the target's own domains and the search sites
    // from the tables.
    bv::RcString refererTargetKey(const bv::LogRecord &record, const bv::EngineOptions &options,
                                  const bv::TargetSettings &settings) const override
    {
        return bv::refererKey(record, bv::RefererVariant::Target, options, settings.domains,
                              m_tables.sites());
    }
    bv::RcString responseLabel(int status, bool showUnknown) const override
    {
        return m_tables.response(status, showUnknown);
    }

private:
    bv::StatisticsAnalysis m_tables;
};

// One instance serves all the benchmarks of the process. A bytes of 0 or a null profile marks a
// set-up that failed, and runPass tests both before it uses anything else.
struct Setup
{
    std::string log;
    std::shared_ptr<bv::ProfileFile> profile;
    // The engines are given a bare pointer to this object, so it has to outlive them.
    std::unique_ptr<WindowAnalysis> analysis;
    // Owns the opened log file; each engine gets only the address of this set.
    bv::LogSet logs;
    int64_t bytes = 0;
    uint64_t lines = 0;
};

// Counts newline bytes, so a last line without one is left out: "a\nb" gives 1. A file that cannot
// be opened gives 0.
uint64_t countLines(const std::string &path)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    // Static, so the 1 MiB neither sits on the stack nor enters the heap figures. The buffer is
    // shared between calls, so two threads must not run this at once.
    static char buffer[1 << 20];
    uint64_t lines = 0;
    size_t n;
    // After each hit the search resumes one byte further on and its length shrinks with it: in a
    // block of 10 bytes with a newline at offset 3, the next search covers the 6 bytes from offset
    // 4. A newline in the last byte leaves length 0, which ends the inner loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        for (const char *p = buffer;
             (p = static_cast<const char *>(std::memchr(p, '\n', size_t(buffer + n - p)))); ++p)
            ++lines;
    std::fclose(f);
    return lines;
}

// The static's initialiser runs on the first call only, so the log is generated and opened once.
// The object is never deleted, so no destructor order matters at exit. A step that fails returns
// the object as far as it was filled.
Setup &setup()
{
    static Setup *s = [] {
        auto *made = new Setup;
        made->log = bv::bench::ensureBenchLog(1000);
        // Fresh settings files from the built-in defaults.
        const std::string dir = "/tmp/brisvane_bench_stats/";
        std::string cmd = "mkdir -p '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            return made;
        // The results are ignored because the files do not exist on a first run.
        std::remove((dir + "Quenmark.ini").c_str());
        std::remove((dir + "brisvane.ini").c_str());
        bv::ensureDefaultFiles(dir + "brisvane.ini", dir + "Quenmark.ini");
        made->profile = std::make_shared<bv::ProfileFile>(dir + "Quenmark.ini");
        made->analysis = std::make_unique<WindowAnalysis>(*made->profile);
        if (!made->log.empty()) {
            auto file = std::make_unique<bv::LogFile>();
            if (file->open(made->log)) {
                made->bytes = file->fileSize();
                // Reads the whole file before any timing starts, which also brings it into the
                // page cache as far as memory allows.
                made->lines = countLines(made->log);
                made->logs.fileNames.push_back(bv::RcString(made->log.c_str()));
                made->logs.files.append(std::move(file));
            }
        }
        return made;
    }();
    return *s;
}

// uordblks covers blocks inside the malloc arenas and hblkhd those mapped on their own. Large
// vectors land in the second, so either figure alone would miss part of the heap.
size_t heapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Resets the peak resident size of the process (Linux 4.0 and later), so that each run
// reports its own peak.
void resetPeakRss()
{
    // If the file cannot be opened the old mark stays, and the run then reports the highest peak
    // reached so far.
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Returns units of 1024 kB: a VmHWM of 204800 kB gives 200. Both sources count in kB on Linux,
// hence the same division.
double peakRssMb()
{
    // VmHWM follows clear_refs; ru_maxrss (the same figure) never goes down.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return double(std::stol(line.substr(6))) / 1024.0;
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The common body of the four benchmarks. The engine is local, so nothing counted in one benchmark
// reaches the next, while the log and the settings come from the shared set-up.
void runPass(benchmark::State &state, bool total, bool classifyAll)
{
    Setup &s = setup();
    if (s.bytes <= 0 || !s.profile) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::StatisticsEngine engine(s.profile);
    engine.setAnalysis(s.analysis.get());
    engine.attachLogSet(bv::RcString("bench.log"), bv::RcString(), &s.logs);
    // Has to be set before recount(), which is the pass that fills the records.
    engine.options().total = total;
    size_t kept = 0, heap = 0, classes = 0;
    double recountSeconds = 0;
    std::array<double, bv::kTargetTabCount> tabSeconds{};
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's results go before the baseline is read; otherwise the growth measured
        // below would be offset by what they already held.
        engine.clearResults();
        // Hands freed pages back to the system, so that the previous round's memory does not count
        // towards this round's peak.
        malloc_trim(0);
        size_t before = heapInUse();
        resetPeakRss();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        engine.recount();
        auto counted = std::chrono::steady_clock::now();
        // Timed separately from the library's clock, which also covers the classification when
        // classifyAll is set.
        recountSeconds += std::chrono::duration<double>(counted - start).count();
        kept = engine.targetRecords().size() + engine.totalRecords().size();
        state.PauseTiming();
        // Read before the tabs are classified, so the figure holds what recount() left and no
        // classes.
        heap = heapInUse() - before;
        state.ResumeTiming();
        if (classifyAll) {
            // Restarted each round: the counter shows the classes of the last round, not a sum,
            // whereas tabSeconds adds up and is divided at the end.
            classes = 0;
            for (int tab = 0; tab < bv::kTargetTabCount; ++tab) {
                auto t0 = std::chrono::steady_clock::now();
                engine.selectTargetTab(tab);
                tabSeconds[tab] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                classes += engine.result(tab).classCount();
            }
        }
        state.PauseTiming();
        peak = peakRssMb();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
    // kIsRate divides the total by the elapsed time, so the lines of all rounds are passed in.
    state.counters["lines/s"] =
        benchmark::Counter(double(s.lines) * iterations, benchmark::Counter::kIsRate);
    // Covers recount() alone: 2 rounds over 1,000,000,000 bytes in 4 s give 500.
    state.counters["recount_MB/s"] = double(s.bytes) * iterations / recountSeconds / 1e6;
    state.counters["target_records"] = double(engine.targetRecords().size());
    state.counters["total_records"] = double(engine.totalRecords().size());
    state.counters["kept_heap_MB"] = double(heap) / 1e6;
    state.counters["bytes_per_kept"] = kept ? double(heap) / double(kept) : 0;
    state.counters["peak_rss_MB"] = peak;
    if (classifyAll) {
        state.counters["classes"] = double(classes);
        for (int tab = 0; tab < bv::kTargetTabCount; ++tab)
            state.counters[std::string("ms_") + bv::targetTabDef(tab).defaultName] =
                tabSeconds[tab] * 1000.0 / iterations;
    }
}

void BM_RecountDefault(benchmark::State &state)
{
    runPass(state, false, false);
}
void BM_RecountTotal(benchmark::State &state)
{
    runPass(state, true, false);
}
void BM_RecountClassifyDefault(benchmark::State &state)
{
    runPass(state, false, true);
}
void BM_RecountClassifyTotal(benchmark::State &state)
{
    runPass(state, true, true);
}

} // namespace

// The fixed counts keep the library from repeating whole-log passes until its minimum time is
// reached. With UseRealTime the rates are per second of wall time.
BENCHMARK(BM_RecountDefault)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RecountTotal)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RecountClassifyDefault)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RecountClassifyTotal)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
