#pragma once

#include "foundation/StringPool.h"
#include "logs/LineParser.h"

namespace bv {

// Which of the three pools a field's texts go to: the few, much repeated texts; host names; the
// requests and referers, which repeat least.
template <class Pool>
Pool &poolForField(FieldTexts::Field field, Pool &few, Pool &hosts, Pool &requests)
{
    switch (field) {
    case FieldTexts::Request:
    case FieldTexts::Referer:
        return requests;
    case FieldTexts::HostName:
        return hosts;
    default:
        return few;
    }
}

// The texts of parsed records that are kept in bulk, from three pools: the few, much repeated
// ones (server, user, protocol, agent), whose table stays in the processor's nearest cache; host
// names; and the requests and referers, which repeat less. Equal texts share one buffer, so a
// day keeps a fraction of the allocations (and frees) a copy per field would
// cost. The pools stop growing at a fixed size, so unique texts cost no more than without them.
// (The counting pass uses SharedTexts, the same pools for several threads.)
class PooledTexts final : public FieldTexts
{
public:
    static constexpr size_t kLongEntries = size_t(1) << 20;

    RcString text(Field field, const char *bytes, size_t length) override
    {
        return poolOf(field).text(bytes, length);
    }
    // Forgets the pooled texts; records that hold them keep theirs.
    void clear()
    {
        m_short.clear();
        m_hosts.clear();
        m_long.clear();
    }

private:
    StringPool &poolOf(Field field) { return poolForField(field, m_short, m_hosts, m_long); }

    StringPool m_short;
    StringPool m_hosts;
    StringPool m_long{kLongEntries};
};

} // namespace bv
