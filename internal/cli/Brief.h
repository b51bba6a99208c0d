/*
 * Holds the shape of the daily brief as the server sends it, from single moves up to the whole
 * answer. Each struct is described to Boost.Describe so that code can walk its members by name,
 * and each compares member by member. The brief gathers what moved, what waits, what is due, what
 * is stuck and what comes next, and printBrief turns each part into a section.
 */
#pragma once

#include "internal/api/Inbox.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Task.h"

#include <string>
#include <vector>

namespace kestrove::cli {

struct briefStage {
    std::string name;

    bool operator==(const briefStage&) const = default;
};
// The described names must match the members. A new member also has to be added here, or code that
// walks the description won't see it.
BOOST_DESCRIBE_STRUCT(briefStage, (), (name))

// One Task moved to a stage.
struct briefMove {
    api::TaskRef task;
    briefStage stage;
    // When set, the row reads "raised, → STAGE" instead of "→ STAGE".
    bool raised = false;

    bool operator==(const briefMove&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefMove, (), (task, stage, raised))

struct briefAgent {
    std::string name;
    std::vector<briefMove> moves;

    bool operator==(const briefAgent&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefAgent, (), (name, moves))

// Who moved Tasks: a person's own moves and those of their agents.
struct briefMover {
    api::Person person;
    // Marks the reader's own entry, which is headed "Your agents" rather than by name.
    bool you = false;
    std::vector<briefMove> moves;
    std::vector<briefAgent> agents;

    bool operator==(const briefMover&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefMover, (), (person, you, moves, agents))

struct briefMoved {
    // Decides the headline and whether the Moved section appears, independently of how many people
    // are listed.
    std::int64_t count = 0;
    std::vector<briefMover> people;

    bool operator==(const briefMoved&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefMoved, (), (count, people))

struct briefBatch {
    // Turned into the group's heading by kindTitle.
    std::string kind;
    std::int64_t count = 0;
    std::vector<api::InboxItem> items;

    bool operator==(const briefBatch&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefBatch, (), (kind, count, items))

struct briefWaiting {
    // The total behind the section heading; the section is skipped when this is zero, whatever the
    // lists hold.
    std::int64_t count = 0;
    std::vector<api::InboxItem> decisions;
    std::vector<api::InboxItem> questions;
    std::vector<briefBatch> batches;

    bool operator==(const briefWaiting&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefWaiting, (), (count, decisions, questions, batches))

struct briefDue {
    api::ProjectRef project;
    api::TaskRef task;
    // A day as text, like 2026-11-20. Text that isn't a valid day is printed as it stands.
    std::string dueOn;
    bool pastDue = false;
    std::optional<api::Person> executionOwner;
    std::optional<api::Agent> executionAgent;

    bool operator==(const briefDue&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefDue, (), (project, task, dueOn, pastDue, executionOwner, executionAgent))

struct briefStuck {
    std::string kind;
    std::string title;
    std::string detail;
    // Either reference may be absent. The Task's is preferred for display, then the Project's.
    std::optional<api::ProjectRef> project;
    std::optional<api::TaskRef> task;
    api::Time since;

    bool operator==(const briefStuck&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefStuck, (), (kind, title, detail, project, task, since))

struct briefNext {
    api::ProjectRef project;
    api::TaskRef task;
    std::optional<api::Person> executionOwner;
    // Shown only together with an Execution Owner.
    std::optional<api::Agent> executionAgent;

    bool operator==(const briefNext&) const = default;
};
BOOST_DESCRIBE_STRUCT(briefNext, (), (project, task, executionOwner, executionAgent))

// The answer of GET brief.
struct brief {
    // Sent back as the new read mark once the brief has been read at a terminal.
    api::Time generatedAt;
    api::Time since;
    briefMoved moved;
    briefWaiting waiting;
    std::vector<briefDue> due;
    std::vector<briefStuck> stuck;
    std::vector<briefNext> next;

    bool operator==(const brief&) const = default;
};
BOOST_DESCRIBE_STRUCT(brief, (), (generatedAt, since, moved, waiting, due, stuck, next))

// "Two Tasks due today, one past due".
std::string dueTitle(std::int64_t dueToday, std::int64_t pastDue);

} // namespace kestrove::cli
