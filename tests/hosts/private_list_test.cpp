#include "hosts/PrivateList.h"

#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using bv::HostKey;
using bv::PrivateEntry;
using bv::PrivateList;

uint32_t ip(const char *dotted)
{
    return bv::parseDottedQuad(dotted);
}

// The default mask makes the entry a single address.
PrivateEntry net(const char *address, const char *mask = "255.255.255.255")
{
    return PrivateEntry::network(ip(address), bv::parseDottedQuad(mask));
}

PrivateEntry name(const char *pattern)
{
    return PrivateEntry::hostName(pattern);
}

std::vector<std::string> texts(const std::vector<PrivateEntry> &entries)
{
    std::vector<std::string> out;
    for (const auto &e : entries)
        out.push_back(bv::privateEntryText(e).str());
    return out;
}

struct PrivateCase
{
    const char *host; // as a log gives it
    bool builtinOnly; // expected with an empty list
    bool withList;    // expected with the list below
};

const PrivateCase kPrivateCases[] = {
    {"172.20.1.1", true, true},         {"10.1.2.3", true, true},
    {"172.5.0.1", false, false},        {"172.32.0.1", false, false},
    {"172.16.0.0", true, true},         {"172.31.255.255", true, true},
    {"127.0.0.1", true, true},          {"127.0.0.2", false, false},
    {"192.168.255.255", true, true},    {"192.169.0.0", false, false},
    {"1.0.0.0", false, false},          {"192.0.2.200", false, true},
    {"192.0.3.1", false, false},        {"198.51.100.7", false, true},
    {"198.51.100.8", false, false},     {"www.example.com", false, true},
    {"WWW.Example.COM", false, true},   {"example.com", false, false},
    {"host.example.org", false, false}, {"x.private.test", false, true},
};

TEST(HostsPrivateList, BuiltinBlocksEntriesAndNamePatterns)
{
    PrivateList list;
    for (const auto &c : kPrivateCases)
        EXPECT_EQ(list.isPrivateHost(HostKey::fromText(c.host)), c.builtinOnly) << c.host;

    // The malformed pattern matches nothing and must not end the search, since x.private.test is
    // matched only by the entry after it.
    list.assign({net("192.0.2.0", "255.255.255.0"), net("198.51.100.7"), name("*.example.com"),
                 name("[abc"), name("*.private.test")});
    for (const auto &c : kPrivateCases)
        EXPECT_EQ(list.isPrivateHost(HostKey::fromText(c.host)), c.withList) << c.host;

    // A network that covers everything still leaves 1.0.0.0 out.
    list.assign({net("0.0.0.0", "0.0.0.0")});
    EXPECT_TRUE(list.isPrivateAddress(ip("8.8.8.8")));
    EXPECT_FALSE(list.isPrivateAddress(ip("1.0.0.0")));
    EXPECT_TRUE(list.isPrivateAddress(ip("1.0.0.1")));
}

TEST(HostsPrivateList, RemovesTheFirstEqualEntryOnly)
{
    PrivateList list;
    // A key with an address stands for an entry with the full mask. The first entry has the same
    // address but a wider mask and stays; the second is removed and its equal at the end remains.
    list.assign({net("192.0.2.5", "255.255.255.0"), net("192.0.2.5"), name("*.example.com"),
                 net("192.0.2.5")});
    EXPECT_TRUE(list.remove(HostKey(ip("192.0.2.5"))));
    EXPECT_FALSE(list.remove(HostKey(bv::kNoAddress, "www.example.com"))); // exact pattern only
    EXPECT_TRUE(list.remove(HostKey(bv::kNoAddress, "*.example.com")));
    EXPECT_EQ(texts(list.entries()),
              (std::vector<std::string>{"192.0.2.5 255.255.255.0", "192.0.2.5 255.255.255.255"}));
}

TEST(HostsPrivateList, LoadsAndSavesTheStoredForm)
{
    bv::test::ScratchFolder folder;
    const std::string path = folder.file("brisvane.ini");
    // The count says 6, but value 2 is empty and 6 is absent, and both are passed over. An address
    // with no mask or an unreadable one is taken as a single address.
    bv::test::ScratchFolder::write(path, "[Private]\nnPrivate=6\n1=192.0.2.0 255.255.255.0\n2=\n"
                                         "3=*.example.com\n4=198.51.100.7\n"
                                         "5=192.0.2.9 not-a-mask\n");
    bv::ProfileFile viewer(path);
    PrivateList list;
    list.load(viewer);
    EXPECT_EQ(
        texts(list.entries()),
        (std::vector<std::string>{"192.0.2.0 255.255.255.0", "*.example.com",
                                  "198.51.100.7 255.255.255.255", "192.0.2.9 255.255.255.255"}));

    // The new list is shorter than the stored one. The count of 2 keeps the higher numbers of the
    // old list from being loaded again.
    bv::savePrivateList(viewer, {net("10.0.0.0", "255.0.0.0"), name("*.lan")});
    EXPECT_EQ(viewer.getInt("Private", "nPrivate", -1), 2);
    EXPECT_EQ(viewer.getString("Private", "1"), "10.0.0.0 255.0.0.0");
    EXPECT_EQ(viewer.getString("Private", "2"), "*.lan");
    // Loading replaces the entries held so far; otherwise the four old ones would still be in
    // front.
    list.load(viewer);
    EXPECT_EQ(texts(list.entries()), (std::vector<std::string>{"10.0.0.0 255.0.0.0", "*.lan"}));
}

// kept lists the surviving entries in their original order, with addresses cut to their masks.
// title becomes the test's name, so it may hold only letters, digits and underscores.
struct TidyCase
{
    const char *title;
    std::vector<PrivateEntry> entries;
    std::vector<std::string> kept;
};

