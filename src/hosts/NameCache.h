#pragma once

#include "hosts/HostKey.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace bv {

// Names found in this run: the resolved name, or the host's own text when the look-up failed.
// Filled for the whole run and never emptied; every operation takes the cache's own lock.
// A failure that only means "no answer now" (no network) is kept for this run only: it is not
// saved in the host name database, so a later run asks again.
class NameCache
{
public:
    using Map = std::map<HostKey, RcString>;

    // The text stored for the host; empty when there is none.
    RcString find(const HostKey &key) const;
    // Stores the text, replacing any text there.
    void store(const HostKey &key, const RcString &text);
    // Stores the text for this run only (see above).
    void storeForThisRun(const HostKey &key, const RcString &text);
    // The first key, in key order, whose text equals the given text byte for byte.
    std::optional<HostKey> findByText(std::string_view text) const;
    bool empty() const;
    size_t size() const;
    // Runs f over the whole map while holding the lock (f must not call back into the cache).
    void visit(const std::function<void(const Map &)> &f) const;
    // The same over the entries that outlive the run (those stored with store()).
    void visitSaved(const std::function<void(const Map &)> &f) const;
    // The number of those entries.
    size_t savedSize() const;

private:
    mutable std::mutex m_lock;
    Map m_map;
    std::set<HostKey> m_thisRunOnly;
};

} // namespace bv
