/*
 * Checks growth, lookup and removal in LockedArray and ordering, insertion and update in
 * StringMap, first on one thread and then with four writing at once. The concurrent tests join
 * their threads before they look at the result, so the totals are final.
 */
#include "foundation/LockedArray.h"
#include "foundation/StringMap.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using bv::LockedArray;
using bv::RcString;
using bv::StringMap;

TEST(LockedArray, GrowsTo16ThenDoublesAndReturnsSlots)
{
    LockedArray<int> a;
    EXPECT_EQ(a.capacity(), 0u);
    std::vector<size_t> capacities;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(a.append(i * 10), static_cast<size_t>(i));
        capacities.push_back(a.capacity());
    }
    // The first append makes room for 16. Append 17 (index 16) no longer fits and doubles that to
    // 32, and append 33 (index 32) doubles it to 64.
    EXPECT_EQ(capacities[0], 16u);
    EXPECT_EQ(capacities[15], 16u);
    EXPECT_EQ(capacities[16], 32u);
    EXPECT_EQ(capacities[32], 64u);
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a.at(7), 70);
    EXPECT_FALSE(a.tryAt(40).has_value());
}

TEST(LockedArray, FindsStringsByEquality)
{
    LockedArray<RcString> a;
    a.append("alpha");
    a.append("beta");
    // The explicit length keeps the NUL inside the text, so equality must compare all six bytes;
    // stopping at the NUL would make "gam" match too.
    a.append(RcString("gam\0ma", 6));
    EXPECT_EQ(a.find(RcString("beta")), 1u);
    EXPECT_EQ(a.find(RcString("gam\0ma", 6)), 2u);
    EXPECT_EQ(a.find(RcString("gam")), LockedArray<RcString>::kNotFound);
    EXPECT_EQ(a.find(RcString("Beta")), LockedArray<RcString>::kNotFound);
    // Removal closes the gap, so an index found earlier is stale afterwards: "beta" moves from 1
    // to 0.
    EXPECT_TRUE(a.removeAt(0));
    EXPECT_EQ(a.find(RcString("beta")), 0u);
}

TEST(LockedArray, ConcurrentAppendsKeepEveryElement)
{
    LockedArray<int> a;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&a, t] {
            // Thread t appends t * 5000 up to t * 5000 + 4999. The ranges don't overlap, so after
            // sorting items[i] == i shows that no value was lost or stored twice.
            for (int i = 0; i < 5000; ++i)
                a.append(t * 5000 + i);
        });
    for (auto &th : threads)
        th.join();
    auto items = a.snapshot();
    std::sort(items.begin(), items.end());
    ASSERT_EQ(items.size(), 20000u);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(items[i], i);
}

TEST(StringMap, OrdersByUnsignedBytesCaseSensitive)
{
    StringMap<int> m;
    for (const char *k : {"b", "B", "a", "\x82\xa0", "ab"})
        m.set(k, 1);
    std::vector<std::string> keys;
    for (const auto &[k, v] : m.entries())
        keys.push_back(k.str());
    // 0x82 comes last only when bytes compare as unsigned; as a signed char it would be negative
    // and sort before "B".
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\x82\xa0"}));
}

TEST(StringMap, LookupAndFindOrInsert)
{
    StringMap<RcString> servers;
    EXPECT_FALSE(servers.lookup("www").has_value());
    bool inserted = false;
    EXPECT_EQ(servers.findOrInsert("www", &inserted), "");
    EXPECT_TRUE(inserted);
    servers.update("www", [](RcString &url) { url = "http://www.example.jp/"; });
    EXPECT_EQ(servers.findOrInsert("www", &inserted), "http://www.example.jp/");
    EXPECT_FALSE(inserted);
    EXPECT_EQ(*servers.lookup("www"), "http://www.example.jp/");
    EXPECT_FALSE(servers.lookup("WWW").has_value());
    EXPECT_EQ(servers.size(), 1u);
    EXPECT_TRUE(servers.erase("www"));
    EXPECT_TRUE(servers.empty());
}

TEST(StringMap, ConcurrentCountsAddUp)
{
    StringMap<int> m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&m] {
            // Each thread hits each of the ten keys 200 times, so every count ends at 4 * 200 =
            // 800. That needs a missing key to start at 0 and the increment to run as one step
            // against the other threads.
            for (int i = 0; i < 2000; ++i)
                m.update(RcString::format("k%d", i % 10), [](int &v) { ++v; });
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(m.size(), 10u);
    m.forEach([](const RcString &, int v) { EXPECT_EQ(v, 800); });
}
