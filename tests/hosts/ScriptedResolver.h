#pragma once

#include "hosts/Resolver.h"
#include "support/Deadline.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace bv::test {

// A resolver that answers from a script: a name, no name, a block until released (or the
// deadline), or an exception. Addresses without a script find no name. Every call is recorded.
class ScriptedResolver : public Resolver
{
public:
    enum class Action
    {
        Answer,
        Fail,
        TryLater,
        Block,
        Throw
    };
    struct Step
    {
        Action action = Action::Fail;
        std::string name;
    };

    void answer(Ipv4Address a, std::string name) { set(a, {Action::Answer, std::move(name)}); }
    void fail(Ipv4Address a) { set(a, {Action::Fail, {}}); }
    // No answer this time (as without a network).
    void failForNow(Ipv4Address a) { set(a, {Action::TryLater, {}}); }
    // Blocks until release(); then answers with the name (or fails when it is empty).
    void block(Ipv4Address a, std::string name = {}) { set(a, {Action::Block, std::move(name)}); }
    void throwOn(Ipv4Address a) { set(a, {Action::Throw, {}}); }

    void release()
    {
        std::lock_guard g(m_lock);
        m_released = true;
        m_cv.notify_all();
    }
    // Waits until `count` calls have entered the resolver (blocked ones included); false when
    // they had not within the deadline.
    [[nodiscard]] bool waitForCalls(size_t count)
    {
        std::unique_lock g(m_lock);
        return m_cv.wait_for(g, kWaitDeadline, [&] { return m_calls.size() >= count; });
    }
    std::vector<Ipv4Address> calls() const
    {
        std::lock_guard g(m_lock);
        return m_calls;
    }

    LookupAnswer reverseLookup(Ipv4Address address, char *buffer, size_t size) override
    {
        Step step;
        {
            std::unique_lock g(m_lock);
            m_calls.push_back(address);
            m_cv.notify_all();
            auto it = m_script.find(address);
            if (it != m_script.end())
                step = it->second;
            if (step.action == Action::Block) {
                // A test that failed before release() still gets its worker back, so the
                // service's stop cannot hang.
                m_cv.wait_for(g, kWaitDeadline, [&] { return m_released; });
                step.action = step.name.empty() ? Action::Fail : Action::Answer;
            }
        }
        switch (step.action) {
        case Action::Answer:
            std::snprintf(buffer, size, "%s", step.name.c_str());
            return LookupAnswer::Found;
        case Action::Throw:
            throw std::runtime_error("scripted resolver failure");
        case Action::TryLater:
            buffer[0] = '\0';
            return LookupAnswer::TryLater;
        default:
            buffer[0] = '\0';
            return LookupAnswer::NoName;
        }
    }

private:
    void set(Ipv4Address a, Step s)
    {
        std::lock_guard g(m_lock);
        m_script[a] = std::move(s);
    }

    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::map<Ipv4Address, Step> m_script;
    std::vector<Ipv4Address> m_calls;
    bool m_released = false;
};

} // namespace bv::test
