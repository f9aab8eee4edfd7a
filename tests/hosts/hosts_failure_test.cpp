/*
 * Makes a look-up worker fail inside the resolver and checks what the user is asked afterwards.
 * The worker only reports the failure to the sink; the question comes later, from a separate call
 * on the test's own thread. Which question is put, and which setting a Yes writes, depends on
 * whether look-ups were already exclusive.
 */
#include "hosts/Hosts.h"
#include "support/TestNames.h"

#include "hosts/RecordingSink.h"
#include "hosts/ScriptedResolver.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using bv::PromptAnswer;

// A null key marks the cases answered with No, where no setting may be written and no second
// message shown.
struct FailureCase
{
    const char *name;
    bool exclusive;
    PromptAnswer answer;
    const char *question; // UTF-8
    const char *key;      // the key written, nullptr for none
    int value;
};

const char *const kExclusiveQuestion = "Brisvaneのホスト名照会スレッドが異常終了しました。\n"
                                       "ホスト名照会スレッドを起動しないように設定を変更しますか？";
const char *const kSharedQuestion =
    "Brisvaneのホスト名照会スレッドが異常終了しました。\n"
    "ホスト名の照会を排他的に実行すれば、異常終了を回避できる場合があります。\n"
    "設定を変更しますか？";

class HostsWorkerFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(HostsWorkerFailure, WindowThreadAsksOnceAndWritesTheSetting)
{
    const FailureCase &c = GetParam();
    bv::test::ScratchFolder folder;
    bv::ProfileFile viewer(folder.file("brisvane.ini"));
    bv::test::ScriptedResolver resolver;
    bv::test::RecordingSink sink;
    bv::Hosts hosts(resolver);
    hosts.setExclusive(c.exclusive);
    resolver.throwOn(0xC0000201u);
    hosts.start(1);
    hosts.nameOrQueue(&sink, bv::HostKey(0xC0000201u), false);
    // Without this wait, stop() could come before the worker has failed.
    ASSERT_TRUE(sink.waitForFailures(1));
    hosts.stop();

    bv::test::RecordingPrompter prompter;
    prompter.answers.push_back(c.answer);
    hosts.askAfterWorkerFailure(prompter, viewer);
    hosts.askAfterWorkerFailure(prompter, viewer); // asks once per run

    // Yes gives the question and a confirmation, No the question alone. The second call adds
    // nothing in either case.
    ASSERT_EQ(prompter.messages.size(), c.key ? 2u : 1u);
    EXPECT_EQ(prompter.messages[0].caption, bv::sj("Brisvane - 異常終了"));
    EXPECT_EQ(prompter.messages[0].icon, bv::PromptIcon::Error);
    EXPECT_EQ(prompter.messages[0].buttons, bv::PromptButtons::YesNo);
    EXPECT_EQ(prompter.messages[0].text, bv::sj(c.question));
    if (c.key) {
        EXPECT_EQ(prompter.messages[1].caption, "Brisvane");
        EXPECT_EQ(prompter.messages[1].icon, bv::PromptIcon::Information);
        EXPECT_EQ(prompter.messages[1].text,
                  bv::sj("設定を変更しました。\nBrisvaneを再起動してください。"));
        // The default of -7 is expected by no case, so a key that was not written cannot pass.
        EXPECT_EQ(viewer.getInt("Setup", c.key, -7), c.value);
        // Yes in shared mode turns exclusive mode on at once; in the other Yes case it was on
        // already.
        EXPECT_TRUE(hosts.exclusive());
    } else {
        EXPECT_FALSE(viewer.exists());
        EXPECT_EQ(hosts.exclusive(), c.exclusive);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostsWorkerFailure,
    ::testing::Values(
        FailureCase{"SharedYes", false, PromptAnswer::Yes, kSharedQuestion, "LockQuery", 1},
        FailureCase{"SharedNo", false, PromptAnswer::No, kSharedQuestion, nullptr, 0},
        FailureCase{"ExclusiveYes", true, PromptAnswer::Yes, kExclusiveQuestion, "nThread", 0},
        FailureCase{"ExclusiveNo", true, PromptAnswer::No, kExclusiveQuestion, nullptr, 0}),
    bv::test::CaseName());

} // namespace
