#pragma once

#include "foundation/RcString.h"
#include "stats/CellForm.h"
#include "stats/DetailViews.h"

#include <cstdint>

namespace bv {

class KeyAnalysis;
struct TallyEntry;
class DetailTallies;

// Columns of a tally view; the histogram column is added by the window after the three.
enum class TallyColumn : int
{
    Key = 0,
    Count = 1,
    Percent = 2,
    Histogram = 3,
};
inline constexpr int kTallyColumnCount = 4;

// The histogram text form never grows beyond this many bars (100 times a full bar), so an
// entry far above a base of 1 cannot make a text of gigabytes.
inline constexpr uint64_t kHistogramTextLimit = 10000;

// A Host key as the target list and the Host view show it. Drawn: the known name, else the
// key. Text: the known name, a blank and the key when a known name differs from the key,
// else the key. A key that is no address has no known name.
RcString hostKeyText(const RcString &key, CellForm form, const HostNameSource *names);
// The name a Host key sorts by: the known name, else the key.
RcString hostKeySortName(const RcString &key, const HostNameSource *names);

// What the cells of one tally need besides the entry.
struct TallyTextContext
{
    DetailView view = DetailView::Month;
    uint64_t base = 1;  // the percentage base (the selection total); 0 counts as 1
    bool bytes = false; // the count is a byte total (Total tab, first class Transfer)
    const HostNameSource *names = nullptr;
    const KeyAnalysis *analysis = nullptr; // URL decoding; null: the plain decoder
};
// The context of the current tally of a detail stage.
TallyTextContext tallyTextContext(const DetailTallies &tallies, const KeyAnalysis *analysis);

// Column 0: the key; Host view as hostKeyText; Request, Directory, Referer decoded.
RcString tallyKeyText(const RcString &key, CellForm form, const TallyTextContext &context);
// Column 1: formatBytes64 for byte totals, else formatGrouped64.
RcString tallyCountText(uint64_t count, bool bytes);
// Column 2: "%.1f%%" of count * 100 / base (base 0 counts as 1).
RcString tallyPercentText(uint64_t count, uint64_t base);
// Column 3, text form: "|" repeated count * 100 / base times, rounded to the nearest.
RcString histogramText(uint64_t count, uint64_t base);
// Column 3, drawn: the bar's width in a cell of `cellWidth` pixels, cellWidth * count / base
// in integers, cut to the cell.
int histogramBarWidth(int cellWidth, uint64_t count, uint64_t base);
// Any cell of a tally row (the histogram's drawn form has no text: empty).
RcString tallyCellText(const TallyEntry &entry, int column, CellForm form,
                       const TallyTextContext &context);

} // namespace bv
