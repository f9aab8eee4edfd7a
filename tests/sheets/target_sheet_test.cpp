/*
 * Drives the target settings sheet without a window: the copies it edits, the rules of its pages,
 * the summary group editor and the statistics window that opens it. Parameterized tests replay
 * short scenarios from tables, while the others call one rule after another on a small list. Tests
 * on the fixture go through a profile, so they also check which sections and keys are written and
 * what is read back. Prompts are answered by a recorder, whose message count shows both that a
 * question was asked and that none was.
 */
#include "sheets/SummaryGroupEditor.h"
#include "sheets/TargetPageRules.h"
#include "sheets/TargetSheetCopies.h"
#include "stats/StatsFixture.h"
#include "stats/TargetSheetPort.h"
#include "support/TestNames.h"

#include "foundation/Wildcard.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bv::test {
namespace {

const RcString kLog("/var/log/site.log");

// Turns the entries into plain strings so that a whole list can be compared with a literal in one
// expectation.
std::vector<std::string> texts(const std::vector<RcString> &list)
{
    std::vector<std::string> out;
    for (const RcString &s : list)
        out.push_back(s.str());
    return out;
}

// ---- the three copies: what each way through the sheet saves where ----

enum class Step
{
    AddPhp, // page 0: "php" typed and added
    AddAsp,
    CheckAll,    // page 0: "全てのエントリーを統計の対象にする" checked
    UseOwn,      // 1127
    UseCommon,   // 1128
    RegisterYes, // 1116, then Yes to the switch question
    RegisterNo,  // 1116, then No
    CopyCommon,  // 1117
};

// One way through the sheet and the state of the profile afterwards. For example, "registered,
// Yes, Cancel" starts with own type "gif", adds "php", registers and cancels: section Default then
// holds gif and php, the log's section still holds gif, and its Default key is 1.
struct CopiesCase
{
    const char *name;
    // When true, nothing is saved for the log beforehand, so it starts on the common settings.
    bool startsCommon;
    std::vector<Step> steps;
    // How the sheet is closed after the last step: true for OK, false for Cancel.
    bool ok;
    // What the file holds after the window took over what the sheet gave it.
    bool takenOver;
    // 1 while the log follows section Default, 0 while it uses its own section.
    int logDefault;                  // Default of the log's section
    std::vector<std::string> common; // the file types of section Default
    // Can be filled even when logDefault is 1: switching to the common settings leaves the log's
    // own entries in place.
    std::vector<std::string> own;    // the file types of the log's section
    bool commonAll;
    bool ownAll;
};

// The types read from section Default as long as nothing has been saved there.
const std::vector<std::string> kBuiltIn{"cgi", "htm", "html"};
const std::vector<std::string> kWithPhp{"cgi", "htm", "html", "php"};

// Adds only the parameter interface, because StatsFixture already brings the test base class;
// TestWithParam would bring in a second one.
class CopiesTest : public StatsFixture, public ::testing::WithParamInterface<CopiesCase>
{
};

TEST_P(CopiesTest, SavesWhatTheWayThroughTheSheetChose)
{
    const CopiesCase &c = GetParam();
    // The own settings have to be in the profile before the load below, since the copies are built
    // from what that load returns.
    if (!c.startsCommon) {
        // The log starts with own settings: the file types "gif" only.
        TargetSettings own;
        own.useDefault = false;
        own.extensions = {RcString("gif")};
        saveTargetSettings(*profile, kLog, own);
    }
    // With false as the last argument the load follows the log's Default key; the checks at the
    // end pass true to read a section's own content whatever that key says.
    const TargetSettings current = loadTargetSettings(*profile, kLog, false);
    ASSERT_EQ(current.useDefault, c.startsCommon);

    TargetSheetCopies copies(*profile, kLog, current);
    // Stands for the check boxes on the screen. The copies learn of a change here only when it is
    // handed to them, and after each switch it has to be read again, or the boxes of one copy
    // would be carried into the other.
    BaseChecks shown = copies.checks();
    for (Step step : c.steps) {
        switch (step) {
        case Step::AddPhp:
            // Typed in capitals on purpose: the expected lists hold "php", so the entry must be
            // lower-cased on its way in.
            addLoweredEntry(copies.working().extensions, RcString("PHP"));
            break;
        case Step::AddAsp:
            addLoweredEntry(copies.working().extensions, RcString("asp"));
            break;
        case Step::CheckAll:
            // Touches only the boxes on the screen. In "check box kept over a switch", UseCommon
            // puts the check into the own copy and UseOwn brings it back, so ownAll is true and
            // commonAll stays false.
            shown.all = true;
            break;
        case Step::UseOwn:
            copies.useOwn(shown);
            shown = copies.checks();
            break;
        case Step::UseCommon:
            copies.useCommon(shown);
            shown = copies.checks();
            break;
        // Registering writes the common settings at once, whatever the answer and even if the
        // sheet is cancelled later. The answer only decides which settings the log uses from then
        // on: after No its Default key is 0, after Yes it is 1.
        case Step::RegisterYes:
        case Step::RegisterNo: {
            RecordingPrompter answers;
            answers.answers.push_back(step == Step::RegisterYes ? PromptAnswer::Yes
                                                                : PromptAnswer::No);
            copies.registerAsCommon(shown, answers);
            // The prompter is new for each registering step, so exactly one question is expected
            // every time.
            ASSERT_EQ(answers.messages.size(), 1u);
            EXPECT_EQ(answers.messages[0].caption, "Quenmark");
            EXPECT_EQ(answers.messages[0].buttons, PromptButtons::YesNo);
            EXPECT_EQ(answers.messages[0].text,
                      sj("使用する設定を「システムの共通設定」に切り替えますか？"));
            shown = copies.checks();
            break;
        }
        case Step::CopyCommon:
            // Takes no check boxes, unlike the switches above. It fills the own settings from the
            // common ones and the log stays on its own section: after OK the types are cgi, htm,
            // html and Default is still 0.
            copies.copyCommon();
            shown = copies.checks();
            break;
        }
    }
    // Has to run before the outcome is asked for, because a box changed since the last switch
    // exists only in shown. On Cancel that change is dropped.
    if (c.ok)
        copies.storeChecks(shown);

    // Empty means there is nothing to take over. Cancel alone gives that, but Cancel after
    // registering still gives a value, namely the state at the time of registering: with
    // RegisterNo, then AddPhp, then Cancel, the own types remain "gif" without "php".
    std::optional<TargetSettings> outcome = copies.outcome(c.ok);
    EXPECT_EQ(outcome.has_value(), c.takenOver);
    if (outcome)
        saveTargetSettings(*profile, kLog, *outcome);

    // The fallback is 1 because a log without this key follows the common settings. "common edited
    // Cancel" relies on it, as nothing was saved for that log.
    EXPECT_EQ(profile->getInt(kLog.view(), "Default", 1), c.logDefault);
    EXPECT_EQ(texts(loadTargetSettings(*profile, RcString("Default"), true).extensions), c.common);
    TargetSettings own = loadTargetSettings(*profile, kLog, true);
    EXPECT_EQ(texts(own.extensions), c.own);
    // Read with fallback 0, so a section that was never written counts as unchecked.
    EXPECT_EQ(profile->getInt("Default", "All", 0) != 0, c.commonAll);
    EXPECT_EQ(own.all, c.ownAll);
}

const std::vector<std::string> kGif{"gif"};
// Additions go to the end without sorting, which the row expecting "gif", "asp" shows as well.
const std::vector<std::string> kGifPhp{"gif", "php"};

// One case per row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TargetSheet, CopiesTest,
    ::testing::Values(
        CopiesCase{"common edited OK", true, {Step::AddPhp}, true, true, 1, kWithPhp, {}, false,
                   false},
        CopiesCase{"common edited Cancel", true, {Step::AddPhp}, false, false, 1, kBuiltIn, {},
                   false, false},
        CopiesCase{"own edited OK", false, {Step::AddPhp}, true, true, 0, kBuiltIn, kGifPhp, false,
                   false},
        CopiesCase{"switched to own, edited, OK", true, {Step::UseOwn, Step::AddPhp}, true, true,
                   0, kBuiltIn, {"php"}, false, false},
        CopiesCase{"switched to common, OK", false, {Step::UseCommon}, true, true, 1, kBuiltIn,
                   kGif, false, false},
        CopiesCase{"own and back keeps the common copy", true,
                   {Step::UseOwn, Step::AddPhp, Step::UseCommon}, true, true, 1, kBuiltIn, {},
                   false, false},
        CopiesCase{"common edits survive a visit to own", true,
                   {Step::AddPhp, Step::UseOwn, Step::UseCommon}, true, true, 1, kWithPhp, {},
                   false, false},
        CopiesCase{"check box kept over a switch", false,
                   {Step::CheckAll, Step::UseCommon, Step::UseOwn}, true, true, 0, kBuiltIn, kGif,
                   false, true},
        CopiesCase{"registered, No, Cancel", false, {Step::AddPhp, Step::RegisterNo}, false, true,
                   0, kGifPhp, kGifPhp, false, false},
        CopiesCase{"registered, Yes, Cancel", false, {Step::AddPhp, Step::RegisterYes}, false,
                   true, 1, kGifPhp, kGif, false, false},
        CopiesCase{"registered with the shown check box", false,
                   {Step::CheckAll, Step::RegisterNo}, false, true, 0, kGif, kGif, true, true},
        CopiesCase{"edits after registering are not taken over on Cancel", false,
                   {Step::RegisterNo, Step::AddPhp}, false, true, 0, kGif, kGif, false, false},
        CopiesCase{"edits after registering are taken over on OK", false,
                   {Step::RegisterNo, Step::AddAsp}, true, true, 0, kGif, {"gif", "asp"}, false,
                   false},
        CopiesCase{"common copied into own, OK", false, {Step::CopyCommon}, true, true, 0,
                   kBuiltIn, kBuiltIn, false, false},
        CopiesCase{"common copied, Cancel", false, {Step::CopyCommon}, false, false, 0, kBuiltIn,
                   kGif, false, false}),
    CaseName{});
