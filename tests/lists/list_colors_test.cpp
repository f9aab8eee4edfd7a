/*
 * Checks the colours of the lists from their text form up to the settings file. The first tests
 * cover parsing, the built-in defaults and the lookups on a table in memory; the fixture tests
 * then load and save tables through a real file. Two of the calls, initListColors and
 * ListColors::apply, also replace the process-wide table that listColors() returns, which is why
 * the fixture holds a guard.
 */
#include "lists/ListColors.h"

#include "settings/ProfileFile.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace bv {
namespace {

using test::ScratchFolder;

// A viewer settings file of the test's own, and the process-wide table put back afterwards.
class ListColorsFile : public ::testing::Test
{
protected:
    void write(const std::string &text) { ScratchFolder::write(m_path, text); }
    test::ListColorsGuard m_colors;
    // Has to stand before m_path, whose initialiser asks it for a file name; members are built in
    // the order of their declaration.
    ScratchFolder m_folder;
    std::string m_path = m_folder.file("brisvane.ini");
};

struct ColorTextCase
{
    const char *text;
    bool read;
    ColorValue color;
};

TEST(ListColorText, ReadsWebOrderAndSystemIndexes)
{
    // The text has red first, the value has red in its lowest byte: #8000ff becomes 0xFF0080. A
    // system index is written as a plain number and held negated, so 8 gives -8, and a text with
    // its own minus sign is refused.
    const ColorTextCase cases[] = {
        {"#ff0000", true, 0x0000FF},
        {"#0000ff", true, 0xFF0000},
        {"#8000ff", true, 0xFF0080},
        {"8", true, -8},
        {"13", true, -13},
        {"", false, 0},
        {"red", false, 0},
        {"-8", false, 0},
        {"#", false, 0},
    };
    for (const ColorTextCase &c : cases) {
        // An arbitrary start value, to show that a failed parse leaves the caller's colour
        // untouched.
        ColorValue color = 12345;
        EXPECT_EQ(parseColorText(c.text, color), c.read) << c.text;
        EXPECT_EQ(color, c.read ? c.color : 12345) << c.text;
    }
    EXPECT_EQ(colorText(0x0000FF).str(), "#ff0000");
    EXPECT_EQ(colorText(0x004000).str(), "#004000");
    EXPECT_EQ(colorText(-13).str(), "13");
}

TEST(ListColorTable, DefaultsAndLookups)
{
    const std::pair<int32_t, ColorValue> defaults[] = {
        {200, -8},       {206, 0x800000}, {304, 0x800000}, {100, 0x008000}, {201, 0x004000},
        {299, 0x004000}, {302, 0xFF0000}, {404, 0x0000FF}, {500, 0xFF00FF}, {999, 0xFF00FF},
    };
    for (auto [status, color] : defaults)
        EXPECT_EQ(ListColors::defaultStatusColor(status), color) << status;

    ListColors table;
    table.resetToDefaults({200, 404});
    EXPECT_EQ(table.statusColor(404), 0x0000FF);
    // 418 is not in the table and gets the colour for other codes, while -1 is no status at all
    // and gets the window's text colour.
    EXPECT_EQ(table.statusColor(418), ListColors::kDefaultOtherStatus);
    EXPECT_EQ(table.statusColor(-1), kWindowTextColor);
    EXPECT_EQ(table.hostColor(LookupState::Pending), 0xFF0000);
    EXPECT_EQ(table.hostColor(LookupState::NotAsked), 0x004000);
    // A value outside the host colours must not index past the array.
    EXPECT_EQ(table.hostColor(static_cast<LookupState>(4)), kWindowTextColor);
    EXPECT_EQ(table.graphColor, kHighlightColor);
}

TEST(ListColorTable, ResetKeepsNoCodeOfTheEarlierTable)
{
    ListColors table;
    // All four parts are changed first, so that anything reset leaves behind makes the comparison
    // below fail.
    table.statusColors = {{200, 0x123456}, {418, 0x654321}};
    table.otherStatusColor = 0x111111;
    table.hostColors[1] = 0x222222;
    table.graphColor = 0x333333;
    table.resetToDefaults({200, 404});

    ListColors expected;
    expected.statusColors = {{200, ListColors::defaultStatusColor(200)},
                             {404, ListColors::defaultStatusColor(404)}};
    EXPECT_EQ(table, expected);
    EXPECT_EQ(table.statusColor(418), ListColors::kDefaultOtherStatus);
}

TEST_F(ListColorsFile, FirstStartWritesTheDefaultTable)
{
    // The viewer's own file lists two codes and the statistics file three. The count of 3 below
    // shows that the codes are taken from the latter.
    write("[Response-Code]\n200=\"OK\"\n404=\"Not Found\"\n");
    ProfileFile stats(m_folder.file("Quenmark.ini"));
    ScratchFolder::write(stats.path(),
                         "[Response-Code]\n200=\"OK\"\n304=\"Not Modified\"\n404=\"Not Found\"\n");
    ProfileFile viewer(m_path);
    ListColors loaded;
    EXPECT_FALSE(loaded.load(viewer));

    initListColors(viewer, stats);
    EXPECT_EQ(viewer.getInt("ListColor", "Log.nColor", -1), 3);
    EXPECT_EQ(viewer.getString("ListColor", "Log.1").str(), "200 8");
    EXPECT_EQ(viewer.getString("ListColor", "Log.2").str(), "304 #000080");
    EXPECT_EQ(viewer.getString("ListColor", "Log.3").str(), "404 #ff0000");
    EXPECT_EQ(viewer.getString("ListColor", "Log.Other").str(), "#8000ff");
    EXPECT_EQ(viewer.getString("ListColor", "Host.1").str(), "#0000ff");
    EXPECT_EQ(viewer.getString("ListColor", "Host.2").str(), "8");
    EXPECT_EQ(viewer.getString("ListColor", "Graph").str(), "13");
    EXPECT_EQ(listColors().statusColor(404), 0x0000FF);
}

TEST_F(ListColorsFile, LoadSkipsBadEntriesAndKeepsDefaults)
{
    // Entry 3 has no code and entry 4 no readable colour. Both are dropped without ending the
    // load, and 500 then gets the Log.Other colour of this file, not its built-in default.
    write("[ListColor]\nLog.nColor=4\nLog.1=404 #ff0000\nLog.2=200 8\nLog.3=oops\n"
          "Log.4=500 red\nHost.1=#00ff00\nHost.3=nonsense\nLog.Other=#123456\n");
    ProfileFile viewer(m_path);
    ListColors table;
    ASSERT_TRUE(table.load(viewer));
    EXPECT_EQ(table.statusColors.size(), 2u);
    EXPECT_EQ(table.statusColor(404), 0x0000FF);
    EXPECT_EQ(table.statusColor(200), -8);
    EXPECT_EQ(table.statusColor(500), colorFromWeb(0x123456));
    EXPECT_EQ(table.hostColors[0], 0x00FF00);
    EXPECT_EQ(table.hostColors[2], ListColors::kDefaultHostColors[2]);
    EXPECT_EQ(table.graphColor, kHighlightColor);

    // What is saved reads back as the same table.
    table.graphColor = -13;
    table.statusColors[206] = 0x123456;
    ListColors::apply(table, viewer);
    ListColors again;
    // A new ProfileFile on the same path, so the table has to have reached the disk.
    ASSERT_TRUE(again.load(ProfileFile(m_path)));
    EXPECT_EQ(again, table);
    EXPECT_EQ(listColors(), table);
}

} // namespace
} // namespace bv
