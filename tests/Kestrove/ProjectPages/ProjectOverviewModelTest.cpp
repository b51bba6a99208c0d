/*
 * Checks the decisions behind a Project's overview page as free functions on plain values, with no
 * window or store. A Project and a set of store facts go through overviewConditions to give flags,
 * and overviewPanels turns such flags into the panels to show; the two are tested apart, so the
 * panel test sets its flags by hand. The why block, the key of the client portal's load and the
 * column measures each follow from their own arguments. The tests share only askingProject, which
 * builds a new Project on each call, so a case can change its copy without touching the next.
 */
#include "Kestrove/ProjectPages/ProjectOverviewModel.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::OverviewConditions;
using app::OverviewStoreFacts;
using app::WhyBlockKind;

// A Project that asks both offers' questions: its work not answered, no client and not asked.
ProjectDetail askingProject()
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Lobby";
    ProjectWork work;
    work.answer = WorkAnswer::notAsked;
    // The recording offer needs this and an answer of notAsked together; the cases below take away
    // one at a time.
    work.canAnswer = true;
    project.work = work;
    project.clientAnswer = ClientAnswer::notAsked;
    return project;
}

// Each case starts from facts that raise both offers and then changes them as its name says, so a
// flag that differs from the first row comes from that change.
TEST(ProjectOverviewModel, TheConditionsFollowTheProjectAndTheStore)
{
    // The facts hold a pointer to a list, not a list, so both lists are named here to outlive the
    // loop. Only whether a list is empty matters, so the one Task is left blank.
    const std::vector<TaskSummary> none;
    const std::vector<TaskSummary> one(1);
    struct Case {
        const char* name;
        std::function<void(ProjectDetail&, OverviewStoreFacts&)> change;
        bool startsHere, offersRecording, offersConcourse, hasTasks;
    };
    // A null list means not known yet, which differs from empty: the first row has hasTasks true
    // and startsHere false, the second the reverse. Two hidden Complete Tasks behind an empty list
    // also count as having Tasks.
    const std::vector<Case> cases = {
        {"list still loading", [](auto&, auto&) {}, false, true, true, true},
        {"a loaded empty list", [&](auto&, auto& f) { f.tasks = &none; }, true, true, true, false},
        {"hidden Complete Tasks", [&](auto&, auto& f) { f.tasks = &none, f.hiddenComplete = 2; }, false, true, true,
         false},
        {"a Task", [&](auto&, auto& f) { f.tasks = &one; }, false, true, true, true},
        {"archived", [](auto& p, auto&) { p.archivedAt = at("2026-02-01T00:00:00Z"); }, false, false, false, true},
        {"recording answered", [](auto& p, auto&) { p.work->answer = WorkAnswer::linked; }, false, false, true, true},
        {"may not answer for the work", [](auto& p, auto&) { p.work->canAnswer = false; }, false, false, true, true},
        {"no work record", [](auto& p, auto&) { p.work.reset(); }, false, false, true, true},
        {"cannot manage", [](auto&, auto& f) { f.canManage = false; }, false, true, false, true},
        {"has a client", [](auto& p, auto&) { p.client = ProjectClient{}; }, false, true, false, true},
        {"client answer absent", [](auto& p, auto&) { p.clientAnswer.reset(); }, false, true, false, true},
        {"said no client", [](auto& p, auto&) { p.clientAnswer = ClientAnswer::noClient; }, false, true, false, true},
        {"portal unavailable", [](auto&, auto& f) { f.concourseUnavailable = true; }, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto project = askingProject();
        OverviewStoreFacts facts;
        // Set before the case's change runs, so that "cannot manage" can take it back.
        facts.canManage = true;
        c.change(project, facts);
        const auto conditions = app::overviewConditions(project, facts);
        EXPECT_EQ(conditions.startsHere, c.startsHere);
        EXPECT_EQ(conditions.offersRecording, c.offersRecording);
        EXPECT_EQ(conditions.offersConcourse, c.offersConcourse);
        EXPECT_EQ(conditions.hasTasks, c.hasTasks);
        // Worked out from the facts rather than the table, because it does not mirror hasTasks:
        // with a null list, or with only hidden Complete Tasks, both are true.
        EXPECT_EQ(conditions.capturePrimary, !facts.tasks || facts.tasks->empty());
    }
}

TEST(ProjectOverviewModel, StartHereStandsAloneAndTheOffersFollowWhatMoved)
{
    // Both offers are raised on purpose, to show that startsHere overrides them.
    OverviewConditions starting;
    starting.startsHere = true;
    starting.offersConcourse = true;
    starting.offersRecording = true;
    EXPECT_EQ(app::overviewPanels(starting), (app::OverviewPanels{true, false, false, false}))
        << "Start here carries the offers as its own steps";

    OverviewConditions working;
    working.offersRecording = true;
    EXPECT_EQ(app::overviewPanels(working), (app::OverviewPanels{false, true, false, true}));
    // With its one offer withdrawn the same value still shows what moved, so that panel does not
    // hang on an offer being there.
    working.offersRecording = false;
    const auto quiet = app::overviewPanels(working);
    EXPECT_TRUE(quiet.moved);
    EXPECT_FALSE(quiet.offers());
}

TEST(ProjectOverviewModel, TheWhyBlockShowsTheFirstParagraphUntilExpanded)
{
    const std::string two = "Guests find the lobby.\n\nSignage is bilingual.";
    struct Case {
        const char* name;
        std::optional<std::string> brief;
        // runsOn is given by hand, because whether a paragraph passes two lines depends on a width
        // this function is not told.
        bool canManage, expanded, runsOn;
        WhyBlockKind kind;
        std::vector<std::string> shown;
        std::optional<std::string> toggle;
    };
    // "More" needs a second paragraph or a first one that runs on, while "Less" stands whenever
    // the block is expanded, even over one paragraph. A brief of white space counts as none. A
    // single line break stays inside its paragraph: "Guests find\r\n the lobby." comes out with
    // one space.
    const std::vector<Case> cases = {
        {"no brief, a manager", std::nullopt, true, false, false, WhyBlockKind::prompt, {}, std::nullopt},
        {"blank lines only, a manager", " \n\t\n", true, false, false, WhyBlockKind::prompt, {}, std::nullopt},
        {"blank lines only, anyone else", " \n\t\n", false, false, false, WhyBlockKind::none, {}, std::nullopt},
        {"one paragraph that fits", "Guests find the lobby.", false, false, false, WhyBlockKind::paragraphs,
         {"Guests find the lobby."}, std::nullopt},
        {"one paragraph that runs on", "Guests find the lobby.", false, false, true, WhyBlockKind::paragraphs,
         {"Guests find the lobby."}, "More"},
        {"two paragraphs, collapsed", two, false, false, false, WhyBlockKind::paragraphs, {"Guests find the lobby."},
         "More"},
        {"two paragraphs, expanded", two, false, true, false, WhyBlockKind::paragraphs,
         {"Guests find the lobby.", "Signage is bilingual."}, "Less"},
        {"one paragraph, expanded", "Guests find the lobby.", false, true, false, WhyBlockKind::paragraphs,
         {"Guests find the lobby."}, "Less"},
        {"CR LF line ends", "Guests find\r\n the lobby.\r\n\r\nSignage is bilingual.", false, true, false,
         WhyBlockKind::paragraphs, {"Guests find the lobby.", "Signage is bilingual."}, "Less"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = app::whyBlockFace(c.brief, c.canManage, c.expanded, c.runsOn);
        EXPECT_EQ(face.kind, c.kind);
        EXPECT_EQ(face.shown, c.shown);
        EXPECT_EQ(face.toggle, c.toggle);
        // The limit holds for collapsed paragraphs even when the text would fit; the prompt and
        // the empty block have none.
        EXPECT_EQ(face.limitedToTwoLines, c.kind == WhyBlockKind::paragraphs && !c.expanded);
        EXPECT_FALSE(face.editButton) << "only a manager edits";
    }
    // No case above joins a manager with a written brief, so the edit button is checked here.
    EXPECT_TRUE(app::whyBlockFace(two, true, false, false).editButton);
}

TEST(ProjectOverviewModel, TheClientPortalLoadIsKeyedByWhatTheProjectSays)
{
    auto project = askingProject();
    EXPECT_EQ(app::concourseLoadKey(project, true), "17-true");
    EXPECT_EQ(app::concourseLoadKey(project, false), "17-false");
    // The second argument stays true from here on, so "false" in the key now comes from the
    // Project itself.
    project.clientAnswer = ClientAnswer::noClient;
    EXPECT_EQ(app::concourseLoadKey(project, true), "17-false");
    // The answer is put back first, so that only the client can turn the key to "17-false".
    project.clientAnswer = ClientAnswer::notAsked;
    project.client = ProjectClient{};
    EXPECT_EQ(app::concourseLoadKey(project, true), "17-false");

    EXPECT_TRUE(app::loadsConcourse(true, false));
    EXPECT_FALSE(app::loadsConcourse(true, true)) << "held settings are not loaded again";
    EXPECT_FALSE(app::loadsConcourse(false, false));
}

TEST(ProjectOverviewModel, TheSidePanelMovesBelowWhenTheWidthRunsOut)
{
    struct Case {
        int width;
        app::OverviewColumnsArrangement expected;
    };
    // The widths stand on either side of each step: 904 keeps 56 and 368 while 903 drops to 40 and
    // 300, and 740 still gives true while 739 gives false. A width of 0 is treated like 739.
    const Case cases[] = {
        {1200, {true, 56, 368}}, {904, {true, 56, 368}}, {903, {true, 40, 300}},
        {740, {true, 40, 300}},  {739, {false, 32, 0}},  {0, {false, 32, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(app::overviewColumns(c.width), c.expected);
    }
}

} // namespace
} // namespace kestrove::test
