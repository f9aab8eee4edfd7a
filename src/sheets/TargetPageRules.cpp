/*
 * Works out the list edits, button states and profile values behind the pages of the statistics
 * settings sheet, without touching a widget. The functions keep no state between calls: list
 * functions change the caller's vector and return a row to select, and refusals of an address are
 * shown through the Prompter. The read and write pairs carry page values to and from the profile
 * file, with ranges enforced on writing. Texts are handled as code page 932 bytes, so code that
 * cuts or splits them steps over double-byte characters whole.
 */
#include "sheets/TargetPageRules.h"

#include "foundation/CodePage932.h"
#include "foundation/Wildcard.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

#include <algorithm>
#include <climits>

namespace bv {

namespace {

constexpr const char *kSetup = "Setup";
constexpr const char *kTotal = "Total";

unsigned char lowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Three-way comparison by unsigned bytes after ASCII folding: negative, zero or positive. When one
// name is the start of the other, the shorter comes first, so "web" precedes "web2". Names that
// differ only in ASCII case give 0, which leaves the order to the caller's next key.
int compareServers(const RcString &a, const RcString &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool listed(const std::vector<RcString> &items, const RcString &text)
{
    return std::find(items.begin(), items.end(), text) != items.end();
}

// The words of a text split at blanks (bytes up to 0x20 outside double-byte characters).
std::vector<RcString> blankSeparatedWords(std::string_view text)
{
    std::vector<RcString> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20)
            ++i;
        const size_t start = i;
        // A lead byte takes its second byte along, so a word is not ended inside a character. The
        // test on i + 1 makes a lead byte at the very end count as one, which keeps i within the
        // text for the substr below.
        while (i < text.size() && static_cast<unsigned char>(text[i]) > 0x20)
            i += isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// At most `limit` bytes of the text; a double-byte character is never cut.
std::string_view cutAtCharacter(std::string_view v, size_t limit)
{
    if (v.size() <= limit)
        return v;
    // The walk has to start at the first byte, because a byte looked at alone may be the second
    // half of a character. With a limit of 4 and the widths 1, 2, 2, end goes 0, 1, 3; the next
    // step would reach 5, so 3 bytes are kept.
    size_t end = 0;
    while (end < limit) {
        const size_t step = isLeadByte(static_cast<unsigned char>(v[end])) ? 2 : 1;
        if (end + step > limit)
            break;
        end += step;
    }
    return v.substr(0, end);
}

// The filter fields hold at most 1,023 bytes.
std::string_view filterField(const RcString &text)
{
    return cutAtCharacter(text.view(), 1023);
}

// Accepts digits only, so a sign or a letter refuses the whole word. Leading zeros are fine:
// "0404" gives 404, while "000" and an empty word give nothing.
std::optional<int> positiveNumber(const RcString &word)
{
    long long value = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = word[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value stays near the int range and the long long cannot
        // overflow however long the word is.
        if (value > INT_MAX)
            return std::nullopt;
    }
    if (word.empty() || value <= 0)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

// ---- lower-cased lists ----

RcString loweredEntry(const RcString &typed)
{
    RcString s = typed;
    s.lower();
    return s;
}

bool hasLoweredEntry(const std::vector<RcString> &list, const RcString &typed)
{
    // The stored entries are lower-cased, so the typed text must be folded first; otherwise "HTML"
    // would not be found beside a stored "html".
    return listed(list, loweredEntry(typed));
}

int addLoweredEntry(std::vector<RcString> &list, const RcString &typed)
{
    list.push_back(loweredEntry(typed));
    return static_cast<int>(list.size()) - 1;
}

int changeLoweredEntry(std::vector<RcString> &list, int row, const RcString &typed)
{
    // A row outside the list, such as -1 for no selection, changes nothing and is handed back as
    // it came.
    if (row < 0 || row >= static_cast<int>(list.size()))
        return row;
    list[size_t(row)] = loweredEntry(typed);
    return row;
}

int removeEntries(std::vector<RcString> &list, std::vector<int> rows)
{
    return removeRows(list, std::move(rows));
}

// ---- page 1 ----

ServerColumns serverColumns(const std::vector<RcString> &logServers)
{
    ServerColumns c;
    // The two widths add up to 400 in both cases (72 + 328 or 0 + 400), so the columns fill the
    // same space with or without the server column. An empty log set counts as a single server.
    c.several = logServers.size() > 1;
    c.serverWidth = c.several ? 72 : 0;
    c.textWidth = c.several ? 328 : 400;
    return c;
}

std::vector<RcString> addressServerItems(const std::vector<RcString> &logServers,
                                         const std::vector<TargetAddress> &addresses)
{
    // "*" is put in first, so a "*" among the entries is already listed and is not added again.
    // Empty names are skipped, and the first occurrence decides an item's position.
    std::vector<RcString> items{RcString("*")};
    for (const RcString &s : logServers)
        if (!s.empty() && !listed(items, s))
            items.push_back(s);
    for (const TargetAddress &a : addresses)
        if (!a.server.empty() && !listed(items, a.server))
            items.push_back(a.server);
    return items;
}

void sortTargetAddresses(std::vector<TargetAddress> &addresses)
{
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const TargetAddress &a, const TargetAddress &b) {
                         // Only a non-zero result decides here. Servers equal apart from case fall
                         // through to the pattern, so their entries are mixed together in pattern
                         // order.
                         if (int c = compareServers(a.server, b.server))
                             return c < 0;
                         return a.pattern.view() < b.pattern.view();
                     });
}

bool hasTargetAddress(const std::vector<TargetAddress> &addresses, const TargetAddress &entry)
{
    return std::find(addresses.begin(), addresses.end(), entry) != addresses.end();
}

bool acceptAddressPattern(const RcString &pattern, Prompter &prompter)
{
    // A negative result is the error code itself, and wildcardErrorText turns it into the text
    // shown in the brackets.
    const int check = wildcardCheck(pattern.view());
    if (check >= 0)
        return true;
    prompter.warn(sj("Quenmark"), RcString::format(sj("ワイルドカード指定に誤りがあります。(%s)"),
                                                   wildcardErrorText(check))
                                      .str());
    return false;
}

namespace {

// Looks at single bytes without stepping over double-byte characters. That is enough because the
// second byte of a code page 932 character is 0x40 or higher and cannot pass for a blank.
bool hasBlank(const RcString &text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] <= 0x20)
            return true;
    return false;
}

// Shared by adding (no row) and changing (a row). Every check comes before the list is touched, so
// a refusal leaves it as it was. Empty texts and a row out of range are refused silently, the
// other cases with a warning. The entry must not be a reference into the list, which may
// reallocate and is reordered before the entry is looked up.
std::optional<int> placeAddress(std::vector<TargetAddress> &addresses, std::optional<int> row,
                                const TargetAddress &entry, Prompter &prompter)
{
    if (entry.server.empty() || entry.pattern.empty())
        return std::nullopt;
    // The entry is stored as "server pattern" and read back as its first two words: a blank
    // inside either would change the entry on the next start.
    if (hasBlank(entry.server) || hasBlank(entry.pattern)) {
        prompter.warn(sj("Quenmark"), sj("Server と URL には空白を含めることができません。"));
        return std::nullopt;
    }
    if (!acceptAddressPattern(entry.pattern, prompter))
        return std::nullopt;
    if (row) {
        if (*row < 0 || *row >= static_cast<int>(addresses.size()))
            return std::nullopt;
        addresses[size_t(*row)] = entry;
    } else {
        addresses.push_back(entry);
    }
    sortTargetAddresses(addresses);
    // Sorting may have moved the entry, so its row is searched for by value. Among equal entries
    // the first one's row is returned.
    auto it = std::find(addresses.begin(), addresses.end(), entry);
    return static_cast<int>(it - addresses.begin());
}

} // namespace

