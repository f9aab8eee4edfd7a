/*
 * Checks the reading and editing of ini text at two levels: IniDocument on strings in memory, then
 * the ini functions on real files in a scratch folder. The in-memory rules are tables of small
 * texts, run through one parameterised test for lookups and one for edits. The disk tests share
 * the IniDisk fixture and cover defaults, caching, batches, file replacement and two processes
 * writing at once. Where a read or write has to fail, the test prepares the rights in the parent,
 * runs the call in a forked child and judges it by the child's exit code, so the assertions stay
 * in the parent.
 */
#include "platform/FileReplacement.h"
#include "platform/IniFile.h"
#include "support/TestNames.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bv {
namespace {

using test::ScratchFolder;

// One lookup: the whole ini text, the section and key asked for, and the value that must come
// back. The texts are C strings, so a row cannot hold a NUL byte.
struct FindCase
{
    const char *name;
    const char *file;
    const char *section;
    const char *key;
    const char *expected; // nullptr: absent
};

class IniFind : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(IniFind, FindsValueByClassicRules)
{
    const FindCase &c = GetParam();
    IniDocument doc(c.file);
    auto value = doc.find(c.section, c.key);
    // A null expectation and an empty one differ: "K=" must be found with an empty value, while a
    // key that is commented out or in another section must not be found at all.
    if (!c.expected) {
        // The message dereferences value only when the check fails, which is exactly when there is
        // a value to show.
        EXPECT_FALSE(value.has_value()) << *value;
    } else {
        // ASSERT rather than EXPECT, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
}

// Some rows show where a rule ends. K=""x"" loses just its outer pair and reads as "x" with
// quotes, and a single quote is no pair, so it stays. "[T" without a closing bracket opens no
// section, so the K=1 below it still belongs to S. A second [S] is not searched, so its L is
// absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFind,
    ::testing::Values(
        FindCase{"plain", "[Setup]\nSession=600\n", "Setup", "Session", "600"},
        FindCase{"sectionCase", "[SETUP]\nsession=600\n", "setup", "Session", "600"},
        FindCase{"blanksTrimmed", "  [ Setup ]  \n  Key \t=  a b  \t\n", "Setup", "Key", "a b"},
        FindCase{"crlf", "[S]\r\nK=v\r\n", "S", "K", "v"},
        FindCase{"quotesStripped", "[S]\nK=\"  quoted  \"\n", "S", "K", "  quoted  "},
        FindCase{"oneQuotePairOnly", "[S]\nK=\"\"x\"\"\n", "S", "K", "\"x\""},
        FindCase{"loneQuoteKept", "[S]\nK=\"\n", "S", "K", "\""},
        FindCase{"innerQuotesKept", "[S]\nK=* \"All entries\"\n", "S", "K", "* \"All entries\""},
        FindCase{"emptyValue", "[S]\nK=\n", "S", "K", ""},
        FindCase{"firstEqualsSplits", "[S]\nK=a=b\n", "S", "K", "a=b"},
        FindCase{"commentIgnored", "[S]\n;K=v\n", "S", "K", nullptr},
        FindCase{"commentKeyName", "[S]\n;10=go2net\n", "S", ";10", nullptr},
        FindCase{"indentedComment", "[S]\n   ;K=v\n", "S", "K", nullptr},
        FindCase{"otherSection", "[A]\nK=1\n[B]\nX=2\n", "B", "K", nullptr},
        FindCase{"keyBeforeAnySection", "K=1\n[S]\n", "S", "K", nullptr},
        FindCase{"firstKeyWins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        FindCase{"firstSectionWins", "[S]\nK=1\n[S]\nK=2\nL=3\n", "S", "L", nullptr},
        FindCase{"noEqualsNoKey", "[S]\nK\n", "S", "K", nullptr},
        FindCase{"unclosedHeader", "[S]\n[T\nK=1\n", "S", "K", "1"},
        FindCase{"lastBracketCloses", "[a]b]\nK=1\n", "a]b", "K", "1"},
        FindCase{"noFinalNewline", "[S]\nK=v", "S", "K", "v"},
        FindCase{"dottedKey", "[Default]\nSum1.Key1=*\n", "Default", "sum1.key1", "*"},
        // The second byte of a double-byte character is not folded: 0x83 0x41 vs 0x83 0x61.
        FindCase{"doubleByteNotFolded", "[S]\n\x83\x41=1\n", "S", "\x83\x61", nullptr},
        FindCase{"doubleByteExact", "[S]\n\x83\x41=1\n", "S", "\x83\x41", "1"}),
    bv::test::CaseName());

TEST(IniDocument, ListsSectionNamesOnceInFileOrder)
{
    // "[setup]" differs from "[Setup]" only in case, so it adds no name and the first spelling is
    // kept; " x " is neither header nor key and is passed over.
    IniDocument doc("[Setup]\n[Default]\n[setup]\n x \n[www.example.com]\n");
    EXPECT_EQ(doc.sectionNames(),
              (std::vector<std::string>{"Setup", "Default", "www.example.com"}));
}

// One edit: the text before, what is set, and the complete text after it. Comparing complete texts
// also catches changes to comments, blank lines and line ends elsewhere.
struct SetCase
{
    const char *name;
    const char *before;
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

class IniSet : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(IniSet, KeepsEveryOtherLine)
{
    const SetCase &c = GetParam();
    IniDocument doc(c.before);
    doc.set(c.section, c.key, c.value);
    EXPECT_EQ(doc.bytes(), c.after);
    // A value is stored with each CR or LF turned into one blank, so the expected text gets the
    // same change before the comparison: "a\rb\nc" must read back as "a b c".
    std::string written = c.value;
    for (char &ch : written)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    EXPECT_EQ(doc.find(c.section, c.key).value_or("<absent>"), written);
}

// A replaced line is rewritten whole but keeps the file's spelling of the key: setting K on "  k =
// old ;x" gives "k=new". A new key goes after the last non-blank line of its section, before the
// blank lines that separate it from the next. A new section gets one blank line in front unless
// there is one already, and added lines take the file's CRLF ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSet,
    ::testing::Values(
        SetCase{"emptyFile", "", "S", "K", "v", "[S]\nK=v\n"},
        SetCase{"replaceInPlace", "; top\n[S]\n  k = old ;x\nL=1\n", "S", "K", "new",
                "; top\n[S]\nk=new\nL=1\n"},
        SetCase{"appendToSection", "[S]\nA=1\n\n[T]\nB=2\n", "s", "C", "3",
                "[S]\nA=1\nC=3\n\n[T]\nB=2\n"},
        SetCase{"appendAfterComment", "[S]\nA=1\n;9=x\n\n", "S", "B", "2",
                "[S]\nA=1\n;9=x\nB=2\n\n"},
        SetCase{"emptySection", "[S]\n[T]\n", "S", "K", "v", "[S]\nK=v\n[T]\n"},
        SetCase{"sectionAtEndNoNewline", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        SetCase{"newSection", "[S]\nA=1\n", "T", "B", "2", "[S]\nA=1\n\n[T]\nB=2\n"},
        SetCase{"newSectionNoNewline", "[S]\nA=1", "T", "B", "2", "[S]\nA=1\n\n[T]\nB=2\n"},
        SetCase{"newSectionAfterBlank", "[S]\nA=1\n\n", "T", "B", "2", "[S]\nA=1\n\n[T]\nB=2\n"},
        SetCase{"crlfKept", "[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        SetCase{"crlfReplace", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", "x", "[S]\r\nA=x\r\nB=2\r\n"},
        SetCase{"lineBreaksBecomeBlanks", "[S]\n", "S", "K", "a\rb\nc", "[S]\nK=a b c\n"},
        SetCase{"injectionStaysOneLine", "[S]\nA=1\n", "S", "A", "x\n[Evil]\nB=1",
                "[S]\nA=x [Evil] B=1\n"}),
    bv::test::CaseName());

TEST(IniDocument, InjectedTextCreatesNoKey)
{
    IniDocument doc("[S]\n");
    // Stored as the single line "A=x B=1 [T] C=2", so neither the key B nor the section T comes
    // into being.
    doc.set("S", "A", "x\nB=1\n[T]\nC=2");
    EXPECT_FALSE(doc.find("S", "B"));
    EXPECT_TRUE(doc.sectionNames() == std::vector<std::string>{"S"});
}

TEST(IniDocument, HandlesLinesLongerThanAnyBuffer)
{
    std::string longValue(3 * 1024 * 1024, 'x');
    std::string text = "[S]\nA=" + longValue + "\nB=2\n[" + std::string(100000, 'n') + "]\nC=3\n";
    IniDocument doc(text);
    EXPECT_EQ(doc.find("S", "A")->size(), longValue.size());
    EXPECT_EQ(*doc.find("S", "B"), "2");
    // Upper-case N has to match the lower-case header over all 100000 characters, so names are
    // neither cut nor compared by a prefix.
    EXPECT_EQ(*doc.find(std::string(100000, 'N'), "C"), "3");
    // Editing a neighbouring key rewrites the text, and the 3 MiB line must come through it at
    // full length.
    doc.set("S", "B", "3");
    EXPECT_EQ(doc.find("S", "A")->size(), longValue.size());
}

// Leading blanks and one sign are accepted, then digits up to the first other character; without a
// digit the result is 0. So "0x10" stops at the x and gives 0, and 4294967297, which is 2^32 + 1,
// keeps its low 32 bits and gives 1.
TEST(IniInt, TakesTheLeadingDecimalNumber)
{
    struct Case
    {
        const char *text;
        int expected;
    } cases[] = {{"600", 600},
                 {"-1", -1},
                 {"+7", 7},
                 {"  12abc", 12},
                 {"abc", 0},
                 {"-", 0},
                 {"1.5", 1},
                 {"0x10", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT_MIN},
                 {"4294967297", 1} /* wraps like the classic reader */};
    for (const Case &c : cases)
        EXPECT_EQ(ini::parseLeadingInt(c.text), c.expected) << c.text;
}

// Runs `body` in a child process, as an ordinary user when we are root, and returns its exit
// code. Keeps the rights and limits of a failed write away from the test process.
template <class Body> int inChild(Body body)
{
    // The child works on a copy of the parent's memory: the body can read captured variables, but
    // what it changes is lost and just its return value comes back. Leaving through _exit skips
    // the destructors and exit handlers inherited from the test process.
    pid_t pid = ::fork();
    if (pid == 0) {
        // Root passes permission checks, so a read or write that should be refused would succeed.
        // The group is changed first, because after setuid the process may no longer change it.
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 98 stands for a child that did not exit normally and 99 for one that could not drop its
    // rights. A body should return neither, and must stay within 0 to 255, as an exit status
    // carries eight bits.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// GoogleTest builds a new fixture object for each test, so a test does not see the file of the one
// before.
class IniDisk : public ::testing::Test
{
protected:
    // Must be declared before path, whose initialiser calls it.
    ScratchFolder dir;
    // Just the name: the file does not exist until a test writes it.
    std::string path = dir.file("test.ini");
};

TEST_F(IniDisk, MissingFileReadsDefaults)
{
    EXPECT_EQ(ini::readInt(path, "S", "K", 42), 42);
    EXPECT_EQ(ini::readString(path, "S", "K", "dflt"), "dflt");
    EXPECT_TRUE(ini::sectionNames(path).empty());
    EXPECT_FALSE(ini::readValue(dir.path(), "S", "K")); // a folder is no file
}

TEST_F(IniDisk, UnreadableFileReadsDefaults)
{
    ScratchFolder::write(path, "[S]\nK=1\n");
    ::chmod(path.c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    // The folder was opened to other users above, so the refusal comes from the file's own mode. 9
    // is the default, while the file holds 1.
    EXPECT_EQ(inChild([&] { return ini::readInt(path, "S", "K", 9); }), 9);
}

TEST_F(IniDisk, IntegerDefaultForEmptyValue)
{
    ScratchFolder::write(path, "[S]\nE=\nN=abc\n");
    // An empty value counts as not set and gives the default 5, but text without a number is a
    // value and gives 0.
    EXPECT_EQ(ini::readInt(path, "S", "E", 5), 5);
    EXPECT_EQ(ini::readInt(path, "S", "N", 5), 0);
}

TEST_F(IniDisk, StringsAreCutAt255Bytes)
{
    std::string value(300, 'v');
    // Marks both sides of the cut: index 254 is the last byte kept, index 255 the first one
    // dropped.
    value[254] = 'L';
    value[255] = 'X';
    ScratchFolder::write(path, "[S]\nK=" + value + "\n");
    std::string read = ini::readString(path, "S", "K", "");
    EXPECT_EQ(read.size(), 255u);
    EXPECT_EQ(read, value.substr(0, 255));
    // The limit belongs to readString; readValue returns all 300 bytes.
    EXPECT_EQ(ini::readValue(path, "S", "K")->size(), 300u);
}

TEST_F(IniDisk, WriteCreatesFileAndReadsBackAtOnce)
{
    EXPECT_TRUE(ini::writeString(path, "Setup", "Version", "2.9.5"));
    EXPECT_EQ(ScratchFolder::read(path), "[Setup]\nVersion=2.9.5\n");
    EXPECT_TRUE(ini::writeString(path, "Setup", "Session", "600"));
    EXPECT_EQ(ini::readInt(path, "setup", "session", 0), 600);
    EXPECT_EQ(ScratchFolder::read(path), "[Setup]\nVersion=2.9.5\nSession=600\n");
}

TEST_F(IniDisk, SeesChangesMadeByOthers)
{
    ScratchFolder::write(path, "[S]\nK=1\n");
    EXPECT_EQ(ini::readInt(path, "S", "K", 0), 1);
    ScratchFolder::write(path, "[S]\nK=22\n");
    EXPECT_EQ(ini::readInt(path, "S", "K", 0), 22);
    ::unlink(path.c_str());
    EXPECT_EQ(ini::readInt(path, "S", "K", 0), 0);
}

TEST_F(IniDisk, SeesSameSizeRewritesWithinOneClockTick)
{
    // The numbers 10 to 29 all have two digits, so the file size never changes, and quick rewrites
    // may share a time stamp. A cache that compared only these two would return the number of the
    // round before.
    for (int i = 0; i < 20; ++i) {
        ScratchFolder::write(path, "[S]\nK=" + std::to_string(10 + i) + "\n");
        EXPECT_EQ(ini::readInt(path, "S", "K", 0), 10 + i);
    }
}

TEST_F(IniDisk, BatchWritesTheFileOnceAtTheEnd)
{
    ScratchFolder::write(path, "[S]\nA=1\n");
    {
        ini::Batch outer(path);
        ASSERT_TRUE(ini::writeString(path, "S", "A", "2"));
        {
            ini::Batch inner(path);
            ASSERT_TRUE(ini::writeString(path, "T", "B", "3"));
            // Success here does not mean that the data is on disk: the file is still unchanged
            // when it is read below.
            EXPECT_TRUE(inner.finish()); // nested: the outer batch writes
        }
        EXPECT_EQ(ini::readInt(path, "S", "A", 0), 2); // reads see the collected writes
        EXPECT_EQ(ini::readInt(path, "T", "B", 0), 3);
        EXPECT_EQ(ScratchFolder::read(path), "[S]\nA=1\n");
    }
    // The outer batch was never finished explicitly; leaving its scope wrote both keys.
    EXPECT_EQ(ScratchFolder::read(path), "[S]\nA=2\n\n[T]\nB=3\n");
    EXPECT_EQ(ini::readInt(path, "S", "A", 0), 2);
}

TEST_F(IniDisk, WriteLeavesNoTemporaryFileAndKeepsPermissions)
{
    ScratchFolder::write(path, "[S]\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(ini::writeString(path, "S", "K", "v"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::string listing;
    // Repeated writes, so that a temporary file left behind by any of them shows up in the count
    // below.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ini::writeString(path, "S", "K", std::to_string(i)));
    // Only the file and the lock file that running copies share.
    std::string cmd = "ls -A '" + dir.path() + "' | grep -v '^\\.test\\.ini\\.lock$' | wc -l";
    FILE *p = ::popen(cmd.c_str(), "r");
    char buf[32] = {};
    ASSERT_TRUE(std::fgets(buf, sizeof buf, p));
    ::pclose(p);
    // The one remaining name is test.ini itself; ls -A also lists names that begin with a dot, so
    // hidden leftovers would be counted.
    EXPECT_EQ(std::atoi(buf), 1);
}

TEST_F(IniDisk, WriteThroughSymlinkKeepsTheLink)
{
    std::string real = dir.file("real.ini");
    ScratchFolder::write(real, "[S]\nK=1\n");
    ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);
    ASSERT_TRUE(ini::writeString(path, "S", "K", "2"));
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. Renaming a new file onto the
    // link's path would have put a plain file in its place.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ScratchFolder::read(real), "[S]\nK=2\n");
}

TEST_F(IniDisk, WriteIntoReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const std::string old = "[S]\nK=old\n";
    ScratchFolder::write(path, old);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    // The file's own mode would allow writing, but the folder does not allow a new file to be
    // created in it. The code is 1 if the write succeeds, so 98 and 99 from inChild fail the check
    // as well.
    int rc = inChild([&] { return ini::writeString(path, "S", "K", "new") ? 1 : 0; });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(rc, 0) << "the write should have failed";
    EXPECT_EQ(ScratchFolder::read(path), old);
}

TEST_F(IniDisk, FailedBatchReportsAndKeepsTheOldFile)
{
    const std::string old = "[S]\nK=old\n";
    ScratchFolder::write(path, old);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    int rc = inChild([&] {
        ini::Batch batch(path);
        bool collected = ini::writeString(path, "S", "K", "new");
        // Inside a batch writeString only collects, so it reports success even here; the failure
        // appears in finish. Both must hold for the code 0.
        return collected && !batch.finish() ? 0 : 1;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ScratchFolder::read(path), old);
}

TEST_F(IniDisk, WriteOnFullDiskFailsAndKeepsTheOldFile)
{
    const std::string old = "[S]\nK=old\n";
    ScratchFolder::write(path, old);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0777);
    int rc = inChild([&] {
        // A file size limit makes writes fail as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 64 bytes. The old text has 10 bytes and the new one 1007,
        // so the write cannot complete. With SIGXFSZ ignored it returns an error instead of
        // killing the child.
        struct rlimit limit
        {
            64, 64
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return ini::writeString(path, "S", "K", std::string(1000, 'n')) ? 1 : 0;
    });
    EXPECT_EQ(rc, 0) << "the write should have failed";
    EXPECT_EQ(ScratchFolder::read(path), old);
    EXPECT_EQ(ini::readString(path, "S", "K", ""), "old");
}

// Two running copies that write distinct keys of one file at the same time keep every key:
// each write re-reads the file under the shared lock and applies its own key only. The child
// writes one key at a time, the parent in batches, so both kinds of write are raced.
TEST_F(IniDisk, TwoCopiesWritingAtOnceLoseNoKey)
{
    // A multiple of 3, because the parent writes in batches of three and would otherwise run past
    // the last key.
    constexpr int kKeys = 300;
    // Appended rather than "K" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    const auto key = [](int i) { return std::string("K").append(std::to_string(i)); };
    ScratchFolder::write(path, "[Setup]\nVersion=2.9.5\n");
    pid_t child = ::fork();
    if (child == 0) {
        // Drops whatever the child inherited from the parent's cache through fork.
        ini::clearCache();
        bool ok = true;
        // The call stands before "&& ok", so the remaining keys are still written after a failure.
        for (int i = 0; i < kKeys; ++i)
            ok = ini::writeString(path, "Child", key(i), std::to_string(i)) && ok;
        ::_exit(ok ? 0 : 1);
    }
    bool ok = true;
    for (int i = 0; i < kKeys; i += 3) {
        ini::Batch batch(path);
        for (int j = i; j < i + 3; ++j)
            ok = ini::writeString(path, "Parent", key(j), std::to_string(j)) && ok;
        ok = batch.finish() && ok;
    }
    int status = 0;
    // The child is waited for before the first assertion that can end the test, so it is not left
    // running.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(ok);
    // Makes the count below come from the file and not from what this process remembers of its own
    // writes.
    ini::clearCache();
    int lost = 0;
    // The default "" equals no number, so a missing key counts as lost just like a wrong value.
    for (const char *section : {"Child", "Parent"})
        for (int i = 0; i < kKeys; ++i)
            lost += ini::readString(path, section, key(i), "") == std::to_string(i) ? 0 : 1;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(ini::readString(path, "Setup", "Version", ""), "2.9.5");
}

TEST_F(IniDisk, NamesThatWouldBreakTheFileAreRefused)
{
    ScratchFolder::write(path, "[S]\nK=1\n");
    // Each name would read back as something else or not at all: "a=b" splits at its first equals
    // sign into key a, and ";c" becomes a comment.
    const char *badKeys[] = {"", "  ", "a[b", "[x", ";c", "a;b", "a=b", "a\rb", "a\nb"};
    for (const char *key : badKeys) {
        EXPECT_FALSE(ini::isValidKeyName(key)) << key;
        EXPECT_FALSE(ini::writeString(path, "S", key, "v")) << key;
    }
    // The length is given explicitly, since a plain literal would end at the NUL and pass as the
    // valid key "a".
    EXPECT_FALSE(ini::writeString(path, "S", std::string("a\0b", 3), "v"));
    for (const char *section : {"", "a]b", "a\nb", "a\rb"})
        EXPECT_FALSE(ini::writeString(path, section, "K", "v")) << section;
    EXPECT_EQ(ScratchFolder::read(path), "[S]\nK=1\n");
    for (const char *key : {"K", "Sum1.Key2", "Log.nColor", "Open.Target", "日本"}) {
        EXPECT_TRUE(ini::isValidKeyName(key)) << key;
        EXPECT_TRUE(ini::writeString(path, "S", key, "v")) << key;
    }
}

// Temporary files of writes that a kill interrupted are removed at the next start; those of a
// process that still runs (this one included) and every other name stay.
TEST_F(IniDisk, AbandonedTemporariesOfDeadProcessesAreRemoved)
{
    // The child exits at once and is waited for, which frees its process entry; until then its id
    // would still count as existing.
    pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead), me = std::to_string(::getpid());
    // The pattern is a dot, the name of a given file, a process id, a number and ".tmp".
    const std::vector<std::string> gone = {
        ".test.ini." + d + ".0.tmp", ".test.ini." + d + ".17.tmp", ".db.nsdb." + d + ".2.tmp"};
    // Near misses, each off by one point: a live process id (this one, or 1), a missing or
    // non-numeric counter, a file not asked for, an extra ending, no leading dot.
    const std::vector<std::string> kept = {"test.ini",
                                           ".test.ini.lock",
                                           ".test.ini." + me + ".0.tmp",
                                           ".test.ini.1.0.tmp",
                                           ".test.ini." + d + ".tmp",
                                           ".test.ini." + d + ".x.tmp",
                                           ".other.ini." + d + ".0.tmp",
                                           ".test.ini." + d + ".0.tmp.keep",
                                           "test.ini." + d + ".0.tmp"};
    for (const std::string &name : gone)
        ScratchFolder::write(dir.file(name), "x");
    for (const std::string &name : kept)
        ScratchFolder::write(dir.file(name), "x");
    // The result is the number of files removed. db.nsdb itself was never created, so leftovers
    // are found by name even when their target is absent.
    EXPECT_EQ(removeAbandonedTemporaries({path, dir.file("db.nsdb")}), gone.size());
    for (const std::string &name : gone)
        EXPECT_FALSE(ScratchFolder::exists(dir.file(name))) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(ScratchFolder::exists(dir.file(name))) << name;
}

} // namespace
} // namespace bv
