#pragma once

#include "foundation/FlatTable.h"
#include "foundation/RcString.h"

#include <cstddef>
#include <string_view>

namespace bv {

// A fast hash of bytes, eight at a time (for the caches of the counting and classification).
size_t textHash(std::string_view text) noexcept;

// Shares one buffer among equal texts of the kept records. Servers, users, protocols and agents
// repeat on nearly every line, so the kept records need a fraction of the memory they would
// take with a copy each. The pool stops growing at a fixed size, so a log of unique agents
// costs no more than without it.
class StringPool
{
public:
    static constexpr size_t kMaxEntries = 1 << 16;
    explicit StringPool(size_t maxEntries = kMaxEntries) : m_maxEntries(maxEntries) {}

    void share(RcString &text);
    // The pooled text equal to the bytes, or a new one (pooled while there is room).
    RcString text(const char *bytes, size_t length)
    {
        return text(bytes, length, textHash({bytes, length}));
    }
    // The same, for bytes whose textHash is known.
    RcString text(const char *bytes, size_t length, uint64_t hash);
    void clear() { m_texts.clear(); }

private:
    size_t m_maxEntries;
    FlatTable<RcString> m_texts;
};

} // namespace bv
