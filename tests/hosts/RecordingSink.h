#pragma once

#include "hosts/HostNotifications.h"
#include "support/Deadline.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace bv::test {

// Collects what the workers announce; tests wait for a number of notifications. Declare it
// before the Hosts that tells it, so the workers end before it goes.
class RecordingSink : public HostNotifications
{
public:
    void hostResolved(const HostResolved &note) override
    {
        std::lock_guard g(m_lock);
        m_notes.push_back(note);
        m_cv.notify_all();
    }
    void lookupWorkerFailed() override
    {
        std::lock_guard g(m_lock);
        ++m_failures;
        m_cv.notify_all();
    }
    // False when the count was not reached within the deadline.
    [[nodiscard]] bool waitForNotes(size_t count)
    {
        std::unique_lock g(m_lock);
        return m_cv.wait_for(g, kWaitDeadline, [&] { return m_notes.size() >= count; });
    }
    [[nodiscard]] bool waitForFailures(int count)
    {
        std::unique_lock g(m_lock);
        return m_cv.wait_for(g, kWaitDeadline, [&] { return m_failures >= count; });
    }
    std::vector<HostResolved> notes() const
    {
        std::lock_guard g(m_lock);
        return m_notes;
    }
    std::vector<Ipv4Address> addresses() const
    {
        std::lock_guard g(m_lock);
        std::vector<Ipv4Address> out;
        for (const auto &n : m_notes)
            out.push_back(n.address);
        return out;
    }
    int failures() const
    {
        std::lock_guard g(m_lock);
        return m_failures;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<HostResolved> m_notes;
    int m_failures = 0;
};

} // namespace bv::test