std::optional<int> addTargetAddress(std::vector<TargetAddress> &addresses,
                                    const TargetAddress &entry, Prompter &prompter)
{
    return placeAddress(addresses, std::nullopt, entry, prompter);
}

std::optional<int> changeTargetAddress(std::vector<TargetAddress> &addresses, int row,
                                       const TargetAddress &entry, Prompter &prompter)
{
    return placeAddress(addresses, row, entry, prompter);
}

// ---- page 2 ----

GroupButtons groupButtons(size_t groupCount, const std::vector<int> &selected)
{
    GroupButtons b;
    // Editing, copying and moving need exactly one selected row, and the short-circuit on this
    // flag also guards selected[0] against an empty selection. With 3 groups, row 2 gives 2 + 1 <
    // 3, which is false, so "down" is off on the last row.
    const bool one = selected.size() == 1;
    b.edit = b.copy = one;
    b.up = one && selected[0] > 0;
    b.down = one && selected[0] + 1 < static_cast<int>(groupCount);
    b.remove = !selected.empty();
    return b;
}

int addNewGroup(std::vector<SummaryGroup> &groups)
{
    SummaryGroup g;
    g.server = "*";
    // The size is taken before the append: the first group becomes "Summary#0", and with two
    // groups present the new one is "Summary#2". After removals a number can come up again.
    g.name = RcString::format("Summary#%d", static_cast<int>(groups.size()));
    groups.push_back(std::move(g));
    return static_cast<int>(groups.size()) - 1;
}