// clang-format on

TEST_F(StatsFixture, CommonButtonsOnlyWhileOwnSettingsAreUsed)
{
    // Nothing was saved for this log, so the copies start on the common settings.
    TargetSheetCopies copies(*profile, kLog, loadTargetSettings(*profile, kLog, false));
    EXPECT_TRUE(copies.usesCommon());
    EXPECT_FALSE(copies.commonButtonsEnabled());
    copies.useOwn(copies.checks());
    EXPECT_FALSE(copies.usesCommon());
    EXPECT_TRUE(copies.commonButtonsEnabled());
    // Switching gives the sheet a different copy to work on. The common copy keeps its own flag,
    // so switching back finds it unchanged.
    EXPECT_FALSE(copies.working().useDefault);
    EXPECT_TRUE(copies.common().useDefault);
}

// ---- page 0 and page 3: lower-cased entries ----

TEST(TargetPageRules, TypedEntriesAreLowerCasedAndFoundLowerCased)
{
    std::vector<RcString> types{RcString("cgi")};
    EXPECT_FALSE(hasLoweredEntry(types, RcString("HTML")));
    // The result is the position of the new entry, here 1 behind "cgi".
    EXPECT_EQ(addLoweredEntry(types, RcString("HTML")), 1);
    EXPECT_EQ(texts(types), (std::vector<std::string>{"cgi", "html"}));
    EXPECT_TRUE(hasLoweredEntry(types, RcString("HTML"))); // typed again: "追加" stays off
    // A change replaces the entry where it stands: position 0 goes in and comes back, and the list
    // is not reordered.
    EXPECT_EQ(changeLoweredEntry(types, 0, RcString("Example.COM")), 0);
    EXPECT_EQ(types[0], "example.com");
    // A double-byte character whose trail byte is a capital letter ("ア" is 0x83 0x41) stays.
    EXPECT_EQ(loweredEntry(RcString(std::string(sj("ア")) + "B")),
              RcString(std::string(sj("ア")) + "b"));
}

