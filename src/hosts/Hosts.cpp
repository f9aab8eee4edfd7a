/*
 * Finds names for host addresses, on the caller's thread or on a pool of worker threads. Callers
 * get a known name at once, from the cache or else the database; otherwise the request is queued
 * and the wake-up event set. A woken worker drains the queue, asks the resolver, stores the answer
 * in the cache and then notifies the window that asked. Stopping clears the queue and the running
 * flag, then wakes and joins the workers until none is left.
 */
#include "hosts/Hosts.h"

#include "platform/DebugTrace.h"

#include <set>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bv {

namespace {

void lowerThreadPriority()
{
    // On Linux a thread's nice value is its own; 19 is the lowest priority a thread can take
    // without privileges. Failing to lower it changes nothing else.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

} // namespace

// The signal is a flag, not a count: three calls before anyone waits let one worker through. No
// request is lost by that, because the woken worker keeps popping until the queue is empty.
void Hosts::WakeEvent::set()
{
    {
        std::lock_guard guard(m_lock);
        m_signalled = true;
    }
    m_cv.notify_one();
}

void Hosts::WakeEvent::wait()
{
    std::unique_lock guard(m_lock);
    // The predicate covers both a signal given before the wait and a spurious wake-up; clearing
    // the flag afterwards leaves the next worker asleep until another set.
    m_cv.wait(guard, [this] { return m_signalled; });
    m_signalled = false;
}

void Hosts::WakeEvent::reset()
{
    std::lock_guard guard(m_lock);
    m_signalled = false;
}

std::mutex &Hosts::exclusiveLock()
{
    static std::mutex lock;
    return lock;
}

Hosts::Hosts(Resolver &resolver) : m_resolver(resolver) {}

Hosts::~Hosts()
{
    stop();
}

void Hosts::start(int n)
{
    if (m_started.load() || n <= 0)
        return;
    m_event.reset();
    // Must precede the thread creation, since a worker that finds the flag false ends at once.
    m_running.store(true);
    m_workers.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto worker = std::make_unique<Worker>();
        Worker *w = worker.get();
        m_workers.push_back(std::move(worker));
        try {
            w->thread = std::thread(&Hosts::workerMain, this, w);
        } catch (const std::system_error &) {
            // Fewer threads than asked for still work; none at all means no workers.
            m_workers.pop_back();
            break;
        }
    }
    if (m_workers.empty()) {
        m_running.store(false);
        return;
    }
    // No wait for the workers to reach their first sleep: the wake-up event keeps a signal
    // given before anyone waits, and a request queued meanwhile is taken by the first to wake.
    m_started.store(true);
}

void Hosts::stop()
{
    if (!m_started.load())
        return;
    // The drain loop in workerMain tests the running flag only after a resolver call, so emptying
    // the queue is what ends it when the remaining hosts are already known.
    m_queue.clear();
    m_running.store(false);

    size_t remaining = m_workers.size();
    std::unique_lock guard(m_endLock);
    while (remaining > 0) {
        // One idle worker wakes, sees the cleared flag and ends.
        m_event.set();
        auto anyEnded = [this] {
            for (const auto &w : m_workers) {
                if (w->ended && !w->joined)
                    return true;
            }
            return false;
        };
        // Waiting releases m_endLock, which workerEnded needs. A timeout only writes a trace and
        // goes round again, setting the event once more.
        if (!m_endCv.wait_for(guard, m_stopTrace, anyEnded)) {
            guard.unlock();
            debugTrace(kStopTimeoutTrace);
            guard.lock();
            continue;
        }
        std::vector<Worker *> ended;
        for (const auto &w : m_workers) {
            if (w->ended && !w->joined) {
                // Marked under the lock so that each worker is collected once, even if several
                // ended before this wake-up.
                w->joined = true;
                ended.push_back(w.get());
            }
        }
        // Joining happens without the lock, so other workers can record their own end meanwhile.
        guard.unlock();
        for (Worker *w : ended) {
            w->thread.join();
            --remaining;
        }
        guard.lock();
    }
    guard.unlock();
    // Only after every join: destroying a std::thread that is still joinable terminates the
    // process.
    m_workers.clear();
    m_event.reset();
    m_started.store(false);
}

// An empty result means nothing is known yet. The cache is asked first, so its text wins over the
// database row for the same address.
RcString Hosts::knownName(const HostKey &key) const
{
    if (key.isNamed())
        return RcString();
    RcString text = m_cache.find(key);
    if (text.empty())
        text = m_database.find(key.address);
    return text;
}

RcString Hosts::nameOrQueue(HostNotifications *sink, const HostKey &key, bool urgent)
{
    RcString known = knownName(key);
    if (!known.empty())
        return known;
    if (!key.isNamed() && hasWorkers()) {
        if (urgent) {
            m_queue.pushUrgent(LookupRequest{sink, key});
            m_event.set();
        } else if (m_queue.pushUnlessQueued(LookupRequest{sink, key})) {
            // A request already waiting needs no second signal; an urgent one is pushed and
            // signalled regardless.
            m_event.set();
        }
    }
    return key.text();
}

void Hosts::queueHosts(HostNotifications *sink, const std::vector<HostKey> &hosts)
{
    if (!hasWorkers() || hosts.empty())
        return;
    // The pointers refer to the caller's vector and are used only within this call; the set drops
    // repeated hosts.
    std::vector<const HostKey *> batch;
    std::set<HostKey> seen;
    for (const HostKey &key : hosts) {
        if (key.isNamed() || !seen.insert(key).second)
            continue;
        if (knownName(key).empty())
            batch.push_back(&key);
    }
    m_queue.reserveMore(batch.size());
    for (const HostKey *key : batch) {
        m_queue.push(LookupRequest{sink, *key});
        m_event.set();
    }
}

