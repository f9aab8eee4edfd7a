/*
 * Checks how LogFile and Tokenizer turn a file into lines and lines into tokens. readLine fills a
 * Tokenizer from the file, recordedLength() tells how many bytes the line took there, and adding
 * these up gives offsets that seek() accepts. Tokens are cut inside the tokenizer's own buffer by
 * writing NULs, so the tests watch what becomes of them when the line is replaced, rewound or
 * copied. Besides fixed tables, random input is compared with simple reference code that follows
 * the same rules.
 */
#include "foundation/Tokenizer.h"
#include "support/ScratchFolder.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using bv::LogFile;
using bv::Tokenizer;

namespace {

// A file in a scratch folder of its own, removed when the test ends.
class TempFile
{
public:
    // Reads the file back and compares sizes, so that a failed or short write shows up here and
    // not as a puzzling line count later.
    explicit TempFile(const std::string &content)
    {
        bv::test::ScratchFolder::write(m_path, content);
        EXPECT_EQ(bv::test::ScratchFolder::read(m_path).size(), content.size());
    }
    const std::string &path() const { return m_path; }

private:
    // Must stay declared before m_path: members are initialised in order of declaration, and the
    // path is made from this folder.
    bv::test::ScratchFolder m_folder;
    std::string m_path = m_folder.file("lines.log");
};

// One line as read back. The two lengths differ when a line is longer than the tokenizer keeps:
// kept holds the beginning, recorded counts all its bytes in the file.
struct ReadLine
{
    std::string kept;
    uint64_t recorded;
};

std::vector<ReadLine> readAll(const std::string &path)
{
    LogFile file;
    EXPECT_TRUE(file.open(path));
    Tokenizer t;
    std::vector<ReadLine> lines;
    // Each line is copied into a string of its own, because the tokenizer is used again for the
    // next one.
    while (readLine(file, t))
        lines.push_back({std::string(t.lineStart(), t.lineLength()), t.recordedLength()});
    return lines;
}

// Collects the tokens of one line. Without open and close the tokenizer keeps its default quotes,
// which is not the same as passing empty sets.
std::vector<std::string> tokens(const std::string &line, const char *open = nullptr,
                                const char *close = nullptr)
{
    Tokenizer t;
    t.setLine(line.data(), line.size());
    if (open)
        t.setQuotes(open, close);
    std::vector<std::string> out;
    for (;;) {
        const char *tok = t.nextToken();
        // An empty token alone is no sign of the end, since a quoted "" gives one in the middle of
        // a line; only together with atEnd() does it stop the loop.
        if (t.tokenLength() == 0 && t.atEnd())
            break;
        // The token must end in a NUL exactly at its length, so callers may use it as a C string.
        // The check holds only for lines without NUL bytes of their own.
        EXPECT_EQ(std::string(tok).size(), t.tokenLength());
        out.emplace_back(tok, t.tokenLength());
    }
    return out;
}

} // namespace

// A null open stands for the default quotes. Otherwise open and close are matched by position:
// with "[ and "] a token begun by [ ends at ].
struct TokenCase
{
    const char *name;
    std::string line;
    const char *open;
    const char *close;
    std::vector<std::string> expected;
};

class TokenizerTokens : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenizerTokens, SplitsAsExpected)
{
    const TokenCase &c = GetParam();
    EXPECT_EQ(tokens(c.line, c.open, c.close), c.expected);
}

