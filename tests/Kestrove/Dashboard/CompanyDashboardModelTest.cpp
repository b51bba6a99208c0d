/*
 * Checks the functions that turn workspace records into the words, counts and states the dashboard
 * shows, without building a widget. Small builders make an overview or an agent health record, and
 * tables of cases pair each input with the full face expected from it. A missing record stands for
 * loading and is kept apart from a record that arrived empty throughout. The current time is
 * passed in where wording depends on it, so results don't move with the clock.
 */
#include "Kestrove/Dashboard/AgentsCell.h"
#include "Kestrove/Dashboard/CompanyDashboardModel.h"
#include "Kestrove/Dashboard/FinishSettingUpLine.h"
#include "Kestrove/Dashboard/SignalBoard.h"
#include "KestroveKit/Records/AgentHealth.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::OverviewSignal;
using HealthState = AgentHealth::State;

// Projects keep the order of `ids`, which the tests of ordering rely on, and are named after their
// id, so 3 becomes "P3". Without a `board` its counts are zero.
Overview overviewOf(std::vector<std::int64_t> ids, Board board = {})
{
    Overview overview;
    overview.board = board;
    for (const auto id : ids) {
        ProjectOverview project;
        project.id = id;
        project.name = "P" + std::to_string(id);
        overview.projects.push_back(project);
    }
    return overview;
}

