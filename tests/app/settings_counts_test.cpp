// Every count key of the settings files with counts no list can have: each list reads the
// entries that are there, within bounded time and memory.
#include "hosts/PrivateList.h"
#include "lists/ListColors.h"
#include "settings/ProfileFile.h"
#include "stats/EngineOptions.h"
#include "stats/TargetSettings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace bv {
namespace {

using test::ScratchFolder;

struct CountKeyCase
{
    const char *name;
    // The file with the count key set to %s and two entries.
    const char *text;
    // How many entries the program reads from it.
    std::function<size_t(ProfileFile &)> read;
    // Entries read with count -1 (a few lists then fall back to their defaults).
    size_t withMinusOne;
};

size_t pathEntries(ProfileFile &f)
{
    size_t n = 0;
    for (const RcString &entry : f.readList(settings::viewer::PathHistory))
        n += entry.empty() ? 0 : 1;
    return n;
}

size_t privateEntries(ProfileFile &f)
{
    PrivateList list;
    list.load(f);
    return list.entries().size();
}

TargetSettings targets(ProfileFile &f)
{
    return loadTargetSettings(f, RcString("access.log"), false);
}

size_t firstGroupKeys(ProfileFile &f)
{
    const TargetSettings s = targets(f);
    return s.groups.empty() ? 0 : s.groups[0].conditions.size();
}

size_t colorEntries(ProfileFile &f)
{
    ListColors colors;
    if (!colors.load(f))
        return 0;
    return colors.statusColors.size();
}

const CountKeyCase kCases[] = {
    {"nPath", "[Path]\nnPath=%s\n1=/a.log\n7=/b.log\n", pathEntries, 0},
    {"nPrivate", "[Private]\nnPrivate=%s\n1=192.0.2.0 255.255.255.0\n2=*.example\n", privateEntries,
     0},
    {"nSum", "[Default]\nnSum=%s\nSum1=* \"a\"\nSum1.nKey=1\nSum1.Key1=*.gif\nSum9=* \"b\"\n",
     [](ProfileFile &f) { return targets(f).groups.size(); }, 0},
    {"SumN.nKey",
     "[Default]\nnSum=1\nSum1=* \"a\"\nSum1.nKey=%s\nSum1.Key1=*.gif\nSum1.Key5=*.png\n",
     firstGroupKeys, 0},
    {"nExt", "[Default]\nnExt=%s\nExt1=cgi\nExt3=php\n",
     [](ProfileFile &f) { return targets(f).extensions.size(); }, 0},
    {"nKey", "[Default]\nnKey=%s\nKey1=* /a\nKey2=* /b\n",
     [](ProfileFile &f) { return targets(f).addresses.size(); }, 0},
    {"nDomain", "[Default]\nnDomain=%s\nDomain1=example.com\nDomain4=example.org\n",
     [](ProfileFile &f) { return targets(f).domains.size(); }, 0},
    // A negative count is a missing list: the default methods and statuses are written.
    {"nMethod", "[Method]\nnMethod=%s\n1=GET\n2=PUT\n",
     [](ProfileFile &f) { return readFilterLists(f).methods.size(); }, 3},
    {"nStatus", "[Status]\nnStatus=%s\n1=200\n2=404\n",
     [](ProfileFile &f) { return readFilterLists(f).statuses.size(); }, 3},
    {"Log.nColor", "[ListColor]\nLog.nColor=%s\nLog.1=200 #ff0000\nLog.2=404 8\n", colorEntries, 0},
};

TEST(SettingsCountKeys, HugeAndNegativeCountsReadTheEntriesThatExist)
{
    const char *counts[] = {"2147483647", "-1", "1000000"};
    for (const CountKeyCase &c : kCases) {
        for (const char *count : counts) {
            ScratchFolder dir;
            ProfileFile file(dir.file("settings.ini"));
            ScratchFolder::write(file.path(), RcString::format(c.text, count).str());
            const size_t expected = std::string(count) == "-1" ? c.withMinusOne : 2;
            EXPECT_EQ(c.read(file), expected) << c.name << "=" << count;
        }
    }
}

TEST(SettingsCountKeys, ReadListKeepsItsCountWithinTheLimit)
{
    ScratchFolder dir;
    ProfileFile file(dir.file("settings.ini"));
    ScratchFolder::write(file.path(), "[Path]\nnPath=2147483647\n1=/a.log\n65537=/far.log\n");
    const std::vector<RcString> list = file.readList(settings::viewer::PathHistory);
    ASSERT_EQ(list.size(), size_t(MaxListCount));
    EXPECT_EQ(list[0], "/a.log");
}

// The list reader answers exactly as probing keys 1 … n one by one would: names without
// case, the first key of a name, plain decimal numbers only.
TEST(SettingsCountKeys, NumberedEntriesAreTheKeysAProbeWouldFind)
{
    ScratchFolder dir;
    ProfileFile file(dir.file("settings.ini"));
    ScratchFolder::write(file.path(), "[S]\nn=5\next1=a\nExt1=dup\nExt02=zero\nExt+3=sign\n"
                                      "Ext3=c\nExt5x=junk\nExt6=beyond\n[S]\nExt4=second\n");
    const ProfileSnapshot snapshot = file.snapshot();
    const auto entries = snapshot.numbered("S", "Ext", snapshot.listCount("S", "n", 0));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].value, "a");
    EXPECT_EQ(entries[1].number, 3);
    EXPECT_EQ(entries[1].value, "c");
    for (const ProfileSnapshot::Entry &e : entries)
        EXPECT_EQ(e.value, file.getString("S", "Ext" + std::to_string(e.number)));
}

} // namespace
} // namespace bv
