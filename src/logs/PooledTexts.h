#pragma once

#include "foundation/StringPool.h"
#include "logs/LineParser.h"

namespace bv {

// The texts of parsed records that are kept in bulk, from two pools: the short, much repeated
// ones (server, user, protocol, agent, host name), and the requests and referers, which repeat
// less. Equal texts share one buffer, so a day or a counting pass keeps a fraction of the
// allocations (and frees) a copy per field would cost, and the classification can recognise
// equal texts by their buffer. Both pools stop growing at a fixed size, so unique texts cost no
// more than without them.
class PooledTexts final : public FieldTexts
{
public:
    static constexpr size_t kLongEntries = size_t(1) << 20;

    RcString text(Field field, const char *bytes, size_t length) override
    {
        return (field == Request || field == Referer ? m_long : m_short).text(bytes, length);
    }
    // Forgets the pooled texts; records that hold them keep theirs.
    void clear()
    {
        m_short.clear();
        m_long.clear();
    }

private:
    StringPool m_short;
    StringPool m_long{kLongEntries};
};

} // namespace bv
