#pragma once

#include "hosts/PrivateList.h"
#include "sheets/SettingsReport.h"

#include <optional>
#include <vector>

namespace bv {

class ProfileFile;

// Page 2 "プライベートとみなすIPアドレス": the private list in the page's order (networks by
// address, then names), with the refusals of the list's rules. Every change of the list asks
// for a new analysis of the day and a recount.
class PrivateListPage
{
public:
    explicit PrivateListPage(std::vector<PrivateEntry> entries);
    static PrivateListPage read(const ProfileFile &viewerSettings);

    const std::vector<PrivateEntry> &entries() const { return m_entries; }

    // "追加" is enabled when no equal network entry exists.
    bool canAddNetwork(Ipv4Address address, Ipv4Address mask) const;
    // "追加" and "変更" of a network: refused (error box "1.0.0.0 をプライベートと見なすことは出来
    // ません。" for a network holding 1.0.0.0; nothing for a duplicate). The entry's new row.
    std::optional<size_t> putNetwork(Prompter &prompter, Ipv4Address address, Ipv4Address mask,
                                     std::optional<size_t> replacing = std::nullopt);
    // The text of CEditLocalDomain: empty or an existing pattern adds nothing.
    std::optional<size_t> putName(const RcString &pattern,
                                  std::optional<size_t> replacing = std::nullopt);
    // "削除": the rows, any order; the row to select afterwards (-1 when the list is empty).
    int remove(std::vector<size_t> rows);
    // "整理".
    void tidy();

    const SettingsReport &report() const { return m_report; }
    void write(ProfileFile &viewerSettings) const;

private:
    size_t place(const PrivateEntry &entry, std::optional<size_t> replacing);

    std::vector<PrivateEntry> m_entries;
    SettingsReport m_report;
};

} // namespace bv
