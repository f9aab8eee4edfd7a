#include "foundation/CopyCredit.h"
#include "foundation/SharedStringPool.h"
#include "foundation/StringPool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace bv {
namespace {

RcString pooled(SharedStringPool &pool, const std::string &text)
{
    return pool.text(text.data(), text.size(), textHash(text));
}

// Copies against a credit are counted copies: they outlive the credit and the original, go on
// other threads, and the buffer goes with the last of them (the sanitizer runs see a miscount).
TEST(CopyCreditThreads, CopiesOutliveTheCreditOnAnyThread)
{
    std::vector<RcString> copies;
    {
        CopyCredit credit(RcString("shared text"));
        for (int i = 0; i < 3 * CopyCredit::kBatch + 7; ++i)
            copies.push_back(credit.copy());
        EXPECT_TRUE(copies.front().sharesBufferWith(credit.text()));
        CopyCredit moved(std::move(credit));
        copies.push_back(moved.copy());
        CopyCredit assigned;
        assigned = std::move(moved);
        copies.push_back(assigned.copy());
    }
    std::vector<std::thread> threads;
    const size_t share = (copies.size() - 2) / 4; // the last two stay
    for (size_t t = 0; t < 4; ++t)
        threads.emplace_back([&copies, t, share] {
            for (size_t i = t * share; i < (t + 1) * share; ++i)
                copies[i] = RcString();
        });
    for (auto &t : threads)
        t.join();
    copies.back().append("!"); // the buffer is shared still: written into a copy of its own
    EXPECT_EQ(copies.back(), "shared text!");
    EXPECT_EQ(copies[copies.size() - 2], "shared text");
    // The texts that take no count copy as usual.
    static const RcString constant = RcString::immortal("-");
    CopyCredit forConstant(constant), forEmpty{RcString()};
    EXPECT_TRUE(forConstant.copy().sharesBufferWith(constant));
    EXPECT_TRUE(forEmpty.copy().empty());
}

// Several threads give credits on the same texts at once; all counts come out right.
TEST(CopyCreditThreads, CreditsOfSeveralThreadsOnOneText)
{
    const RcString text("agent");
    std::vector<std::thread> threads;
    std::vector<std::vector<RcString>> kept(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            CopyCredit credit(text);
            for (int i = 0; i < 5000; ++i) {
                RcString copy = credit.copy();
                if (i % 3 == 0)
                    kept[t].push_back(std::move(copy));
            }
        });
    for (auto &t : threads)
        t.join();
    for (const auto &list : kept)
        for (const RcString &copy : list)
            ASSERT_TRUE(copy.sharesBufferWith(text));
}

// Eight threads bring overlapping texts in different orders: each text gets one buffer.
TEST(SharedStringPoolThreads, OneBufferPerTextWhoeverBringsItFirst)
{
    SharedStringPool pool(1 << 16);
    constexpr int kThreads = 8, kTexts = 3000;
    std::vector<std::vector<RcString>> got(kThreads, std::vector<RcString>(kTexts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTexts; ++i) {
                const int n = (i * 7 + t * 131) % kTexts; // each thread its own order
                got[t][n] = pooled(pool, "GET /page" + std::to_string(n) + ".html");
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(pool.size(), size_t(kTexts));
    for (int n = 0; n < kTexts; ++n) {
        EXPECT_EQ(got[0][n], RcString(("GET /page" + std::to_string(n) + ".html").c_str()));
        for (int t = 1; t < kThreads; ++t)
            ASSERT_TRUE(got[t][n].sharesBufferWith(got[0][n])) << n;
    }
    EXPECT_TRUE(pooled(pool, "").empty());
}

// Past its size a pool hands out texts of their own and never holds more than its size.
TEST(SharedStringPoolThreads, StopsGrowingAtItsSize)
{
    SharedStringPool pool(100);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool] {
            for (int n = 0; n < 1000; ++n)
                EXPECT_EQ(pooled(pool, std::to_string(n)), RcString(std::to_string(n).c_str()));
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(pool.size(), 100u);
    int shared = 0;
    for (int n = 0; n < 1000; ++n)
        shared += pooled(pool, std::to_string(n)).sharesBufferWith(pooled(pool, std::to_string(n)));
    EXPECT_EQ(shared, 100);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_TRUE(pooled(pool, "7").sharesBufferWith(pooled(pool, "7")));
}

} // namespace
} // namespace bv
