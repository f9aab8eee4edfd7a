/*
 * Holds look-up requests in a ring that starts at m_head and runs for m_count slots, wrapping at
 * m_capacity. Each public operation takes the lock once, and growTo relies on its caller holding
 * it. Head and tail are equal both when the ring is empty and when it is full, so only m_count
 * tells these apart.
 */
#include "hosts/RequestQueue.h"

#include "foundation/FatalError.h"

#include <new>

namespace bv {

void RequestQueue::growTo(size_t needed)
{
    if (needed <= m_capacity)
        return;
    // Doubles until the request fits, then allocates once: from 4,096 slots, a need of 9,010
    // passes 8,192 and gives 16,384.
    size_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
    while (capacity < needed)
        capacity *= 2;
    std::unique_ptr<LookupRequest[]> buffer(new (std::nothrow) LookupRequest[capacity]);
    // Thrown before any member changes, so the queued requests stay as they were.
    if (!buffer)
        throw OutOfMemory;
    // slot() still wraps at the old capacity here, so m_capacity and m_head may change only after
    // this loop.
    for (size_t i = 0; i < m_count; ++i)
        buffer[i] = std::move(m_buffer[slot(i)]);
    m_buffer.swap(buffer);
    m_capacity = capacity;
    m_head = 0;
    m_tail = m_count % m_capacity;
}

void RequestQueue::push(LookupRequest request)
{
    std::lock_guard guard(m_lock);
    growTo(m_count + 1);
    m_buffer[m_tail] = std::move(request);
    m_tail = (m_tail + 1) % m_capacity;
    ++m_count;
}

void RequestQueue::pushUrgent(LookupRequest request)
{
    std::lock_guard guard(m_lock);
    // Must precede the modulo below, as the capacity is 0 before the first push.
    growTo(m_count + 1);
    // Adding the capacity first keeps the unsigned value from wrapping below zero: head 0 of 4,096
    // steps back to 4,095.
    m_head = (m_head + m_capacity - 1) % m_capacity;
    m_buffer[m_head] = std::move(request);
    ++m_count;
}

bool RequestQueue::pushUnlessQueued(LookupRequest request)
{
    std::lock_guard guard(m_lock);
    // Search and append share one lock, so no equal request can slip in between them. The cost
    // grows with the queue's length.
    for (size_t i = 0; i < m_count; ++i) {
        const LookupRequest &r = m_buffer[slot(i)];
        if (r.sink == request.sink && r.host == request.host)
            return false;
    }
    growTo(m_count + 1);
    m_buffer[m_tail] = std::move(request);
    m_tail = (m_tail + 1) % m_capacity;
    ++m_count;
    return true;
}

bool RequestQueue::pop(LookupRequest &out)
{
    std::lock_guard guard(m_lock);
    if (m_count == 0)
        return false;
    out = std::move(m_buffer[m_head]);
    // Resets the slot so that it keeps neither sink nor host of a request already taken.
    m_buffer[m_head] = LookupRequest();
    m_head = (m_head + 1) % m_capacity;
    --m_count;
    return true;
}

void RequestQueue::clear()
{
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < m_count; ++i)
        m_buffer[slot(i)] = LookupRequest();
    // The buffer and its capacity stay for later pushes.
    m_head = m_tail = m_count = 0;
}

void RequestQueue::reserveMore(size_t more)
{
    std::lock_guard guard(m_lock);
    growTo(m_count + more);
}

bool RequestQueue::contains(const HostNotifications *sink, const HostKey &host) const
{
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < m_count; ++i) {
        const LookupRequest &r = m_buffer[slot(i)];
        if (r.sink == sink && r.host == host)
            return true;
    }
    return false;
}

size_t RequestQueue::size() const
{
    std::lock_guard guard(m_lock);
    return m_count;
}

size_t RequestQueue::capacity() const
{
    std::lock_guard guard(m_lock);
    return m_capacity;
}

} // namespace bv
