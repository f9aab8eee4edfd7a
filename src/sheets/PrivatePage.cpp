/*
 * Keeps the private list sorted in memory while rows are added, replaced, removed or tidied. read
 * fills it from the profile, and the changes reach a profile only through write. putNetwork and
 * putName check an entry first and then share place, which stores it, sorts and finds its row.
 * Rows are indexes into the sorted list, so a row number taken before a change may point at
 * another entry afterwards.
 */
#include "sheets/PrivatePage.h"

#include "settings/ProfileFile.h"

#include <algorithm>

namespace bv {

PrivateListPage::PrivateListPage(std::vector<PrivateEntry> entries) : m_entries(std::move(entries))
{
    sortPrivateEntries(m_entries);
}

PrivateListPage PrivateListPage::read(const ProfileFile &viewerSettings)
{
    std::vector<PrivateEntry> entries;
    // Values that do not parse are left out, so a later write no longer passes them on.
    for (const RcString &value : viewerSettings.readList(settings::viewer::Privates))
        if (auto entry = parsePrivateEntry(value.view()))
            entries.push_back(*entry);
    return PrivateListPage(std::move(entries));
}

bool PrivateListPage::canAddNetwork(Ipv4Address address, Ipv4Address mask) const
{
    // Only a duplicate counts here; any other refusal is left to putNetwork, which has the
    // prompter to report it.
    return checkPrivateEdit(m_entries, PrivateEntry::network(address, mask)) !=
           PrivateEdit::Duplicate;
}

size_t PrivateListPage::place(const PrivateEntry &entry, std::optional<size_t> replacing)
{
    // A row beyond the end is treated as an addition.
    if (replacing && *replacing < m_entries.size())
        m_entries[*replacing] = entry;
    else
        m_entries.push_back(entry);
    sortPrivateEntries(m_entries);
    m_report.analyseDay = m_report.statisticsAffected = true;
    // Sorting may have moved the entry, so its row is searched by value.
    return size_t(std::find(m_entries.begin(), m_entries.end(), entry) - m_entries.begin());
}

std::optional<size_t> PrivateListPage::putNetwork(Prompter &prompter, Ipv4Address address,
                                                  Ipv4Address mask, std::optional<size_t> replacing)
{
    const PrivateEntry entry = PrivateEntry::network(address, mask);
    if (!acceptPrivateEdit(prompter, m_entries, entry, replacing))
        return std::nullopt;
    return place(entry, replacing);
}

std::optional<size_t> PrivateListPage::putName(const RcString &pattern,
                                               std::optional<size_t> replacing)
{
    if (checkPrivateName(m_entries, pattern, replacing) != PrivateEdit::Accepted)
        return std::nullopt;
    return place(PrivateEntry::hostName(pattern), replacing);
}

int PrivateListPage::remove(std::vector<size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    // A row given twice would otherwise erase a second, unrelated entry.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return -1;
    // Erasing from the highest row down keeps the remaining indexes valid: for rows 1 and 3, entry
    // 3 goes first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < m_entries.size())
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(*it));
    m_report.analyseDay = m_report.statisticsAffected = true;
    if (m_entries.empty())
        return -1;
    // Removing row 4 of five entries selects min(4, 3) = 3, the new last row.
    return int(std::min(rows.front(), m_entries.size() - 1));
}

void PrivateListPage::tidy()
{
    std::vector<PrivateEntry> tidied = tidyPrivateList(m_entries);
    sortPrivateEntries(tidied);
    // Both lists are sorted at this point, so a mere difference in order does not set the flags.
    if (tidied != m_entries)
        m_report.analyseDay = m_report.statisticsAffected = true;
    m_entries = std::move(tidied);
}

void PrivateListPage::write(ProfileFile &viewerSettings) const
{
    savePrivateList(viewerSettings, m_entries);
}

} // namespace bv
