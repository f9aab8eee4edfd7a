// Line reading over a generated 100 MB combined log (page-cached after the first pass).
#include "foundation/Tokenizer.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Measures reading a whole log line by line, with or without splitting each line into tokens. Both
// benchmarks run the same template, whose flag adds the token loop at compile time, so the plain
// variant carries no cost for it.
const std::string &benchLog()
{
    static const std::string path = bv::bench::ensureBenchLog(100);
    return path;
}

template <bool Tokens> void readWholeFile(benchmark::State &state)
{
    const std::string &path = benchLog();
    if (path.empty()) {
        state.SkipWithError("no generated log");
        return;
    }
    bv::LogFile file;
    bv::Tokenizer tokenizer;
    uint64_t bytes = 0, lines = 0, tokens = 0;
    for (auto _ : state) {
        // Reopening in each iteration starts the pass at the beginning of the file; opening and
        // closing are part of the time.
        if (!file.open(path)) {
            state.SkipWithError("cannot open the generated log");
            return;
        }
        while (readLine(file, tokenizer)) {
            bytes += tokenizer.recordedLength();
            ++lines;
            if constexpr (Tokens) {
                tokenizer.setQuotes("\"[", "\"]");
                for (;;) {
                    const char *t = tokenizer.nextToken();
                    // An empty token alone does not end the line, as one may stand in the middle;
                    // only an empty one at the end does.
                    if (tokenizer.tokenLength() == 0 && tokenizer.atEnd())
                        break;
                    benchmark::DoNotOptimize(t);
                    ++tokens;
                }
            }
        }
        file.close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    if (Tokens)
        state.counters["tokens/s"] =
            benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

void BM_ReadLine(benchmark::State &state)
{
    readWholeFile<false>(state);
}
void BM_ReadLineAndTokens(benchmark::State &state)
{
    readWholeFile<true>(state);
}

// The warm-up brings the file into the page cache. The second benchmark has none and relies on
// running after this one.
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_ReadLineAndTokens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
