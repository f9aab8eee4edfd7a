// The line parser over generated combined lines held in memory: full parse, quick parse and
// date probe, in lines per second. Each line is first copied into the tokenizer (as readLine
// does), because the parse writes into its buffer.
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Measures the line parser's entry points on lines already in memory, so that no file reading is
// timed. benchLines loads the lines once into a single string with an offset table, and all
// benchmarks share them read-only. run walks them in a circle, copies each into a tokenizer and
// passes it to the given parse. BM_SetLineOnly does the copy alone and so gives the base cost
// contained in the other figures.
struct Lines
{
    std::string bytes;
    std::vector<size_t> starts; // one more than lines: the end
};

const Lines &benchLines()
{
    static const Lines lines = [] {
        Lines l;
        const std::string path = bv::bench::ensureBenchLog(20);
        bv::LogFile file;
        // On failure the table stays empty, which run detects and reports as a skip.
        if (path.empty() || !file.open(path))
            return l;
        bv::Tokenizer t;
        // The line is read before the count is checked, so at the limit one more line is read and
        // dropped.
        while (bv::readLine(file, t) && l.starts.size() < 200000) {
            l.starts.push_back(l.bytes.size());
            l.bytes.append(t.lineStart(), t.lineLength());
        }
        // The closing offset lets the last line be measured like the others: lengths 80 and 120
        // give starts 0, 80, 200.
        l.starts.push_back(l.bytes.size());
        return l;
    }();
    return lines;
}

template <typename Parse> void run(benchmark::State &state, Parse parse)
{
    const Lines &lines = benchLines();
    // Wraps round when the table is empty, but the check below returns before count is used. A
    // table with just the end offset, from a log without lines, is caught there too.
    const size_t count = lines.starts.size() - 1;
    if (lines.starts.size() < 2) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::Tokenizer tokenizer;
    uint64_t done = 0;
    size_t i = 0;
    for (auto _ : state) {
        const size_t begin = lines.starts[i];
        tokenizer.setLine(lines.bytes.data() + begin, lines.starts[i + 1] - begin);
        parse(tokenizer);
        ++done;
        if (++i == count)
            i = 0;
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

void BM_SetLineOnly(benchmark::State &state)
{
    run(state, [](bv::Tokenizer &t) { benchmark::DoNotOptimize(t.lineStart()); });
}

void BM_ParseLine(benchmark::State &state)
{
    const bv::ParseSettings settings;
    run(state, [&](bv::Tokenizer &t) {
        bv::LogRecord record;
        bv::parseLine(t, record, settings);
        benchmark::DoNotOptimize(record);
    });
}

void BM_ParseLineTimeZone(benchmark::State &state)
{
    bv::ParseSettings settings;
    settings.timeZone = true;
    settings.localOffset = 9 * 3600;
    run(state, [&](bv::Tokenizer &t) {
        bv::LogRecord record;
        bv::parseLine(t, record, settings);
        benchmark::DoNotOptimize(record);
    });
}

void BM_ParseLineQuick(benchmark::State &state)
{
    run(state, [](bv::Tokenizer &t) {
        bv::LogRecord record;
        bv::parseLineQuick(t, record);
        benchmark::DoNotOptimize(record);
    });
}

void BM_ProbeDayKey(benchmark::State &state)
{
    const bv::ParseSettings settings;
    run(state, [&](bv::Tokenizer &t) {
        bv::DayKey key;
        int64_t size = 0;
        benchmark::DoNotOptimize(bv::probeDayKey(t, key, size, settings));
        benchmark::DoNotOptimize(key);
    });
}

BENCHMARK(BM_SetLineOnly);
BENCHMARK(BM_ParseLine);
BENCHMARK(BM_ParseLineTimeZone);
BENCHMARK(BM_ParseLineQuick);
BENCHMARK(BM_ProbeDayKey);

} // namespace

BENCHMARK_MAIN();