// Shared by the tests for plain entries and for summary groups, which start from different lists.
struct RemoveCase
{
    const char *name;
    // Positions in the list as it was before the removal, in any order.
    std::vector<int> rows;
    std::vector<std::string> left;
    // The position to select afterwards, or -1 when the list is empty or nothing was removed.
    int selected;
};

class RemoveEntriesTest : public ::testing::TestWithParam<RemoveCase>
{
};

// The selection goes to the smallest removed position, or to the last entry if that position is
// gone. Removing {2, 0} from a, b, c, d leaves b, d and selects 0; removing {2, 3} leaves a, b,
// where 2 no longer exists, so 1 is selected.
TEST_P(RemoveEntriesTest, SelectsTheEntryAtThePositionOrThePreviousOne)
{
    std::vector<RcString> list{RcString("a"), RcString("b"), RcString("c"), RcString("d")};
    EXPECT_EQ(removeEntries(list, GetParam().rows), GetParam().selected);
    EXPECT_EQ(texts(list), GetParam().left);
}

// The row "out of range" shows that a position beyond the end is ignored: the list stays whole and
// nothing gets selected.
INSTANTIATE_TEST_SUITE_P(TargetPageRules, RemoveEntriesTest,
                         ::testing::Values(RemoveCase{"middle", {1}, {"a", "c", "d"}, 1},
                                           RemoveCase{"last", {3}, {"a", "b", "c"}, 2},
                                           RemoveCase{"several", {2, 0}, {"b", "d"}, 0},
                                           RemoveCase{"tail", {2, 3}, {"a", "b"}, 1},
                                           RemoveCase{"all", {0, 1, 2, 3}, {}, -1},
                                           RemoveCase{
                                               "out of range", {7}, {"a", "b", "c", "d"}, -1}),
                         CaseName{});

// ---- page 1: individual target addresses ----

TEST(TargetPageRules, AddressPatternIsCheckedBeforeAdding)
{
    std::vector<TargetAddress> list{{RcString("*"), RcString("/robots.txt")}};
    RecordingPrompter prompter;
    // The set opened by "[" is never closed, so the pattern is refused with a warning before the
    // list is touched.
    EXPECT_FALSE(addTargetAddress(list, {RcString("*"), RcString("/a[bc")}, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Quenmark");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompter.messages[0].text,
              RcString::format(sj("ワイルドカード指定に誤りがあります。(%s)"),
                               wildcardErrorText(WildcardUnclosedSet))
                  .str());
    EXPECT_EQ(list.size(), 1u);

    // "変更" refuses the same way and keeps the entry.
    EXPECT_FALSE(changeTargetAddress(list, 0, {RcString("*"), RcString("/x\\")}, prompter));
    // The refused pattern was "/x" followed by a single backslash, which has no character left to
    // escape.
    EXPECT_EQ(list[0].pattern, "/robots.txt");
    EXPECT_EQ(prompter.messages.size(), 2u);

    // Both texts are needed; nothing is asked.
    EXPECT_FALSE(addTargetAddress(list, {RcString(""), RcString("/a")}, prompter));
    EXPECT_FALSE(addTargetAddress(list, {RcString("*"), RcString("")}, prompter));
    // Still two messages: a missing server or pattern is refused silently, unlike a faulty
    // wildcard.
    EXPECT_EQ(prompter.messages.size(), 2u);

    // A blank would split the stored "server pattern" differently when it is read back.
    EXPECT_FALSE(addTargetAddress(list, {RcString("*"), RcString("/my page.html")}, prompter));
    EXPECT_FALSE(addTargetAddress(list, {RcString("a b"), RcString("/x")}, prompter));
    // Two messages for faulty wildcards and two for blanks. The blank is refused in either text,
    // in the pattern as well as in the server.
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[3].text, sj("Server と URL には空白を含めることができません。"));
    EXPECT_EQ(list.size(), 1u);
}

