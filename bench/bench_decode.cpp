// URL text decoding: decodeUrlText over a mix of query strings and paths as access logs hold
// them, percent-encoded in Shift_JIS, EUC-JP and UTF-8, with some plain ones between.
#include "foundation/UrlDecode.h"
#include "foundation/Wildcard.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Measures how fast bv::decodeUrlText and bv::wildcardMatch handle request texts. The same three
// words are held as raw bytes in three encodings, and percentEncode turns them into URL text
// before any timing starts. makeTexts builds the mix used by both decodeMix and wildcardPatterns,
// while decodeOne and decodeLong build one text each. Every decoded result is handed to
// DoNotOptimize so that the calls are not removed.
std::string percentEncode(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: as a signed char, 0x8C would be negative and c >> 4 would index
    // before the table. Here it gives hex[8] and hex[12], so "%8C". ASCII bytes are escaped too.
    for (unsigned char c : bytes) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// 検索 キーワード 日本語 in each encoding.
const std::string kShiftJis[] = {"\x8C\x9F\x8D\xF5", "\x83\x4C\x81\x5B\x83\x8F\x81\x5B\x83\x68",
                                 "\x93\xFA\x96\x7B\x8C\xEA"};
// Keep the three arrays in the same word order and length, since makeTexts reads them with one
// shared index.
const std::string kEucJp[] = {"\xB8\xA1\xBA\xF7", "\xA5\xAD\xA1\xBC\xA5\xEF\xA1\xBC\xA5\xC9",
                              "\xC6\xFC\xCB\xDC\xB8\xEC"};
const std::string kUtf8[] = {"\xE6\xA4\x9C\xE7\xB4\xA2",
                             "\xE3\x82\xAD\xE3\x83\xBC\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89",
                             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"};

std::vector<std::string> makeTexts()
{
    std::vector<std::string> texts;
    // Each round adds six texts, four encoded and two plain, so the mix holds 18.
    for (int i = 0; i < 3; ++i) {
        const std::string &sj = kShiftJis[i];
        const std::string &euc = kEucJp[i];
        const std::string &utf8 = kUtf8[i];
        // The second word is the next one in the list, wrapping round: i = 2 pairs word 2 with
        // word 0.
        texts.push_back("http://search.example.jp/search?q=" + percentEncode(sj) + "+" +
                        percentEncode(kShiftJis[(i + 1) % 3]) + "&ie=Shift_JIS&num=20");
        texts.push_back("http://search.example.jp/bin/query?p=" + percentEncode(euc) +
                        "&ei=EUC-JP&fr=top");
        texts.push_back("https://www.example.com/search?q=" + percentEncode(utf8) + "+" +
                        percentEncode(kUtf8[(i + 2) % 3]) + "&hl=ja&oe=UTF-8&start=10");
        texts.push_back("/cgi-bin/board.cgi?name=" + percentEncode(sj) +
                        "&mode=view&no=" + std::to_string(100 + i));
        texts.push_back("/images/photo" + std::to_string(i) + ".jpg");
        texts.push_back("/index.html");
    }
    return texts;
}

void decodeMix(benchmark::State &state)
{
    const std::vector<std::string> texts = makeTexts();
    size_t bytes = 0;
    size_t calls = 0;
    for (auto _ : state) {
        for (const std::string &text : texts) {
            bv::RcString decoded = bv::decodeUrlText(text);
            benchmark::DoNotOptimize(decoded.data());
            // Counts the encoded input, not the shorter decoded output, so bytes per second refers
            // to URL text read.
            bytes += text.size();
        }
        // One iteration is a pass over all 18 texts; the time per iteration is therefore that of
        // 18 calls, and the items and calls/s give the single-call figure.
        calls += texts.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(decodeMix);

template <int Encoding> void decodeOne(benchmark::State &state)
{
    const std::string *set = Encoding == 0 ? kShiftJis : Encoding == 1 ? kEucJp : kUtf8;
    // The text names no encoding, unlike the search URLs of the mix, so the decoder has only the
    // bytes to go by. Lengths differ: 33 characters for Shift_JIS and EUC-JP, 48 for UTF-8, so
    // compare times per call with care.
    const std::string text = "q=" + percentEncode(set[0]) + "+" + percentEncode(set[2]);
    for (auto _ : state) {
        bv::RcString decoded = bv::decodeUrlText(text);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(decodeOne, 0)->Name("decodeShiftJis");
BENCHMARK_TEMPLATE(decodeOne, 1)->Name("decodeEucJp");
BENCHMARK_TEMPLATE(decodeOne, 2)->Name("decodeUtf8");

// A full-length text: the 1,022-byte cut and every step over the whole buffer.
void decodeLong(benchmark::State &state)
{
    std::string text;
    // Each piece is 15 bytes encoded as 45 characters plus "+", so 44 pieces give 2,024
    // characters, well past the cut.
    while (text.size() < 2000)
        text += percentEncode(kUtf8[1]) + "+";
    for (auto _ : state) {
        bv::RcString decoded = bv::decodeUrlText(text);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(decodeLong);

// The statistics pass matches every request against the target patterns.
void wildcardPatterns(benchmark::State &state)
{
    const char *patterns[] = {"*.htm*", "/cgi-bin/*", "*.[jg][pi][gf]", "/index.html", "*/a*b*c"};
    const std::vector<std::string> texts = makeTexts();
    size_t calls = 0;
    for (auto _ : state) {
        for (const char *pattern : patterns)
            for (const std::string &text : texts)
                benchmark::DoNotOptimize(bv::wildcardMatch(pattern, text));
        // Five patterns over 18 texts make 90 calls per iteration.
        calls += std::size(patterns) * texts.size();
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(wildcardPatterns);

} // namespace

BENCHMARK_MAIN();
