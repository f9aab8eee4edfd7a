#pragma once

#include "foundation/FlatTable.h"
#include "foundation/RcString.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace bv {

// StringPool for several threads at once: the table is split by hash into shards with a lock
// each, so threads seldom wait for one another, and equal texts still get one buffer whichever
// thread brings them first. It stops growing at a fixed size, as StringPool does.
class SharedStringPool
{
public:
    static constexpr size_t kShards = 64;
    explicit SharedStringPool(size_t maxEntries) : m_maxEntries(maxEntries) {}

    // The pooled text equal to the bytes (whose textHash is given), or a new one, pooled while
    // there is room.
    RcString text(const char *bytes, size_t length, uint64_t hash);
    size_t size() const { return m_size.load(std::memory_order_relaxed); }
    void clear();

private:
    // A line of its own per shard: a lock taken on one thread does not slow the others'.
    struct alignas(64) Shard
    {
        std::mutex lock;
        FlatTable<RcString> texts;
    };
    // The hash's top bits choose the shard; the table uses its low bits for the slot.
    Shard &shardOf(uint64_t hash) { return m_shards[hash >> 58]; }
    static_assert(kShards == 64);

    size_t m_maxEntries;
    std::atomic<size_t> m_size{0};
    std::array<Shard, kShards> m_shards;
};

} // namespace bv