TEST(TargetPageRules, AddressesSortByServerWithoutCaseThenByUrl)
{
    std::vector<TargetAddress> list;
    RecordingPrompter prompter;
    // Each call returns the position at which the sorted list took the entry, not the end of the
    // list. The second one also gives 0 because "*" sorts before "web2".
    EXPECT_EQ(addTargetAddress(list, {RcString("web2"), RcString("/b")}, prompter), 0);
    EXPECT_EQ(addTargetAddress(list, {RcString("*"), RcString("/z")}, prompter), 0);
    EXPECT_EQ(addTargetAddress(list, {RcString("WEB1"), RcString("/a")}, prompter), 1);
    // Servers equal but for case are ordered by URL bytes: "/B" before "/a".
    EXPECT_EQ(addTargetAddress(list, {RcString("web1"), RcString("/B")}, prompter), 1);
    // Goes between "web1"/"WEB1" and the existing "web2 /b": the servers are equal, so "/a" comes
    // first, at position 3.
    EXPECT_EQ(addTargetAddress(list, {RcString("web2"), RcString("/a")}, prompter), 3);
    std::vector<std::string> shown;
    for (const TargetAddress &a : list)
        shown.push_back(a.server.str() + " " + a.pattern.str());
    EXPECT_EQ(shown,
              (std::vector<std::string>{"* /z", "web1 /B", "WEB1 /a", "web2 /a", "web2 /b"}));
    // A changed entry is sorted anew. "* /z" at position 0 becomes "zz /q" and moves behind the
    // other four, so the caller must use the returned position from here on.
    EXPECT_EQ(changeTargetAddress(list, 0, {RcString("zz"), RcString("/q")}, prompter), 4);
    EXPECT_TRUE(prompter.messages.empty());
    // The search compares the server exactly, although sorting ignores case: "zz" is found and
    // "ZZ" is not.
    EXPECT_TRUE(hasTargetAddress(list, {RcString("zz"), RcString("/q")}));
    EXPECT_FALSE(hasTargetAddress(list, {RcString("ZZ"), RcString("/q")}));
}

TEST(TargetPageRules, ServerBoxAndColumnsFollowTheLogsServers)
{
    const std::vector<TargetAddress> list{{RcString("old"), RcString("/a")},
                                          {RcString("web1"), RcString("/b")}};
    // "*" comes first, then the log's servers, then servers that occur only in the list. "web1" is
    // in both and appears once.
    EXPECT_EQ(texts(addressServerItems({RcString("web1"), RcString("web2")}, list)),
              (std::vector<std::string>{"*", "web1", "web2", "old"}));
    // With a single server its column has no width and the text column gets all 400.
    ServerColumns one = serverColumns({RcString("-")});
    EXPECT_FALSE(one.several);
    EXPECT_EQ(one.serverWidth, 0);
    EXPECT_EQ(one.textWidth, 400);
    ServerColumns two = serverColumns({RcString("a"), RcString("b")});
    EXPECT_TRUE(two.several);
    // The server column takes its 72 from the text column: 72 + 328 is again 400.
    EXPECT_EQ(two.serverWidth, 72);
    EXPECT_EQ(two.textWidth, 328);
}

// ---- page 2: the summary group list ----

std::vector<std::string> names(const std::vector<SummaryGroup> &groups)
{
    std::vector<std::string> out;
    for (const SummaryGroup &g : groups)
        out.push_back(g.name.str());
    return out;
}

// Builds groups for server "*" without conditions, for tests in which only names and order matter.
std::vector<SummaryGroup> groupsNamed(std::initializer_list<const char *> list)
{
    std::vector<SummaryGroup> groups;
    for (const char *n : list)
        groups.push_back({RcString("*"), RcString(n), {}});
    return groups;
}

