#pragma once

#include "hosts/HostKey.h"

#include <memory>
#include <mutex>

namespace bv {

class HostNotifications;

// One queued look-up: the window to tell and the host.
struct LookupRequest
{
    HostNotifications *sink = nullptr;
    HostKey host;
};

// Ring buffer of look-up requests with its own lock. The first buffer holds 4,096 requests;
// a push that finds it full moves the requests, in queue order, into one twice as large.
class RequestQueue
{
public:
    static constexpr size_t kFirstCapacity = 4096;

    // Appends at the tail.
    void push(LookupRequest request);
    // Inserts at the head, so it is taken next.
    void pushUrgent(LookupRequest request);
    // Appends unless an equal request (same sink, equal host) is already queued; true when
    // pushed.
    bool pushUnlessQueued(LookupRequest request);
    // Takes the request at the head; false when the queue is empty.
    bool pop(LookupRequest &out);
    void clear();
    // Grows the buffer once so that `more` further requests fit.
    void reserveMore(size_t more);
    bool contains(const HostNotifications *sink, const HostKey &host) const;

    size_t size() const;
    size_t capacity() const;

private:
    void growTo(size_t needed);
    size_t slot(size_t index) const { return (m_head + index) % m_capacity; }

    mutable std::mutex m_lock;
    std::unique_ptr<LookupRequest[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_head = 0; // next to take
    size_t m_tail = 0; // next free
    size_t m_count = 0;
};

} // namespace bv
