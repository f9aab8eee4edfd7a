/*
 * Checks what follows a confirmed settings sheet, in two halves that meet in SettingsReport. The
 * first half changes settings or edits a page and compares the flags that the report then carries.
 * The second half feeds hand-made reports and scripted answers to reactToSettingsReport and
 * records the questions it asks and the viewer calls it makes. Both halves build their reports
 * with flags(), so the order of its arguments underlies the tables.
 */
#include "sheets/BasePages.h"
#include "sheets/ColorPage.h"
#include "sheets/LogManagePage.h"
#include "sheets/PrivatePage.h"
#include "sheets/SettingsReport.h"

#include "platform/Inet.h"
#include "platform/TextCodec.h"
#include "support/Recording.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bv::SettingsReport;

// The tables pass the flags as five digits in this order: flags(0, 1, 0, 0, 1) is a reload plus
// affected statistics. Swapping two parameters would still compile and silently change the meaning
// of the rows.
SettingsReport flags(bool latest, bool reload, bool analyse, bool repaint, bool recount)
{
    SettingsReport r;
    r.latestLogChanged = latest;
    r.reloadLogs = reload;
    r.analyseDay = analyse;
    r.repaintLists = repaint;
    r.statisticsAffected = recount;
    return r;
}

// The flags as one text, so that a failure shows which differ.
std::string text(const SettingsReport &r)
{
    // flags(0, 0, 1, 0, 1) becomes "analyse statistics " and a report without flags becomes an
    // empty text. A new flag must be added here as well, or the comparisons ignore it.
    std::string out;
    out += r.latestLogChanged ? "latest " : "";
    out += r.reloadLogs ? "reload " : "";
    out += r.analyseDay ? "analyse " : "";
    out += r.repaintLists ? "repaint " : "";
    out += r.statisticsAffected ? "statistics " : "";
    return out;
}

// --- which change asks for what -------------------------------------------------------------

struct BaseChangeCase
{
    std::string name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(bv::BaseSettings &);
    SettingsReport expected;
};

class BaseChange : public ::testing::TestWithParam<BaseChangeCase>
{
};

TEST_P(BaseChange, SetsTheFlagsOfTheSetting)
{
    // Both sides start from the defaults, so a row differs only in what its change touches. A row
    // that sets a field to its default value would test nothing.
    const bv::BaseSettings before;
    bv::BaseSettings after = before;
    GetParam().change(after);
    EXPECT_EQ(text(bv::baseSettingsReport(before, after)), text(GetParam().expected));
}

// The time zone needs a reload, while server, session and mask need just a new analysis; these
// four also affect the statistics. Two changes at once combine their flags: 0,1,0,0,1 and
// 0,0,1,0,1 give 0,1,1,0,1. Ignore is expected to raise none.
INSTANTIATE_TEST_SUITE_P(
    Page0, BaseChange,
    ::testing::Values(BaseChangeCase{"nothing", [](bv::BaseSettings &) {}, flags(0, 0, 0, 0, 0)},
                      BaseChangeCase{"server", [](bv::BaseSettings &s) { s.server = false; },
                                     flags(0, 0, 1, 0, 1)},
                      BaseChangeCase{"time zone", [](bv::BaseSettings &s) { s.timeZone = true; },
                                     flags(0, 1, 0, 0, 1)},
                      BaseChangeCase{"ignore", [](bv::BaseSettings &s) { s.ignore = true; },
                                     flags(0, 0, 0, 0, 0)},
                      BaseChangeCase{"session",
                                     [](bv::BaseSettings &s) { s.sessionSeconds = 1800; },
                                     flags(0, 0, 1, 0, 1)},
                      BaseChangeCase{"mask", [](bv::BaseSettings &s) { s.hostMask = 0xFFFFFF00u; },
                                     flags(0, 0, 1, 0, 1)},
                      BaseChangeCase{"time zone and session",
                                     [](bv::BaseSettings &s) {
                                         s.timeZone = true;
                                         s.sessionSeconds = 60;
                                     },
                                     flags(0, 1, 1, 0, 1)}),
    bv::test::CaseName());

TEST(PageReports, PrivateListChangesAnalyseAndRecount)
{
    bv::test::RecordingPrompter prompter;
    bv::PrivateListPage page({});
    EXPECT_EQ(text(page.report()), text(flags(0, 0, 0, 0, 0)));
    // Asserted, because the next check means something only if the entry went into the list.
    ASSERT_TRUE(page.putNetwork(prompter, bv::parseDottedQuad("10.0.0.0"),
                                bv::parseDottedQuad("255.0.0.0")));
    EXPECT_EQ(text(page.report()), text(flags(0, 0, 1, 0, 1)));

    bv::PrivateListPage untouched({});
    untouched.tidy();
    EXPECT_EQ(text(untouched.report()), text(flags(0, 0, 0, 0, 0)))
        << "a tidy that removes nothing";
    EXPECT_FALSE(untouched.putNetwork(prompter, bv::parseDottedQuad("1.2.3.4"),
                                      bv::parseDottedQuad("255.0.0.0")));
    EXPECT_EQ(text(untouched.report()), text(flags(0, 0, 0, 0, 0))) << "a refused entry";
}

