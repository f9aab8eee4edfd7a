#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bv {

// An insert-only hash table with open addressing, for the caches of the counting pass and the
// classification, which look up millions of times per pass. Each slot keeps its hash, so a
// probe compares keys only on equal hashes and growing never hashes a key again (the standard
// unordered containers hash every key of a bucket chain again when the hasher is not cached).
template <class Entry> class FlatTable
{
public:
    // The slot of `hash` for which equal(entry) holds, or null.
    template <class Equal> Entry *find(uint64_t hash, Equal &&equal)
    {
        if (m_slots.empty())
            return nullptr;
        const uint64_t h = normalised(hash);
        for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            Slot &s = m_slots[i];
            if (s.hash == 0)
                return nullptr;
            if (s.hash == h && equal(s.entry))
                return &s.entry;
        }
    }

    // Asks the processor to fetch the first slot of `hash`, for a find a little later.
    void prefetch(uint64_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[normalised(hash) & m_mask]);
    }

    // Adds an entry that find did not find; returns it where it stands now.
    Entry &insert(uint64_t hash, Entry entry)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        const uint64_t h = normalised(hash);
        size_t i = h & m_mask;
        while (m_slots[i].hash != 0)
            i = (i + 1) & m_mask;
        m_slots[i].hash = h;
        m_slots[i].entry = std::move(entry);
        ++m_size;
        return m_slots[i].entry;
    }

    // Calls f(hash, entry) for every entry, in slot order.
    template <class F> void forEach(F &&f) const
    {
        for (const Slot &s : m_slots)
            if (s.hash != 0)
                f(s.hash, s.entry);
    }

    size_t size() const { return m_size; }
    void clear()
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_size = 0;
        m_mask = 0;
    }

private:
    struct Slot
    {
        uint64_t hash = 0; // 0: empty
        Entry entry{};
    };

    static uint64_t normalised(uint64_t hash) { return hash ? hash : 1; }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const size_t capacity = old.empty() ? 1024 : old.size() * 2;
        m_slots = std::vector<Slot>(capacity); // entries need not be copyable
        m_mask = capacity - 1;
        for (Slot &s : old) {
            if (s.hash == 0)
                continue;
            size_t i = s.hash & m_mask;
            while (m_slots[i].hash != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = std::move(s);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};

} // namespace bv
