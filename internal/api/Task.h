/*
 * Defines a Task in two depths, with the small records both are built from. TaskSummary is the
 * form for lists, and Task derives from it and adds the long texts, people, subtasks, dependencies
 * and permissions. The structs hold data by value and are described with BOOST_DESCRIBE_STRUCT,
 * which lets generic code walk the members. A new member goes into the struct and its list
 * together, while an inherited one is reached through the named base and is not listed again.
 * Apart from TaskFieldValue::Text, the behaviour here is the defaulted comparison.
 */
#pragma once

#include "internal/api/Deliverable.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Question.h"
#include "internal/api/Source.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// A Task named inside other records.
struct TaskRef {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;

    bool operator==(const TaskRef&) const = default;
};
BOOST_DESCRIBE_STRUCT(TaskRef, (), (id, identifier, title))

// An agent doing a Task's work.
struct Agent {
    std::string name;

    bool operator==(const Agent&) const = default;
};
BOOST_DESCRIBE_STRUCT(Agent, (), (name))

// Done and total counts.
struct Tally {
    // Both counts start at 0, so code that works out done / total must first rule out a total of
    // 0.
    std::int64_t done = 0;
    std::int64_t total = 0;

    bool operator==(const Tally&) const = default;
};
BOOST_DESCRIBE_STRUCT(Tally, (), (done, total))

// An image on a Task.
struct Image {
    std::int64_t id = 0;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;

    bool operator==(const Image&) const = default;
};
BOOST_DESCRIBE_STRUCT(Image, (), (id, filename, contentType, byteSize))

// The value of one custom field on a Task.
struct TaskFieldValue {
    std::int64_t fieldID = 0;
    std::string name;
    std::string kind;
    // Kept unparsed because the JSON type can differ from one field to the next. Text() parses it
    // afresh on each call.
    RawJSON value;

    // A string's content, "" for null (or no value), any other value as written, trimmed.
    std::string Text() const;

    bool operator==(const TaskFieldValue&) const = default;
};
BOOST_DESCRIBE_STRUCT(TaskFieldValue, (), (fieldID, name, kind, value))

// A pull request seen for a Task.
struct PullRequest {
    std::int64_t number = 0;
    std::string url;
    std::string title;
    std::string state;
    bool draft = false;
    std::string review;
    std::string checks;

    bool operator==(const PullRequest&) const = default;
};
BOOST_DESCRIBE_STRUCT(PullRequest, (), (number, url, title, state, draft, review, checks))

// A Task's branch and pull request.
struct Code {
    std::string branchName;
    // Independent of pullRequest below: the types allow a URL to be held while pullRequest is
    // empty, so test each on its own.
    std::string pullRequestURL;
    std::optional<PullRequest> pullRequest;

    bool operator==(const Code&) const = default;
};
BOOST_DESCRIBE_STRUCT(Code, (), (branchName, pullRequestURL, pullRequest))

// A Task's small changes against its capacity.
struct Maintenance {
    std::int64_t smallChanges = 0;
    std::int64_t capacity = 0;

    bool operator==(const Maintenance&) const = default;
};
BOOST_DESCRIBE_STRUCT(Maintenance, (), (smallChanges, capacity))

// A Task's confidence as the server states it.
struct Confidence {
    std::string level;
    std::string code;
    std::string message;
    // Empty stands for no confirmation time, which stays distinct from a Time holding the zero
    // moment.
    std::optional<Time> lastConfirmedAt;

    bool operator==(const Confidence&) const = default;
};
BOOST_DESCRIBE_STRUCT(Confidence, (), (level, code, message, lastConfirmedAt))

// A Task in lists (envelope {"tasks": [...]}).
struct TaskSummary {
    std::int64_t id = 0;
    std::string identifier;
    std::int64_t projectID = 0;
    // Optional so that "no deliverable" is not confused with an id of 0; the same goes for
    // parentID, while projectID is always present and starts at 0.
    std::optional<std::int64_t> deliverableID;
    std::optional<std::int64_t> parentID;
    std::string title;
    Stage stage;
    std::optional<Time> stageChangedAt;
    // These days stay text because Time::Parse needs a time of day and an offset, and gives
    // nullopt for ten characters such as "2026-03-01".
    std::optional<std::string> startsOn;  // "2026-03-01"
    std::optional<std::string> dueOn;     // "2026-03-01"
    std::optional<Time> completedAt;
    std::optional<Label> label;
    std::vector<TaskFieldValue> fields;
    std::vector<Image> images;
    std::optional<Person> primaryOwner;
    std::optional<Person> executionOwner;
    std::optional<Agent> executionAgent;
    std::optional<Person> capturedBy;
    std::string readinessStatus;
    std::int64_t openBlockerCount = 0;
    Tally checklist;
    std::string origin;
    std::optional<Code> code;
    std::optional<Maintenance> maintenance;
    Confidence confidence;
    bool processing = false;
    std::int64_t position = 0;
    Time updatedAt;

    // Compares every member in order of declaration. Time's == includes the offset, so an
    // updatedAt of 12:00Z and one of 14:00+02:00 on the same day make two summaries unequal,
    // although the moment is the same.
    bool operator==(const TaskSummary&) const = default;
};
BOOST_DESCRIBE_STRUCT(TaskSummary, (),
                      (id, identifier, projectID, deliverableID, parentID, title, stage, stageChangedAt, startsOn,
                       dueOn, completedAt, label, fields, images, primaryOwner, executionOwner, executionAgent,
                       capturedBy, readinessStatus, openBlockerCount, checklist, origin, code, maintenance,
                       confidence, processing, position, updatedAt))

