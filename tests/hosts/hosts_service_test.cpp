/*
 * Exercises the look-up service with real worker threads and a scripted resolver. A request goes
 * from the caller into a queue, a worker takes it to the resolver, stores the result in the name
 * cache and notes it to the sink given with the request. Tests that look at the queue first hold
 * the single worker inside the resolver, so that nothing is taken out meanwhile. Most stop the
 * service before checking results, because stop() joins the workers. The last two tests cover the
 * cache under concurrent use and the order of host keys.
 */
#include "hosts/Hosts.h"

#include "hosts/RecordingSink.h"
#include "hosts/ScriptedResolver.h"
#include "platform/DebugTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

using bv::HostKey;
using bv::Hosts;
using bv::test::RecordingSink;
using bv::test::ScriptedResolver;

// Puts the first part in the top byte, so ip(192, 0, 2, 1) is 0xC0000201. The casts come before
// the shifts because 192 << 24 does not fit a signed int.
constexpr uint32_t ip(int a, int b, int c, int d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d);
}

const uint32_t kBlocker = ip(192, 0, 2, 1);

// hosts is declared last and therefore destroyed first, while the resolver and the sink its
// workers use still exist.
class HostsService : public ::testing::Test
{
protected:
    ScriptedResolver resolver;
    RecordingSink sink;
    Hosts hosts{resolver};

    // Starts one worker and keeps it inside the resolver, so that the queue holds still.
    void startWithBusyWorker()
    {
        // The block must be in place before the request, or the worker could pass through the
        // resolver at once.
        resolver.block(kBlocker, "blocker.example");
        hosts.start(1);
        hosts.nameOrQueue(&sink, HostKey(kBlocker), false);
        // Once the resolver has been called, the request has left the queue. Later queue sizes
        // therefore do not count it.
        ASSERT_TRUE(resolver.waitForCalls(1));
    }
};

TEST_F(HostsService, ManySessionsOfThreeAddressesQueueThreeRequestsLatestFirst)
{
    // A failed ASSERT in the helper only returns from the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(startWithBusyWorker());
    hosts.nameCache().store(HostKey(ip(192, 0, 2, 99)), "known.example");
    const uint32_t distinct[3] = {ip(198, 51, 100, 3), ip(198, 51, 100, 1), ip(198, 51, 100, 2)};
    std::vector<HostKey> shown; // from the last shown session to the first
    for (int i = 0; i < 500; ++i) {
        shown.push_back(HostKey(distinct[(i / 7) % 3]));
        if (i % 50 == 0)
            shown.push_back(HostKey(bv::kNoAddress, "named.example"));
        if (i % 60 == 0)
            shown.push_back(HostKey(ip(192, 0, 2, 99)));
    }
    hosts.queueHosts(&sink, shown);
    // The repeats, the host given by name and the host already in the cache all drop out, which
    // leaves one request for each distinct address.
    EXPECT_EQ(hosts.queue().size(), 3u);

    resolver.release();
    // One note for the blocker and one for each of the three queued addresses.
    ASSERT_TRUE(sink.waitForNotes(4));
    hosts.stop();
    EXPECT_EQ(sink.addresses(),
              (std::vector<uint32_t>{kBlocker, distinct[0], distinct[1], distinct[2]}));
}

TEST_F(HostsService, UrgentRequestOvertakesTheQueue)
{
    ASSERT_NO_FATAL_FAILURE(startWithBusyWorker());
    const uint32_t a = ip(198, 51, 100, 1), b = ip(198, 51, 100, 2), urgent = ip(203, 0, 113, 9);
    hosts.queueHosts(&sink, {HostKey(a), HostKey(b)});
    // The call does not wait for the look-up; it returns the dotted address to show meanwhile.
    EXPECT_EQ(hosts.nameOrQueue(&sink, HostKey(urgent), true), "203.0.113.9");
    // A normal request that is already queued is not queued again.
    hosts.nameOrQueue(&sink, HostKey(b), false);
    EXPECT_EQ(hosts.queue().size(), 3u);

    resolver.release();
    ASSERT_TRUE(sink.waitForNotes(4));
    hosts.stop();
    // The urgent request was made last but is served right after the one already in work. The
    // other two keep their order.
    EXPECT_EQ(sink.addresses(), (std::vector<uint32_t>{kBlocker, urgent, a, b}));
}

