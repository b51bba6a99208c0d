#pragma once

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The server's morning summary for the signed-in person, read as it comes (GET "brief", not
// wrapped). Never written.
namespace kestrove {

// A stage as the brief names it.
struct BriefStage {
    std::string name;
    StageCategory category = StageCategory::unknown;
};
KESTROVE_RECORD(BriefStage, (name, category));

// One move of one Task; identified by the Task's id (two moves of one Task share it).
struct BriefMove {
    TaskReference task;
    ProjectReference project;
    BriefStage stage;
    // Raised into the stage rather than moved there from another.
    bool raised = false;
    Instant occurredAt;

    std::int64_t id() const noexcept { return task.id; }
};
KESTROVE_RECORD(BriefMove, (task, project, stage, raised, occurredAt));

// One agent's moves; identified by its name.
struct BriefAgentMoves {
    std::string name;
    std::vector<BriefMove> moves;

    const std::string& id() const noexcept { return name; }
};
KESTROVE_RECORD(BriefAgentMoves, (name, moves));

// One person's moves with their agents' under them; identified by the person's id.
struct BriefMover {
    Person person;
    // The signed-in person.
    bool you = false;
    std::vector<BriefMove> moves;
    std::vector<BriefAgentMoves> agents;

    std::int64_t id() const noexcept { return person.id; }
};
KESTROVE_RECORD(BriefMover, (person, you, moves, agents));

struct BriefMovement {
    std::int64_t count = 0;
    // Moves by the category the Task reached.
    StageCounts stageCounts;
    // Of those, the agents' moves.
    StageCounts agentStageCounts;
    std::vector<BriefMover> people;
};
KESTROVE_RECORD(BriefMovement, (count, stageCounts, agentStageCounts, people));

// Waiting items of one kind; identified by the kind's raw text (two batches of a kind share it).
struct BriefBatch {
    InboxKind kind = InboxKind::unknown;
    std::int64_t count = 0;
    std::vector<InboxItem> items;

    std::string_view id() const noexcept { return rawValue(kind); }
};
KESTROVE_RECORD(BriefBatch, (kind, count, items));

struct BriefWaiting {
    std::int64_t count = 0;
    std::vector<InboxItem> decisions;
    // Missing or null reads as empty.
    std::vector<InboxItem> questions;
    std::vector<BriefBatch> batches;
};
KESTROVE_RECORD(BriefWaiting, (count, decisions, questions, batches));
KESTROVE_FIELD_RULES(BriefWaiting, {.field = "questions", .absentAsDefault = true});

// Texts match exactly: "Blocked" is unknown.
KESTROVE_FORWARD_COMPATIBLE_ENUM(BriefStuckKind, (blocked, "blocked"), (unconfirmed, "unconfirmed"),
                                 (proposal, "proposal"), (openQuestion, "open_question"),
                                 (decisionRequest, "decision_request"), (unknown, "unknown"));

// Something that has not moved; identified by its key.
struct BriefStuckItem {
    std::string key;
    BriefStuckKind kind = BriefStuckKind::unknown;
    std::string title;
    std::string detail;
    ProjectReference project;
    // None for items about no Task.
    std::optional<TaskReference> task;
    Instant since;

    const std::string& id() const noexcept { return key; }
};
KESTROVE_RECORD(BriefStuckItem, (key, kind, title, detail, project, task, since));

// A Task due today, or past due; identified by the Task's id.
struct BriefDueItem {
    ProjectReference project;
    TaskReference task;
    CalendarDate dueOn;
    bool pastDue = false;
    std::optional<Person> executionOwner;
    std::optional<ExecutionAgent> executionAgent;

    std::int64_t id() const noexcept { return task.id; }
};
KESTROVE_RECORD(BriefDueItem, (project, task, dueOn, pastDue, executionOwner, executionAgent));

// The first Ready Task on a Project's route; identified by the Task's id.
struct BriefNextItem {
    ProjectReference project;
    TaskReference task;
    std::optional<Person> executionOwner;
    std::optional<ExecutionAgent> executionAgent;

    std::int64_t id() const noexcept { return task.id; }
};
KESTROVE_RECORD(BriefNextItem, (project, task, executionOwner, executionAgent));

struct DailyBrief {
    Instant generatedAt;
    // When the person last looked: the start of the period covered.
    Instant since;
    BriefMovement moved;
    BriefWaiting waiting;
    // None when the server leaves the key out, which differs from an empty list.
    std::optional<std::vector<BriefDueItem>> due;
    // Oldest first.
    std::vector<BriefStuckItem> stuck;
    std::vector<BriefNextItem> next;

    std::vector<BriefDueItem> dueItems() const { return due.value_or(std::vector<BriefDueItem>{}); }
    // Nothing waits, nothing is stuck, nothing is due; moves and next steps do not count.
    bool isClear() const noexcept { return waiting.count == 0 && stuck.empty() && (!due || due->empty()); }
};
KESTROVE_RECORD(DailyBrief, (generatedAt, since, moved, waiting, due, stuck, next));

} // namespace kestrove
