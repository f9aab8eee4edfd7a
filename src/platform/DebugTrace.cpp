/*
 * Keeps one receiver for the whole process, called and swapped under one mutex.
 */
#include "platform/DebugTrace.h"

#include <mutex>

namespace bv {

namespace {

std::mutex &traceLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const char *)> &receiver()
{
    static std::function<void(const char *)> f;
    return f;
}

} // namespace

void debugTrace(const char *text)
{
    std::lock_guard guard(traceLock());
    // Runs with the lock held, so a receiver must not trace or install another itself.
    if (receiver())
        receiver()(text);
}

std::function<void(const char *)> setDebugTraceReceiver(std::function<void(const char *)> f)
{
    std::lock_guard guard(traceLock());
    std::swap(receiver(), f);
    return f;
}

} // namespace bv