TEST_F(HostsService, WorkerStoresNameAndTellsTheWindowThatAsked)
{
    RecordingSink other;
    resolver.answer(ip(198, 51, 100, 1), "one.example");
    hosts.start(2);
    // The request names `other` as its receiver, so the fixture's sink must stay empty.
    hosts.nameOrQueue(&other, HostKey(ip(198, 51, 100, 1)), false);
    ASSERT_TRUE(other.waitForNotes(1));
    hosts.stop();
    ASSERT_EQ(other.notes().size(), 1u);
    EXPECT_EQ(other.notes()[0].text, "one.example");
    EXPECT_TRUE(sink.notes().empty());
    EXPECT_EQ(hosts.knownName(HostKey(ip(198, 51, 100, 1))), "one.example");
    EXPECT_EQ(hosts.lookupState(HostKey(ip(198, 51, 100, 1))), bv::LookupState::Resolved);
    EXPECT_FALSE(hosts.hasWorkers());
}

TEST_F(HostsService, StopWaitsForABlockedLookUpAndDropsItsResult)
{
    // A short interval makes the trace of a waiting stop() appear soon.
    hosts.setStopTraceInterval(std::chrono::milliseconds(20));
    ASSERT_NO_FATAL_FAILURE(startWithBusyWorker());
    // From here on nothing returns early, so the receiver is always put back.
    std::atomic<int> traces{0};
    // The lambda refers to a local counter, so the previous receiver has to be put back before
    // this function ends. It is called from the stopping thread, which is why the counter is
    // atomic.
    auto previous = bv::setDebugTraceReceiver([&](const char *text) {
        EXPECT_STREQ(text, Hosts::kStopTimeoutTrace);
        ++traces;
    });

    std::atomic<bool> stopped{false};
    // stop() blocks until the look-up returns, and only this test can release it, so the call
    // needs a thread of its own.
    std::thread stopper([&] {
        hosts.stop();
        stopped = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + bv::test::kWaitDeadline;
    while (traces.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Not an ASSERT: leaving here would destroy a thread that was not joined, which ends the
    // process.
    EXPECT_GT(traces.load(), 0) << "stop never made its trace";
    EXPECT_FALSE(stopped.load()); // still waiting for the worker inside the resolver
    resolver.release();
    stopper.join();
    bv::setDebugTraceReceiver(previous);

    EXPECT_TRUE(stopped.load());
    // The look-up finished after stop() had begun, so its result is neither noted nor stored.
    EXPECT_TRUE(sink.notes().empty());
    EXPECT_TRUE(hosts.knownName(HostKey(kBlocker)).empty());
    EXPECT_FALSE(hosts.hasWorkers());
}

TEST_F(HostsService, ExclusiveModeHoldsTheProcessLockDuringALookUp)
{
    for (bool exclusive : {false, true}) {
        ScriptedResolver blocking;
        Hosts service(blocking);
        service.setExclusive(exclusive);
        blocking.block(kBlocker, "blocker.example");
        service.start(1);
        service.nameOrQueue(&sink, HostKey(kBlocker), false);
        ASSERT_TRUE(blocking.waitForCalls(1));
        // The worker is inside the resolver now, so the lock can be taken only in shared mode. A
        // lock taken here is released at once, as it is shared by the whole process.
        bool free = Hosts::exclusiveLock().try_lock();
        if (free)
            Hosts::exclusiveLock().unlock();
        EXPECT_EQ(free, !exclusive);
        blocking.release();
        service.stop();
    }
}

TEST_F(HostsService, PendingCountLeavesOutTheOneBusyWorker)
{
    hosts.start(3);
    // Three idle workers with an empty queue count as nothing pending.
    EXPECT_EQ(hosts.pendingCount(), 0);
    hosts.stop();

    ASSERT_NO_FATAL_FAILURE(startWithBusyWorker());
    EXPECT_EQ(hosts.pendingCount(), 0);
    hosts.queueHosts(&sink, {HostKey(ip(198, 51, 100, 1))});
    // The request inside the resolver is not counted, the one waiting behind it is. The service
    // was also stopped and started again before this.
    EXPECT_EQ(hosts.pendingCount(), 1);
    resolver.release();
    hosts.stop();
}

TEST_F(HostsService, SecondWorkerFailureIsNotReported)
{
    resolver.throwOn(ip(198, 51, 100, 1));
    resolver.throwOn(ip(198, 51, 100, 2));
    // A throw ends the worker it happens in, so a second failure needs a second worker.
    hosts.start(2);
    hosts.nameOrQueue(&sink, HostKey(ip(198, 51, 100, 1)), false);
    ASSERT_TRUE(sink.waitForFailures(1));
    hosts.nameOrQueue(&sink, HostKey(ip(198, 51, 100, 2)), false);
    // The second failure sends nothing to the sink, so the call to the resolver is the only sign
    // that it was reached.
    ASSERT_TRUE(resolver.waitForCalls(2));
    hosts.stop(); // joins both ended workers
    EXPECT_EQ(sink.failures(), 1);
    EXPECT_TRUE(sink.notes().empty());
}

TEST_F(HostsService, FailedLookUpStoresTheDottedAddressAndIsNotAskedAgain)
{
    const HostKey host(ip(192, 0, 2, 7));
    EXPECT_EQ(hosts.lookupState(host), bv::LookupState::Pending);
    EXPECT_EQ(hosts.lookupNow(host), "192.0.2.7");
    EXPECT_EQ(hosts.lookupState(host), bv::LookupState::Failed);
    Hosts::Display d = hosts.displayName(host);
    EXPECT_TRUE(d.failed);
    // The cache holds the dotted address as the name, but the display gives an empty name with the
    // failed flag, so the caller can tell it from a real name.
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(hosts.lookupNow(host), "192.0.2.7");
    EXPECT_EQ(resolver.calls().size(), 1u);
}

TEST_F(HostsService, WithoutWorkersNothingIsQueuedButLookupNowWorks)
{
    // Zero and negative counts are both accepted and start no worker.
    hosts.start(0);
    hosts.start(-1);
    EXPECT_FALSE(hosts.hasWorkers());
    const HostKey host(ip(198, 51, 100, 4));
    EXPECT_EQ(hosts.nameOrQueue(&sink, host, true), "198.51.100.4");
    hosts.queueHosts(&sink, {host});
    EXPECT_EQ(hosts.queue().size(), 0u);
    // Pending says only that no result is stored for the address; it does not mean that a request
    // is waiting.
    EXPECT_EQ(hosts.lookupState(host), bv::LookupState::Pending);

    resolver.answer(host.address, "four.example");
    EXPECT_EQ(hosts.lookupNow(host), "four.example");
    EXPECT_EQ(hosts.lookupState(host), bv::LookupState::Resolved);
    EXPECT_EQ(hosts.displayName(host).name, "four.example");
    // A direct look-up returns its result to the caller and sends no note.
    EXPECT_TRUE(sink.notes().empty());
}

TEST_F(HostsService, HostGivenByNameIsNeverQueuedOrResolved)
{
    // A worker is running, so a request queued by mistake would reach the resolver and show in its
    // calls.
    hosts.start(1);
    const HostKey named(bv::kNoAddress, "www.example.com");
    EXPECT_TRUE(hosts.knownName(named).empty());
    EXPECT_EQ(hosts.nameOrQueue(&sink, named, true), "www.example.com");
    hosts.queueHosts(&sink, {named, named});
    EXPECT_EQ(hosts.queue().size(), 0u);
    EXPECT_EQ(hosts.lookupNow(named), "www.example.com");
    EXPECT_EQ(hosts.lookupState(named), bv::LookupState::NotAsked);
    Hosts::Display d = hosts.displayName(named);
    EXPECT_EQ(d.name, "www.example.com");
    EXPECT_FALSE(d.failed);
    hosts.stop();
    EXPECT_TRUE(resolver.calls().empty());
}

TEST_F(HostsService, KnownNamePrefersTheCacheOverTheDatabase)
{
    hosts.database().replace(
        {{ip(192, 0, 2, 5), "old.example"}, {ip(192, 0, 2, 6), "six.example"}});
    hosts.nameCache().store(HostKey(ip(192, 0, 2, 5)), "new.example");
    EXPECT_EQ(hosts.knownName(HostKey(ip(192, 0, 2, 5))), "new.example");
    EXPECT_EQ(hosts.knownName(HostKey(ip(192, 0, 2, 6))), "six.example");
    EXPECT_TRUE(hosts.knownName(HostKey(ip(192, 0, 2, 8))).empty());

    EXPECT_EQ(hosts.findByName("new.example"), HostKey(ip(192, 0, 2, 5)));
    EXPECT_EQ(hosts.findByName("six.example"), HostKey(ip(192, 0, 2, 6)));
    // An unknown name gives a default key, and the search in both directions stays with stored
    // names without asking the resolver.
    EXPECT_EQ(hosts.findByName("none.example"), HostKey());
    EXPECT_EQ(resolver.calls().size(), 0u);
}

TEST_F(HostsService, ManyWorkersAnnounceEveryQueuedHostOnce)
{
    std::vector<HostKey> batch;
    for (int i = 1; i <= 100; ++i) {
        uint32_t a = ip(198, 51, 100, i);
        // Multiples of three get no answer. That makes 67 resolved and 33 failed hosts, and a
        // failed one must be noted too.
        if (i % 3)
            resolver.answer(a, "host" + std::to_string(i) + ".example");
        batch.push_back(HostKey(a));
    }
    hosts.start(8);
    hosts.queueHosts(&sink, batch);
    // The window thread keeps reading while the workers write.
    const auto deadline = std::chrono::steady_clock::now() + bv::test::kWaitDeadline;
    while (sink.notes().size() < batch.size()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << sink.notes().size();
        // The values are ignored; the calls are there to read the shared state while eight workers
        // change it.
        for (const HostKey &h : batch)
            (void)hosts.lookupState(h);
        (void)hosts.pendingCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the workers run at nice 19
    }
    hosts.stop();
    std::vector<uint32_t> got = sink.addresses();
    // Eight workers finish in no fixed order. The batch was built in ascending order, so the
    // sorted notes can be compared with it one by one.
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), batch.size());
    for (size_t i = 0; i < batch.size(); ++i)
        EXPECT_EQ(got[i], batch[i].address);
    EXPECT_EQ(hosts.lookupState(batch[1]), bv::LookupState::Resolved); // 198.51.100.2
    EXPECT_EQ(hosts.lookupState(batch[2]), bv::LookupState::Failed);   // 198.51.100.3
    // Failed look-ups are stored as well, so the cache has all 100 hosts.
    EXPECT_EQ(hosts.nameCache().size(), batch.size());
}

TEST(NameCache, ConcurrentStoresAndReadsKeepEveryName)
{
    bv::NameCache cache;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        writers.emplace_back([&cache, t] {
            for (int i = 0; i < 500; ++i) {
                // The second part is the thread number, so no two threads store the same key. The
                // count passes 255, so it is spread over two parts: 499 becomes 1 and 243.
                HostKey key(ip(10, t, i / 256, i % 256));
                // The reads after this store look for names of other threads. These may not be
                // there yet, so their results are not checked.
                cache.store(key, bv::RcString::format("n%d-%d", t, i));
                (void)cache.find(HostKey(ip(10, (t + 1) % 4, 0, 1)));
                (void)cache.findByText("n0-1");
            }
        });
    }
    for (auto &w : writers)
        w.join();
    EXPECT_EQ(cache.size(), 2000u);
    EXPECT_EQ(cache.find(HostKey(ip(10, 3, 1, 243))), "n3-499");
    EXPECT_EQ(cache.findByText("n2-7"), HostKey(ip(10, 2, 0, 7)));
}