// A Task's Readiness Approval.
struct Readiness {
    std::string status;
    std::optional<Person> approvedBy;
    std::optional<Time> approvedAt;
    bool automatic = false;
    std::string agentName;
    std::string scope;
    // Independent of approvedAt, so both can be set at once; a filled approvedAt alone does not
    // tell that no invalidation was recorded.
    std::optional<Time> invalidatedAt;
    std::string invalidatedReason;

    bool operator==(const Readiness&) const = default;
};
BOOST_DESCRIBE_STRUCT(Readiness, (),
                      (status, approvedBy, approvedAt, automatic, agentName, scope, invalidatedAt, invalidatedReason))

// A Checklist step.
struct ChecklistStep {
    std::int64_t id = 0;
    std::string title;
    bool done = false;

    bool operator==(const ChecklistStep&) const = default;
};
BOOST_DESCRIBE_STRUCT(ChecklistStep, (), (id, title, done))

// The override of a prerequisite.
struct Override {
    std::optional<Person> approvedBy;
    std::string reason;
    bool automatic = false;
    std::string agentName;

    bool operator==(const Override&) const = default;
};
BOOST_DESCRIBE_STRUCT(Override, (), (approvedBy, reason, automatic, agentName))

// The Task a dependency waits on, with its stage.
struct Prerequisite : TaskRef {
    Stage stage;

    // Compares the TaskRef part first and then stage, so the same id with a different title counts
    // as unequal.
    bool operator==(const Prerequisite&) const = default;
};
// The second argument names the base. Code that walks this description sees only stage unless it
// also asks for inherited members, which bring in id, identifier and title.
BOOST_DESCRIBE_STRUCT(Prerequisite, (TaskRef), (stage))

// A prerequisite of a Task.
struct Dependency {
    std::int64_t id = 0;
    Prerequisite prerequisite;
    bool satisfied = false;
    bool overridden = false;
    // The word override is reserved only after a member function's declarator, so it is a legal
    // field name. The flag overridden is stored separately, and nothing in this type keeps the two
    // in step.
    std::optional<Override> override;

    bool operator==(const Dependency&) const = default;
};
BOOST_DESCRIBE_STRUCT(Dependency, (), (id, prerequisite, satisfied, overridden, override))

struct Blocker {
    std::int64_t id = 0;
    std::string description;
    std::optional<Person> raisedBy;
    Time raisedAt;
    // May be empty, unlike raisedAt, which falls back to the zero time when it is not filled in.
    std::optional<Time> resolvedAt;
    std::optional<Person> resolvedBy;
    std::string resolution;

    bool operator==(const Blocker&) const = default;
};
BOOST_DESCRIBE_STRUCT(Blocker, (), (id, description, raisedBy, raisedAt, resolvedAt, resolvedBy, resolution))

struct HumanUpdate {
    std::int64_t id = 0;
    std::string kind;
    std::string body;
    std::optional<Person> author;
    Time createdAt;

    bool operator==(const HumanUpdate&) const = default;
};
BOOST_DESCRIBE_STRUCT(HumanUpdate, (), (id, kind, body, author, createdAt))

// The AI's rewrite of a Task's title and brief.
struct AIAdjustment {
    std::string originalTitle;
    std::string originalDescription;
    bool restored = false;
    bool canRestore = false;

    bool operator==(const AIAdjustment&) const = default;
};
BOOST_DESCRIBE_STRUCT(AIAdjustment, (), (originalTitle, originalDescription, restored, canRestore))

// What the user may do with a Task.
struct TaskPermissions {
    // Every permission starts as false, so one that is never filled in reads as not allowed.
    bool canEdit = false;
    bool canRevise = false;
    bool canAsk = false;
    bool canApproveReadiness = false;
    bool canConfirmCompletion = false;
    bool canAssignExecutionOwner = false;
    bool canTakeExecution = false;

    bool operator==(const TaskPermissions&) const = default;
};
BOOST_DESCRIBE_STRUCT(TaskPermissions, (),
                      (canEdit, canRevise, canAsk, canApproveReadiness, canConfirmCompletion, canAssignExecutionOwner,
                       canTakeExecution))

// A whole Task (envelope {"task": ...}).
struct Task : TaskSummary {
    std::string description;
    std::string acceptanceCriteria;
    // The records project, deliverable and parent stand beside the inherited projectID,
    // deliverableID and parentID. Nothing here ties them together, so code that changes one side
    // has to change the other.
    ProjectRef project;
    std::optional<Deliverable> deliverable;
    std::optional<TaskRef> parent;
    std::vector<Person> coOwners;
    // Carries its own status text next to the inherited readinessStatus; the two are separate
    // strings.
    Readiness readiness;
    // Summaries rather than whole Tasks, which ends the nesting after one level: a subtask's own
    // subtasks are not held here.
    std::vector<TaskSummary> subtasks;
    std::vector<ChecklistStep> checklistSteps;
    std::vector<Dependency> dependencies;
    // Plain references without a stage, unlike dependencies, where each prerequisite carries its
    // stage.
    std::vector<TaskRef> dependents;
    std::vector<Blocker> blockers;
    std::vector<HumanUpdate> humanUpdates;
    std::vector<Question> questions;
    std::optional<AIAdjustment> aiAdjustment;
    std::optional<SourceRef> fromSource;
    TaskPermissions permissions;
    Time createdAt;

    bool operator==(const Task&) const = default;
};
// Naming TaskSummary as the base makes its members reachable through the description; leaving it
// out would hide id, title, stage and the rest from code that walks a Task.
BOOST_DESCRIBE_STRUCT(Task, (TaskSummary),
                      (description, acceptanceCriteria, project, deliverable, parent, coOwners, readiness, subtasks,
                       checklistSteps, dependencies, dependents, blockers, humanUpdates, questions, aiAdjustment,
                       fromSource, permissions, createdAt))

} // namespace kestrove::api