TEST(CompanyDashboardModelTest, SignReadsTheWaitingCountOnceTheOverviewArrives)
{
    struct Case {
        std::optional<Overview> overview;
        std::int64_t inbox;
        app::DashboardSign expected;
    };
    // The title counts `inbox`, not the board: the fourth row has 0 as the board's first count and
    // still reads "12 decisions". The second line takes the board's third count as blocked and its
    // fourth as unconfirmed, so {0, 0, 2, 1, 0} gives two blocked and one unconfirmed. With no
    // overview the inbox count of 4 is left out altogether.
    const Case cases[] = {
        {std::nullopt, 4, {"Dashboard", "Loading the board.", false}},
        {overviewOf({}), 0, {"Nothing waits on you.", "Nothing is blocked or unconfirmed.", true}},
        {overviewOf({}, {1, 0, 1, 0, 0}), 1, {"One decision waits on you.", "One Task is blocked.", true}},
        {overviewOf({}, {0, 0, 2, 1, 0}), 12, {"12 decisions wait on you.", "Two Tasks are blocked and one is unconfirmed.", true}},
        {overviewOf({}, {0, 0, 0, 2, 0}), 3, {"Three decisions wait on you.", "Two Tasks are unconfirmed.", true}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::dashboardSign(c.overview, c.inbox), c.expected) << c.expected.title;
}

TEST(CompanyDashboardModelTest, OnlyProjectsWithoutAListAreLoadedAndOnlyAnEmptyOverviewShowsTheEmptyState)
{
    // Project 2 holds an empty list, which counts as loaded: only a Project with no entry is
    // missing, and 3 and 1 come back in the overview's order, not sorted.
    const std::unordered_map<std::int64_t, std::vector<TaskSummary>> held{{2, {}}};
    EXPECT_EQ(app::missingTaskLists(overviewOf({3, 2, 1}), held), (std::vector<std::int64_t>{3, 1}));
    EXPECT_TRUE(app::missingTaskLists(std::nullopt, held).empty());
    EXPECT_EQ(app::dashboardProjectIds(overviewOf({5, 4})), (std::vector<std::int64_t>{5, 4}));

    // No overview yet means loading, so the empty state must wait for an overview that arrived
    // without Projects.
    EXPECT_FALSE(app::dashboardShowsEmptyState(std::nullopt));
    EXPECT_TRUE(app::dashboardShowsEmptyState(overviewOf({})));
    EXPECT_FALSE(app::dashboardShowsEmptyState(overviewOf({1})));
    EXPECT_EQ(app::inviteTooltip("Harbour"), "Invite someone to Harbour");
    EXPECT_EQ(app::inviteTooltip(std::nullopt), "Invite someone to the company");
}

TEST(SignalBoardModelTest, CellsShowTheirCountsCaptionsAndLoadingState)
{
    // `length` is the number of digit places the cell takes, which stays 1 while loading although
    // `digits` is empty.
    struct Case {
        OverviewSignal signal;
        std::optional<std::int64_t> count;
        const char* caption;
        const char* digits;
        std::size_t length;
        bool loading;
        bool zero;
    };
    // A missing count is loading and not zero, even where the caption matches: blocked reads "none
    // open" for both, and only the two flags and the digits tell them apart. The caption changes
    // with the count for blocked and unconfirmed, as 0 and 7 show, and a count of 12 takes two
    // places.
    const Case cases[] = {
        {OverviewSignal::decisions, std::nullopt, "waiting on you", "", 1, true, false},
        {OverviewSignal::decisions, 12, "waiting on you", "12", 2, false, false},
        {OverviewSignal::inReview, 0, "awaiting review", "0", 1, false, true},
        {OverviewSignal::blocked, std::nullopt, "none open", "", 1, true, false},
        {OverviewSignal::blocked, 0, "none open", "0", 1, false, true},
        {OverviewSignal::blocked, 7, "with open Blockers", "7", 1, false, false},
        {OverviewSignal::unconfirmed, 0, "all confirmed", "0", 1, false, true},
        {OverviewSignal::unconfirmed, 3, "need confirmation", "3", 1, false, false},
    };
    for (const auto& c : cases) {
        const auto face = app::signalCellFace(c.signal, c.count);
        SCOPED_TRACE(face.name + " " + c.digits);
        EXPECT_EQ(face.caption, c.caption);
        EXPECT_EQ(face.digits, c.digits);
        EXPECT_EQ(face.length, c.length);
        EXPECT_EQ(face.loading, c.loading);
        EXPECT_EQ(face.zero, c.zero);
    }
    EXPECT_EQ(app::signalCellFace(OverviewSignal::inReview, 1).label, "In Review");
    EXPECT_EQ(app::signalCellFace(OverviewSignal::inReview, 1).name, "IN REVIEW");

    // Every count differs, so reading the wrong field of the board gives a wrong number.
    const Board board{4, 3, 2, 1, 0};
    EXPECT_EQ(app::signalCount(board, OverviewSignal::blocked), 2);
    EXPECT_EQ(app::signalCount(board, OverviewSignal::unconfirmed), 1);
    EXPECT_EQ(app::signalCount(std::nullopt, OverviewSignal::decisions), std::nullopt);

    // Each signal must survive the trip to its raw value and back. The raw values are matched
    // exactly, so another spelling or capital gives nothing instead of a near match.
    for (const auto signal : app::overviewSignals)
        EXPECT_EQ(app::overviewSignalFromRawValue(app::rawValue(signal)), signal);
    EXPECT_EQ(app::overviewSignalFromRawValue("inReview"), OverviewSignal::inReview);
    EXPECT_EQ(app::overviewSignalFromRawValue("in_review"), std::nullopt);
    EXPECT_EQ(app::overviewSignalFromRawValue("Decisions"), std::nullopt);
}


// Sets only the agents and leaves the rest of the record at its defaults.
AgentHealth healthOf(std::vector<AgentHealth::Agent> agents)
{
    AgentHealth health;
    health.agents = std::move(agents);
    return health;
}

TEST(AgentsCellModelTest, MarksTextsAndTooltipFollowTheHealthAndTheTurnedOffPlugins)
{
    // A fixed time that the agents' last calls are counted back from, so "3 hours ago" and "5
    // minutes ago" hold on any day.
    const auto now = at("2026-03-05T10:00:00Z");
    const AgentHealth::Agent claudeWorking{"Claude Code", {HealthState::Working{now - std::chrono::hours(3)}}, 1};
    const AgentHealth::Agent codexActive{"Codex", {HealthState::ActiveNow{}}, 2};
    const AgentHealth::Agent codexFailing{"Codex", {HealthState::Failing{now - std::chrono::minutes(5)}}, 2};
    const AgentHealth::Agent claudeMissing{"Claude Code", {HealthState::PluginMissing{}}, 1};
    // Working without a time is an agent that is connected but has made no call, worded
    // "Connected, not used yet".
    const AgentHealth::Agent cursor{"Cursor", {HealthState::Working{std::nullopt}}, 3};
    const AgentHealth::Agent codexOff{"Codex", {HealthState::NotConnected{}}, std::nullopt};
    using P = PluginAgent;

    // `off` lists the plugins turned off, given apart from `health` because it overrides what an
    // agent's own state says.
    struct Case {
        const char* name;
        std::optional<AgentHealth> health;
        std::vector<P> off;
        std::vector<std::string> marks;
        double size;
        std::string symbol;
        std::string status;
        std::string hint;
        std::string tooltip;
    };
    // The marks follow what the status is about, while the tooltip lists every agent. With two
    // agents to fix only the first is marked, at 24; with three connected the first two are, at 16
    // each. A plugin turned off wins over a working or active agent, and in the last row it
    // applies to Codex alone, leaving Cursor's line as it was.
    const std::vector<Case> cases = {
        {"no health", std::nullopt, {}, {}, 24, "", "", "", "Checking your agents"},
        {"no agents", healthOf({}), {}, {}, 24, "circle.dashed", "No agent connected", "Connect an agent", ""},
        {"both off", healthOf({claudeWorking, codexActive}), {P::claudeCode, P::codex}, {"Claude Code", "Codex"}, 16,
         "exclamationmark.triangle.fill", "Plugin turned off", "Turn on in Settings",
         "Claude Code: Plugin turned off\nCodex: Plugin turned off"},
        {"two need fixing: only the first", healthOf({claudeMissing, codexFailing}), {}, {"Claude Code"}, 24,
         "exclamationmark.triangle.fill", "2 agents need fixing", "Fix in Settings",
         "Claude Code: Kestrove plugin missing or out of date\nCodex: Latest call failed 5 minutes ago"},
        {"three connected: the first two", healthOf({claudeWorking, codexActive, cursor}), {},
         {"Claude Code", "Codex"}, 16, "checkmark.circle.fill", "Codex active now", "Manage agents",
         "Claude Code: Last used 3 hours ago\nCodex: Active now\nCursor: Connected, not used yet"},
        {"another name is never off", healthOf({cursor, codexOff}), {P::codex}, {"Codex"}, 24,
         "exclamationmark.triangle.fill", "Plugin turned off", "Turn on in Settings",
         "Cursor: Connected, not used yet\nCodex: Plugin turned off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = app::agentsCellFace(c.health, c.off, now);
        // Only a missing record counts as checking; a record without agents is an answer and
        // offers to connect one.
        EXPECT_EQ(face.checking, !c.health);
        EXPECT_EQ(face.marks, c.marks);
        // A size means something only when there is a mark to draw.
        if (!c.marks.empty()) {
            EXPECT_EQ(face.markSize, c.size);
        }
        EXPECT_EQ(face.symbol, c.symbol);
        EXPECT_EQ(face.status, c.status);
        EXPECT_EQ(face.hint, c.hint);
        EXPECT_EQ(face.tooltip, c.tooltip);
    }
}

TEST(FinishSettingUpLineTest, NamesTheProjectsThatNeedAFolderOrTheStoppedRecording)
{
    using Line = FinishLine<ProjectSummary>;
    // The line's wording needs only a Project's name, so the other fields stay at their defaults.
    const auto project = [](const char* name) {
        ProjectSummary made;
        made.name = name;
        return made;
    };
    const auto one = app::finishLineFace(Line{Line::Kind::needFolders, {project("Gate")}}, false);
    EXPECT_EQ(one.detail, "Gate needs its folder. Pushes from this computer aren't recorded yet.");
    EXPECT_EQ(one.button, "Set up");
    // Two names are spelled out and the rest counted: of A, B and C, 3 - 2 leaves "1 more". The
    // verb and pronouns turn plural with it.
    const auto three =
        app::finishLineFace(Line{Line::Kind::needFolders, {project("A"), project("B"), project("C")}}, true);
    EXPECT_EQ(three.detail, "A, B and 1 more need their folders. Their pushes from this computer aren't recorded yet.");
    const auto stopped = app::finishLineFace(Line{Line::Kind::stopped, {project("A")}}, true);
    EXPECT_EQ(stopped.button, "Set up again");
    // Looks for the reason alone, so the words around it can change without failing here.
    EXPECT_EQ(stopped.detail.find("recording key was turned off") != std::string::npos, true);
}

} // namespace
} // namespace kestrove::test
