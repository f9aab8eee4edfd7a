#pragma once

#include "foundation/RcString.h"
#include "stats/EngineOptions.h"
#include "stats/TargetSettings.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace bv {

class ProfileFile;
class Prompter;

// Removes the rows (any order) from the last to the first, so that the positions still to
// remove stay valid; rows out of range are passed over. The row to select afterwards: the one
// now at the first removed position, or the last row, or -1 when none is left or none went.
template <typename T> int removeRows(std::vector<T> &list, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int first = -1;
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(list.size()))
            continue;
        list.erase(list.begin() + row);
        first = row;
    }
    if (list.empty() || first < 0)
        return -1;
    return std::min(first, static_cast<int>(list.size()) - 1);
}

// ---- lists of lower-cased texts: page 0's file types, page 3's local domains ----

// The text as it is stored: ASCII letters lower-cased.
RcString loweredEntry(const RcString &typed);
// Whether the typed text, lower-cased, is in the list already.
bool hasLoweredEntry(const std::vector<RcString> &list, const RcString &typed);
// Appends the lower-cased text; the row to select.
int addLoweredEntry(std::vector<RcString> &list, const RcString &typed);
// Puts the lower-cased text in place of `row`; the row to select.
int changeLoweredEntry(std::vector<RcString> &list, int row, const RcString &typed);
// Removes the rows (any order); the row to select afterwards: the entry now at the first
// removed position, or the one before it, or -1 when the list is empty.
int removeEntries(std::vector<RcString> &list, std::vector<int> rows);

// ---- page 1: the individual target addresses ----

// Columns and the server box of pages 1 and 2: the server column and the box are there only
// when the log set has more than one server.
struct ServerColumns
{
    bool several = false;
    int serverWidth = 0;
    int textWidth = 400;
};
ServerColumns serverColumns(const std::vector<RcString> &logServers);

// The server box's items: "*", the servers of the log set, then the other servers that the
// entries name.
std::vector<RcString> addressServerItems(const std::vector<RcString> &logServers,
                                         const std::vector<TargetAddress> &addresses);
// The page's order: server without ASCII case, then the URL pattern by bytes.
void sortTargetAddresses(std::vector<TargetAddress> &addresses);
bool hasTargetAddress(const std::vector<TargetAddress> &addresses, const TargetAddress &entry);
// "追加": both texts are needed, neither may hold a blank (the stored form is "%s %s") and the
// pattern must be a valid wildcard pattern (else "ワイルドカード指定に誤りがあります。(%s)" is
// shown). The list is sorted again; the row of
// the new entry, or nothing when it was refused.
std::optional<int> addTargetAddress(std::vector<TargetAddress> &addresses,
                                    const TargetAddress &entry, Prompter &prompter);
// "変更": the same checks; the entry replaces `row`.
std::optional<int> changeTargetAddress(std::vector<TargetAddress> &addresses, int row,
                                       const TargetAddress &entry, Prompter &prompter);
// Checks a URL pattern as "追加" and "変更" do; false (after the warning) when it is wrong.
bool acceptAddressPattern(const RcString &pattern, Prompter &prompter);

// ---- page 2: the summary groups ----

struct GroupButtons
{
    bool edit = false;
    bool copy = false;
    bool up = false;
    bool down = false;
    bool remove = false;
    friend bool operator==(const GroupButtons &, const GroupButtons &) = default;
};
// `selected` ascending.
GroupButtons groupButtons(size_t groupCount, const std::vector<int> &selected);
// "新規": server "*" and the name "Summary#%d" with the number of groups before it; its row.
int addNewGroup(std::vector<SummaryGroup> &groups);
// "複製": a copy named "Copy of %s" at the end; its row.
int copyGroup(std::vector<SummaryGroup> &groups, int row);
// "上へ", "下へ": the group's new row (unchanged at the edge).
int moveGroupUp(std::vector<SummaryGroup> &groups, int row);
int moveGroupDown(std::vector<SummaryGroup> &groups, int row);
// "削除": the rows (any order) are removed from the last to the first; the row to select: the
// one now at the first removed position, or the last row, or -1 when none is left.
int removeGroups(std::vector<SummaryGroup> &groups, std::vector<int> rows);

// ---- page 4: Total ----

struct TotalPageValues
{
    bool total = false;
    bool peek = false;
    std::array<RcString, 4> names{"Access", "Transfer", "Session", "Peek"};

    static TotalPageValues read(const ProfileFile &file);
    void write(ProfileFile &file) const;
};
struct TotalPageEnabling
{
    bool peek = false;     // 1180
    bool names = false;    // the first three name fields
    bool peekName = false; // 1179
};
TotalPageEnabling totalPageEnabling(bool total, bool peek);

// ---- page 5: the method and status lists ----

// Each item followed by a blank.
RcString methodFilterText(const FilterLists &lists);
RcString statusFilterText(const FilterLists &lists);
// At most 1,023 bytes are read (cut before a character that does not fit); words are split
// at blanks.
std::vector<RcString> parseMethodFilter(const RcString &text);
// Words that are not a positive decimal number are dropped.
std::vector<int> parseStatusFilter(const RcString &text);
// Writes [Method] 1 … n and nMethod, [Status] 1 … n as "%03d" and nStatus.
void writeMethodFilter(ProfileFile &file, const std::vector<RcString> &methods);
void writeStatusFilter(ProfileFile &file, const std::vector<int> &statuses);

// ---- page 6: the classification and tally options ----

struct EtcPageValues
{
    int targetDirectoryLevel = 1; // list "0" to "8"
    int detailDirectoryLevel = 2; // list "0" to "8"
    int detailDomainLevel = 2;    // list "1" to "8": entry = level - 1
    bool omitRequestQuery = false;
    bool omitRefererQuery = false;
    bool omitLocal = true;
    int omitReferer = 0; // 1: 1219 "検索サイト", 2: 1220 "非検索サイト"
    bool gatherLocal = true;
    int gatherReferer = 0; // 1: 1222, 2: 1223
    bool caseKeyword = false;
    bool splitKeyword = true;

    static EtcPageValues read(const ProfileFile &file);
    // Only the keys of this page.
    void write(ProfileFile &file) const;
    friend bool operator==(const EtcPageValues &, const EtcPageValues &) = default;
};
// Two check boxes of which at most one is checked: 1, 2 or 0.
int exclusiveChoice(bool first, bool second);

} // namespace bv
