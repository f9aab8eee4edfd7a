// The detail tallies over a large kept-record set: every access of a generated 100 MB
// combined log is a target (All=1), the Summary class "All entries" holding all of them is
// selected, and each detail view is tallied over it. Reports records/s and the tally's rows;
// a second benchmark sorts the rows of the widest views by their default order. The Detail
// view's rows are formatted as the list shows them (every column's text) and as the export
// writes them (CSV lines), and sorted by each of their columns.
#include "logs/LogSet.h"
#include "settings/ProfileFile.h"
#include "stats/CsvExport.h"
#include "stats/DetailTally.h"
#include "stats/StatisticsEngine.h"
#include "stats/StatsCells.h"
#include "stats/StatsColumns.h"
#include "stats/StatsSort.h"
#include "stats/TableKeyAnalysis.h"
#include "stats/TallySort.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char *const kSettings = R"ini([Setup]
Version=2.9.5
Total=0
[Default]
Default=1
All=1
nSum=1
Sum1=* "All entries"
Sum1.nKey=1
Sum1.Key1=*
nDomain=1
Domain1=www.example.jp
[Query-Keyword]
*=q p query
1=google q
2=yahoo p
[Browser-Pattern]
1=\Firefox\
2=\Chrome\
3=\MSIE\Trident\
4=\Safari\
[OS-Pattern]
1=\Windows\
2=\Mac OS\
3=\Linux\
4=\Android\
)ini";

// Every name looked up without a result: the Domain view gives "-" without queueing.
class NoNames : public bv::HostNameSource
{
public:
    bv::KnownHostName nameOf(bv::Ipv4Address) const override { return {bv::RcString(), true}; }
};

struct Setup
{
    std::shared_ptr<bv::ProfileFile> profile;
    std::unique_ptr<bv::TableKeyAnalysis> analysis;
    bv::LogSet logs;
    std::unique_ptr<bv::StatisticsEngine> engine;
    std::unique_ptr<bv::DetailTallies> tallies;
    NoNames names;
    size_t records = 0;
};

Setup *setup()
{
    static Setup *s = [] {
        auto *made = new Setup;
        // BRISVANE_TALLY_MB picks another log size (default 100 MB).
        const char *mb = std::getenv("BRISVANE_TALLY_MB");
        std::string log = bv::bench::ensureBenchLog(mb && std::atoi(mb) > 0 ? std::atoi(mb) : 100);
        std::string ini = "/tmp/brisvane_bench_tally_" + std::to_string(::getpid()) + ".ini";
        std::ofstream(ini, std::ios::binary) << kSettings;
        made->profile = std::make_shared<bv::ProfileFile>(ini);
        made->analysis = std::make_unique<bv::TableKeyAnalysis>(*made->profile);
        auto file = std::make_unique<bv::LogFile>();
        if (log.empty() || !file->open(log))
            return made;
        made->logs.files.append(std::move(file));
        made->engine = std::make_unique<bv::StatisticsEngine>(made->profile);
        made->engine->setAnalysis(made->analysis.get());
        made->engine->attachLogSet(bv::RcString("bench.log"), bv::RcString(), &made->logs);
        made->engine->recount();
        made->engine->selectTargetTab(0);
        made->tallies = std::make_unique<bv::DetailTallies>(*made->engine);
        made->tallies->setHostNames(&made->names);
        made->tallies->setSelectionKeys({bv::ClassKey{bv::RcString("-"), bv::RcString("000")}});
        for (const bv::ClassEntry *c : made->tallies->selectedClasses())
            made->records += c->records.size();
        ::unlink(ini.c_str());
        return made;
    }();
    return s;
}

// The set up records, or null when there are none (the benchmark is skipped then).
Setup *setupOrSkip(benchmark::State &state)
{
    Setup *s = setup();
    if (!s->engine || s->records == 0) {
        state.SkipWithError("no generated log");
        return nullptr;
    }
    return s;
}

// The view named by the benchmark's first argument, which labels it.
bv::DetailView labelledView(benchmark::State &state)
{
    const auto view = static_cast<bv::DetailView>(state.range(0));
    state.SetLabel(bv::detailViewDef(view).defaultName);
    return view;
}

