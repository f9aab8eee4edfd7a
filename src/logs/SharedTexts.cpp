/*
 * Looks a text up in the thread's own table and turns to the shared pool on a miss, with one hash
 * serving both.
 */
#include "logs/SharedTexts.h"

#include <string_view>

namespace bv {

RcString ThreadTexts::text(Field field, const char *bytes, size_t length)
{
    if (length == 0)
        return RcString();
    const std::string_view view(bytes, length);
    const uint64_t hash = textHash(view);
    Local &local = localOf(field);
    if (CopyCredit *known =
            local.texts.find(hash, [&](const CopyCredit &c) { return c.text().view() == view; }))
        return known->copy();
    // Emptied before the insert, so the table never exceeds its limit.
    if (local.texts.size() >= local.limit)
        local.texts.clear();
    return local.texts.insert(hash, CopyCredit(m_shared.poolOf(field).text(bytes, length, hash)))
        .copy();
}

} // namespace bv
