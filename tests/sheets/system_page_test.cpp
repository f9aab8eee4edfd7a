/*
 * Confirms the system settings page four times against one set of lookup values in use and checks
 * what the user is told and what happens to the known host names. The calls share one host table
 * and one database file, so their order matters: the last call can only show names being dropped
 * because the call before it loaded them.
 */
#include "sheets/BasePages.h"

#include "hosts/Hosts.h"
#include "hosts/ScriptedResolver.h"
#include "platform/TextCodec.h"
#include "support/Recording.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemPage, NextStartMessageAndTheDatabaseSwitch)
{
    bv::test::ScratchFolder dir;
    bv::test::ScriptedResolver resolver;
    bv::Hosts hosts(resolver);
    const bv::LookupSettingsInUse inUse{false, 8};
    const std::string db = dir.file("brisvane.nsdb");
    const char *nextStart = bv::sj("ホスト名照会に対する設定は、次回起動時に反映されます。");

    bv::test::RecordingPrompter onlyThreads;
    // The settings before come first, the confirmed ones second. Here 4 differs from the 8 in use,
    // so the next-start message is due.
    bv::systemSettingsConfirmed({false, 8, false}, {false, 4, false}, inUse, hosts, db,
                                onlyThreads);
    ASSERT_EQ(onlyThreads.messages.size(), 1u);
    EXPECT_EQ(onlyThreads.messages[0].text, nextStart);
    EXPECT_EQ(onlyThreads.messages[0].caption, "Brisvane - Setting");
    EXPECT_EQ(onlyThreads.messages[0].icon, bv::PromptIcon::Information);

    bv::test::RecordingPrompter unchanged;
    bv::systemSettingsConfirmed({false, 8, false}, {false, 8, false}, inUse, hosts, db, unchanged);
    EXPECT_TRUE(unchanged.messages.empty());

    // The file must exist before the switch goes on, because that call reads it: address, tab,
    // name.
    bv::test::ScratchFolder::write(db, "192.0.2.1\thost.example.jp\n");
    bv::test::RecordingPrompter switchedOn;
    bv::systemSettingsConfirmed({false, 8, false}, {false, 8, true}, inUse, hosts, db, switchedOn);
    ASSERT_EQ(switchedOn.messages.size(), 1u);
    EXPECT_EQ(switchedOn.messages[0].caption, "Brisvane - Setting");
    EXPECT_EQ(hosts.knownName(bv::HostKey(bv::parseDottedQuad("192.0.2.1"))).str(),
              "host.example.jp");

    // Switching off empties the host table again, without a message.
    bv::test::RecordingPrompter switchedOff;
    bv::systemSettingsConfirmed({false, 8, true}, {false, 8, false}, inUse, hosts, db, switchedOff);
    EXPECT_TRUE(switchedOff.messages.empty());
    EXPECT_TRUE(hosts.knownName(bv::HostKey(bv::parseDottedQuad("192.0.2.1"))).empty());
}

} // namespace
