#pragma once

#include "hosts/HostDatabase.h"
#include "hosts/HostKey.h"
#include "hosts/HostNotifications.h"
#include "hosts/LookupState.h"
#include "hosts/NameCache.h"
#include "hosts/RequestQueue.h"
#include "hosts/Resolver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bv {

class Prompter;
class ProfileFile;

// The host name service: a pool of low-priority workers that take requests from
// the queue, resolve addresses, keep the names in the cache and tell the window that asked.
// Every operation may be called from the window thread; only lookupNow and stop block.
// Hosts given by name are never queued or resolved.
class Hosts
{
public:
    // Size of the name buffer of one look-up (the name is cut to one byte less).
    static constexpr size_t kNameBufferSize = 260;

    explicit Hosts(Resolver &resolver);
    ~Hosts();
    Hosts(const Hosts &) = delete;
    Hosts &operator=(const Hosts &) = delete;

    // Starts n workers; nothing when already started or when n <= 0.
    void start(int n);
    // Empties the queue and waits for every worker to end (a worker inside the resolver delays
    // it until the resolver returns). The service counts as not started afterwards.
    void stop();
    bool hasWorkers() const { return m_started.load(); }
    // Drops the queued requests; a look-up already taken still ends and is announced.
    void clearQueue() { m_queue.clear(); }

    // The name found in this run, else the database's; empty when neither knows the host
    // (always empty for a host given by name).
    RcString knownName(const HostKey &key) const;
    // knownName when not empty; otherwise queues the host (at the head when urgent, else
    // unless the same request is queued already) and returns the host's own text.
    RcString nameOrQueue(HostNotifications *sink, const HostKey &key, bool urgent);
    // Queues each unknown address host of the list once, in order of first occurrence.
    void queueHosts(HostNotifications *sink, const std::vector<HostKey> &hosts);
    // Resolves on the calling thread when the name is not known (no notification is sent);
    // a failed look-up gives and stores the host's own text.
    RcString lookupNow(const HostKey &key);

    struct Display
    {
        RcString name;
        bool failed = false;
    };
    // The name to show: a named host's name; an address host's known name; a known failure
    // (the stored text is the host's own address) gives an empty name with failed set.
    Display displayName(const HostKey &key) const;
    LookupState lookupState(const HostKey &key) const;
    // Queued requests plus busy workers, minus 1; never below 0.
    int pendingCount() const;
    // The first cached host whose text is the given one, else the first database row with that
    // name (as an address host); else (all ones, empty).
    HostKey findByName(std::string_view text) const;

    // Exclusive mode: every reverse look-up of the process holds one lock.
    void setExclusive(bool on) { m_exclusive.store(on); }
    bool exclusive() const { return m_exclusive.load(); }
    // The lock that serialises the reverse look-ups of the whole process in exclusive mode.
    static std::mutex &exclusiveLock();

    // The window told when a worker fails outside a request (normally the main window).
    void setFailureSink(HostNotifications *sink) { m_failureSink.store(sink); }
    // The window thread's answer to lookupWorkerFailed: asks once whether to change the
    // settings and writes the chosen key into the viewer settings file.
    void askAfterWorkerFailure(Prompter &prompter, ProfileFile &viewerSettings);

    NameCache &nameCache() { return m_cache; }
    const NameCache &nameCache() const { return m_cache; }
    HostDatabase &database() { return m_database; }
    const HostDatabase &database() const { return m_database; }
    const RequestQueue &queue() const { return m_queue; }

    // Whether the database table holds the file's rows (read in this run and not switched off
    // since); otherwise writing merges with the file on disk.
    bool databaseLoaded() const { return m_databaseLoaded.load(); }
    void setDatabaseLoaded(bool loaded) { m_databaseLoaded.store(loaded); }

    // How long stop waits for a worker before it makes its trace (10 s; tests shorten it).
    void setStopTraceInterval(std::chrono::milliseconds interval) { m_stopTrace = interval; }

    static constexpr const char *kStopTimeoutTrace =
        "Hosts::stop(), WaitForMultipleObjects() has timed out!\n";

private:
    // A Win32-style auto-reset event: one waiter consumes one signal.
    class WakeEvent
    {
    public:
        void set();
        void wait();
        void reset();

    private:
        std::mutex m_lock;
        std::condition_variable m_cv;
        bool m_signalled = false;
    };

    struct Worker
    {
        std::thread thread;
        bool ended = false;  // guarded by m_endLock
        bool joined = false; // stop's own
    };

    LookupAnswer resolveAddress(Ipv4Address address, char *buffer);
    // Stores what the look-up found in the cache and returns the host's text.
    RcString storeAnswer(const HostKey &key, LookupAnswer answer, const char *name);
    void workerMain(Worker *self);
    void workerEnded(Worker *self);
    void reportFailure(HostNotifications *current);

    Resolver &m_resolver;
    NameCache m_cache;
    HostDatabase m_database;
    RequestQueue m_queue;

    std::vector<std::unique_ptr<Worker>> m_workers;
    WakeEvent m_event;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_started{false};
    // Workers between a wake-up and their next wait (the ones not idle). Counting the busy
    // ones rather than the idle ones keeps workers that are still starting, or have ended,
    // out of pendingCount.
    std::atomic<int> m_busy{0};
    std::mutex m_serviceLock; // held while sending a notification: one worker sends at a time
    std::mutex m_endLock;
    std::condition_variable m_endCv;
    std::atomic<bool> m_exclusive{false};
    std::atomic<bool> m_failureReported{false};
    std::atomic<bool> m_failureAsked{false};
    std::atomic<HostNotifications *> m_failureSink{nullptr};
    std::atomic<bool> m_databaseLoaded{false};
    std::chrono::milliseconds m_stopTrace{10000};
};

} // namespace bv
