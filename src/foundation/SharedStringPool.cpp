/*
 * Finds or adds a text under a single hold of its shard's lock, so two threads that bring equal
 * texts cannot both insert one.
 */
#include "foundation/SharedStringPool.h"

#include <string_view>

namespace bv {

RcString SharedStringPool::text(const char *bytes, size_t length, uint64_t hash)
{
    if (length == 0)
        return RcString();
    const std::string_view view(bytes, length);
    Shard &shard = shardOf(hash);
    std::lock_guard<std::mutex> guard(shard.lock);
    if (RcString *pooled =
            shard.texts.find(hash, [&](const RcString &t) { return t.view() == view; }))
        return *pooled;
    RcString text(view);
    // The counter spans every shard but only one is locked, so a place is claimed first and given
    // back when none was left.
    if (m_size.fetch_add(1, std::memory_order_relaxed) < m_maxEntries)
        shard.texts.insert(hash, text);
    else
        m_size.fetch_sub(1, std::memory_order_relaxed);
    return text;
}

void SharedStringPool::clear()
{
    for (Shard &shard : m_shards) {
        std::lock_guard<std::mutex> guard(shard.lock);
        shard.texts.clear();
    }
    m_size.store(0, std::memory_order_relaxed);
}

} // namespace bv
