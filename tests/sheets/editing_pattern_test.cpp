/*
 * Checks which of the add, change and remove buttons a list editor enables, and whether leaving it
 * with unapplied input needs a confirmation. The pattern object is told about typing, selecting,
 * applying and removing, and derives the button states from these events without any widgets.
 * Those states are then what confirmLeavingWithInput uses to decide whether to ask.
 */
#include "sheets/EditingPattern.h"

#include "platform/TextCodec.h"
#include "support/Recording.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bv::EditButtons;

struct TypingCase
{
    std::string name;
    bool empty, inList;
    // The number of selected rows, not an index.
    int selected;
    EditButtons expected; // add, change, remove
};

class Typing : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(Typing, EnablesByTheRules)
{
    const TypingCase &c = GetParam();
    bv::EditingPattern pattern;
    pattern.typed(c.empty, c.inList, c.selected);
    EXPECT_EQ(pattern.buttons(), c.expected);
    EXPECT_EQ(pattern.enterAdds(), c.expected.add);
}

// Add needs text that is not in the list yet, change needs the same plus exactly one selected row,
// and remove needs at least one. New text with two rows selected therefore gives add and remove
// but no change.
INSTANTIATE_TEST_SUITE_P(
    EditingPattern, Typing,
    ::testing::Values(TypingCase{"empty input", true, false, 0, {false, false, false}},
                      TypingCase{"new text", false, false, 0, {true, false, false}},
                      TypingCase{"new text one selected", false, false, 1, {true, true, true}},
                      TypingCase{"new text two selected", false, false, 2, {true, false, true}},
                      TypingCase{"text in the list", false, true, 1, {false, false, true}},
                      TypingCase{"empty with selection", true, false, 1, {false, false, true}}),
    bv::test::CaseName());

TEST(EditingPattern, SelectingAndApplyingLeaveNothingUnapplied)
{
    bv::EditingPattern pattern;
    pattern.typed(false, false, 1);
    ASSERT_TRUE(pattern.buttons().unapplied());
    // Selecting a row drops the pending input, so only remove stays enabled.
    pattern.selected(1);
    EXPECT_EQ(pattern.buttons(), (EditButtons{false, false, true}));
    pattern.typed(false, false, 1);
    // Applying keeps the selection of one row, which is why remove is still enabled.
    pattern.applied();
    EXPECT_EQ(pattern.buttons(), (EditButtons{false, false, true}));
    EXPECT_FALSE(pattern.enterAdds());
    pattern.removed(0);
    EXPECT_EQ(pattern.buttons(), (EditButtons{false, false, false}));
}

TEST(EditingPattern, LeavingWithUnappliedInputAsks)
{
    bv::test::RecordingPrompter prompter;
    // Remove alone does not count as unapplied input, so leaving is allowed without a question.
    EXPECT_TRUE(bv::confirmLeavingWithInput({false, false, true}, prompter));
    EXPECT_TRUE(prompter.messages.empty());

    // Used up in order: No keeps the user in the editor, Yes lets them leave. Add or change alone
    // is enough to ask.
    prompter.answers = {bv::PromptAnswer::No, bv::PromptAnswer::Yes};
    EXPECT_FALSE(bv::confirmLeavingWithInput({true, false, false}, prompter));
    EXPECT_TRUE(bv::confirmLeavingWithInput({false, true, false}, prompter));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, bv::sj("確認"));
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Question);
    EXPECT_EQ(prompter.messages[0].buttons, bv::PromptButtons::YesNo);
    EXPECT_EQ(prompter.messages[0].text,
              bv::sj("入力内容が設定に反映されていませんが、よろしいですか？"));
}

} // namespace
