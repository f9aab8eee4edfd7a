// Arbitrary bytes as a log file: readLine from the start and after seeks to any offset, the
// loader's scan and index, and the day reader over every day it found. Every byte of the file
// belongs to exactly one line, and the days read back the lines the index holds.
#include "FuzzSupport.h"
#include "foundation/Tokenizer.h"
#include "logs/LogLoader.h"
#include "logs/LogReaders.h"
#include "logs/ParseSettings.h"

#include <cstdint>
#include <cstring>

namespace {

using bv::fuzz::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the settings and a seek target, the rest is the file.
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string path = bv::fuzz::scratchFile("access.log");
    bv::fuzz::writeFile(path, bytes);
    bv::setParseSettings((mode & 1) != 0, (mode & 2) != 0);

    // readLine: the recorded lengths add up to the file, each line ends at its line feed.
    bv::LogFile file;
    check(file.open(path), "a regular file opens");
    bv::Tokenizer line;
    bv::FileOffset total = 0;
    size_t lines = 0;
    while (bv::readLine(file, line)) {
        const bv::FileOffset at = total;
        total += line.recordedLength();
        check(line.recordedLength() > 0, "a line has bytes");
        const bool lastLine = total == bytes.size();
        check(lastLine || bytes[total - 1] == '\n', "a line ends at its line feed");
        check(std::memchr(bytes.data() + at, '\n', line.recordedLength() - 1) == nullptr,
              "no line feed inside a line");
        ++lines;
    }
    check(total == bytes.size(), "the lines cover the file");

    // A seek anywhere, then reading on, ends at the file's end.
    const bv::FileOffset target = bytes.empty() ? 0 : (mode * 7919u) % bytes.size();
    check(file.seek(target), "seek inside the file");
    check(file.tell() == target, "tell after seek");
    bv::FileOffset after = target;
    while (bv::readLine(file, line))
        after += line.recordedLength();
    check(after == bytes.size(), "lines after a seek cover the rest");

    // The loader's scan and its index.
    bv::fuzz::QuietPrompter prompter;
    bv::LogSet set;
    const bool loaded = bv::loadLogFiles(set, {bv::RcString(path.c_str())}, bv::RcString("x"),
                                         bv::LoadContext{prompter, nullptr, (mode & 4) != 0});
    if (!loaded)
        return 0;
    check(set.recordCount >= 0 && size_t(set.recordCount) <= lines, "records within the lines");
    int64_t dayLines = 0;
    for (const bv::DayEntry &day : set.days) {
        check(day.first <= day.end, "a day's range");
        bv::DayReader reader(set, day);
        if (!reader.valid())
            continue;
        bv::Tokenizer dayLine;
        int64_t read = 0;
        while (reader.next(dayLine)) {
            ++read;
            check(reader.offset() <= reader.endOffset(), "the day reader stays inside its day");
        }
        check(reader.offset() == reader.endOffset(), "the day reader reads its whole day");
        dayLines += day.end - day.first;
        check(read >= day.end - day.first, "a day reads at least its dated lines");
    }
    check(dayLines == set.recordCount, "days hold every dated line once");
    return 0;
}