TEST(TargetPageRules, NewGroupIsNumberedByTheGroupsBeforeIt)
{
    std::vector<SummaryGroup> groups =
        groupsNamed({"All entries", "Page views", "CGI calls", "File downloads", "Image accesses",
                     "Bookmarks", "Robots"});
    // The number in the name is the count of groups before the addition, which is also the
    // returned position. Seven groups give "Summary#7" at 7, and an empty list gives "Summary#0"
    // at 0.
    EXPECT_EQ(addNewGroup(groups), 7);
    EXPECT_EQ(groups[7].name, "Summary#7");
    EXPECT_EQ(groups[7].server, "*");
    EXPECT_TRUE(groups[7].conditions.empty());
    std::vector<SummaryGroup> none;
    EXPECT_EQ(addNewGroup(none), 0);
    EXPECT_EQ(none[0].name, "Summary#0");
}

TEST(TargetPageRules, CopiedGroupKeepsServerAndConditions)
{
    std::vector<SummaryGroup> groups = groupsNamed({"A", "B"});
    groups[0].server = "web1";
    groups[0].conditions = {SummaryCondition::parse(RcString("URL = /a*"))};
    // The copy goes to the end, not next to its original, so copying 0 of two groups returns 2.
    EXPECT_EQ(copyGroup(groups, 0), 2);
    EXPECT_EQ(groups[2].name, "Copy of A");
    EXPECT_EQ(groups[2].server, "web1");
    EXPECT_EQ(groups[2].conditions, groups[0].conditions);
    // A position that does not exist returns -1 and adds nothing.
    EXPECT_EQ(copyGroup(groups, 5), -1);
    EXPECT_EQ(groups.size(), 3u);
}

