/*
 * Checks that RcString behaves as a value although copies share one buffer: a write must first
 * give the written string bytes of its own. Most tests copy a string, change one side and then
 * look at both, with sharesBufferWith telling whether the buffer is still common. The thread tests
 * repeat this with eight threads copying, writing and dropping the same text. The rest covers
 * cutting paths and requests, formatting, byte order and lower-casing, where double-byte
 * characters must stay whole.
 */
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
    // Shrinking to nothing must move c to the common empty instance, not leave it with an empty
    // buffer of its own.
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
    // Whoever holds the locked pointer may write through it at any moment without the string
    // noticing. A copy therefore takes its own bytes at once; if it shared them, the NUL written
    // below would appear in it as well.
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
    // 0x95 0x5C is one character; its trail byte is no folder separator.
    EXPECT_EQ(RcString("/logs/\x95\x5C.log").directoryPart(), "/logs/");
    EXPECT_EQ(RcString("/logs/\x95\x5C.log").extension(), "log");
    // The first 0x5C after 0x83 is a trail byte, the next one a real separator, so the cut comes
    // after the second.
    EXPECT_EQ(RcString("C:\\\x83\x5C\\a.txt").directoryPart(), "C:\\\x83\x5C\\");
    EXPECT_EQ(RcString("file.").extension(), "");
    // The dot stands before the last separator and so belongs to the folder name, not to an
    // extension.
    EXPECT_EQ(RcString("a.b\\c").extension(), "");
    RcString request("GET /index.html?x=1");
    RcString url = request.word(1, ' ');
    EXPECT_EQ(url, "/index.html?x=1");
    EXPECT_EQ(url.spanBefore("?#"), "/index.html");
    EXPECT_EQ(url.afterFirst('?'), "x=1");
    EXPECT_EQ(request.word(0, ' '), "GET");
    // A word index past the end gives an empty text, not an error.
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
    // Formatted text is cut at 4095 characters, however long the arguments are.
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
                // Every hundredth round writes to a text that other threads are copying and
                // releasing, so the split from the shared buffer runs against changing counts.
                if (i % 100 == 0)
                    other.append("!");
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(shared, "shared text");
}

// The constants every counting thread copies take no count; writing one still copies it.
TEST(RcString, ImmortalTextsShareWithoutCountsAcrossThreads)
{
    static const RcString constant = RcString::immortal("1.1");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                RcString copy = constant;
                // Starting empty and then assigning exercises the assignment operator, which has
                // to release the old text, rather than the copy constructor.
                RcString other;
                other = copy;
                EXPECT_TRUE(other.sharesBufferWith(constant));
                if (i % 1000 == 0) {
                    other.append("!");
                    EXPECT_FALSE(other.sharesBufferWith(constant));
                    EXPECT_EQ(other, "1.1!");
                }
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(constant, "1.1");
    RcString written = constant;
    written.lower();
    written.dropLast();
    EXPECT_EQ(written, "1.");
    EXPECT_EQ(constant, "1.1");
    EXPECT_TRUE(RcString::immortal("").empty());
    EXPECT_TRUE(bv::DashValue().sharesBufferWith(RcString(bv::DashValue())));
}

TEST(RcString, LowerLeavesDoubleByteCharactersAlone)
{
    // 0x83 0x41 is a katakana whose trail byte is 'A'; 0x82 0x60 is a full-width 'A'.
    RcString s("WWW.\x83\x41\x82\x60"
               "Example.JP");
    RcString shared = s;
    s.lower();
    EXPECT_EQ(s, "www.\x83\x41\x82\x60"
                 "example.jp");
    EXPECT_EQ(shared, "WWW.\x83\x41\x82\x60"
                      "Example.JP");
    // A lead byte at the very end has no partner: it stays as it is, and the scan must not step
    // over the end of the text.
    RcString lead("AB\x83");
    lead.lower();
    EXPECT_EQ(lead, "ab\x83");
}
