/*
 * Keeps the names found in this run in one map, plus a set of the keys whose text must not outlive
 * the run. Both are changed together under one lock, so the set holds only keys that are also in
 * the map. The saved views depend on that rule.
 */
#include "hosts/NameCache.h"

namespace bv {

RcString NameCache::find(const HostKey &key) const
{
    std::lock_guard guard(m_lock);
    auto it = m_map.find(key);
    return it == m_map.end() ? RcString() : it->second;
}

void NameCache::store(const HostKey &key, const RcString &text)
{
    std::lock_guard guard(m_lock);
    m_map.insert_or_assign(key, text);
    // A lasting answer lifts an earlier this-run-only mark, so the entry is saved from now on.
    m_thisRunOnly.erase(key);
}

void NameCache::storeForThisRun(const HostKey &key, const RcString &text)
{
    std::lock_guard guard(m_lock);
    m_map.insert_or_assign(key, text);
    m_thisRunOnly.insert(key);
}

size_t NameCache::savedSize() const
{
    std::lock_guard guard(m_lock);
    // Cannot wrap below zero, because each marked key is also in the map.
    return m_map.size() - m_thisRunOnly.size();
}

void NameCache::visitSaved(const std::function<void(const Map &)> &f) const
{
    std::lock_guard guard(m_lock);
    if (m_thisRunOnly.empty()) {
        f(m_map);
        return;
    }
    Map saved;
    // The walk is in key order, so the end is the right insertion hint for each entry.
    for (const auto &entry : m_map)
        if (!m_thisRunOnly.count(entry.first))
            saved.insert(saved.end(), entry);
    f(saved);
}

std::optional<HostKey> NameCache::findByText(std::string_view text) const
{
    std::lock_guard guard(m_lock);
    for (const auto &[key, value] : m_map) {
        if (value.view() == text)
            return key;
    }
    return std::nullopt;
}

bool NameCache::empty() const
{
    std::lock_guard guard(m_lock);
    return m_map.empty();
}

size_t NameCache::size() const
{
    std::lock_guard guard(m_lock);
    return m_map.size();
}

void NameCache::visit(const std::function<void(const Map &)> &f) const
{
    std::lock_guard guard(m_lock);
    f(m_map);
}

} // namespace bv