TEST(TargetPageRules, GroupsMoveOnePlaceAndStopAtTheEdges)
{
    std::vector<SummaryGroup> groups = groupsNamed({"A", "B", "C"});
    // The result is the group's position after the move, so the selection can follow it. At an
    // edge it is the old position and the order stays as it was.
    EXPECT_EQ(moveGroupUp(groups, 0), 0);
    EXPECT_EQ(moveGroupDown(groups, 2), 2);
    EXPECT_EQ(names(groups), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(moveGroupUp(groups, 2), 1);
    EXPECT_EQ(names(groups), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(moveGroupDown(groups, 0), 1);
    EXPECT_EQ(names(groups), (std::vector<std::string>{"C", "A", "B"}));
}

class GroupRemoveTest : public ::testing::TestWithParam<RemoveCase>
{
};

// The order of the rows must not matter: {1, 3} and {3, 1} both leave A, C, E and select 1.
// Removing from the front would shift the later positions and take out the wrong group.
TEST_P(GroupRemoveTest, RemovesFromTheLastAndSelectsAtTheFirstPosition)
{
    std::vector<SummaryGroup> groups = groupsNamed({"A", "B", "C", "D", "E"});
    EXPECT_EQ(removeGroups(groups, GetParam().rows), GetParam().selected);
    EXPECT_EQ(names(groups), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(TargetPageRules, GroupRemoveTest,
                         ::testing::Values(RemoveCase{"one", {1}, {"A", "C", "D", "E"}, 1},
                                           RemoveCase{"ascending rows", {1, 3}, {"A", "C", "E"}, 1},
                                           RemoveCase{
                                               "descending rows", {3, 1}, {"A", "C", "E"}, 1},
                                           RemoveCase{"the tail", {3, 4}, {"A", "B", "C"}, 2},
                                           RemoveCase{"all", {4, 3, 2, 1, 0}, {}, -1}),
                         CaseName{});

struct GroupButtonsCase
{
    const char *name;
    // Needed besides the selection to tell whether the selected row is the bottom one.
    size_t count;
    std::vector<int> selected;
    // The first two flags need exactly one selected group. The third also needs a row above it and
    // the fourth a row below it, while the fifth stays on for several selected groups.
    GroupButtons expected;
};

class GroupButtonsTest : public ::testing::TestWithParam<GroupButtonsCase>
{
};

TEST_P(GroupButtonsTest, FollowTheSelection)
{
    EXPECT_EQ(groupButtons(GetParam().count, GetParam().selected), GetParam().expected);
}

// In the row "only" the single group is top and bottom at once, so the third and fourth flags are
// both off.
INSTANTIATE_TEST_SUITE_P(
    TargetPageRules, GroupButtonsTest,
    ::testing::Values(GroupButtonsCase{"none", 3, {}, {false, false, false, false, false}},
                      GroupButtonsCase{"top", 3, {0}, {true, true, false, true, true}},
                      GroupButtonsCase{"middle", 3, {1}, {true, true, true, true, true}},
                      GroupButtonsCase{"bottom", 3, {2}, {true, true, true, false, true}},
                      GroupButtonsCase{"only", 1, {0}, {true, true, false, false, true}},
                      GroupButtonsCase{"two", 3, {0, 2}, {false, false, false, false, true}}),
    CaseName{});

// ---- page 4: Total ----

TEST_F(StatsFixture, TotalPageReadsAndWritesItsKeys)
{
    // Nothing has been stored yet, so these are the defaults.
    TotalPageValues v = TotalPageValues::read(*profile);
    EXPECT_FALSE(v.total);
    EXPECT_EQ(v.names[0], "Access");
    EXPECT_EQ(v.names[3], "Peek");
    v.total = true;
    v.peek = true;
    v.names[1] = RcString(sj("転送量"));
    v.write(*profile);
    // The switch for the whole page is kept in section Setup, the page's other values in section
    // Total.
    EXPECT_EQ(profile->getInt("Setup", "Total", 0), 1);
    EXPECT_EQ(profile->getInt("Total", "Peek", 0), 1);
    // The names are stored under keys counted from 1, so names[1] is found under "2".
    EXPECT_EQ(profile->getString("Total", "2"), sj("転送量"));
    EXPECT_EQ(TotalPageValues::read(*profile).names[1], sj("転送量"));

    // With the first argument off everything is disabled, even though the second one is on.
    TotalPageEnabling off = totalPageEnabling(false, true);
    EXPECT_FALSE(off.names);
    EXPECT_FALSE(off.peek);
    EXPECT_FALSE(off.peekName);
    // The peek box can be used, but its name stays disabled until the box is checked.
    TotalPageEnabling noPeek = totalPageEnabling(true, false);
    EXPECT_TRUE(noPeek.names);
    EXPECT_TRUE(noPeek.peek);
    EXPECT_FALSE(noPeek.peekName);
    EXPECT_TRUE(totalPageEnabling(true, true).peekName);
}

// ---- page 5: the method and status lists ----

TEST_F(StatsFixture, FilterPageShowsAndStoresTheLists)
{
    FilterLists lists = readFilterLists(*profile);
    // Each word is followed by a blank, including the last one.
    EXPECT_EQ(methodFilterText(lists), "HEAD GET POST ");
    EXPECT_EQ(statusFilterText(lists), "200 206 304 ");

    // Runs of blanks and tabs count as one separator, and a method outside the default list such
    // as PROPFIND is accepted.
    writeMethodFilter(*profile, parseMethodFilter(RcString("  GET\tPROPFIND  PUT ")));
    writeStatusFilter(*profile, parseStatusFilter(RcString("200 abc 0 304")));
    EXPECT_EQ(profile->getInt("Method", "nMethod", 0), 3);
    EXPECT_EQ(profile->getString("Method", "2"), "PROPFIND");
    // The count and the numbered keys cover only the words that were kept. With "abc" and "0"
    // dropped, 304 gets key "2" and leaves no gap.
    EXPECT_EQ(profile->getInt("Status", "nStatus", 0), 2);
    EXPECT_EQ(profile->getString("Status", "1"), "200");
    EXPECT_EQ(profile->getString("Status", "2"), "304");

    lists = readFilterLists(*profile);
    EXPECT_EQ(texts(lists.methods), (std::vector<std::string>{"GET", "PROPFIND", "PUT"}));
    EXPECT_EQ(lists.statuses, (std::vector<int>{200, 304}));
}

TEST(TargetPageRules, StatusWordsThatAreNoPositiveNumberAreDropped)
{
    EXPECT_EQ(parseStatusFilter(RcString("200 abc 0 304")), (std::vector<int>{200, 304}));
    // Only words made of digits alone count. "-5", "12x" and "+3" contain something else,
    // 99999999999 does not fit into a 32-bit int, and "007" is read as 7.
    EXPECT_EQ(parseStatusFilter(RcString("-5 12x 99999999999 007 +3")), (std::vector<int>{7}));
    EXPECT_TRUE(parseStatusFilter(RcString("")).empty());
    // The written form pads to three digits.
    FilterLists l;
    l.statuses = {7, 404};
    EXPECT_EQ(statusFilterText(l), "007 404 ");
}

TEST(TargetPageRules, FilterTextIsReadUpTo1023BytesWithoutCuttingACharacter)
{
    // The 1022 letters leave room for one more byte, but the next character needs two, at 1023 and
    // 1024. It is left out as a whole, and " GET" lies beyond the limit, so one word of 1022 bytes
    // remains.
    std::string text(1022, 'A');
    text += sj("あ"); // two bytes that would end at 1,024
    text += " GET";
    std::vector<RcString> words = parseMethodFilter(RcString(text));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), 1022u);
    // A double-byte character whose trail byte is a letter stays in its word.
    EXPECT_EQ(parseMethodFilter(RcString(std::string(sj("表")) + "X Y")).size(), 2u);
}

// ---- page 6 ----

TEST_F(StatsFixture, EtcPageWritesOnlyItsKeys)
{
    EtcPageValues v = EtcPageValues::read(*profile);
    // An empty profile must read as the default values; otherwise merely opening and confirming
    // the page would change settings.
    EXPECT_EQ(v, EtcPageValues{});
    // Two boxes of which at most one is checked become one number: 1 for the first, 2 for the
    // second and 0 for none.
    v.omitReferer = exclusiveChoice(false, true); // "非検索サイト" checked
    v.gatherReferer = exclusiveChoice(true, false);
    v.detailDomainLevel = 5;
    v.splitKeyword = false;
    v.write(*profile);
    EXPECT_EQ(profile->getInt("Setup", "OmitReferer", 0), 2);
    EXPECT_EQ(profile->getInt("Setup", "GatherReferer", 0), 1);
    EXPECT_EQ(profile->getInt("Setup", "DetailDomainLevel", 0), 5);
    // The fallback is 1 here so that a 0 proves the key was really written.
    EXPECT_EQ(profile->getInt("Setup", "SplitKeyword", 1), 0);
    // A key that does not belong to this page must not appear in the profile because of it.
    EXPECT_FALSE(profile->hasKey("Setup", "TargetDomainLevel"));
    EXPECT_EQ(EtcPageValues::read(*profile), v);
    EXPECT_EQ(exclusiveChoice(false, false), 0);
}

// ---- the summary group editor ----

// The field and mode the editor remembers belong to the run; each test restores them.
class EditorTest : public ::testing::Test
{
protected:
    // rememberedChoice() gives access to the remembered value itself: this line copies it, and
    // TearDown assigns the copy back. Without that, a test would start with the field and mode
    // chosen by the one before.
    void SetUp() override { m_saved = SummaryGroupEditor::rememberedChoice(); }
    void TearDown() override { SummaryGroupEditor::rememberedChoice() = m_saved; }

    static SummaryGroup sample()
    {
        SummaryGroup g{RcString("*"), RcString("Pages"), {}};
        g.conditions.push_back(SummaryCondition::parse(RcString("URL = *.html")));
        g.conditions.push_back(SummaryCondition::parse(RcString("Agent > bot")));
        return g;
    }

private:
    ConditionChoice m_saved;
};

TEST_F(EditorTest, TypingEnablesAddUnlessTheConditionIsThere)
{
    // The flags compared here are add, change and remove. No line is selected, so the last two
    // stay off throughout.
    SummaryGroupEditor e(sample(), {});
    e.chooseField(ConditionField::URL);
    e.chooseMode(ConditionMode::Match);
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, false}));
    e.typePattern(RcString("*.HTML")); // the same condition but for case
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, false}));
    e.chooseMode(ConditionMode::Contains); // another mode is another condition
    EXPECT_EQ(e.buttons(), (EditButtons{true, false, false}));
    e.typePattern(RcString(""));
    EXPECT_FALSE(e.buttons().add);
}

