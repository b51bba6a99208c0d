#pragma once

#include "KestroveKit/Records/AIAdjustment.h"
#include "KestroveKit/Records/DeliverableReference.h"
#include "KestroveKit/Records/HumanUpdate.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Records/TaskBlocker.h"
#include "KestroveKit/Records/TaskChecklist.h"
#include "KestroveKit/Records/TaskClient.h"
#include "KestroveKit/Records/TaskDependency.h"
#include "KestroveKit/Records/TaskPermissions.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Records/TaskReadiness.h"
#include "KestroveKit/Records/TaskSource.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The whole Task as the server sends it for one Task. Its first 31 fields are TaskSummary's,
// in the same order, with the same types and keys; nothing is checked between the two halves
// (the counts and readinessStatus are taken as sent).
struct TaskDetail {
    // Out of line: each unit that copies or moves one would otherwise emit these (and the
    // copies of every nested list) again.
    TaskDetail();
    TaskDetail(const TaskDetail&);
    TaskDetail(TaskDetail&&) noexcept;
    TaskDetail& operator=(const TaskDetail&);
    TaskDetail& operator=(TaskDetail&&) noexcept;
    ~TaskDetail();

    std::int64_t id = 0;
    std::string identifier;
    std::int64_t projectId = 0;
    std::optional<std::int64_t> deliverableId;
    std::optional<std::int64_t> parentId;
    std::int64_t number = 0;
    std::string title;
    Stage stage;
    std::optional<Instant> stageChangedAt;
    std::optional<CalendarDate> startsOn;
    std::optional<CalendarDate> dueOn;
    std::optional<Instant> completedAt;
    std::optional<TaskLabel> label;
    std::optional<std::vector<TaskImage>> images;
    std::optional<TaskImage> designPreview;
    std::optional<std::vector<TaskFieldValue>> fields;
    Person primaryOwner;
    std::optional<Person> executionOwner;
    std::optional<ExecutionAgent> executionAgent;
    std::optional<Person> capturedBy;
    ReadinessStatus readinessStatus = ReadinessStatus::unknown;
    std::int64_t openBlockerCount = 0;
    ChecklistCount checklist;
    std::optional<TaskOrigin> origin;
    std::optional<Maintenance> maintenance;
    std::optional<TaskCode> code;
    Confidence confidence;
    std::optional<bool> processing;
    std::optional<AgentStep> agentStep;
    std::int64_t position = 0;
    Instant updatedAt;

    std::optional<std::string> description;
    std::optional<std::string> acceptanceCriteria;
    ProjectReference project;
    std::optional<DeliverableReference> deliverable;
    std::optional<TaskReference> parent;
    std::vector<Person> coOwners;
    Readiness readiness;
    DeliveryFacts deliveryFacts;
    std::vector<TaskSummary> subtasks;
    std::vector<ChecklistStep> checklistSteps;
    std::vector<Dependency> dependencies;
    // The Tasks that have this Task as a prerequisite.
    std::vector<TaskReference> dependents;
    // Open and resolved alike, in server order.
    std::vector<Blocker> blockers;
    std::vector<HumanUpdate> humanUpdates;
    std::optional<std::vector<TaskQuestion>> questions;
    std::optional<AIAdjustment> aiAdjustment;
    std::optional<TaskSource> fromSource;
    TaskPermissions permissions;
    std::optional<TaskClient> client;
    Instant createdAt;

    // The Task's row in its Project's list: the 31 leading fields copied unchanged, nothing
    // recomputed from the whole Task's own lists.
    TaskSummary summary() const;

    std::vector<TaskImage> imageList() const;
    std::vector<TaskFieldValue> fieldList() const;
    std::optional<TaskFieldValue> fieldValue(std::int64_t fieldId) const;
    bool isDiscovered() const noexcept { return origin == TaskOrigin::discovered; }
    // The server sent a list of field values, even an empty one.
    bool hasFields() const noexcept { return fields.has_value(); }

    // What holds the Task back, in server order.
    std::vector<Blocker> openBlockers() const;
    // Not satisfied, whatever an override record says.
    std::vector<Dependency> unmetDependencies() const;

    // The AI's rewrite while the typed wording has not been put back.
    std::optional<AIAdjustment> shownAIAdjustment() const;
    std::optional<AIAdjustment> activeAIAdjustment() const { return shownAIAdjustment(); }
    std::optional<AIAdjustment> visibleAIAdjustment() const { return shownAIAdjustment(); }
};
KESTROVE_RECORD(TaskDetail,
                (id, identifier, projectId, deliverableId, parentId, number, title, stage, stageChangedAt, startsOn,
                 dueOn, completedAt, label, images, designPreview, fields, primaryOwner, executionOwner,
                 executionAgent, capturedBy, readinessStatus, openBlockerCount, checklist, origin, maintenance, code,
                 confidence, processing, agentStep, position, updatedAt, description, acceptanceCriteria, project,
                 deliverable, parent, coOwners, readiness, deliveryFacts, subtasks, checklistSteps, dependencies,
                 dependents, blockers, humanUpdates, questions, aiAdjustment, fromSource, permissions, client,
                 createdAt));

} // namespace kestrove