// Blocks the calling thread until the resolver answers, and sends no notification.
RcString Hosts::lookupNow(const HostKey &key)
{
    if (key.isNamed())
        return key.hostName;
    RcString known = knownName(key);
    if (!known.empty())
        return known;
    char buffer[kNameBufferSize];
    return storeAnswer(key, resolveAddress(key.address, buffer), buffer);
}

Hosts::Display Hosts::displayName(const HostKey &key) const
{
    if (key.isNamed())
        return Display{key.hostName, false};
    RcString known = knownName(key);
    if (known.empty())
        return Display{};
    if (HostKey::fromText(known.view()) == key)
        return Display{RcString(), true};
    return Display{known, false};
}

LookupState Hosts::lookupState(const HostKey &key) const
{
    if (key.isNamed())
        return LookupState::NotAsked;
    Display d = displayName(key);
    if (!d.name.empty())
        return LookupState::Resolved;
    // Pending says only that no answer is stored; the queue is not consulted.
    return d.failed ? LookupState::Failed : LookupState::Pending;
}

int Hosts::pendingCount() const
{
    // Signed arithmetic, because an idle service gives 0 + 0 - 1, which is returned as 0. Three
    // queued requests and two busy workers give 4.
    long long pending = static_cast<long long>(m_queue.size()) + m_busy.load() - 1;
    return pending < 0 ? 0 : static_cast<int>(pending);
}

HostKey Hosts::findByName(std::string_view text) const
{
    if (auto key = m_cache.findByText(text))
        return *key;
    if (auto row = m_database.findByName(text))
        return HostKey(row->address);
    return HostKey();
}

// The buffer must hold kNameBufferSize bytes; it comes back as an empty string unless the answer
// is Found.
LookupAnswer Hosts::resolveAddress(Ipv4Address address, char *buffer)
{
    buffer[0] = '\0';
    // Owns nothing unless exclusive mode is on; then it holds the lock shared by all Hosts objects
    // until this function returns.
    std::unique_lock<std::mutex> exclusive;
    if (m_exclusive.load())
        exclusive = std::unique_lock(exclusiveLock());
    LookupAnswer answer = m_resolver.reverseLookup(address, buffer, kNameBufferSize);
    buffer[kNameBufferSize - 1] = '\0';
    // An empty name must not count as found: once stored, knownName would take it for an unknown
    // host.
    if (answer == LookupAnswer::Found && buffer[0] == '\0')
        answer = LookupAnswer::NoName;
    if (answer != LookupAnswer::Found)
        buffer[0] = '\0';
    return answer;
}

RcString Hosts::storeAnswer(const HostKey &key, LookupAnswer answer, const char *name)
{
    // A failure is the host's own text; only a certain one is kept for later runs.
    const RcString text = answer == LookupAnswer::Found ? RcString(name) : key.text();
    if (answer == LookupAnswer::TryLater)
        m_cache.storeForThisRun(key, text);
    else
        m_cache.store(key, text);
    return text;
}

void Hosts::workerMain(Worker *self)
{
    lowerThreadPriority();
    HostNotifications *current = nullptr;
    // An exception leaving a thread function would terminate the process, so it ends just this
    // worker and is reported.
    try {
        while (m_running.load()) {
            m_event.wait();
            if (!m_running.load())
                break;
            // Busy from the wake-up until the queue is empty again, on every way out.
            m_busy.fetch_add(1);
            struct BusyMark
            {
                std::atomic<int> &count;
                ~BusyMark() { count.fetch_sub(1); }
            } busy{m_busy};
            LookupRequest request;
            while (m_queue.pop(request)) {
                current = request.sink;
                const HostKey &host = request.host;
                if (host.isNamed())
                    continue; // never queued by the service; nothing to resolve
                // The host may have been answered since it was queued; then the resolver is
                // skipped, but the window is still told.
                RcString text = knownName(host);
                if (text.empty()) {
                    char buffer[kNameBufferSize];
                    const LookupAnswer answer = resolveAddress(host.address, buffer);
                    // When stopped during the look-up, the answer is dropped: nothing is stored
                    // and no window is called.
                    if (!m_running.load()) {
                        workerEnded(self);
                        return;
                    }
                    text = storeAnswer(host, answer, buffer);
                }
                std::this_thread::yield();
                {
                    // reportFailure takes the same lock, so windows never get two calls at once
                    // from this service's workers.
                    std::lock_guard guard(m_serviceLock);
                    if (request.sink)
                        request.sink->hostResolved(HostResolved{host.address, text});
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // With the queue drained, a later failure goes to m_failureSink instead of the last
            // request's window.
            current = nullptr;
        }
    } catch (...) {
        reportFailure(current);
    }
    workerEnded(self);
}

void Hosts::reportFailure(HostNotifications *current)
{
    HostNotifications *sink = current ? current : m_failureSink.load();
    // The order matters: without a sink the flag stays unset, so a later failure can still be
    // reported.
    if (!sink || m_failureReported.exchange(true))
        return;
    try {
        std::lock_guard guard(m_serviceLock);
        sink->lookupWorkerFailed();
    } catch (...) {
        // The worker ends anyway.
    }
}

void Hosts::workerEnded(Worker *self)
{
    {
        // Set under the lock with which stop tests it, so the change cannot slip between that test
        // and the start of its wait.
        std::lock_guard guard(m_endLock);
        self->ended = true;
    }
    m_endCv.notify_all();
}

} // namespace bv
