/*
 * Checks the rules that decide what the setup journey shows: the rail's rows, the first Task stop,
 * the sample texts of the how-it-works stop and the connect stop. They are called as plain
 * functions on records built here, so no model, transport or clock is needed; only the rail test
 * also builds widgets, to see how a row is heard. Small builders make the projects, tasks and
 * connections with just the fields the rules read. Where a rule has many cases they stand in a
 * table, and SCOPED_TRACE names the case that fails.
 */
#include "Kestrove/Setup/ConnectStopModel.h"
#include "Kestrove/Setup/FirstTaskModel.h"
#include "Kestrove/Setup/HowItWorksModel.h"
#include "Kestrove/Setup/SetupRail.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "tests/support/TestTime.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using enum SetupStop;
using app::RailKestrove;

// One letter per row: c current, o openable, - neither; then the lit connectors in and out.
std::string railPicture(const std::vector<RailKestrove>& rows)
{
    // Each row adds four characters: its state, the line in, the line out and a bar. isCurrent is
    // asked first, so a current row shows as c even if it could also be opened. "o >|c> |" is an
    // openable row with its line out lit, then the current row with its line in lit.
    std::string picture;
    for (const auto& row : rows) {
        picture += row.isCurrent ? 'c' : row.canOpen ? 'o' : '-';
        picture += row.lineIn ? '>' : ' ';
        picture += row.lineOut ? '>' : ' ';
        picture += '|';
    }
    return picture;
}

TEST(SetupRail, RowsFollowTheProgressAndTheStopOnScreen)
{
    // Each journey is a copy of an earlier one, so skipping or answering in one leaves the others
    // as they were. connectSkipped builds on skippedFirst and has both of the first two stops
    // skipped.
    SetupProgress fresh(SetupStart::createdCompany);
    SetupProgress skippedFirst = fresh;
    skippedFirst.skip(aboutYou);
    SetupProgress answeredFirst = fresh;
    answeredFirst.chooseRole(SetupRole::design);
    SetupProgress connectSkipped = skippedFirst;
    connectSkipped.skip(connectAI);
    struct Case {
        const char* name;
        SetupProgress progress;
        SetupStop current;
        std::string picture;
    };
    // A connector is lit here only where the first stop was answered: its line out and the next
    // row's line in. Skipped stops can be opened again but leave the lines dark, as in "o  |c  |".
    const std::vector<Case> cases = {
        {"fresh journey", fresh, aboutYou, "c  |-  |-  |-  |-  |-  |"},
        // Back at the skipped first stop: it is still the next open one, so connectAI is closed.
        {"skipped first, back at it", skippedFirst, aboutYou, "c  |-  |-  |-  |-  |-  |"},
        {"skipped first, on the second", skippedFirst, connectAI, "o  |c  |-  |-  |-  |-  |"},
        {"skipped both", connectSkipped, aboutYou, "c  |o  |-  |-  |-  |-  |"},
        {"first answered", answeredFirst, connectAI, "o >|c> |-  |-  |-  |-  |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = app::railRows(c.progress, c.current);
        EXPECT_EQ(railPicture(rows), c.picture);
        EXPECT_TRUE(rows.front().isFirst);
        EXPECT_TRUE(rows.back().isLast);
    }
    // Without any progress there is no journey to draw, so the rail gets no rows at all.
    EXPECT_TRUE(app::railRows(std::nullopt, aboutYou).empty());

    const auto joined = app::railRows(SetupProgress(SetupStart::joinedWithCode), aboutYou);
    // Joining with a code gives five stops where creating a company gives six, and yourProjects
    // stands third. The size is asserted first because the next line indexes into the rows.
    ASSERT_EQ(joined.size(), 5u);
    EXPECT_EQ(joined[2].stop, yourProjects);

    // Only an answer makes a note; a skipped stop shows none.
    const auto rows = app::railRows(answeredFirst, connectAI);
    EXPECT_EQ(rows[0].note, "I design");
    // The label joins the stop's title and its note, while the state is kept apart in the row's
    // value. A skipped row has a value, "Skipped", but no note.
    EXPECT_EQ(app::railRowLabel(rows[0]), "About you, I design");
    EXPECT_EQ(app::railRowValue(rows[0]), "Answered");
    EXPECT_EQ(app::railRowValue(rows[1]), "Current stop");
    EXPECT_EQ(app::railRowValue(app::railRows(skippedFirst, connectAI)[0]), "Skipped");
    EXPECT_FALSE(app::railRows(skippedFirst, connectAI)[0].note);
    EXPECT_EQ(app::railRowValue(rows[2]), "Not answered yet");
    // A row is heard as one element: its state is its value, and the current row is selected. The
    // current row is the stop chosen, not one unavailable as a stop not open yet is, though the
    // keyboard passes it by.
    const bool heardUnavailable[] = {false, false, true};
    for (std::size_t i = 0; i < 3; ++i) {
        // Rows 0, 1 and 2 are the answered, the current and the not yet open stop, so the three
        // states are each heard once.
        app::RailRow view(rows[i], nullptr);
        auto* read = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Value).toStdString(), app::railRowValue(rows[i])) << i;
        EXPECT_EQ(read->state().selected, rows[i].isCurrent) << i;
        EXPECT_EQ(read->state().disabled, heardUnavailable[i]) << i;
        EXPECT_EQ(read->childCount(), 0) << i;
    }
    app::RailRow current(rows[1], nullptr);
    // The current row has nothing to open, so Tab does not stop on it even though it is not
    // reported as disabled.
    EXPECT_FALSE(current.focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(app::railCompanyLine("Tovra", true), "Tovra \u00B7 Company admin");
    EXPECT_EQ(app::railCompanyLine("Tovra", false), "Tovra \u00B7 Member");
}

