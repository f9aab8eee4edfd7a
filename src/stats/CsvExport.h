#pragma once

#include "foundation/RcString.h"
#include "stats/DetailTally.h"
#include "stats/StatsColumns.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class Prompter;
class StatsTexts;
struct ClassEntry;
struct LogRecord;

// What an export reads of the statistics window: the selected targets in list order, the two
// column names of the target list, the detail list's columns and its rows in display order.
struct CsvExportSource
{
    const StatsTexts &texts;
    int targetTab = 0;
    DetailView view = DetailView::Detail;
    std::vector<const ClassEntry *> selectedTargets;
    RcString serverColumnName{"Server"}; // the stored name of the target list's column 0
    RcString targetColumnName;           // the caption of its column 1 (the tab's name)
    const ViewColumns &columns;
    std::vector<const LogRecord *> records; // the Detail view's rows
    std::vector<TallyEntry> tallyRows;      // every other view's rows
    uint64_t percentageBase = 1;            // 0 counts as 1
};

// Replaces the bytes a file name cannot hold ("\" "/" by "%", "*" "?" by "$", ":" ";" by "=",
// "<" by "(", ">" by ")", "," '"' "|" by "_"; the second byte of a double-byte character stays),
// cuts the name on a character boundary to 255 bytes and so that its UTF-8 form with the
// extension fits a Linux file name, then appends "." and the extension.
void sanitizeFileName(RcString &name, std::string_view extension);

// The proposed file name for a target: its text, "[server] " before it when the server is
// neither empty nor "-", " (view)" after it for every view but Detail and Term, sanitised with
// the extension CSV.
RcString suggestExportName(const StatsTexts &texts, int targetTab, DetailView view,
                           const ClassEntry &target);

// The lines of the file, each without its line end: one per selected target, the column line,
// one per detail row (an index into records or tallyRows).
RcString csvTargetLine(const CsvExportSource &source, const ClassEntry &target);
RcString csvColumnLine(const CsvExportSource &source);
RcString csvRowLine(const CsvExportSource &source, size_t row);
size_t csvRowCount(const CsvExportSource &source);

// The whole file: target lines, an empty line, the column line and the rows, each line ended by
// CR LF, code page 932 as stored.
std::string csvFileText(const CsvExportSource &source);

// Writes the file through a temporary file in the same folder that is renamed over `path` (a
// Linux file name), so a failure leaves no half-written file. On failure the prompter shows
// "ファイルを開けません...%s" with the path and false is returned.
bool writeCsvFile(const std::string &path, const CsvExportSource &source, Prompter &prompter);

// The Export command without its dialog: with no selected target it shows
// "エクスポートできません。"; otherwise `chooseFile` gets the proposed name and gives the chosen
// path (none: cancelled), which is written. True when a file was written.
bool exportStatistics(const CsvExportSource &source,
                      const std::function<std::optional<std::string>(const RcString &)> &chooseFile,
                      Prompter &prompter);

} // namespace bv
