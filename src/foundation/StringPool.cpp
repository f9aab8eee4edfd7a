/*
 * Hashes texts and keeps one buffer per distinct value up to the entry limit; past it, pooled
 * texts are still found, while new ones stay unpooled.
 */
#include "foundation/StringPool.h"

#include <cstdint>
#include <cstring>

namespace bv {

size_t textHash(std::string_view text) noexcept
{
    const char *p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    // The last 0 to 7 bytes go into a zeroed word; the length in the seed keeps "a" distinct from
    // "a" plus a NUL byte.
    uint64_t w = 0;
    if (n)
        std::memcpy(&w, p, n);
    h = (h ^ w) * 0x94D049BB133111EBull;
    return static_cast<size_t>(h ^ (h >> 31));
}

void StringPool::share(RcString &text)
{
    // The thread's shared "-" and the empty text are shared already.
    if (text.empty() || text.sharesBufferWith(DashValue()))
        return;
    const std::string_view view = text.view();
    const uint64_t hash = textHash(view);
    if (RcString *pooled =
            m_texts.find(hash, [&](const RcString &t) { return t.view() == view; })) {
        // Taking the pooled handle drops this one's count on its duplicate buffer, which is freed
        // if no other handle holds it.
        if (!text.sharesBufferWith(*pooled))
            text = *pooled;
    } else if (m_texts.size() < m_maxEntries) {
        m_texts.insert(hash, text);
    }
}

RcString StringPool::text(const char *bytes, size_t length, uint64_t hash)
{
    if (length == 0)
        return RcString();
    const std::string_view view(bytes, length);
    if (RcString *pooled = m_texts.find(hash, [&](const RcString &t) { return t.view() == view; }))
        return *pooled;
    RcString text(view);
    if (m_texts.size() < m_maxEntries)
        m_texts.insert(hash, text);
    return text;
}

} // namespace bv
