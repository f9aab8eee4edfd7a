// Arbitrary bytes as one log line through the full parse, the partial parse and the date probe
// (with the time conversion on and off), each on its own copy of the line.
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    static bv::Tokenizer tokenizer;
    for (int pass = 0; pass < 2; ++pass) {
        bv::ParseSettings settings;
        settings.server = pass == 0;
        settings.timeZone = pass == 1;
        settings.localOffset = 9 * 3600;

        tokenizer.setLine(bytes, size);
        bv::LogRecord record;
        bv::parseLine(tokenizer, record, settings);

        tokenizer.setLine(bytes, size);
        bv::LogRecord quick;
        bv::parseLineQuick(tokenizer, quick);

        tokenizer.setLine(bytes, size);
        bv::DayKey key;
        int64_t length = 0;
        bv::probeDayKey(tokenizer, key, length, settings);

        tokenizer.setLine(bytes, size);
        bv::anyDateTest(tokenizer, settings);

        // The derived pieces must hold on whatever the parse produced.
        record.method();
        record.path();
        record.query();
    }
    return 0;
}