ProjectSummary project(std::int64_t id, std::string key, bool archived = false)
{
    ProjectSummary p;
    p.id = id;
    p.key = std::move(key);
    // Reads p.key and not key, which has been moved from by now.
    p.name = "Project " + p.key;
    if (archived) p.archivedAt = at("2026-03-01T00:00:00Z");
    return p;
}

TaskSummary task(std::int64_t id, std::string identifier)
{
    TaskSummary t;
    t.id = id;
    t.identifier = std::move(identifier);
    // The owner's name matters to the test of who added a Task, where an agent's name may end in
    // "for" and this name.
    t.primaryOwner.name = "Ada Lovelace";
    return t;
}

TEST(FirstTaskStopRules, TheStopsProjectAndAgent)
{
    SetupProgress progress(SetupStart::createdCompany);
    progress.projectId = 2;
    // The journey points at project 2, which is archived, and project 1 is archived as well, so KV
    // is the only one left to choose.
    const std::vector<ProjectSummary> projects = {project(1, "AR", true), project(5, "KV"), project(2, "OPS", true)};
    // The journey's Project when it still counts, else the first that does.
    EXPECT_EQ(app::firstTaskProject(progress, projects)->key, "KV");
    progress.projectId = 5;
    // KV is taken although A stands before it: the journey's own Project goes before the order of
    // the list. Without a journey, the next check takes A.
    EXPECT_EQ(app::firstTaskProject(progress, {project(3, "A"), project(5, "KV")})->key, "KV");
    EXPECT_EQ(app::firstTaskProject(std::nullopt, {project(3, "A"), project(5, "KV")})->key, "A");
    // Project 5 is not in this list and the only one there is archived, so the answer is empty and
    // not an archived Project.
    EXPECT_FALSE(app::firstTaskProject(progress, {project(1, "AR", true)}));

    const auto connection = [](std::int64_t id, std::string name, std::optional<std::string> used) {
        AgentConnection c;
        c.id = id;
        c.agentName = std::move(name);
        if (used) c.lastUsedAt = at(used->c_str());
        return c;
    };
    // A connection that was never used does not count as an agent yet.
    EXPECT_FALSE(app::firstTaskAgent({connection(1, "Codex", std::nullopt)}));
    // The latest use wins, which rules out Codex. The other two were used at the same moment, and
    // the one with id 2, listed first, is taken over id 3.
    EXPECT_EQ(app::firstTaskAgent({connection(1, "Codex", "2026-03-01T00:00:00Z"),
                                   connection(2, "Claude Code", "2026-03-02T00:00:00Z"),
                                   connection(3, "OpenCode", "2026-03-02T00:00:00Z")})
                  ->agentName,
              "Claude Code");
}

