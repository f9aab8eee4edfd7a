/*
 * Checks the ring buffer behind the lookup queue through its public calls: requests must come out
 * of pop in the expected order wherever the head stands and whenever the buffer grows. The drain
 * helper empties a queue into a list of host addresses, so that a test can compare order and count
 * together. Duplicates are judged by window and host, not by host alone.
 */
#include "hosts/RequestQueue.h"

#include <gtest/gtest.h>

namespace {

using bv::HostKey;
using bv::LookupRequest;
using bv::RequestQueue;

std::vector<uint32_t> drain(RequestQueue &q)
{
    std::vector<uint32_t> out;
    LookupRequest r;
    while (q.pop(r))
        out.push_back(r.host.address);
    return out;
}

TEST(RequestQueue, FirstBufferHolds4096AndGrowsByDoublingInOrder)
{
    RequestQueue q;
    EXPECT_EQ(q.capacity(), 0u);
    q.push({nullptr, HostKey(0)});
    EXPECT_EQ(q.capacity(), 4096u);
    // Wrap the ring before it grows, so that growing has to unwrap it.
    LookupRequest r;
    ASSERT_TRUE(q.pop(r));
    // The pop above left the head one slot on, so the first 4096 entries fill the ring across its
    // end; the next one doubles it to 8192.
    for (uint32_t i = 0; i < 5000; ++i)
        q.push({nullptr, HostKey(i)});
    EXPECT_EQ(q.capacity(), 8192u);
    std::vector<uint32_t> got = drain(q);
    ASSERT_EQ(got.size(), 5000u);
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(got[i], i);
}

TEST(RequestQueue, UrgentRequestsGoToTheHeadAlsoAcrossTheWrap)
{
    RequestQueue q;
    q.push({nullptr, HostKey(1)});
    q.push({nullptr, HostKey(2)});
    q.pushUrgent({nullptr, HostKey(9)}); // head moves back past slot 0
    q.pushUrgent({nullptr, HostKey(8)});
    EXPECT_EQ(drain(q), (std::vector<uint32_t>{8, 9, 1, 2}));

    for (uint32_t i = 0; i < 4096; ++i) // full: the urgent push grows first
        q.push({nullptr, HostKey(i)});
    q.pushUrgent({nullptr, HostKey(7777)});
    EXPECT_EQ(q.capacity(), 8192u);
    std::vector<uint32_t> got = drain(q);
    ASSERT_EQ(got.size(), 4097u);
    EXPECT_EQ(got[0], 7777u);
    EXPECT_EQ(got[1], 0u);
    EXPECT_EQ(got[4096], 4095u);
}

TEST(RequestQueue, ReserveGrowsOnceForABatchAndClearEmpties)
{
    RequestQueue q;
    // 10000 entries fit neither 4096 nor 8192, so the capacity goes straight to 16384.
    q.reserveMore(10000);
    EXPECT_EQ(q.capacity(), 16384u);
    int sink = 0;
    // The pointer serves as an identity to compare. An int lies behind it, so the queue must not
    // use it as a real HostNotifications.
    auto *s = reinterpret_cast<bv::HostNotifications *>(&sink);
    EXPECT_TRUE(q.pushUnlessQueued({s, HostKey(3)}));
    EXPECT_FALSE(q.pushUnlessQueued({s, HostKey(3)}));
    EXPECT_TRUE(q.pushUnlessQueued({nullptr, HostKey(3)})); // another window's request
    EXPECT_TRUE(q.contains(s, HostKey(3)));
    q.clear();
    EXPECT_EQ(q.size(), 0u);
    EXPECT_FALSE(q.contains(s, HostKey(3)));
    LookupRequest r;
    EXPECT_FALSE(q.pop(r));
}

} // namespace
