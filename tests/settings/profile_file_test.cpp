/*
 * Checks the settings file wrapper and the lookup of the folder that holds the settings. The file
 * tests share a path in a scratch folder where nothing exists at first, write through typed,
 * numbered, list or rectangle calls, and read back through the same object or as raw text. The
 * folder tests change the BRISVANE_HOME environment variable of the whole process, so each sets or
 * clears it before calling programFolder().
 */
#include "settings/ProfileFile.h"

#include "platform/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bv {
namespace {

using test::ScratchFolder;

class ProfileFileTest : public ::testing::Test
{
protected:
    // Must be declared before the file, whose initializer asks it for a path.
    ScratchFolder dir;
    ProfileFile file{dir.file("brisvane.ini")};
};

TEST_F(ProfileFileTest, ExistsOnlyForReadableFiles)
{
    EXPECT_FALSE(file.exists());
    // A folder does not count as a settings file, but an empty file does.
    EXPECT_FALSE(ProfileFile(dir.path()).exists());
    ScratchFolder::write(file.path(), "");
    EXPECT_TRUE(file.exists());
}

TEST_F(ProfileFileTest, IntsStringsAndNumberedKeys)
{
    // Reading from a missing file is no error: the caller's default comes back, or an empty string
    // when none is given.
    EXPECT_EQ(file.getInt("Setup", "HostMask", -1), -1);
    EXPECT_TRUE(file.getString("Setup", "Path").empty());
    EXPECT_EQ(file.getString("Setup", "Path", "x"), "x");
    ASSERT_TRUE(file.putInt("Setup", "HostMask", -256));
    ASSERT_TRUE(file.putStringAt("Path", 1, "/var/log/access.log"));
    ASSERT_TRUE(file.putIntAt("Path", 2, 7));
    EXPECT_EQ(file.getInt("Setup", "HostMask", 0), -256);
    EXPECT_EQ(file.getStringAt("Path", 1), "/var/log/access.log");
    EXPECT_EQ(file.getIntAt("Path", 2, 0), 7);
    // Pins the text on disk: sections and keys in the order they were first written, and one blank
    // line between sections.
    EXPECT_EQ(ScratchFolder::read(file.path()),
              "[Setup]\nHostMask=-256\n\n[Path]\n1=/var/log/access.log\n2=7\n");
    // Section names match without regard to case, since the file has "Path".
    EXPECT_TRUE(file.hasKey("path", "1"));
    EXPECT_FALSE(file.hasKey("Path", "3"));
}

TEST_F(ProfileFileTest, CatalogueKeysCarryTheirDefaults)
{
    // A catalogue key holds its own default, so the caller passes none.
    EXPECT_EQ(file.get(settings::viewer::Session), 600);
    EXPECT_EQ(file.get(settings::viewer::HostMask), -1);
    EXPECT_EQ(file.get(settings::stats::TotalHits), "Count");
    ASSERT_TRUE(file.put(settings::viewer::Session, 300));
    EXPECT_EQ(file.get(settings::viewer::Session), 300);
}

TEST_F(ProfileFileTest, NumberedLists)
{
    EXPECT_EQ(file.readList(settings::stats::Methods).size(), 3u); // default count, empty texts
    std::vector<RcString> paths{RcString("a.log"), RcString("b.log")};
    ASSERT_TRUE(file.writeList(settings::viewer::PathHistory, paths));
    // The list's length is stored beside its numbered entries, under its own key.
    EXPECT_EQ(file.getInt("Path", "nPath", 0), 2);
    EXPECT_EQ(file.readList(settings::viewer::PathHistory), paths);
    // This overload spells out the section, the count key and the entry prefix, so the first entry
    // is Ext1.
    ASSERT_TRUE(file.writeList("Default", "nExt", "Ext", {RcString("cgi")}));
    EXPECT_EQ(file.getString("Default", "Ext1"), "cgi");
}

TEST_F(ProfileFileTest, WindowRect)
{
    // A size below 32 is raised to 32, and a position too far left or up is pulled back until 32
    // units of the window remain: width 640 gives x = 32 - 640 = -608, height 40 gives y = 32 - 40
    // = -8. A missing key or the lowest int makes the read fail.
    struct Case
    {
        const char *text;
        bool ok;
        int x, y, w, h;
    } cases[] = {
        {"[Window]\nX=10\nY=10\nCX=640\nCY=480\n", true, 10, 10, 640, 480},
        {"[Window]\nX=10\nY=10\nCX=10\nCY=480\n", true, 10, 10, 32, 480},
        {"[Window]\nX=-700\nY=-20\nCX=640\nCY=40\n", true, -608, -8, 640, 40},
        {"[Window]\nX=10\nY=10\nCX=640\n", false, 1, 2, 3, 4},
        {"[Window]\nX=-2147483648\nY=10\nCX=640\nCY=480\n", false, 1, 2, 3, 4},
        {"", false, 1, 2, 3, 4},
    };
    for (const Case &c : cases) {
        ScratchFolder::write(file.path(), c.text);
        // Marker values: a failed read has to leave the four outputs as they were.
        int x = 1, y = 2, w = 3, h = 4;
        EXPECT_EQ(file.getWindowRect(x, y, w, h), c.ok) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    // Written as left, top, right and bottom edges but read back as position and size: 740 - 100 =
    // 640 and 530 - 50 = 480.
    ASSERT_TRUE(file.putWindowRect({100, 50, 740, 530}));
    int x, y, w, h;
    ASSERT_TRUE(file.getWindowRect(x, y, w, h));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

TEST_F(ProfileFileTest, Versions)
{
    EXPECT_EQ(programVersion(), packVersion(2, 9, 5));
    // One byte per part: 2 * 65536 + 9 * 256 + 5 = 133381.
    EXPECT_EQ(programVersion(), 133381u);
    EXPECT_EQ(programVersionText(), "Version 2.9.5");
    EXPECT_EQ(file.readVersion(), 0u);
    struct Case
    {
        // Missing parts count as zero, so "2.9" is 133376 and sorts below 2.9.5. Text without a
        // number gives 0, the same as a file with no version.
        const char *text;
        PackedVersion expected;
    } cases[] = {
        {"2.9.5", 133381}, {"2.7.1", 132865}, {"2.8.5", 133381 - 0x100}, {"2.9", 133376},
        {"junk", 0},       {"", 0},           {"258.1.1", 0x20101} /* each part modulo 256 */};
    for (const Case &c : cases) {
        ASSERT_TRUE(file.putString("Setup", "Version", c.text));
        EXPECT_EQ(file.readVersion(), c.expected) << c.text;
    }
    ASSERT_TRUE(file.writeVersion(packVersion(2, 8, 5)));
    EXPECT_EQ(file.getString("Setup", "Version"), "2.8.5");
}

TEST_F(ProfileFileTest, SectionNames)
{
    ScratchFolder::write(file.path(), "[Setup]\n[Default]\n[www.example.com]\n");
    auto names = file.sectionNames();
    // Sections without any keys are listed too.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "www.example.com");
}

TEST(ProgramFolder, HomeVariableOverridesAndIsCreated)
{
    ScratchFolder dir;
    std::string home = dir.file("sub/home");
    ::setenv("BRISVANE_HOME", home.c_str(), 1);
    EXPECT_EQ(programFolder(), home + "/");
    EXPECT_TRUE(ScratchFolder::exists(home));
    EXPECT_EQ(viewerSettingsPath(), home + "/brisvane.ini");
    EXPECT_EQ(statisticsSettingsPath(), home + "/Quenmark.ini");
    EXPECT_EQ(hostDatabasePath(), home + "/brisvane.nsdb");
    ::unsetenv("BRISVANE_HOME");
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolder)
{
    ::unsetenv("BRISVANE_HOME");
    std::string folder = programFolder();
    char exe[4096] = {};
    // readlink adds no terminator, so the buffer starts zeroed and its last byte is held back.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string exeFolder(exe);
    exeFolder.resize(exeFolder.rfind('/') + 1);
    // The executable's folder is used only if it can be written to; otherwise the settings go to a
    // folder named after the program.
    if (::access(exeFolder.c_str(), W_OK) == 0)
        EXPECT_EQ(folder, exeFolder);
    else
        EXPECT_NE(folder.find("brisvane/"), std::string::npos);
}

} // namespace
} // namespace bv
