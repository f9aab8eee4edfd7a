/*
 * Checks how a list's column widths and names pass between the table and a settings file. Each
 * test writes a small file into its own scratch folder, then loads or saves a table that starts
 * from the SessionColumns defaults. Keys in the file count from 1, columns in the table from 0.
 */
#include "lists/ColumnTable.h"
#include "platform/IniFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

// A settings file in a scratch folder that lives as long as the test.
std::string writeTemp(bv::test::ScratchFolder &folder, const char *name, const std::string &text)
{
    const std::string path = folder.file(name);
    bv::test::ScratchFolder::write(path, text);
    return path;
}

} // namespace

TEST(ColumnTable, StoredEntriesWithinLimits)
{
    bv::test::ScratchFolder folder;
    auto path = writeTemp(folder, "load.ini",
                          "[Session]\n1=5000,Time\n2=0,Dauer\n3=120\n4=abc\n"
                          "5=-1,Usr\n6=2048,Size\n");
    ProfileFile file(path);
    ColumnTable table(settings::viewer::SessionColumns);
    table.load(file, "Session");
    struct Expect
    {
        const char *name;
        // Widths 0 and 2048 are taken as stored. 5000, -1 and abc are not clamped but replaced by
        // a default, while the name beside a refused width is still used, as for Usr. An entry
        // without a name keeps the column's own.
        int width;
    } expected[] = {{"Time", 50},   {"Dauer", 0}, {"RemoteIP", 120},
                    {"Server", 50}, {"Usr", 40},  {"Size", 2048}};
    ASSERT_EQ(table.columns.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table.columns[i].name, expected[i].name) << i;
        EXPECT_EQ(table.columns[i].width, expected[i].width) << i;
    }
}

TEST(ColumnTable, SaveSkipsTheHiddenColumn)
{
    bv::test::ScratchFolder folder;
    auto path = writeTemp(folder, "save.ini", "[Session]\n4=77,Server\n");
    ProfileFile file(path);
    ColumnTable table(settings::viewer::SessionColumns);
    table.columns[3].width = 0;
    // Index 3 is key 4 in the file. Were it written, its width of 0 would replace the stored 77.
    ASSERT_TRUE(table.save(file, "Session", 3));
    EXPECT_EQ(file.getStringAt("Session", 1), "50,Time");
    EXPECT_EQ(file.getStringAt("Session", 4), "77,Server");
    EXPECT_EQ(file.getStringAt("Session", 6), "50,Size");
}