TEST(FirstTaskStopRules, TheLandedTask)
{
    // The highest id stands in the middle, so taking the first or the last new Task instead of the
    // highest would fail the case that expects KV-9.
    const std::vector<TaskSummary> board = {task(4, "KV-4"), task(9, "KV-9"), task(7, "KV-7")};
    SetupProgress progress(SetupStart::createdCompany);
    struct Case {
        const char* name;
        std::optional<std::int64_t> recorded;
        std::optional<std::set<std::int64_t>> baseline;
        std::optional<std::string> landed;
    };
    // No baseline and an empty baseline are different: with none, nothing can count as new, while
    // an empty set makes every Task new. Even so the last case gives nothing, because a recorded
    // id decides alone and 12 is not on the board.
    const std::vector<Case> cases = {
        {"no baseline yet", std::nullopt, std::nullopt, std::nullopt},
        {"nothing new", std::nullopt, std::set<std::int64_t>{4, 7, 9}, std::nullopt},
        {"highest new id", std::nullopt, std::set<std::int64_t>{4}, "KV-9"},
        {"recorded wins over the baseline", 4, std::set<std::int64_t>{4}, "KV-4"},
        {"recorded but not on the board", 12, std::set<std::int64_t>{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress.taskId = c.recorded;
        const auto landed = app::landedTask(progress, board, c.baseline);
        // Compares identifiers as optionals, so that a missing Task and a wrong one both show up
        // in the same check.
        EXPECT_EQ(landed ? std::optional(landed->identifier) : std::nullopt, c.landed);
    }
}

TEST(FirstTaskStopRules, WhoAddedIt)
{
    const auto entry = [](std::string name, ActorKind kind) {
        WorkHistoryEntry e;
        e.actor.name = std::move(name);
        e.actor.kind = kind;
        return e;
    };
    const TaskSummary landed = task(1, "KV-1");
    // With no history nobody is named; the Task's owner is not used in place of an answer.
    EXPECT_FALSE(app::addedBy({}, landed));
    // The oldest entry (last of newest first) tells who added it.
    EXPECT_EQ(app::addedBy({entry("Grace", ActorKind::human), entry("Claude Code for Ada Lovelace", ActorKind::agent)},
                           landed),
              "Claude Code");
    // The ending is cut only when it names the Task's owner, Ada Lovelace, and only for an agent.
    // Here Grace is not the owner, and in the next check the actor is human, so both names stay
    // whole.
    EXPECT_EQ(app::addedBy({entry("Claude Code for Grace", ActorKind::agent)}, landed), "Claude Code for Grace");
    EXPECT_EQ(app::addedBy({entry("Ada for Ada Lovelace", ActorKind::human)}, landed), "Ada for Ada Lovelace");
}

TEST(FirstTaskStopRules, WhatThePageShows)
{
    using Content = app::FirstTaskPage::Content;
    using Buttons = app::FirstTaskPage::Buttons;
    const std::optional<std::string> agent = "Codex";
    // The first three fields go into firstTaskPage; the rest is what the page must hold. The
    // statement has no field, since it follows from the agent alone.
    struct Case {
        bool project;
        std::optional<std::string> agent;
        bool landed;
        std::string title;
        bool footnote;
        Content content;
        bool instructions;
        Buttons buttons;
    };
    const std::string put = "Put your first Task on the board.";
    // Each part has its own condition. The footnote shows when there is no agent, while the new
    // title and the instructions need both an agent and a Project. Only a Project with no agent
    // and nothing landed gives the field and its adding buttons. Once an agent has a Project, a
    // landing changes nothing in these values.
    const std::vector<Case> cases = {
        {false, std::nullopt, false, put, true, Content::noProject, false, Buttons::open},
        {false, agent, false, put, false, Content::noProject, false, Buttons::open},
        {true, std::nullopt, false, put, true, Content::taskField, false, Buttons::adding},
        {true, std::nullopt, true, put, true, Content::board, false, Buttons::open},
        {true, agent, false, "Give Codex a Task.", false, Content::board, true, Buttons::open},
        {true, agent, true, "Give Codex a Task.", false, Content::board, true, Buttons::open},
    };
    for (const auto& c : cases) {
        const auto page = app::firstTaskPage(c.project, c.agent, c.landed);
        SCOPED_TRACE(c.title + (c.project ? " project" : "") + (c.landed ? " landed" : ""));
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(page.footnote.has_value(), c.footnote);
        EXPECT_EQ(page.statement, c.agent ? "Watch it land on your board." : "Name one thing that should happen.");
        EXPECT_EQ(page.content, c.content);
        EXPECT_EQ(page.agentInstructions, c.instructions);
        EXPECT_EQ(page.buttons, c.buttons);
    }
    // Without a journey the text tells the person to wait for a lead; someone who created the
    // company is told how to start a Project.
    EXPECT_EQ(app::noProjectBody(std::nullopt), "When a lead adds you to a Project, your first Task can go there.");
    EXPECT_EQ(app::noProjectBody(SetupProgress(SetupStart::createdCompany)),
              "Go back a few stops to start one, or open Where work stands and start one there.");
}

TEST(HowItWorksStopRules, SamplesComeFromThePersonsOwnData)
{
    SetupProgress progress(SetupStart::joinedWithCode);
    progress.projectId = 8;
    // The key comes from the journey's Project, id 8. When that one is not listed the first
    // Project gives it, and with no Projects at all it is "KV".
    EXPECT_EQ(app::howItWorksSampleKey(progress, {project(3, "AR"), project(8, "OPS")}), "OPS");
    EXPECT_EQ(app::howItWorksSampleKey(progress, {project(3, "AR")}), "AR");
    EXPECT_EQ(app::howItWorksSampleKey(std::nullopt, {}), "KV");

    const auto company = [](std::optional<std::string> inviter) {
        CompanyRef c;
        if (inviter) {
            Person person;
            person.name = *inviter;
            c.invitedBy = person;
        }
        return std::optional(c);
    };
    EXPECT_EQ(app::inviterFirstName(company("  Noor  van Dijk")), "Noor");
    EXPECT_EQ(app::inviterFirstName(company("   ")), "Maya");
    EXPECT_EQ(app::inviterFirstName(company(std::nullopt)), "Maya");
    EXPECT_EQ(app::inviterFirstName(std::nullopt), "Maya");

    using Line = app::ReviewLine;
    // The numbers in the samples are fixed and only the key in front changes. No role reads the
    // same as software, and the operations line names no Task, so the key does not appear in it.
    EXPECT_EQ(app::reviewLine(std::nullopt, "KV"), (Line{"Review KV-7", "Review", "eye"}));
    EXPECT_EQ(app::reviewLine(SetupRole::software, "KV"), (Line{"Review KV-7", "Review", "eye"}));
    EXPECT_EQ(app::reviewLine(SetupRole::design, "KV"), (Line{"Questions on KV-4", "Answer", "questionmark"}));
    EXPECT_EQ(app::reviewLine(SetupRole::operations, "KV"),
              (Line{"Invoice draft for Harbour & Pine", "Approve", "doc.text"}));
    EXPECT_EQ(app::reviewLine(SetupRole::support, "KV"), (Line{"KV-9 is fixed", "Review", "eye"}));
    EXPECT_EQ(app::questionLine("Noor", "OPS"), "Noor asked on OPS-12");
    EXPECT_EQ(app::briefLine("OPS"), "OPS-3 merged \u00B7 OPS-9 in review");
}

AgentConnection agentConnection(std::int64_t id, std::string name, bool used)
{
    AgentConnection c;
    c.id = id;
    c.agentName = std::move(name);
    c.connectedAt = at("2026-03-01T00:00:00Z");
    // Every connection made here has a connected time; used decides only whether it has also been
    // used.
    if (used) c.lastUsedAt = at("2026-03-02T00:00:00Z");
    return c;
}

TEST(ConnectStopRules, RowsAndTheAnswerFollowTheConnections)
{
    const auto none = app::connectStopContent({}, {});
    // The three agents are listed in this order even with no connections, so rows can be read by
    // index below.
    ASSERT_EQ(none.rows.size(), 3u);
    EXPECT_EQ(none.rows[0].name, "Claude Code");
    EXPECT_EQ(none.rows[1].name, "Codex");
    EXPECT_EQ(none.rows[2].name, "OpenCode");
    EXPECT_EQ(none.statement, "No agent is connected yet. One button adds the plugin and its MCP.");
    EXPECT_EQ(none.status, "");

    const auto some = app::connectStopContent({agentConnection(1, "Codex", true), agentConnection(2, "Cursor", true),
                                               agentConnection(3, "Cursor", false)},
                                              {});
    // The used Codex connection marks its own row, the second, and leaves Claude Code's row alone.
    // Cursor has no row among the three.
    EXPECT_TRUE(some.rows[1].signedIn);
    EXPECT_FALSE(some.rows[0].signedIn);
    // Two Cursor connections give one name, and Codex is left out because it has a row of its own.
    EXPECT_EQ(app::otherAgentNames({agentConnection(2, "Cursor", true), agentConnection(3, "Cursor", false),
                                    agentConnection(1, "Codex", true)}),
              std::vector<std::string>{"Cursor"});
    EXPECT_NE(some.status, "");
    EXPECT_NE(some.statement, none.statement);

    // Recorded only when there is a line and it differs from the stop's answer.
    SetupProgress progress(SetupStart::createdCompany);
    EXPECT_FALSE(app::connectAnswer("", progress));
    EXPECT_FALSE(app::connectAnswer(some.status, std::nullopt));
    // A first status is returned so that it can be recorded. Once it has been, the same status
    // gives nothing, so reading unchanged connections again does not record the answer twice.
    EXPECT_EQ(app::connectAnswer(some.status, progress), some.status);
    progress.record(connectAI, some.status);
    EXPECT_FALSE(app::connectAnswer(some.status, progress));

    // Choosing again replaces the earlier role, so one journey serves both checks: support shows
    // the server agents and software does not. A journey with no role chosen does not show them
    // either.
    progress.chooseRole(SetupRole::support);
    EXPECT_TRUE(app::showsServerAgents(progress));
    progress.chooseRole(SetupRole::software);
    EXPECT_FALSE(app::showsServerAgents(progress));
    EXPECT_FALSE(app::showsServerAgents(SetupProgress(SetupStart::joinedWithCode)));
}

} // namespace
} // namespace kestrove::test
