// The statistics counting pass and the classification of every target tab over a generated
// 1 GB combined log, with the default statistics settings and with the Total statistics on.
// Reports MB/s, the kept records, the heap they hold (bytes per kept record) and peak memory.
#include "foundation/ProfileFile.h"
#include "logs/LogSet.h"
#include "stats/StatisticsEngine.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The statistics settings file's defaults for targets, summary groups and filter lists.
const char *const kDefaults = R"ini([Setup]
Version=2.9.5
Total=0
[Method]
nMethod=3
1=HEAD
2=GET
3=POST
[Status]
nStatus=3
1=200
2=206
3=304
[Default]
Default=1
All=0
Dir=1
nExt=3
Ext1=cgi
Ext2=htm
Ext3=html
nKey=2
Key1="* /favicon.ico"
Key2="* /robots.txt"
nSum=7
Sum1=* "All entries"
Sum1.nKey=1
Sum1.Key1=*
Sum2=* "Page views"
Sum2.nKey=5
Sum2.Key1=*/
Sum2.Key2=*.asp
Sum2.Key3=*.htm
Sum2.Key4=*.html
Sum2.Key5=*.php
Sum3=* "CGI calls"
Sum3.nKey=2
Sum3.Key1=*.cgi
Sum3.Key2=*.pl
Sum4=* "File downloads"
Sum4.nKey=12
Sum4.Key1=*.arc
Sum4.Key2=*.arj
Sum4.Key3=*.bin
Sum4.Key4=*.com
Sum4.Key5=*.dll
Sum4.Key6=*.exe
Sum4.Key7=*.gz
Sum4.Key8=*.lzh
Sum4.Key9=*.pdf
Sum4.Key10=*.rar
Sum4.Key11=*.tar
Sum4.Key12=*.zip
Sum5=* "Image accesses"
Sum5.nKey=4
Sum5.Key1=*.gif
Sum5.Key2=*.jpg
Sum5.Key3=*.jpeg
Sum5.Key4=*.png
Sum6=* "Bookmarks"
Sum6.nKey=1
Sum6.Key1=/favicon.ico
Sum7=* "Robots"
Sum7.nKey=1
Sum7.Key1=/robots.txt
nDomain=1
Domain1=www.example.jp
)ini";

struct Setup
{
    std::string log;
    std::shared_ptr<bv::ProfileFile> profile;
    bv::LogSet logs;
    int64_t bytes = 0;
};

Setup &setup()
{
    static Setup *s = [] {
        auto *s = new Setup;
        s->log = bv::bench::ensureBenchLog(1000);
        std::string ini = "/tmp/brisvane_bench_Quenmark_" + std::to_string(::getpid()) + ".ini";
        std::ofstream(ini, std::ios::binary) << kDefaults;
        s->profile = std::make_shared<bv::ProfileFile>(ini);
        if (!s->log.empty()) {
            auto file = std::make_unique<bv::LogFile>();
            if (file->open(s->log)) {
                s->bytes = file->fileSize();
                s->logs.files.append(std::move(file));
            }
        }
        return s;
    }();
    return *s;
}

size_t heapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void runPass(benchmark::State &state, bool total, bool classifyAll)
{
    Setup &s = setup();
    if (s.bytes <= 0) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::StatisticsEngine engine(s.profile);
    engine.attachLogSet(bv::RcString("bench.log"), bv::RcString(), &s.logs);
    engine.options().total = total;
    size_t kept = 0, heap = 0, classes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.clearResults();
        malloc_trim(0);
        size_t before = heapInUse();
        state.ResumeTiming();
        engine.recount();
        kept = engine.targetRecords().size() + engine.totalRecords().size();
        state.PauseTiming();
        heap = heapInUse() - before;
        state.ResumeTiming();
        if (classifyAll) {
            classes = 0;
            for (int tab = 0; tab < bv::kTargetTabCount; ++tab) {
                engine.selectTargetTab(tab);
                classes += engine.result(tab).classCount();
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
    state.counters["target_records"] = double(engine.targetRecords().size());
    state.counters["total_records"] = double(engine.totalRecords().size());
    state.counters["kept_heap_MB"] = double(heap) / 1e6;
    state.counters["bytes_per_kept"] = kept ? double(heap) / double(kept) : 0;
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
    if (classifyAll)
        state.counters["classes"] = double(classes);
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

BENCHMARK(BM_RecountDefault)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RecountTotal)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RecountClassifyDefault)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecountClassifyTotal)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