// Bytes up to 0x20 separate tokens, so 0x01 and 0x1F do as well, while bytes from 0x80 up belong
// to the token. An escaped quote does not close, and its backslash stays in the text. Backslashes
// are not paired off: in "a\\" b" the second one still escapes the quote after it, so the token
// runs on to the last quote. Sets of unequal length switch quoting off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTokens,
    ::testing::Values(
        TokenCase{"Blanks", "  a\tbb \x01 ccc\r\n", nullptr, nullptr, {"a", "bb", "ccc"}},
        TokenCase{"DefaultQuotes", "x \"a b\" 'c d' y", nullptr, nullptr, {"x", "a b", "c d", "y"}},
        TokenCase{"EscapedQuoteStays",
                  "pre \"GET /a\\\" b\" post",
                  nullptr,
                  nullptr,
                  {"pre", "GET /a\\\" b", "post"}},
        TokenCase{"EmptyQuoted", "a \"\" b", nullptr, nullptr, {"a", "", "b"}},
        TokenCase{"Unterminated", "a \"b c", nullptr, nullptr, {"a", "b c"}},
        TokenCase{"Brackets",
                  "h - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200",
                  "\"[",
                  "\"]",
                  {"h", "-", "-", "10/Oct/2000:13:55:36 -0700", "GET / HTTP/1.0", "200"}},
        TokenCase{"UnequalSetsMeanNoQuotes", "\"a b\"", "\"[", "\"", {"\"a", "b\""}},
        TokenCase{"EscapedQuoteFirst", "\"\\\"x\" y", nullptr, nullptr, {"\\\"x", "y"}},
        TokenCase{
            "EscapedBackslashThenQuote", "\"a\\\\\" b\" c", nullptr, nullptr, {"a\\\\\" b", "c"}},
        TokenCase{"LongTokensWithHighBytes",
                  "abcdefghijklmnopqrstuvwxyz0123456789 \x82\xa0\xff\x80"
                  "abcdefghij!!\t0123456\x1f"
                  "7",
                  nullptr,
                  nullptr,
                  {"abcdefghijklmnopqrstuvwxyz0123456789",
                   "\x82\xa0\xff\x80"
                   "abcdefghij!!",
                   "0123456", "7"}},
        TokenCase{"DoubledBackslashStaysWithBackslashQuotes",
                  "\\a\\\\b\\ c",
                  "\\",
                  "\\",
                  {"a\\\\b", "c"}},
        TokenCase{"BackslashQuotes", "\\IE 6\\ \\MSIE 6.0\\", "\\", "\\", {"IE 6", "MSIE 6.0"}},
        TokenCase{"DoubleByteLeadKept",
                  "\x82\xa0\x82\xa2 x",
                  nullptr,
                  nullptr,
                  {"\x82\xa0\x82\xa2", "x"}}),
    bv::test::CaseName());

// The rules written out byte by byte, to check the fast scanner against.
std::vector<std::string> referenceTokens(const std::string &line, const std::string &open,
                                         const std::string &close)
{
    std::vector<std::string> out;
    size_t p = 0, end = line.size();
    for (;;) {
        while (p < end && static_cast<unsigned char>(line[p]) <= 0x20)
            ++p;
        if (p >= end)
            return out;
        // A quote counts only as the first byte of a token; in the middle of a word it is an
        // ordinary byte.
        size_t which = open.find(line[p]);
        if (which != std::string::npos) {
            char c = close[which];
            size_t q = p + 1;
            while (q < end) {
                if (line[q] == '\\' && q + 1 < end && line[q + 1] == c) {
                    q += 2;
                    continue;
                }
                if (line[q] == c)
                    break;
                ++q;
            }
            // Without a closing quote q stops at end and the token is the rest of the line. A
            // quote as the last byte gives an empty token, as substr allows a start equal to the
            // size.
            out.push_back(line.substr(p + 1, q - p - 1));
            // May go one past end, which is why the check above uses >= and not ==.
            p = q + 1;
        } else {
            size_t q = p;
            while (q<end &&static_cast<unsigned char>(line[q])> 0x20)
                ++q;
            out.push_back(line.substr(p, q - p));
            p = q + 1;
        }
    }
}

TEST(Tokenizer, MatchesTheByteRulesOnRandomLines)
{
    // Chosen to make rare cases frequent: quotes, brackets and backslashes, both sides of the
    // blank limit (0x20 and 0x21), a control byte and high bytes that would be negative as signed
    // char.
    const char alphabet[] = "ab \t\"'[]\\\x81\xff\x20\x21\x01x";
    const std::pair<std::string, std::string> quoteSets[] = {
        {"\"'", "\"'"}, {"\"[", "\"]"}, {"\\", "\\"}, {"", ""}};
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 4000; ++round) {
        std::string line;
        size_t len = rng() % 60;
        // The subtraction leaves out the literal's closing NUL, which must not get into a line.
        for (size_t i = 0; i < len; ++i)
            line += alphabet[rng() % (sizeof alphabet - 1)];
        const auto &[open, close] = quoteSets[round % 4];
        Tokenizer t;
        t.setLine(line.data(), line.size());
        t.setQuotes(open.c_str(), close.c_str());
        std::vector<std::string> got;
        // Every token is stored unchecked, so atEnd() must already be true when only blanks are
        // left. If it were not, a line such as "a  " would yield an extra empty token that the
        // reference does not have.
        while (!t.atEnd()) {
            const char *tok = t.nextToken();
            got.emplace_back(tok, t.tokenLength());
        }
        ASSERT_EQ(got, referenceTokens(line, open, close)) << "line: " << line;
    }
}

