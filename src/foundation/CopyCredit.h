#pragma once

#include "foundation/RcString.h"

#include <cstdint>
#include <utility>

namespace bv {

// Copies of one text made many times over by one thread, against counts its buffer took ahead
// in bulk: one atomic add per kBatch copies instead of one per copy. When several threads copy
// the same few texts, each add would wait for the cache line another processor wrote last. The
// counts not used are given back when the credit goes, so every copy is counted as usual and
// may go at any time on any thread.
class CopyCredit
{
public:
    static constexpr int32_t kBatch = 256;

    CopyCredit() = default;
    explicit CopyCredit(RcString text) : m_text(std::move(text)) {}
    CopyCredit(CopyCredit &&other) noexcept
        : m_text(std::move(other.m_text)), m_left(std::exchange(other.m_left, 0))
    {
    }
    CopyCredit &operator=(CopyCredit &&other) noexcept
    {
        if (this != &other) {
            giveBack();
            m_text = std::move(other.m_text);
            m_left = std::exchange(other.m_left, 0);
        }
        return *this;
    }
    CopyCredit(const CopyCredit &) = delete;
    CopyCredit &operator=(const CopyCredit &) = delete;
    ~CopyCredit() { giveBack(); }

    const RcString &text() const { return m_text; }

    RcString copy()
    {
        if (m_left == 0) {
            if (!m_text.addCounts(kBatch))
                return m_text; // not counted: an ordinary copy
            m_left = kBatch;
        }
        --m_left;
        return m_text.uncountedHandle();
    }

private:
    void giveBack() noexcept
    {
        // The credit's own handle keeps the buffer, so giving back never frees it.
        if (m_left != 0)
            m_text.addCounts(-std::exchange(m_left, 0));
    }

    RcString m_text;
    int32_t m_left = 0; // counts taken and not yet handed out
};

} // namespace bv