void BM_Tally(benchmark::State &state)
{
    Setup *s = setupOrSkip(state);
    if (!s)
        return;
    const bv::DetailView view = labelledView(state);
    for (auto _ : state) {
        s->tallies->selectDetailView(static_cast<int>(view));
        s->tallies->tallyDetail();
        benchmark::DoNotOptimize(s->tallies->tally().entryCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s->records));
    state.counters["records"] = double(s->records);
    state.counters["rows"] =
        double(view == bv::DetailView::Detail ? s->tallies->tally().recordCount()
                                              : s->tallies->tally().entryCount());
}

void BM_SortRows(benchmark::State &state)
{
    Setup *s = setupOrSkip(state);
    if (!s)
        return;
    const bv::DetailView view = labelledView(state);
    s->tallies->selectDetailView(static_cast<int>(view));
    s->tallies->tallyDetail();
    const std::vector<bv::TallyEntry> rows = s->tallies->tally().entries();
    bv::ListSortState order = bv::defaultDetailSort(view);
    order.column = static_cast<int>(state.range(1));
    // Each round sorts its own copy; the copies are made (and freed) outside the timing.
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<std::vector<bv::TallyEntry>>(rows);
        state.ResumeTiming();
        bv::sortTallyEntries(*copy, view, order, &s->names);
        benchmark::DoNotOptimize(copy->data());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
    state.counters["rows"] = double(rows.size());
}

// The Detail view's records of the selected class, in their tally order.
std::vector<const bv::LogRecord *> detailRecords(Setup &s)
{
    s.tallies->selectDetailView(static_cast<int>(bv::DetailView::Detail));
    s.tallies->tallyDetail();
    return s.tallies->tally().records();
}

void BM_DetailRows(benchmark::State &state)
{
    Setup *s = setupOrSkip(state);
    if (!s)
        return;
    const std::vector<const bv::LogRecord *> records = detailRecords(*s);
    const bv::StatsTexts texts(*s->engine, *s->profile, &s->names);
    bv::ViewColumns columns(0, bv::DetailView::Detail);
    const std::vector<int> shown = columns.exportedColumns();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const bv::LogRecord *r : records)
            for (int c : shown)
                bytes += bv::detailCellText(texts, 0, *r, bv::DetailColumn(c), bv::CellForm::Text)
                             .size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
    state.counters["rows"] = double(records.size());
}

void BM_DetailCsvRows(benchmark::State &state)
{
    Setup *s = setupOrSkip(state);
    if (!s)
        return;
    const std::vector<const bv::LogRecord *> records = detailRecords(*s);
    const bv::StatsTexts texts(*s->engine, *s->profile, &s->names);
    bv::ViewColumns columns(0, bv::DetailView::Detail);
    const bv::CsvExportSource source{.texts = texts,
                                     .targetTab = 0,
                                     .view = bv::DetailView::Detail,
                                     .selectedTargets = {},
                                     .serverColumnName = bv::RcString("Server"),
                                     .targetColumnName = bv::RcString("Summary"),
                                     .columns = columns,
                                     .records = records,
                                     .tallyRows = {},
                                     .percentageBase = 0};
    size_t bytes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < records.size(); ++i)
            bytes += bv::csvRowLine(source, i).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_DetailSort(benchmark::State &state)
{
    Setup *s = setupOrSkip(state);
    if (!s)
        return;
    const std::vector<const bv::LogRecord *> records = detailRecords(*s);
    const bv::StatsTexts texts(*s->engine, *s->profile, &s->names);
    bv::ListSortState order = bv::defaultDetailSort(bv::DetailView::Detail);
    order.column = static_cast<int>(state.range(0));
    state.SetLabel(bv::settings::stats::DetailColumns[size_t(order.column)].name);
    for (auto _ : state) {
        std::vector<const bv::LogRecord *> copy = records;
        bv::sortDetailRecords(copy, order, texts);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}

} // namespace

BENCHMARK(BM_DetailRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailCsvRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailSort)->DenseRange(0, 12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tally)->DenseRange(0, 15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortRows)
    ->ArgsProduct({{int(bv::DetailView::Host), int(bv::DetailView::Request),
                    int(bv::DetailView::Referer)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