int copyGroup(std::vector<SummaryGroup> &groups, int row)
{
    if (row < 0 || row >= static_cast<int>(groups.size()))
        return -1;
    // A separate copy is completed before push_back, which may reallocate the vector and
    // invalidate references to its elements.
    SummaryGroup copy = groups[size_t(row)];
    copy.name = RcString::format("Copy of %s", groups[size_t(row)].name.c_str());
    groups.push_back(std::move(copy));
    return static_cast<int>(groups.size()) - 1;
}

int moveGroupUp(std::vector<SummaryGroup> &groups, int row)
{
    // Row 0 has nothing above it, and it comes back unchanged just like a row out of range.
    if (row <= 0 || row >= static_cast<int>(groups.size()))
        return row;
    std::swap(groups[size_t(row)], groups[size_t(row) - 1]);
    return row - 1;
}

int moveGroupDown(std::vector<SummaryGroup> &groups, int row)
{
    if (row < 0 || row + 1 >= static_cast<int>(groups.size()))
        return row;
    std::swap(groups[size_t(row)], groups[size_t(row) + 1]);
    return row + 1;
}

int removeGroups(std::vector<SummaryGroup> &groups, std::vector<int> rows)
{
    return removeRows(groups, std::move(rows));
}

// ---- page 4 ----

TotalPageValues TotalPageValues::read(const ProfileFile &file)
{
    TotalPageValues v;
    v.total = file.getInt(kSetup, "Total", 0) != 0;
    v.peek = file.getInt(kTotal, "Peek", 0) != 0;
    // The names sit under the numbered entries 1 to 4, hence i + 1. The member's initial value
    // serves as the default, so a missing entry keeps "Access", "Transfer" and so on.
    for (int i = 0; i < 4; ++i)
        v.names[size_t(i)] = file.getStringAt(kTotal, i + 1, v.names[size_t(i)].view());
    return v;
}

void TotalPageValues::write(ProfileFile &file) const
{
    file.putInt(kSetup, "Total", total ? 1 : 0);
    file.putInt(kTotal, "Peek", peek ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
        const RcString &name = names[size_t(i)];
        // The file's values hold at most 255 bytes.
        file.putStringAt(kTotal, i + 1, cutAtCharacter(name.view(), 255));
    }
}

TotalPageEnabling totalPageEnabling(bool total, bool peek)
{
    // In the order peek, names, peekName. The fourth name needs both check boxes, since without
    // Total the peek box is itself disabled.
    return {total, total, total && peek};
}

// ---- page 5 ----

RcString methodFilterText(const FilterLists &lists)
{
    RcString text;
    for (const RcString &m : lists.methods) {
        text.append(m);
        text.append(' ');
    }
    return text;
}

