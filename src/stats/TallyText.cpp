/*
 * Turns tally entries into the texts and bar widths of the statistics cells. tallyTextContext
 * gathers what a view's cells have in common, and tallyCellText picks the formatter for a column.
 * Host keys go through one name rule, used for both showing and sorting, and percentages and bars
 * all guard against a base of zero.
 */
#include "stats/TallyText.h"

#include "foundation/TextFormat.h"
#include "foundation/UrlDecode.h"
#include "hosts/HostKey.h"
#include "stats/DetailTally.h"
#include "stats/KeyAnalysis.h"

namespace bv {

namespace {

// The known name of a Host key; a name equal to the key (a failed look-up) is none.
RcString knownNameOfKey(const RcString &key, const HostNameSource *names)
{
    if (!names)
        return RcString();
    HostKey host = HostKey::fromText(key.view());
    // A key that is already a name has no address to look up.
    if (host.isNamed())
        return RcString();
    RcString name = names->nameOf(host.address).name;
    if (name == key)
        return RcString();
    return name;
}

uint64_t baseOf(uint64_t base)
{
    // An empty selection has a total of 0; dividing by 1 instead gives 0 percent for a count of 0.
    return base == 0 ? 1 : base;
}

} // namespace

RcString hostKeyText(const RcString &key, CellForm form, const HostNameSource *names)
{
    RcString name = knownNameOfKey(key, names);
    if (name.empty())
        return key;
    // The drawn cell shows the name alone; other forms put the key after it, separated by a space.
    if (form == CellForm::Drawn)
        return name;
    RcString text = name;
    text.append(' ');
    text.append(key);
    return text;
}

RcString hostKeySortName(const RcString &key, const HostNameSource *names)
{
    RcString name = knownNameOfKey(key, names);
    return name.empty() ? key : name;
}

TallyTextContext tallyTextContext(const DetailTallies &tallies, const KeyAnalysis *analysis)
{
    TallyTextContext c;
    c.view = tallies.view();
    c.base = baseOf(tallies.tally().selectionTotal());
    c.bytes = tallies.countsBytes();
    // The context only borrows names and analysis, so both must outlive it.
    c.names = tallies.hostNames();
    c.analysis = analysis;
    return c;
}

RcString tallyKeyText(const RcString &key, CellForm form, const TallyTextContext &context)
{
    if (context.view == DetailView::Host)
        return hostKeyText(key, form, context.names);
    // Without an analysis the plain decoder stands in, so these keys are decoded either way.
    if (detailViewDef(context.view).decodedKey)
        return context.analysis ? context.analysis->decodeUrl(key) : decodeUrlText(key.view());
    return key;
}

RcString tallyCountText(uint64_t count, bool bytes)
{
    int64_t value = static_cast<int64_t>(count);
    return bytes ? formatBytes64(value) : formatGrouped64(value);
}

RcString tallyPercentText(uint64_t count, uint64_t base)
{
    double percent = static_cast<double>(count) * 100.0 / static_cast<double>(baseOf(base));
    return RcString::format("%.1f%%", percent);
}

RcString histogramText(uint64_t count, uint64_t base)
{
    // count * 100 / base rounded to the nearest, in integers wide enough for any count.
    unsigned __int128 b = baseOf(base);
    // Adding b before dividing by 2 * b rounds halves up: 1 of 8 is 208 / 16 = 13 bars for 12.5
    // percent, and 1 of 3 is 203 / 6 = 33.
    unsigned __int128 bars = (static_cast<unsigned __int128>(count) * 200 + b) / (2 * b);
    size_t n = static_cast<size_t>(bars < kHistogramTextLimit ? bars : kHistogramTextLimit);
    std::string text(n, '|');
    return RcString(text.data(), text.size());
}

int histogramBarWidth(int cellWidth, uint64_t count, uint64_t base)
{
    if (cellWidth <= 0)
        return 0;
    uint64_t b = baseOf(base);
    // A count above the base fills the cell and no more, which also keeps the result below within
    // int.
    if (count >= b)
        return cellWidth;
    // Rounds down: a cell 50 wide with 1 of 3 gets 16. The product is formed in 128 bits, so large
    // counts cannot overflow it.
    return static_cast<int>(static_cast<unsigned __int128>(cellWidth) * count / b);
}

RcString tallyCellText(const TallyEntry &entry, int column, CellForm form,
                       const TallyTextContext &context)
{
    switch (static_cast<TallyColumn>(column)) {
    case TallyColumn::Key:
        return tallyKeyText(entry.key, form, context);
    case TallyColumn::Count:
        return tallyCountText(entry.count, context.bytes);
    case TallyColumn::Percent:
        return tallyPercentText(entry.count, context.base);
    case TallyColumn::Histogram:
        // Only the Text form spells the bar out in characters; other forms get an empty text.
        return form == CellForm::Text ? histogramText(entry.count, context.base) : RcString();
    }
    // Reached for a column number outside the enumeration, which gives an empty cell.
    return RcString();
}

} // namespace bv