TEST_F(EditorTest, AddAppendsLowerCasedAndSelectsItsLine)
{
    SummaryGroupEditor e(sample(), {});
    e.chooseField(ConditionField::Referer);
    e.chooseMode(ConditionMode::Contains);
    e.typePattern(RcString("Google"));
    EXPECT_EQ(e.add(), 2);
    EXPECT_EQ(e.selectedLine(), 2);
    EXPECT_EQ(e.group().conditions[2].storageText(), "Referer > google");
    EXPECT_EQ(e.lines()[2], sj("Refererが google を含む"));
    // The shown condition is now in the list, so it can be neither added again nor used for a
    // change. Remove is on because its line is selected.
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, true}));
}

TEST_F(EditorTest, SelectingALineShowsItsConditionAndChangeReplacesIt)
{
    SummaryGroupEditor e(sample(), {});
    // Selecting loads field, mode and pattern from the line, replacing whatever the editor showed
    // before.
    e.selectLine(1);
    EXPECT_EQ(e.field(), ConditionField::Agent);
    EXPECT_EQ(e.mode(), ConditionMode::Contains);
    EXPECT_EQ(e.pattern(), "bot");
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, true}));
    e.typePattern(RcString("crawler"));
    // The edited condition is not in the list yet, so it can be added as a new line or replace the
    // selected one.
    EXPECT_EQ(e.buttons(), (EditButtons{true, true, true}));
    EXPECT_EQ(e.change(), 1);
    EXPECT_EQ(e.group().conditions.size(), 2u);
    EXPECT_EQ(e.group().conditions[1].storageText(), "Agent > crawler");
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, true}));
}

TEST_F(EditorTest, RemoveSelectsTheLineAtItsPositionOrThePreviousOne)
{
    SummaryGroupEditor e(sample(), {});
    e.selectLine(0);
    EXPECT_EQ(e.remove(), 0);
    EXPECT_EQ(e.lines().size(), 1u);
    EXPECT_EQ(e.field(), ConditionField::Agent);
    // The list is empty after this, hence -1 and all three buttons off.
    EXPECT_EQ(e.remove(), -1);
    EXPECT_TRUE(e.lines().empty());
    EXPECT_EQ(e.buttons(), (EditButtons{false, false, false}));
}

TEST_F(EditorTest, OkWithUnappliedConditionAsks)
{
    SummaryGroupEditor e(sample(), {});
    RecordingPrompter prompter;
    EXPECT_TRUE(e.confirmOk(prompter));
    EXPECT_TRUE(prompter.messages.empty());
    // Typed but neither added nor used for a change, so OK would lose it without the question.
    e.typePattern(RcString("/new"));
    // Answers are used in order: No refuses the OK, Yes lets it through. The second attempt asks
    // again because No leaves the typed condition pending.
    prompter.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(e.confirmOk(prompter));
    EXPECT_TRUE(e.confirmOk(prompter));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, sj("確認"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompter.messages[0].text,
              sj("条件が変更されましたが、設定には反映されていません。よろしいですか？"));
}

