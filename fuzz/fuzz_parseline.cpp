// Arbitrary bytes as one log line through the full parse, the partial parse and the date probe
// (with the time conversion on and off), each on its own copy of the line. The two other ways
// of reading the same fields must agree with them: the full parse with texts handed out by a
// reader, and the in-place scan of the partial parse's fields.
#include "foundation/Tokenizer.h"
#include "logs/LineParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Hands out plain copies, as a reader that shares nothing would.
struct CopyingTexts final : bv::FieldTexts
{
    bv::RcString text(Field, const char *bytes, size_t length) override
    {
        return bv::RcString(bytes, length);
    }
};

// The comma form's shape: a third token of at least 10 bytes with '/' at 4 and 7.
bool commaShaped(const char *bytes, size_t size)
{
    bv::Tokenizer t;
    t.setLine(bytes, size);
    t.setQuotes("\"[", "\"]");
    t.nextToken();
    t.nextToken();
    const char *third = t.nextToken();
    return t.tokenLength() >= 10 && third[4] == '/' && third[7] == '/';
}

} // namespace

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
        bv::LogRecord shared;
        CopyingTexts texts;
        bv::parseLine(tokenizer, shared, settings, texts);
        check(shared == record && shared.address == record.address,
              "the full parse with a reader's texts gives another record");

        tokenizer.setLine(bytes, size);
        bv::QuickFields fields;
        const bool ncsa =
            bv::scanQuickFields(tokenizer.lineStart(), tokenizer.lineLength(), fields);
        bv::LogRecord quick;
        bv::parseLineQuick(tokenizer, quick);
        check(ncsa == !((size > 0 && bytes[0] == '[') || commaShaped(bytes, size)),
              "the in-place scan misjudges the line form");
        if (ncsa) {
            check(fields.server == quick.server.view(), "in-place scan: server");
            check(fields.request == quick.request.view(), "in-place scan: request");
            check(fields.status == quick.status, "in-place scan: status");
        }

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
