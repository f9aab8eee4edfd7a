#pragma once

#include "foundation/LockedArray.h"
#include "foundation/RcString.h"
#include "hosts/HostKey.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

class ProfileFile;
class Prompter;

// One entry of the private list: a network (address and mask, no name) or a host name pattern
// (address and mask unused).
struct PrivateEntry
{
    Ipv4Address address = 0;
    Ipv4Address mask = kNoAddress;
    RcString name;

    static PrivateEntry network(Ipv4Address address, Ipv4Address mask = kNoAddress)
    {
        return PrivateEntry{address, mask, RcString()};
    }
    static PrivateEntry hostName(const RcString &pattern) { return {0, kNoAddress, pattern}; }

    bool isNetwork() const { return name.empty(); }

    friend bool operator==(const PrivateEntry &a, const PrivateEntry &b) noexcept
    {
        if (a.isNetwork() != b.isNetwork())
            return false;
        return a.isNetwork() ? a.address == b.address && a.mask == b.mask : a.name == b.name;
    }
};

// The stored form of an entry: "192.0.2.0 255.255.255.0" for a network, the pattern for a name.
RcString privateEntryText(const PrivateEntry &entry);
// An entry from its stored form: word 0 read as a host gives a network entry (word 1, when
// present, is its mask; a word 1 that is no address gives 255.255.255.255) or a host name
// entry. Nothing for an empty value.
std::optional<PrivateEntry> parsePrivateEntry(std::string_view text);

// True for 127.0.0.1, 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16.
bool isBuiltinPrivate(Ipv4Address address);

// An unchanging copy of the private list, whose tests take no lock: a counting pass asks one
// per record from several threads.
class PrivateSnapshot
{
public:
    explicit PrivateSnapshot(std::vector<PrivateEntry> entries);

    bool isPrivateAddress(Ipv4Address address) const;
    bool isPrivateName(std::string_view name) const;
    // As PrivateList::isPrivateHost for HostKey(address, name).
    bool isPrivateHost(Ipv4Address address, std::string_view name) const;

private:
    std::vector<PrivateEntry> m_networks, m_names;
};

// The addresses and host names that count as "Private" rather than "Global", in stored order,
// with the container's own lock.
class PrivateList
{
public:
    // The program's list.
    static PrivateList &instance();

    // 1.0.0.0 never is (the statistics use it for their Global cells); otherwise the built-in
    // blocks and every network entry count.
    bool isPrivateAddress(Ipv4Address address) const;
    // A match of some host name pattern; malformed patterns match nothing.
    bool isPrivateName(std::string_view name) const;
    // By the address for an address host (a resolved name is never tested), else by the name.
    bool isPrivateHost(const HostKey &host) const;

    void add(const PrivateEntry &entry) { m_entries.append(entry); }
    // Removes the first entry equal to the host: for an address the network entry with this
    // address and mask 255.255.255.255, for a name the entry whose pattern is exactly it.
    bool remove(const HostKey &host);
    void assign(const std::vector<PrivateEntry> &entries);
    void clear() { m_entries.clear(); }
    std::vector<PrivateEntry> entries() const { return m_entries.snapshot(); }
    // The list as it stands now, for tests that must not wait for each other.
    std::shared_ptr<const PrivateSnapshot> snapshot() const
    {
        return std::make_shared<const PrivateSnapshot>(entries());
    }

    // Replaces the list by section Private of the viewer settings file.
    void load(const ProfileFile &viewerSettings);

private:
    LockedArray<PrivateEntry> m_entries;
};

// The program's list, as the rest of the system calls it.
bool isPrivateAddress(Ipv4Address address);
bool isPrivateName(std::string_view name);
bool isPrivateHost(const HostKey &host);
void loadPrivateList(const ProfileFile &viewerSettings);
void addPrivate(const PrivateEntry &entry);
void removePrivate(const HostKey &host);
// Writes the entries in the given order as keys 1 … n, then nPrivate = n.
void savePrivateList(ProfileFile &viewerSettings, const std::vector<PrivateEntry> &entries);

// The entries without those that others cover: a host name pattern that matches another
// pattern's text removes that entry; a network inside another network goes. Network
// addresses are first cut to their masks. Networks and names are never compared.
std::vector<PrivateEntry> tidyPrivateList(std::vector<PrivateEntry> entries);

// Rules of the settings page that edits the list.

// A network that holds 1.0.0.0 (a mask of 0.0.0.0 always does) cannot be private.
bool coversGlobalMarker(const PrivateEntry &entry);
enum class PrivateEdit
{
    Accepted,
    RefusedGlobalMarker,
    Duplicate,
    Empty
};
// Whether the entry may be added (or, with `replacing`, put in place of that row): a network
// that holds 1.0.0.0 is refused and an entry equal to another one is a duplicate.
PrivateEdit checkPrivateEdit(const std::vector<PrivateEntry> &entries, const PrivateEntry &entry,
                             std::optional<size_t> replacing = std::nullopt);
// The text typed for a host name entry: an empty text adds nothing, a text that already is
// the pattern of an entry (exact bytes) is a duplicate.
PrivateEdit checkPrivateName(const std::vector<PrivateEntry> &entries, const RcString &pattern,
                             std::optional<size_t> replacing = std::nullopt);
// The same check with the page's error box for the refused network; true when accepted.
bool acceptPrivateEdit(Prompter &prompter, const std::vector<PrivateEntry> &entries,
                       const PrivateEntry &entry, std::optional<size_t> replacing = std::nullopt);
// The page's order (also the stored order): networks by ascending address, then names by
// ascending bytes.
void sortPrivateEntries(std::vector<PrivateEntry> &entries);
// The page's columns "IP アドレス", "ネットマスク", "（ホスト名）"; "-" where one does not apply.
std::array<RcString, 3> privateEntryColumns(const PrivateEntry &entry);

} // namespace bv
