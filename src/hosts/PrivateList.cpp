/*
 * Decides which addresses and host names count as private, and holds the rules for editing,
 * tidying, sorting and storing the list of them. Stored text becomes entries through
 * parsePrivateEntry, and load puts these into the one shared PrivateList, which the free functions
 * at namespace level use. PrivateList tests its entries through the locked container, while a
 * PrivateSnapshot tests its own copy, split by kind. Both must give the same answers, so a change
 * to one set of tests belongs in the other too. The editing functions work on vectors passed in
 * and do not touch the shared list.
 */
#include "hosts/PrivateList.h"

#include "foundation/Wildcard.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <algorithm>

namespace bv {

namespace {

// The statistics use 1.0.0.0 for their Global cells, so it is never private.
constexpr Ipv4Address kGlobalMarker = 0x01000000u;

// The arguments are not interchangeable: only the first is read as a pattern. A result other than
// WildcardMatch counts as no match.
bool matches(const RcString &pattern, const RcString &text)
{
    return wildcardMatch(pattern.view(), text.view()) == WildcardMatch;
}

bool inNetwork(Ipv4Address address, Ipv4Address network, Ipv4Address mask)
{
    return (address & mask) == (network & mask);
}

} // namespace

RcString privateEntryText(const PrivateEntry &entry)
{
    if (!entry.isNetwork())
        return entry.name;
    // The mask is written even for a single address; parsePrivateEntry reads the two words back.
    return dottedQuad(entry.address) + " " + dottedQuad(entry.mask);
}

std::optional<PrivateEntry> parsePrivateEntry(std::string_view text)
{
    RcString value(text);
    RcString first = value.word(0, ' ');
    if (first.empty())
        return std::nullopt;
    HostKey host = HostKey::fromText(first.view());
    if (host.isNamed())
        return PrivateEntry::hostName(host.hostName);
    RcString second = value.word(1, ' ');
    return PrivateEntry::network(host.address,
                                 second.empty() ? kNoAddress : parseDottedQuad(second.view()));
}

bool isBuiltinPrivate(Ipv4Address address)
{
    return address == 0x7F000001u || inNetwork(address, 0xC0A80000u, 0xFFFF0000u) ||
           inNetwork(address, 0xAC100000u, 0xFFF00000u) ||
           inNetwork(address, 0x0A000000u, 0xFF000000u);
}

PrivateList &PrivateList::instance()
{
    static PrivateList list;
    return list;
}

PrivateSnapshot::PrivateSnapshot(std::vector<PrivateEntry> entries)
{
    for (PrivateEntry &e : entries)
        (e.isNetwork() ? m_networks : m_names).push_back(std::move(e));
}

bool PrivateSnapshot::isPrivateAddress(Ipv4Address address) const
{
    if (address == kGlobalMarker)
        return false;
    if (isBuiltinPrivate(address))
        return true;
    for (const PrivateEntry &e : m_networks)
        if (inNetwork(address, e.address, e.mask))
            return true;
    return false;
}

bool PrivateSnapshot::isPrivateName(std::string_view name) const
{
    for (const PrivateEntry &e : m_names)
        if (wildcardMatch(e.name.view(), name) == WildcardMatch)
            return true;
    return false;
}

bool PrivateSnapshot::isPrivateHost(Ipv4Address address, std::string_view name) const
{
    // An address decides alone, so a name passed with it is ignored even when a pattern would
    // match it.
    if (address != kNoAddress)
        return isPrivateAddress(address);
    return isPrivateName(name);
}

bool PrivateList::isPrivateAddress(Ipv4Address address) const
{
    if (address == kGlobalMarker)
        return false;
    if (isBuiltinPrivate(address))
        return true;
    return m_entries.withItems([&](const std::vector<PrivateEntry> &items) {
        for (const PrivateEntry &e : items) {
            if (e.isNetwork() && inNetwork(address, e.address, e.mask))
                return true;
        }
        return false;
    });
}

bool PrivateList::isPrivateName(std::string_view name) const
{
    return m_entries.withItems([&](const std::vector<PrivateEntry> &items) {
        for (const PrivateEntry &e : items) {
            if (!e.isNetwork() && wildcardMatch(e.name.view(), name) == WildcardMatch)
                return true;
        }
        return false;
    });
}

bool PrivateList::isPrivateHost(const HostKey &host) const
{
    if (host.address != kNoAddress)
        return isPrivateAddress(host.address);
    return isPrivateName(host.hostName.view());
}

bool PrivateList::remove(const HostKey &host)
{
    PrivateEntry wanted = host.isNamed() ? PrivateEntry::hostName(host.hostName)
                                         : PrivateEntry::network(host.address, kNoAddress);
    return m_entries.withItemsMutable([&](std::vector<PrivateEntry> &items) {
        auto it = std::find(items.begin(), items.end(), wanted);
        if (it == items.end())
            return false;
        items.erase(it);
        return true;
    });
}

void PrivateList::assign(const std::vector<PrivateEntry> &entries)
{
    m_entries.clear();
    for (const PrivateEntry &e : entries)
        m_entries.append(e);
}

void PrivateList::load(const ProfileFile &viewerSettings)
{
    std::vector<PrivateEntry> entries;
    for (const RcString &value : viewerSettings.readList(settings::viewer::Privates)) {
        if (auto entry = parsePrivateEntry(value.view()))
            entries.push_back(*entry);
    }
    assign(entries);
}

bool isPrivateAddress(Ipv4Address address)
{
    return PrivateList::instance().isPrivateAddress(address);
}

bool isPrivateName(std::string_view name)
{
    return PrivateList::instance().isPrivateName(name);
}

bool isPrivateHost(const HostKey &host)
{
    return PrivateList::instance().isPrivateHost(host);
}

void loadPrivateList(const ProfileFile &viewerSettings)
{
    PrivateList::instance().load(viewerSettings);
}

void addPrivate(const PrivateEntry &entry)
{
    PrivateList::instance().add(entry);
}

void removePrivate(const HostKey &host)
{
    PrivateList::instance().remove(host);
}

void savePrivateList(ProfileFile &viewerSettings, const std::vector<PrivateEntry> &entries)
{
    const settings::ListKey &list = settings::viewer::Privates;
    int n = 0;
    // The increment comes first, so keys start at 1 and n ends as the number of entries, 0 for an
    // empty list.
    for (const PrivateEntry &e : entries)
        viewerSettings.putStringAt(list.section, ++n, privateEntryText(e).view());
    viewerSettings.putInt(list.section, list.countKey, n);
}

std::vector<PrivateEntry> tidyPrivateList(std::vector<PrivateEntry> entries)
{
    // Each removal starts the walk again from the first entry, until a whole pass removes
    // nothing.
    auto removeOne = [&entries]() -> bool {
        for (size_t i = 0; i < entries.size(); ++i) {
            PrivateEntry &e = entries[i];
            if (e.isNetwork())
                e.address &= e.mask;
            for (size_t j = 0; j < entries.size(); ++j) {
                const PrivateEntry &f = entries[j];
                // An entry would cover itself, hence the test on j.
                if (j == i || f.isNetwork() != e.isNetwork())
                    continue;
                size_t victim = entries.size();
                if (!e.isNetwork()) {
                    if (matches(e.name, f.name))
                        victim = j;
                    else if (matches(f.name, e.name))
                        victim = i;
                } else if ((e.mask & ~f.mask) != 0) {
                    // E is narrower than F (or not comparable): E goes when it lies in F.
                    if (inNetwork(e.address, f.address, f.mask))
                        victim = i;
                } else if (inNetwork(f.address, e.address, e.mask)) {
                    victim = j;
                }
                if (victim != entries.size()) {
                    entries.erase(entries.begin() + static_cast<ptrdiff_t>(victim));
                    // The erase shifts the indices and invalidates e and f, so the walk cannot go
                    // on from here.
                    return true;
                }
            }
        }
        return false;
    };
    // Ends because each true result has shortened the list by one.
    while (removeOne()) {
    }
    return entries;
}

bool coversGlobalMarker(const PrivateEntry &entry)
{
    return entry.isNetwork() && inNetwork(kGlobalMarker, entry.address, entry.mask);
}

PrivateEdit checkPrivateEdit(const std::vector<PrivateEntry> &entries, const PrivateEntry &entry,
                             std::optional<size_t> replacing)
{
    if (entry.isNetwork() && coversGlobalMarker(entry))
        return PrivateEdit::RefusedGlobalMarker;
    for (size_t i = 0; i < entries.size(); ++i) {
        // The row being replaced is no rival, so confirming it unchanged is accepted.
        if (replacing && *replacing == i)
            continue;
        if (entries[i] == entry)
            return PrivateEdit::Duplicate;
    }
    return PrivateEdit::Accepted;
}

PrivateEdit checkPrivateName(const std::vector<PrivateEntry> &entries, const RcString &pattern,
                             std::optional<size_t> replacing)
{
    if (pattern.empty())
        return PrivateEdit::Empty;
    return checkPrivateEdit(entries, PrivateEntry::hostName(pattern), replacing);
}

bool acceptPrivateEdit(Prompter &prompter, const std::vector<PrivateEntry> &entries,
                       const PrivateEntry &entry, std::optional<size_t> replacing)
{
    PrivateEdit result = checkPrivateEdit(entries, entry, replacing);
    // Only this refusal shows a box; a duplicate just returns false.
    if (result == PrivateEdit::RefusedGlobalMarker)
        prompter.error(sj("エラー"), sj("1.0.0.0 をプライベートと見なすことは出来ません。"));
    return result == PrivateEdit::Accepted;
}

void sortPrivateEntries(std::vector<PrivateEntry> &entries)
{
    // Networks with the same address compare equal whatever their masks, and the stable sort keeps
    // them in their given order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PrivateEntry &a, const PrivateEntry &b) {
                         if (a.isNetwork() != b.isNetwork())
                             return a.isNetwork();
                         if (a.isNetwork())
                             return a.address < b.address;
                         return RcString::compare(a.name, b.name) < 0;
                     });
}

std::array<RcString, 3> privateEntryColumns(const PrivateEntry &entry)
{
    if (entry.isNetwork())
        return {dottedQuad(entry.address), dottedQuad(entry.mask), DashValue()};
    return {DashValue(), DashValue(), entry.name};
}

} // namespace bv