TEST_F(EditorTest, FieldAndModeAreRememberedForTheNextEditor)
{
    {
        SummaryGroupEditor e(sample(), {});
        e.chooseField(ConditionField::Keyword);
        e.chooseMode(ConditionMode::Contains);
    }
    // Created after the first editor is gone and with an empty group, so its field and mode can
    // only come from the remembered choice.
    SummaryGroupEditor next(SummaryGroup{}, {});
    EXPECT_EQ(next.field(), ConditionField::Keyword);
    EXPECT_EQ(next.mode(), ConditionMode::Contains);
    EXPECT_STREQ(SummaryGroupEditor::particle(ConditionMode::Contains), "を");
    EXPECT_STREQ(SummaryGroupEditor::particle(ConditionMode::Match), "に");
}

TEST_F(EditorTest, ServerAndNameAreTakenOverAsTyped)
{
    SummaryGroupEditor e(sample(), {RcString("web1"), RcString("web2")});
    // "*" is offered ahead of the servers passed in.
    EXPECT_EQ(texts(e.serverItems()), (std::vector<std::string>{"*", "web1", "web2"}));
    e.setServer(RcString("web2"));
    e.setName(RcString(sj("ページ")));
    EXPECT_EQ(e.group().server, "web2");
    EXPECT_EQ(e.group().name, sj("ページ"));
}

// ---- the statistics window's side ----

// Answers the sheet with what a test chose.
class ScriptedSheet : public TargetSheetPort
{
public:
    // Returned on every opening until the test replaces it.
    TargetSheetResult result;
    // A copy of the latest request, so the test can check what the window passed to the sheet.
    TargetSheetRequest seen;
    TargetSheetResult openTargetSheet(const TargetSheetRequest &request) override
    {
        seen = request;
        return result;
    }
    std::optional<SummaryGroup> editSummaryGroup(const SummaryGroup &,
                                                 const std::vector<RcString> &) override
    {
        // No value means that no edited group comes back.
        return std::nullopt;
    }
};

TEST_F(StatsFixture, WindowTakesOverSavesAndKeepsValidFilterChoices)
{
    addLog(logLine("10.0.0.1", "01/Jan/2024:10:00:00", "GET /a.html", 200));
    count();
    // With HEAD, GET and POST at 1 to 3, "Others" is the last entry, at 4.
    engine->setMethodSelection(4); // "Others" of HEAD, GET, POST
    engine->setStatusSelection(2);
    ScriptedSheet sheet;
    // A copy: adding a group to it leaves the engine untouched until the command takes the result
    // over.
    TargetSettings changed = engine->targetSettings();
    addNewGroup(changed.groups);
    sheet.result.confirmed = true;
    sheet.result.settings = changed;
    // Must be written before the command runs. It shortens the method list, so that the selection
    // 4 made above no longer exists.
    writeMethodFilter(*profile, {RcString("GET")}); // what page 5 stored

    RecordingPrompter answers;
    answers.answers = {PromptAnswer::No};
    SettingsCommandResult r = runSettingsCommand(*engine, sheet, answers, 2, true, true);
    EXPECT_TRUE(r.tookOver);
    // The question was answered with No, so the settings are taken over without a recount.
    EXPECT_FALSE(r.recount);
    EXPECT_EQ(sheet.seen.startPage, 2);
    EXPECT_EQ(sheet.seen.settingsName, "test.log");
    // The counted line names no server, and the log's server list then consists of "-".
    EXPECT_EQ(texts(sheet.seen.servers), (std::vector<std::string>{"-"}));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, sj("再集計しますか？"));
    EXPECT_EQ(engine->targetSettings().groups.size(), 8u);
    // Loaded from the profile again, to show that the new settings were saved and not just handed
    // to the engine: seven groups plus the added one.
    EXPECT_EQ(loadTargetSettings(*profile, RcString("test.log"), false).groups.size(), 8u);
    // Selection 4 is beyond the shortened list and falls back to 0. The status list did not
    // change, so its selection 2 is kept below.
    EXPECT_EQ(engine->methodSelection(), 0); // the list now has three entries
    EXPECT_EQ(engine->statusSelection(), 2);

    // Cancel without anything applied: nothing is taken over and nothing is asked.
    sheet.result = TargetSheetResult{};
    // The recorder still holds the question of the first run and has to be emptied, or the check
    // for no messages would fail.
    answers.messages.clear();
    r = runSettingsCommand(*engine, sheet, answers, -1, true, true);
    EXPECT_FALSE(r.tookOver);
    EXPECT_TRUE(answers.messages.empty());

    // Taken over from a context-menu path: no question.
    sheet.result.settings = changed;
    // The result was reset above and only its settings were filled in, without setting confirmed
    // again. Taking over therefore depends on settings being present, which also covers a sheet
    // cancelled after registering.
    r = runSettingsCommand(*engine, sheet, answers, 4, false, true);
    EXPECT_TRUE(r.tookOver);
    EXPECT_TRUE(answers.messages.empty());
}

} // namespace
} // namespace bv::test
