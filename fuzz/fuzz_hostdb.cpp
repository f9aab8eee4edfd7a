// Arbitrary bytes as the host name database, merged with names found in a run and written: the
// file read again is in ascending address order with one row per address, holds every name of
// the run that can be written, keeps every row of the file it replaced (unless the run has a
// name for that address), and carries no blank or control byte in a name.
#include "FuzzSupport.h"
#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"

#include <cstdint>
#include <map>
#include <string>

namespace {

using bv::fuzz::check;

class NoResolver final : public bv::Resolver
{
public:
    bv::LookupAnswer reverseLookup(bv::Ipv4Address, char *buffer, size_t) override
    {
        buffer[0] = '\0';
        return bv::LookupAnswer::NoName;
    }
};

bool writable(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= 0x20)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string fileBytes = bv::fuzz::nextPiece(rest);
    const std::string cacheBytes = bv::fuzz::nextPiece(rest);
    const bool readAtStart = !rest.empty() && (rest[0] & 1);
    const std::string path = bv::fuzz::scratchFile("brisvane.nsdb");
    bv::fuzz::writeFile(path, fileBytes);

    std::vector<bv::HostRow> before;
    check(bv::readHostRows(path, before), "the file reads");
    std::map<bv::Ipv4Address, std::string> first; // the first row of each address counts
    for (const bv::HostRow &row : before)
        if (row.address != bv::kNoAddress)
            first.emplace(row.address, row.name.str());

    NoResolver resolver;
    bv::Hosts hosts(resolver);
    if (readAtStart)
        bv::readHostDatabase(hosts, path);
    // The run's names: the rows of the second piece, stored in the cache.
    std::vector<bv::HostRow> found;
    const std::string cachePath = bv::fuzz::scratchFile("cache.txt");
    bv::fuzz::writeFile(cachePath, cacheBytes);
    bv::readHostRows(cachePath, found);
    bool anyStored = false;
    std::map<bv::Ipv4Address, std::string> cache; // the last name stored for each address
    for (const bv::HostRow &row : found) {
        hosts.nameCache().store(bv::HostKey(row.address), row.name);
        anyStored = true;
        if (row.address != bv::kNoAddress)
            cache[row.address] = row.name.str();
    }
    // A name of the run wins when it can be written; else the file's row stays.
    std::map<bv::Ipv4Address, std::string> expected;
    for (const auto &[address, name] : first)
        if (writable(name))
            expected[address] = name;
    for (const auto &[address, name] : cache)
        if (writable(name))
            expected[address] = name;

    const bv::HostDatabaseWrite result = bv::writeHostDatabase(hosts, path);
    check(result != bv::HostDatabaseWrite::Failed, "a readable file is replaced");
    const bool written = result == bv::HostDatabaseWrite::Written;
    check(written == anyStored, "written exactly when the run found names");
    if (!written)
        return 0;
    std::vector<bv::HostRow> after;
    check(bv::readHostRows(path, after), "the written file reads");
    check(after.size() == expected.size(), "one row per address");
    auto want = expected.begin();
    for (const bv::HostRow &row : after) {
        check(want != expected.end() && row.address == want->first, "rows in address order");
        check(row.name.view() == want->second, "the run's name, else the file's");
        ++want;
    }
    return 0;
}