// less is the expected a < b, and equal must hold in both directions. Neither being true means
// that b sorts before a.
struct KeyOrderCase
{
    HostKey a, b;
    bool less, equal;
};

TEST(HostsKey, OrdersByAddressThenNameAndAgreesWithEquality)
{
    const KeyOrderCase cases[] = {
        {HostKey(1), HostKey(2), true, false},
        {HostKey(0x80000000u), HostKey(1), false, false}, // unsigned order
        {HostKey(5), HostKey(5), false, true},
        {HostKey(0xFFFFFFFEu), HostKey(bv::kNoAddress, "a"), true, false}, // names last
        {HostKey(bv::kNoAddress, "a"), HostKey(bv::kNoAddress, "b"), true, false},
        {HostKey(bv::kNoAddress, "a"), HostKey(bv::kNoAddress, "a"), false, true},
        {HostKey(bv::kNoAddress, "a"), HostKey(bv::kNoAddress), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.text().str() << " " << c.b.text().str();
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    EXPECT_EQ(HostKey::fromText("192.0.2.1"), HostKey(ip(192, 0, 2, 1)));
    // Text that is no dotted address becomes a key without an address that keeps the text as its
    // name.
    EXPECT_EQ(HostKey::fromText("host.example"), HostKey(bv::kNoAddress, "host.example"));
}

} // namespace
