#pragma once

#include "foundation/RcString.h"
#include "settings/SettingsCatalogue.h"
#include "stats/CellForm.h"
#include "stats/TargetTabs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bv {

class StatsTexts;
struct LogDateTime;
struct LogRecord;

// The data columns of the Detail view, in their stored order (keys 1 to 13 of section Detail).
enum class DetailColumn : int
{
    Date,
    Time,
    Host,
    User,
    Method,
    URL,
    Query,
    HTTP,
    Status,
    Size,
    Referer,
    Keyword,
    Agent
};
inline constexpr int kDetailColumnCount = 13;

enum class ColumnAlign
{
    Left,
    Right
};

// The caption a column takes on the Total tab instead of its stored name.
enum class TotalCaption
{
    None,
    Url,   // the URL caption of the Total options
    Status // the Status caption of the Total options
};

// How the export writes a field.
enum class CsvForm
{
    Bare,   // as it stands (numbers, dates, spans)
    Plain,  // quoted only when it would break the row
    Quoted, // always between double quotes
};

// What a Detail cell's text reads besides its record.
struct DetailCellContext
{
    const StatsTexts &texts;
    int tab;
    CellForm form;
};

// A Detail record as the sort sees it: the text its column compares where the record holds no
// field for it (`text` views `kept` or the record), its date and time packed in their order, and
// its place before the sort.
struct DetailSortRow
{
    const LogRecord *record;
    std::string_view text;
    std::string_view tieText; // a second text the ties compare, viewing the record
    RcString kept;
    uint64_t when;
    size_t position;
};
// Below, equal to or above 0 as `a` sorts before, with or after `b`.
using DetailSortOrder = int (*)(const DetailSortRow &a, const DetailSortRow &b);

// One row per Detail column: everything the list, the export and the sort do with it.
struct DetailColumnDef
{
    DetailColumn column;
    const settings::ColumnDefault &builtIn; // stored name and width of section Detail
    std::optional<TargetTab> hiddenOn;      // the target tab whose list leaves it out
    ColumnAlign align;
    ColumnAlign totalAlign; // on the Total tab
    TotalCaption totalCaption;

    // The list's text of the cell.
    RcString (*text)(const DetailCellContext &context, const LogRecord &record);

    // The export's field, and for the Host column the known name as a second, quoted field
    // whose heading is `csvSecondHeading` over the stored name.
    CsvForm csvForm;
    RcString (*csvText)(const StatsTexts &texts, const LogRecord &record);
    RcString (*csvSecondText)(const StatsTexts &texts, const LogRecord &record);
    const char *csvSecondHeading;

    // The sort: the text it compares (null when the orders read the record; `kept` holds a
    // made text), a text of the record its ties compare (null: none), the first comparison (with
    // Ctrl held `ctrlOrder` when there is one), then the ties down to the place before the sort.
    std::string_view (*sortText)(const StatsTexts &texts, const LogRecord &record, RcString &kept);
    std::string_view (*tieText)(const LogRecord &record);
    DetailSortOrder order;
    DetailSortOrder ctrlOrder;
    DetailSortOrder ties;
};

const DetailColumnDef &detailColumnDef(DetailColumn column);
inline const DetailColumnDef &detailColumnDef(int column)
{
    return detailColumnDef(static_cast<DetailColumn>(column));
}

// The date and time of a record as one number in their order (year first).
uint64_t packedDateTime(const LogDateTime &dateTime);

} // namespace bv