TEST(Tokenizer, TokensAreInPlaceAndCopiesOutliveTheLine)
{
    Tokenizer t;
    t.setLine("one two", 7);
    const char *first = t.nextToken();
    // The token is the line's own memory, not a copy, so it is valid only until the line is
    // replaced.
    EXPECT_EQ(first, t.lineStart());
    // nextTokenCopy() is the way to keep a token beyond that: "two" must survive the setLine that
    // follows.
    bv::RcString second = t.nextTokenCopy();
    t.setLine("zzz", 3);
    EXPECT_EQ(second, "two");
    // At the end the empty text comes back again and again.
    t.nextToken();
    EXPECT_STREQ(t.nextToken(), "");
    EXPECT_EQ(t.tokenLength(), 0u);
    EXPECT_TRUE(t.atEnd());
}

TEST(Tokenizer, SkipToReturnsTheTextBeforeTheByte)
{
    Tokenizer t;
    std::string line = "host srv  john smith [10/Oct/2000:13:55:36 -0700] \"GET /\"";
    t.setLine(line.data(), line.size());
    t.setQuotes("\"[", "\"]");
    t.nextToken();
    t.nextToken();
    // Reads a field that may contain blanks. Those before and after it are dropped, leaving the 10
    // bytes of "john smith", and the bracket is not consumed, so the next token can still open
    // with it.
    EXPECT_STREQ(t.skipTo('['), "john smith");
    EXPECT_EQ(t.tokenLength(), 10u);
    EXPECT_EQ(t.peekAfterBlanks(), '[');
    EXPECT_STREQ(t.nextToken(), "10/Oct/2000:13:55:36 -0700");
    EXPECT_STREQ(t.nextToken(), "GET /");
}

TEST(Tokenizer, SkipToWithoutTheByteReturnsTheRest)
{
    Tokenizer t;
    t.setLine("a  b c ", 7);
    t.nextToken();
    // When the byte is missing the rest of the line comes back as it stands, including the blank
    // at its end.
    EXPECT_STREQ(t.skipTo('['), "b c ");
    EXPECT_TRUE(t.atEnd());
    // Found at the very first byte of the line: nothing before it is written.
    t.setLine("[x]", 3);
    // There is no byte before the bracket to hold a NUL, so the pointer shows the whole line and
    // the cursor does not move.
    EXPECT_STREQ(t.skipTo('['), "[x]");
    EXPECT_EQ(t.cursorOffset(), 0u);
}

TEST(Tokenizer, SetLineAcceptsAPieceOfItsOwnLine)
{
    Tokenizer t(8);
    t.setLine("abc defgh", 9);
    // Source and target overlap: "defgh" moves four bytes down in the same buffer, and its first
    // byte lies where its last one goes. The copy has to allow for this, as memcpy would not.
    t.setLine(t.lineStart() + 4, 5);
    EXPECT_STREQ(t.nextToken(), "defgh");
    std::string big(5000, 'q');
    t.setLine(big.data(), big.size());
    // The same with a shift of one byte in a large buffer, where almost everything overlaps.
    t.setLine(t.lineStart() + 1, 4999);
    EXPECT_EQ(t.lineLength(), 4999u);
}

TEST(Tokenizer, SetQuotesRewindsTheLine)
{
    Tokenizer t;
    t.setLine("a b", 3);
    t.nextToken();
    t.nextToken();
    // Changing the quotes goes back to the start of the line, so it may come before or after
    // setLine, but in the middle of a line it gives tokens again that were already read. Here both
    // had been consumed, and "a" returns.
    t.setQuotes();
    EXPECT_EQ(t.cursorOffset(), 0u);
    EXPECT_STREQ(t.nextToken(), "a");
}