TEST(PageReports, LatestLogPageAsksOnlyWhenTheNewestLogIsLoadedAtStart)
{
    // The first argument of logManageReport tells the past-log page (true) from the start-up page
    // (false). Only a change to start mode 1 is expected to raise the flag.
    bv::LogManageSettings before;
    before.startMode = 0;
    bv::LogManageSettings latest = before;
    latest.startMode = 1;
    latest.location.dir = "/var/log/www";
    latest.location.name = "access-YYMMDD.log";
    EXPECT_EQ(text(bv::logManageReport(false, before, latest)), text(flags(1, 0, 0, 0, 0)));
    EXPECT_EQ(text(bv::logManageReport(false, latest, latest)), text(flags(0, 0, 0, 0, 0)));
    bv::LogManageSettings ask = before;
    // The mode differs from before here too, but -1 does not load the newest log, so a changed
    // mode alone is not enough.
    ask.startMode = -1;
    EXPECT_EQ(text(bv::logManageReport(false, before, ask)), text(flags(0, 0, 0, 0, 0)));
    EXPECT_EQ(text(bv::logManageReport(true, before, latest)), text(flags(0, 0, 0, 0, 0)))
        << "the past-log page never asks";
}

TEST(PageReports, ColourPageReportsAChangeOnlyWhenAColourChanged)
{
    bv::ListColors colours;
    colours.resetToDefaults({200, 404});
    // The last target belongs to the class, not to the page object, so it outlives this test and
    // is put back at the end. The checks in between are EXPECTs, which do not return early and
    // skip that step.
    const bv::ColorTarget target = bv::ColorPage::lastTarget();
    bv::ColorPage page(colours, nullptr, {200, 404});
    EXPECT_FALSE(page.changed());
    page.setTarget(bv::ColorTarget::Host);
    EXPECT_FALSE(page.changed()) << "switching the target";
    // The edit must show at once, before confirmed() is called.
    page.setColor({1}, bv::colorFromWeb(0x123456));
    EXPECT_TRUE(page.changed());
    bv::ColorPage::setLastTarget(target);
}

// --- the viewer's answer --------------------------------------------------------------------

class RecordingViewer : public bv::SettingsReactionTarget
{
public:
    // Names of the actions in the order they were called. The question statisticsHoldResults()
    // leaves no entry, so a test cannot see whether it was asked.
    std::vector<std::string> calls;
    bool statisticsShown = true;

    void loadLatestLog() override { calls.push_back("latest"); }
    void reloadLogs() override { calls.push_back("reload"); }
    void analyseDayAgain() override { calls.push_back("analyse"); }
    void repaintLists() override { calls.push_back("repaint"); }
    bool statisticsHoldResults() override { return statisticsShown; }
    void recountStatistics() override { calls.push_back("recount"); }
};

struct ReactionCase
{
    std::string name;
    SettingsReport report;
    // Scripted replies in the order of the questions; a row that expects no question leaves this
    // empty.
    std::vector<bv::PromptAnswer> answers;
    bool statisticsShown;
    std::vector<std::string> questions; // "latest", "recount"
    std::vector<std::string> calls;
};

class Reaction : public ::testing::TestWithParam<ReactionCase>
{
};

TEST_P(Reaction, FollowsTheFixedOrder)
{
    const ReactionCase &c = GetParam();
    RecordingViewer viewer;
    viewer.statisticsShown = c.statisticsShown;
    bv::test::RecordingPrompter prompter;
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    bv::reactToSettingsReport(c.report, viewer, prompter);

    std::vector<std::string> questions;
    for (const auto &m : prompter.messages) {
        EXPECT_EQ(m.caption, "Brisvane");
        EXPECT_EQ(m.buttons, bv::PromptButtons::YesNo);
        // Known questions are shortened to the words used in the table. An unknown one is kept
        // whole, so that the failure prints its text.
        if (m.text == bv::sj("最新ログを読み込みますか？"))
            questions.push_back("latest");
        else if (m.text == bv::sj("アクセス統計を再集計しますか？"))
            questions.push_back("recount");
        else
            questions.push_back(m.text);
    }
    // Questions and calls are compared as separate lists, so the order within each is fixed but
    // not how they interleave.
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(viewer.calls, c.calls);
}

using A = bv::PromptAnswer;

// A step makes the weaker ones after it needless. Loading the latest log ends the reaction, a
// reload replaces analysing, repainting and the recount question, and an analysis replaces the
// repaint: flags 0,0,1,1,1 call "analyse" and "recount" but not "repaint". The recount is asked
// about only while the statistics hold results, and declining it does not undo the analysis.
INSTANTIATE_TEST_SUITE_P(
    AfterOk, Reaction,
    ::testing::Values(
        ReactionCase{"nothing", flags(0, 0, 0, 0, 0), {}, true, {}, {}},
        ReactionCase{"latest yes skips the rest",
                     flags(1, 1, 1, 1, 1),
                     {A::Yes},
                     true,
                     {"latest"},
                     {"latest"}},
        ReactionCase{"latest no goes on",
                     flags(1, 0, 1, 0, 1),
                     {A::No, A::Yes},
                     true,
                     {"latest", "recount"},
                     {"analyse", "recount"}},
        ReactionCase{"reload before analyse, no recount question",
                     flags(0, 1, 1, 1, 1),
                     {},
                     true,
                     {},
                     {"reload"}},
        ReactionCase{"analyse then recount",
                     flags(0, 0, 1, 1, 1),
                     {A::Yes},
                     true,
                     {"recount"},
                     {"analyse", "recount"}},
        ReactionCase{
            "recount declined", flags(0, 0, 1, 0, 1), {A::No}, true, {"recount"}, {"analyse"}},
        ReactionCase{"statistics not shown", flags(0, 0, 1, 0, 1), {}, false, {}, {"analyse"}},
        ReactionCase{"only colours", flags(0, 0, 0, 1, 0), {}, true, {}, {"repaint"}}),
    bv::test::CaseName());

} // namespace
