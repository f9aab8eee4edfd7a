#pragma once

#include "foundation/CopyCredit.h"
#include "foundation/FlatTable.h"
#include "foundation/SharedStringPool.h"
#include "foundation/StringPool.h"
#include "logs/LineParser.h"
#include "logs/PooledTexts.h"

#include <cstddef>

namespace bv {

// The pools of PooledTexts (the few short repeated texts, host names, requests and referers)
// for several threads that parse at once: equal texts of all their records share one buffer.
class SharedTexts
{
public:
    SharedStringPool &poolOf(FieldTexts::Field field)
    {
        return poolForField(field, m_short, m_hosts, m_long);
    }
    // Forgets the pooled texts; records that hold them keep theirs.
    void clear()
    {
        m_short.clear();
        m_hosts.clear();
        m_long.clear();
    }

private:
    SharedStringPool m_short{StringPool::kMaxEntries};
    SharedStringPool m_hosts{StringPool::kMaxEntries};
    SharedStringPool m_long{PooledTexts::kLongEntries};
};

// One thread's way to the shared pools. The texts it got are kept in tables of its own, each
// with a copy credit, so a text the thread has seen costs neither a shard's lock nor an atomic
// add on the text's count (the server, protocol and agent texts repeat on nearly every line, on
// every thread). A table that grows past its limit starts again.
class ThreadTexts final : public FieldTexts
{
public:
    explicit ThreadTexts(SharedTexts &shared) : m_shared(shared) {}

    RcString text(Field field, const char *bytes, size_t length) override;

private:
    struct Local
    {
        explicit Local(size_t most) : limit(most) {}
        FlatTable<CopyCredit> texts;
        size_t limit;
    };
    Local &localOf(Field field) { return poolForField(field, m_short, m_hosts, m_long); }

    SharedTexts &m_shared;
    Local m_short{4096};
    Local m_hosts{16384};
    Local m_long{16384};
};

} // namespace bv