TEST(Tokenizer, CopyHasItsOwnLockedBuffer)
{
    Tokenizer t;
    t.setLine("first second third", 18);
    t.nextToken();
    // Taken after the first token, so the copy must carry over the reading position along with the
    // text. Its buffer has to be separate, since each tokenizer writes NULs into its own line.
    Tokenizer copy = t;
    Tokenizer copyOfCopy = copy;
    EXPECT_STREQ(copy.nextToken(), "second");
    EXPECT_STREQ(copy.nextToken(), "third");
    // The original and the other copy are untouched by the copy's NULs.
    EXPECT_STREQ(t.nextToken(), "second");
    EXPECT_STREQ(copyOfCopy.nextToken(), "second");
    EXPECT_NE(copy.lineStart(), t.lineStart());
    EXPECT_NE(copy.lineStart(), copyOfCopy.lineStart());
}

struct LineCase
{
    const char *name;
    std::string content;
    std::vector<size_t> kept;     // lineLength of each line
    std::vector<size_t> recorded; // bytes each line occupies in the file
};

class ReadLineCases : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ReadLineCases, ReadsWholeLines)
{
    const LineCase &c = GetParam();
    TempFile f(c.content);
    auto lines = readAll(f.path());
    ASSERT_EQ(lines.size(), c.kept.size());
    uint64_t offset = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].kept.size(), c.kept[i]) << "line " << i;
        EXPECT_EQ(lines[i].recorded, c.recorded[i]) << "line " << i;
        // Compares with the file's bytes at the running offset, so a cut line must still be the
        // true beginning of its line.
        EXPECT_EQ(lines[i].kept, c.content.substr(offset, lines[i].kept.size())) << "line " << i;
        offset += lines[i].recorded;
    }
    // The recorded lengths must cover the file without gap or overlap; positions worked out from
    // them would drift otherwise.
    EXPECT_EQ(offset, c.content.size());
}

const size_t kMiB = 1024 * 1024;

// Lengths include the line feed, and the carriage return where there is one: "a b\r\n" counts 5. A
// last line without a line feed is still delivered. Lines over kMaxKeptLine are cut in memory but
// recorded in full, and the line after one must start at its true beginning, not in the dropped
// remainder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineCases,
    ::testing::Values(
        LineCase{"Empty", "", {}, {}},
        LineCase{"EmptyLines", "\n\na\n\n", {1, 1, 2, 1}, {1, 1, 2, 1}},
        LineCase{"NoFinalNewline", "abc\ndef", {4, 3}, {4, 3}},
        LineCase{"Crlf", "a b\r\nc\r\n", {5, 3}, {5, 3}},
        LineCase{"Exactly4096", std::string(4095, 'x') + "\nnext\n", {4096, 5}, {4096, 5}},
        LineCase{"Exactly4095", std::string(4094, 'x') + "\nnext\n", {4095, 5}, {4095, 5}},
        LineCase{"TenThousand", std::string(10000, 'y') + "\nz\n", {10001, 2}, {10001, 2}},
        // A piece ending exactly in a line feed at a buffer edge must not swallow the next
        // line.
        LineCase{"LineFeedAtBufferEdge",
                 std::string(LogFile::kBufferSize - 1, 'e') + "\nnext\n",
                 {LogFile::kBufferSize, 5},
                 {LogFile::kBufferSize, 5}},
        LineCase{"NoLineFeedOverOneMiB",
                 std::string(3 * kMiB + 17, 'n'),
                 {Tokenizer::kMaxKeptLine},
                 {3 * kMiB + 17}},
        LineCase{"LongLineThenShort",
                 std::string(2 * kMiB, 'l') + "\nshort\n",
                 {Tokenizer::kMaxKeptLine, 6},
                 {2 * kMiB + 1, 6}}),
    bv::test::CaseName());

TEST(ReadLine, MatchesANaiveSplitOverManyLengths)
{
    std::mt19937 rng(7);
    std::string content;
    std::vector<std::string> expected;
    while (content.size() < 3 * LogFile::kBufferSize) {
        // About one line in eight may reach 69999 bytes, the others stay below 300, so short and
        // long lines meet the buffer's edges at many different places.
        size_t len = rng() % 8 == 0 ? rng() % 70000 : rng() % 300;
        std::string line(len, 'a' + static_cast<char>(rng() % 26));
        line += rng() % 5 == 0 ? "\r\n" : "\n";
        expected.push_back(line);
        content += line;
    }
    TempFile f(content);
    auto lines = readAll(f.path());
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].kept, expected[i]) << "line " << i;
        ASSERT_EQ(lines[i].recorded, expected[i].size());
    }
}