RcString statusFilterText(const FilterLists &lists)
{
    RcString text;
    for (int s : lists.statuses) {
        if (s <= 0)
            continue;
        // Three digits with leading zeros, so 4 is shown as "004", which parseStatusFilter reads
        // back as 4.
        text.append(RcString::format("%03d", s));
        text.append(' ');
    }
    return text;
}

std::vector<RcString> parseMethodFilter(const RcString &text)
{
    return blankSeparatedWords(filterField(text));
}

std::vector<int> parseStatusFilter(const RcString &text)
{
    std::vector<int> statuses;
    for (const RcString &word : blankSeparatedWords(filterField(text)))
        if (std::optional<int> n = positiveNumber(word))
            statuses.push_back(*n);
    return statuses;
}

void writeMethodFilter(ProfileFile &file, const std::vector<RcString> &methods)
{
    // The batch object is held in a variable so that it lives until the function returns and
    // covers all the writes below.
    auto batch = file.batch();
    for (size_t i = 0; i < methods.size(); ++i)
        file.putStringAt("Method", static_cast<int>(i) + 1, methods[i].view());
    // Entries with higher numbers from a longer earlier list are not removed here, so this count
    // is what tells how many belong to the list.
    file.putInt("Method", "nMethod", static_cast<int>(methods.size()));
}

void writeStatusFilter(ProfileFile &file, const std::vector<int> &statuses)
{
    auto batch = file.batch();
    for (size_t i = 0; i < statuses.size(); ++i)
        file.putStringAt("Status", static_cast<int>(i) + 1,
                         RcString::format("%03d", statuses[i]).view());
    file.putInt("Status", "nStatus", static_cast<int>(statuses.size()));
}

// ---- page 6 ----

EtcPageValues EtcPageValues::read(const ProfileFile &file)
{
    const EngineOptions o = readEngineOptions(file);
    EtcPageValues v;
    v.targetDirectoryLevel = o.targetDirectoryLevel;
    v.detailDirectoryLevel = o.detailDirectoryLevel;
    v.detailDomainLevel = o.detailDomainLevel;
    v.omitRequestQuery = o.omitRequestQuery;
    v.omitRefererQuery = o.omitRefererQuery;
    v.omitLocal = o.omitLocal;
    v.omitReferer = o.omitReferer;
    v.gatherLocal = o.gatherLocal;
    v.gatherReferer = o.gatherReferer;
    v.caseKeyword = o.caseKeyword;
    v.splitKeyword = o.splitKeyword;
    return v;
}

void EtcPageValues::write(ProfileFile &file) const
{
    auto batch = file.batch();
    // Values are brought into the range of the page's lists: a level of 12 is written as 8. The
    // domain level starts at 1 because its list entry is level - 1, and 0 would select entry -1.
    file.putInt(kSetup, "TargetDirectoryLevel", std::clamp(targetDirectoryLevel, 0, 8));
    file.putInt(kSetup, "DetailDirectoryLevel", std::clamp(detailDirectoryLevel, 0, 8));
    file.putInt(kSetup, "DetailDomainLevel", std::clamp(detailDomainLevel, 1, 8));
    file.putInt(kSetup, "OmitRequestQuery", omitRequestQuery ? 1 : 0);
    file.putInt(kSetup, "OmitRefererQuery", omitRefererQuery ? 1 : 0);
    file.putInt(kSetup, "OmitLocal", omitLocal ? 1 : 0);
    file.putInt(kSetup, "OmitReferer", std::clamp(omitReferer, 0, 2));
    file.putInt(kSetup, "GatherLocal", gatherLocal ? 1 : 0);
    file.putInt(kSetup, "GatherReferer", std::clamp(gatherReferer, 0, 2));
    file.putInt(kSetup, "CaseKeyword", caseKeyword ? 1 : 0);
    file.putInt(kSetup, "SplitKeyword", splitKeyword ? 1 : 0);
}

int exclusiveChoice(bool first, bool second)
{
    // The first box wins if both are checked. The result stays within 0 to 2, the range that
    // write() allows for omitReferer and gatherReferer.
    return first ? 1 : second ? 2 : 0;
}

} // namespace bv
