#pragma once

#include "foundation/RcString.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace bv {

// Keys in unsigned byte order, case-sensitive (the order of RcString::compare).
struct RcStringLess
{
    bool operator()(const RcString &a, const RcString &b) const noexcept
    {
        return RcString::compare(a, b) < 0;
    }
};

// An ordered map from strings to values with its own lock (a balanced tree underneath). Every
// operation holds the lock for its whole duration and hands out copies, so it can be shared
// between threads; callbacks run under the lock and must not touch other containers.
template <typename V> class StringMap
{
public:
    StringMap() = default;
    StringMap(const StringMap &other)
    {
        std::lock_guard lock(other.m_mutex);
        m_map = other.m_map;
    }
    StringMap &operator=(const StringMap &other)
    {
        if (this != &other) {
            auto copy = other.copyMap();
            std::lock_guard lock(m_mutex);
            m_map = std::move(copy);
        }
        return *this;
    }

    // The value of the key, or nothing.
    std::optional<V> lookup(const RcString &key) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_map.find(key);
        if (it == m_map.end())
            return std::nullopt;
        return it->second;
    }
    bool contains(const RcString &key) const
    {
        std::lock_guard lock(m_mutex);
        return m_map.find(key) != m_map.end();
    }
    // The value of the key; a missing key is inserted first with an empty value. `inserted`
    // (when given) tells which happened.
    V findOrInsert(const RcString &key, bool *inserted = nullptr)
    {
        std::lock_guard lock(m_mutex);
        auto [it, fresh] = m_map.try_emplace(key);
        if (inserted)
            *inserted = fresh;
        return it->second;
    }
    // Finds or inserts the key and lets fn change its value in place.
    template <typename Fn> void update(const RcString &key, Fn &&fn)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_map.try_emplace(key).first;
        std::forward<Fn>(fn)(it->second);
    }
    void set(const RcString &key, V value)
    {
        std::lock_guard lock(m_mutex);
        m_map.insert_or_assign(key, std::move(value));
    }
    bool erase(const RcString &key)
    {
        std::lock_guard lock(m_mutex);
        return m_map.erase(key) > 0;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_map.clear();
    }
    size_t size() const
    {
        std::lock_guard lock(m_mutex);
        return m_map.size();
    }
    bool empty() const { return size() == 0; }

    // Every (key, value) in key order.
    std::vector<std::pair<RcString, V>> entries() const
    {
        std::lock_guard lock(m_mutex);
        return std::vector<std::pair<RcString, V>>(m_map.begin(), m_map.end());
    }
    // Runs fn(key, value) over the entries in key order under the lock.
    template <typename Fn> void forEach(Fn &&fn) const
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[key, value] : m_map)
            fn(key, value);
    }

private:
    std::map<RcString, V, RcStringLess> copyMap() const
    {
        std::lock_guard lock(m_mutex);
        return m_map;
    }

    mutable std::mutex m_mutex;
    std::map<RcString, V, RcStringLess> m_map;
};

} // namespace bv