TEST(ReadLine, SeekAndTellFollowTheRecordedLengths)
{
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += "line " + std::to_string(i) + " of the file\n";
    TempFile f(content);
    LogFile file;
    ASSERT_TRUE(file.open(f.path()));
    EXPECT_EQ(file.fileSize(), static_cast<int64_t>(content.size()));
    Tokenizer t;
    std::vector<uint64_t> offsets;
    uint64_t offset = 0;
    while (readLine(file, t)) {
        offsets.push_back(offset);
        offset += t.recordedLength();
        // tell() must give the start of the next line, not how far the buffer has read ahead in
        // the file.
        EXPECT_EQ(file.tell(), offset);
    }
    ASSERT_EQ(offsets.size(), 20000u);
    // Seeks back into the buffered window, far back, and forward.
    for (int i : {19999, 3, 12345, 0, 19998}) {
        ASSERT_TRUE(file.seek(offsets[i]));
        EXPECT_EQ(file.tell(), offsets[i]);
        ASSERT_TRUE(readLine(file, t));
        t.nextToken();
        // The line reads "line N of the file", so its second token proves that the seek hit the
        // right line.
        EXPECT_EQ(std::string(t.nextToken()), std::to_string(i));
    }
    // Seeking to the exact end is allowed. The read after it returns false, and readFailed() tells
    // this ordinary end from an error.
    ASSERT_TRUE(file.seek(content.size()));
    EXPECT_FALSE(readLine(file, t));
    EXPECT_FALSE(file.readFailed());
}

// The buffer keeps the file offset's place within a page; every seek target near a page or the
// buffer's size, forward and back inside the window, still gives exactly the file's lines.
TEST(ReadLine, SeeksNearPagesAndTheBufferSizeGiveTheFileLines)
{
    std::string content;
    std::vector<uint64_t> starts;
    for (int i = 0; content.size() < 3 * LogFile::kBufferSize; ++i) {
        starts.push_back(content.size());
        // The padding varies from 0 to 299 bytes, so line starts do not fall into step with pages
        // or the buffer.
        content += "line " + std::to_string(i) + std::string(size_t(i * 37 % 300), 'x') + "\n";
    }
    TempFile f(content);
    LogFile file;
    ASSERT_TRUE(file.open(f.path()));
    Tokenizer t;
    const uint64_t buffer = LogFile::kBufferSize;
    // Run in this order on one open file, so each seek starts from the window the previous one
    // left: 8191 and then 4097 go back, the last target returns almost to the start.
    const uint64_t targets[] = {0,
                                1,
                                4095,
                                4096,
                                4097,
                                buffer - 1,
                                buffer,
                                buffer + 1,
                                8191,
                                4097,
                                2 * buffer,
                                2 * buffer + 4095,
                                buffer + 4096,
                                1};
    for (uint64_t target : targets) {
        ASSERT_TRUE(file.seek(target));
        // From the target, lines run to the next line feed; compare three of them.
        uint64_t at = target;
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(readLine(file, t)) << target;
            // Worked out from the content alone. A target inside a line gives only that line's
            // remainder, and the following lines are whole again.
            const size_t end = content.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(std::string(t.lineStart(), t.lineLength()), content.substr(at, end + 1 - at))
                << target;
            at = end + 1;
            EXPECT_EQ(file.tell(), at);
        }
    }
}

TEST(LogFile, RefusesMissingFilesAndFolders)
{
    LogFile file;
    EXPECT_FALSE(file.open("/nonexistent/bv/file.log"));
    // A folder can be opened for reading on POSIX systems, so open() has to refuse it by itself.
    EXPECT_FALSE(file.open("/tmp"));
    EXPECT_FALSE(file.isOpen());
    Tokenizer t;
    // Reading from a file that is not open simply gives no line.
    EXPECT_FALSE(readLine(file, t));
}
