#pragma once

#include "foundation/FatalError.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace bv {

// A growable array with its own lock. Every operation holds the lock for its whole duration and
// calls nothing outside, so locks of different containers never nest. Capacity grows to 16 on
// the first append and doubles after that.
//
// Elements are handed out as copies: a reference could be moved by a concurrent append.
// Types that carry extra counters beside the elements derive from this one and guard them with
// lockGuard().
template <typename T> class LockedArray
{
public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    LockedArray() = default;
    LockedArray(const LockedArray &other)
    {
        std::lock_guard lock(other.m_mutex);
        m_items = other.m_items;
    }
    LockedArray &operator=(const LockedArray &other)
    {
        if (this != &other) {
            std::vector<T> items = other.snapshot();
            std::lock_guard lock(m_mutex);
            m_items = std::move(items);
        }
        return *this;
    }

    // Appends the element and returns its slot.
    size_t append(T item)
    {
        std::lock_guard lock(m_mutex);
        growForOne();
        m_items.push_back(std::move(item));
        return m_items.size() - 1;
    }

    size_t size() const
    {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }
    bool empty() const { return size() == 0; }
    size_t capacity() const
    {
        std::lock_guard lock(m_mutex);
        return m_items.capacity();
    }

    // The element at the slot; the caller keeps index < size().
    T at(size_t index) const
    {
        std::lock_guard lock(m_mutex);
        return m_items[index];
    }
    // The element at the slot, or nothing when the slot is out of range.
    std::optional<T> tryAt(size_t index) const
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_items.size())
            return std::nullopt;
        return m_items[index];
    }
    bool set(size_t index, T item)
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_items.size())
            return false;
        m_items[index] = std::move(item);
        return true;
    }

    // Linear scan with the element type's equality (for RcString: length, then bytes).
    template <typename U> size_t find(const U &value) const
    {
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i] == value)
                return i;
        }
        return kNotFound;
    }
    template <typename U> bool contains(const U &value) const { return find(value) != kNotFound; }

    bool removeAt(size_t index)
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_items.size())
            return false;
        m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
        return true;
    }
    bool insertAt(size_t index, T item)
    {
        std::lock_guard lock(m_mutex);
        if (index > m_items.size())
            return false;
        growForOne();
        m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(index), std::move(item));
        return true;
    }
    // Keeps the first `count` elements.
    void truncate(size_t count)
    {
        std::lock_guard lock(m_mutex);
        if (count < m_items.size())
            m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(count), m_items.end());
    }
    // Drops every element and the storage.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        std::vector<T>().swap(m_items);
    }

    // Sorts under the lock; the comparison must not touch other containers.
    template <typename Less> void sort(Less less, bool stable = false)
    {
        std::lock_guard lock(m_mutex);
        if (stable)
            std::stable_sort(m_items.begin(), m_items.end(), less);
        else
            std::sort(m_items.begin(), m_items.end(), less);
    }

    // A copy of every element, in order.
    std::vector<T> snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return m_items;
    }
    // Runs fn over the elements (as a const vector) under the lock, for bulk reads without a
    // copy. fn must not touch other containers.
    template <typename Fn> decltype(auto) withItems(Fn &&fn) const
    {
        std::lock_guard lock(m_mutex);
        return std::forward<Fn>(fn)(static_cast<const std::vector<T> &>(m_items));
    }
    // The same with write access; fn must keep the elements' slots meaningful to callers.
    template <typename Fn> decltype(auto) withItemsMutable(Fn &&fn)
    {
        std::lock_guard lock(m_mutex);
        return std::forward<Fn>(fn)(m_items);
    }

protected:
    std::unique_lock<std::mutex> lockGuard() const { return std::unique_lock(m_mutex); }

private:
    void growForOne()
    {
        if (m_items.size() < m_items.capacity())
            return;
        size_t cap = m_items.capacity();
        try {
            m_items.reserve(cap == 0 ? 16 : cap * 2);
        } catch (const std::bad_alloc &) {
            throw OutOfMemory;
        } catch (const std::length_error &) {
            throw OutOfMemory;
        }
    }

    mutable std::mutex m_mutex;
    std::vector<T> m_items;
};

} // namespace bv