class HostsPrivateTidy : public ::testing::TestWithParam<TidyCase>
{
};

TEST_P(HostsPrivateTidy, KeepsOnlyEntriesNoOtherCovers)
{
    EXPECT_EQ(texts(bv::tidyPrivateList(GetParam().entries)), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostsPrivateTidy,
    ::testing::Values(
        TidyCase{"WiderFirst",
                 {net("192.0.2.0", "255.255.255.0"), net("192.0.2.64", "255.255.255.192")},
                 {"192.0.2.0 255.255.255.0"}},
        TidyCase{"WiderLast",
                 {net("192.0.2.64", "255.255.255.192"), net("192.0.2.0", "255.255.255.0")},
                 {"192.0.2.0 255.255.255.0"}},
        TidyCase{
            "AddressCutToMask", {net("192.0.2.77", "255.255.255.0")}, {"192.0.2.0 255.255.255.0"}},
        TidyCase{"SameNetworkTwice",
                 {net("192.0.2.1", "255.255.255.0"), net("192.0.2.0", "255.255.255.0")},
                 {"192.0.2.0 255.255.255.0"}},
        TidyCase{
            "DisjointNetworksStay",
            {net("198.51.100.0", "255.255.255.0"), net("192.0.2.9"),
             net("10.9.0.0", "255.255.0.0")},
            {"198.51.100.0 255.255.255.0", "192.0.2.9 255.255.255.255", "10.9.0.0 255.255.0.0"}},
        TidyCase{"NamePatternCoversName",
                 {name("www.example.com"), name("*.example.com"), name("a.example.org")},
                 {"*.example.com", "a.example.org"}},
        TidyCase{"NameCoveredByLaterPattern",
                 {name("*.example.com"), name("WWW.EXAMPLE.COM")},
                 {"*.example.com"}},
        TidyCase{"NamesAndNetworksAreNotCompared",
                 {name("192.0.2.*"), net("192.0.2.0", "255.255.255.0"), name("*")},
                 {"192.0.2.0 255.255.255.0", "*"}},
        TidyCase{"MalformedPatternCoversNothing", {name("[abc"), name("abc")}, {"[abc", "abc"}}),
    [](const auto &test) { return std::string(test.param.title); });

TEST(HostsPrivatePage, RefusesNetworksHoldingOneZeroZeroZeroAndDuplicates)
{
    using bv::PrivateEdit;
    const std::vector<PrivateEntry> entries = {net("192.0.2.0", "255.255.255.0"),
                                               name("*.example.com")};
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("0.0.0.0", "0.0.0.0")),
              PrivateEdit::RefusedGlobalMarker);
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("1.2.3.4", "255.0.0.0")),
              PrivateEdit::RefusedGlobalMarker);
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("0.0.0.0", "254.0.0.0")),
              PrivateEdit::RefusedGlobalMarker);
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("1.0.0.5")), PrivateEdit::Accepted);
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("192.0.2.0", "255.255.255.0")),
              PrivateEdit::Duplicate);
    // The index names the row being edited, which is left out of the search for duplicates.
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("192.0.2.0", "255.255.255.0"), 0),
              PrivateEdit::Accepted); // changing a row into itself
    // Only an equal entry is a duplicate; one that merely covers another is accepted here and left
    // to the tidying.
    EXPECT_EQ(bv::checkPrivateEdit(entries, net("192.0.2.0", "255.255.0.0")),
              PrivateEdit::Accepted);
    EXPECT_EQ(bv::checkPrivateName(entries, "*.example.com"), PrivateEdit::Duplicate);
    // Duplicates are compared with case although matching ignores it, so this spelling passes.
    EXPECT_EQ(bv::checkPrivateName(entries, "*.EXAMPLE.com"), PrivateEdit::Accepted);
    EXPECT_EQ(bv::checkPrivateName(entries, ""), PrivateEdit::Empty);

    bv::test::RecordingPrompter prompter;
    EXPECT_FALSE(bv::acceptPrivateEdit(prompter, entries, net("0.0.0.0", "0.0.0.0")));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, bv::sj("エラー"));
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Error);
    EXPECT_EQ(prompter.messages[0].text,
              bv::sj("1.0.0.0 をプライベートと見なすことは出来ません。"));
    // A duplicate is turned down without a message, so the caller gets the same false as for a
    // refused network but the message count stays at one.
    EXPECT_FALSE(bv::acceptPrivateEdit(prompter, entries, entries[0])); // no box for duplicates
    EXPECT_TRUE(bv::acceptPrivateEdit(prompter, entries, net("203.0.113.0", "255.255.255.0")));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST(HostsPrivatePage, ListsNetworksByAddressThenNamesByBytes)
{
    std::vector<PrivateEntry> entries = {name("b.example"), net("200.0.0.0", "255.0.0.0"),
                                         name("A.example"), net("10.0.0.0", "255.0.0.0"),
                                         name("\x83\x65.example")};
    bv::sortPrivateEntries(entries);
    EXPECT_EQ(texts(entries),
              (std::vector<std::string>{"10.0.0.0 255.0.0.0", "200.0.0.0 255.0.0.0", "A.example",
                                        "b.example", "\x83\x65.example"}));
    // The columns are address, mask and name pattern. An entry fills either the first two or the
    // third, and "-" stands in the others.
    auto columns = bv::privateEntryColumns(entries[0]);
    EXPECT_EQ(columns[0], "10.0.0.0");
    EXPECT_EQ(columns[1], "255.0.0.0");
    EXPECT_EQ(columns[2], "-");
    columns = bv::privateEntryColumns(entries[2]);
    EXPECT_EQ(columns[0], "-");
    EXPECT_EQ(columns[1], "-");
    EXPECT_EQ(columns[2], "A.example");
}

} // namespace
