#pragma once

#include "foundation/StringPool.h"
#include "logs/LineParser.h"

#include <utility>

namespace bv {

// The texts of parsed records that are kept in bulk, from three pools: the few, much repeated
// ones (server, user, protocol, agent), whose table stays in the processor's nearest cache; host
// names; and the requests and referers, which repeat less. Equal texts share one buffer, so a
// day or a counting pass keeps a fraction of the allocations (and frees) a copy per field would
// cost, and the classification can recognise equal texts by their buffer. The pools stop
// growing at a fixed size, so unique texts cost no more than without them.
class PooledTexts final : public FieldTexts
{
public:
    static constexpr size_t kLongEntries = size_t(1) << 20;

    RcString text(Field field, const char *bytes, size_t length) override
    {
        return poolOf(field).text(bytes, length);
    }
    // The same, for bytes whose textHash is known.
    RcString text(Field field, const char *bytes, size_t length, uint64_t hash)
    {
        return poolOf(field).text(bytes, length, hash);
    }
    // Fetches the table slot of a text that will be asked for soon.
    void prefetch(Field field, uint64_t hash) const { poolOf(field).prefetch(hash); }
    // Forgets the pooled texts; records that hold them keep theirs.
    void clear()
    {
        m_short.clear();
        m_hosts.clear();
        m_long.clear();
    }

private:
    StringPool &poolOf(Field field)
    {
        return const_cast<StringPool &>(std::as_const(*this).poolOf(field));
    }
    const StringPool &poolOf(Field field) const
    {
        switch (field) {
        case Request:
        case Referer:
            return m_long;
        case HostName:
            return m_hosts;
        default:
            return m_short;
        }
    }

    StringPool m_short;
    StringPool m_hosts;
    StringPool m_long{kLongEntries};
};

} // namespace bv
