#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"

#include <mutex>
#include <optional>
#include <vector>

namespace bv {

// One row of the host name database file.
struct HostRow
{
    Ipv4Address address = kNoAddress;
    RcString name;
};

// The rows read from the host name database file, in ascending address order; guarded by its
// own lock. Known names are found by binary search on the address.
class HostDatabase
{
public:
    // Replaces the rows; they are sorted stably by address and only the first row of each
    // address is kept, so that a file edited by hand still answers every look-up.
    void replace(std::vector<HostRow> rows);
    void clear();
    // The name stored for the address; empty when there is none.
    RcString find(Ipv4Address address) const;
    // The first row whose name equals the text byte for byte.
    std::optional<HostRow> findByName(std::string_view name) const;
    std::vector<HostRow> rows() const;
    size_t size() const;
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex m_lock;
    std::vector<HostRow> m_rows;
};

} // namespace bv
