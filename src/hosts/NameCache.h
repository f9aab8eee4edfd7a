#pragma once

#include "hosts/HostKey.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace bv {

// Names found in this run: the resolved name, or the host's own text when the look-up failed.
// Filled for the whole run and never emptied; every operation takes the cache's own lock.
class NameCache
{
public:
    using Map = std::map<HostKey, RcString>;

    // The text stored for the host; empty when there is none.
    RcString find(const HostKey &key) const;
    // Stores the text, replacing any text there.
    void store(const HostKey &key, const RcString &text);
    // The first key, in key order, whose text equals the given text byte for byte.
    std::optional<HostKey> findByText(std::string_view text) const;
    bool empty() const;
    size_t size() const;
    // Runs f over the whole map while holding the lock (f must not call back into the cache).
    void visit(const std::function<void(const Map &)> &f) const;

private:
    mutable std::mutex m_lock;
    Map m_map;
};

} // namespace bv
