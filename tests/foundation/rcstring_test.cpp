#include "foundation/RcString.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using bv::RcString;

TEST(RcString, CopiesShareUntilWritten)
{
    RcString a("hello");
    RcString b = a;
    EXPECT_TRUE(a.sharesBufferWith(b));
    b.append(" world");
    EXPECT_EQ(a, "hello");
    EXPECT_EQ(b, "hello world");
    EXPECT_FALSE(a.sharesBufferWith(b));
    RcString c = a;
    c.lower();
    c.dropLast();
    EXPECT_EQ(a, "hello");
    EXPECT_EQ(c, "hell");
}

TEST(RcString, EmptyStringsShareOneInstance)
{
    RcString a, b(""), c("x");
    c.dropLast();
    EXPECT_TRUE(a.sharesBufferWith(b));
    EXPECT_TRUE(a.sharesBufferWith(c));
    RcString d;
    d.dropLast(); // never writes the shared instance
    d.trimTrailingControls();
    d.lower();
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(RcString() + RcString(), "");
    EXPECT_TRUE((RcString() + RcString()).sharesBufferWith(a));
}

TEST(RcString, LockedBuffersAreNeverShared)
{
    RcString line("abc");
    char *buffer = line.lockBuffer(16, true);
    EXPECT_TRUE(line.isLocked());
    RcString copy = line;
    EXPECT_FALSE(copy.sharesBufferWith(line));
    buffer[1] = 0;
    EXPECT_EQ(copy, "abc");
}

TEST(RcString, PathAndRequestPieces)
{
    EXPECT_EQ(RcString("/dir.d/file").extension(), "");
    EXPECT_EQ(RcString("/dir/file.tar.gz").extension(), "gz");
    EXPECT_EQ(RcString("C:\\logs\\access.log").directoryPart(), "C:\\logs\\");
    EXPECT_EQ(RcString("access.log").directoryPart(), "");
    RcString request("GET /index.html?x=1");
    RcString url = request.word(1, ' ');
    EXPECT_EQ(url, "/index.html?x=1");
    EXPECT_EQ(url.spanBefore("?#"), "/index.html");
    EXPECT_EQ(url.afterFirst('?'), "x=1");
    EXPECT_EQ(request.word(0, ' '), "GET");
    EXPECT_EQ(request.word(2, ' '), "");
    EXPECT_EQ(RcString("abc?").afterFirst('?'), "");
    RcString crlf("ab\r\n");
    crlf.trimTrailingControls();
    EXPECT_EQ(crlf, "ab");
}

TEST(RcString, FormatAndNumbers)
{
    EXPECT_EQ(RcString::format("%d-%s", 42, "x"), "42-x");
    std::string big(5000, 'a');
    EXPECT_EQ(RcString::format("%s", big.c_str()).size(), 4095u);
    EXPECT_EQ(RcString::fromInt(255, 16), "ff");
    EXPECT_EQ(RcString::fromInt(-12, 10), "-12");
}

TEST(RcString, OrderingIsUnsignedBytes)
{
    EXPECT_LT(RcString("a"), RcString("\x82\xa0"));
    EXPECT_LT(RcString("Z"), RcString("a"));
    EXPECT_FALSE(RcString("abc") == RcString("abd"));
}

TEST(RcString, ReferenceCountsAcrossThreads)
{
    RcString shared("shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                RcString copy = shared;
                RcString other = copy;
                if (i % 100 == 0)
                    other.append("!");
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(shared, "shared text");
}
