#pragma once

#include "KestroveKit/Records/AgentStep.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskCode.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrove {

// A Task as the server lists it: a Project's Tasks, the subtasks of a whole Task. Screens read
// it and never change it; only the priority-move rules rewrite `position`, on copies.
// TaskDetail begins with these same fields in the same order.
struct TaskSummary {
    // Out of line: each unit that copies or moves one would otherwise emit these (and the
    // copies of every nested list) again.
    TaskSummary();
    TaskSummary(const TaskSummary&);
    TaskSummary(TaskSummary&&) noexcept;
    TaskSummary& operator=(const TaskSummary&);
    TaskSummary& operator=(TaskSummary&&) noexcept;
    ~TaskSummary();

    std::int64_t id = 0;
    std::string identifier;
    std::int64_t projectId = 0;
    std::optional<std::int64_t> deliverableId;
    std::optional<std::int64_t> parentId;
    // The second key of the column order.
    std::int64_t number = 0;
    std::string title;
    Stage stage;
    std::optional<Instant> stageChangedAt;
    std::optional<CalendarDate> startsOn;
    std::optional<CalendarDate> dueOn;
    std::optional<Instant> completedAt;
    std::optional<TaskLabel> label;
    // A missing list and an empty one are different values.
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
    // True while the company's AI reads the Task; absent when the server does not say.
    std::optional<bool> processing;
    std::optional<AgentStep> agentStep;
    // The place in the stage column; the first key of the column order.
    std::int64_t position = 0;
    Instant updatedAt;

    // The card's image: the design preview, else the first image not flagged as a design,
    // else the first image.
    std::optional<TaskImage> coverImage() const;
    // `images`, or none when absent.
    std::vector<TaskImage> imageList() const;
    std::optional<TaskImage> firstImage() const;
    // `fields`, or none when absent.
    std::vector<TaskFieldValue> fieldList() const;
    // The first value for the field; none when `fields` is absent or holds none for it.
    std::optional<TaskFieldValue> fieldValue(std::int64_t fieldId) const;
    // Created by a coding agent from work it found.
    bool isDiscovered() const noexcept { return origin == TaskOrigin::discovered; }
    bool hasOpenBlockers() const noexcept { return openBlockerCount > 0; }

    // The order of one stage column: ascending position, then ascending number (stable).
    static std::vector<TaskSummary> inColumnOrder(std::vector<TaskSummary> tasks);
    static bool columnOrderBefore(const TaskSummary& a, const TaskSummary& b) noexcept;

    // The agent's last step, however old: only while an agent executes the Task and for a word
    // the app knows.
    std::optional<AgentStep> shownAgentStep() const;
    // shownAgentStep while it is fresh at `now`.
    std::optional<AgentStep> freshAgentStep(Instant now) const;

    // The card's readiness mark: not approved outside the backlog; reassessment everywhere.
    std::optional<ReadinessStatus> readinessMark() const noexcept;
    // In progress or in review with a known stage change time.
    bool showsTimeInStage() const noexcept;
    // completedAt, else updatedAt.
    Instant finishedAt() const noexcept;
    // Of the Tasks whose id is in `ids`, the one longest in its stage (a missing stage change
    // time counts as the far future); the earlier in the list among equals.
    static std::optional<TaskSummary> longestInStage(const std::unordered_set<std::int64_t>& ids,
                                                     const std::vector<TaskSummary>& tasks);
    // Finished later first, then larger number first; stable.
    static std::vector<TaskSummary> newestFirst(std::vector<TaskSummary> tasks);
    // The Tasks finished at or after `since`, order kept.
    static std::vector<TaskSummary> finishedSince(Instant since, std::vector<TaskSummary> tasks);
};
KESTROVE_RECORD(TaskSummary,
                (id, identifier, projectId, deliverableId, parentId, number, title, stage, stageChangedAt, startsOn,
                 dueOn, completedAt, label, images, designPreview, fields, primaryOwner, executionOwner,
                 executionAgent, capturedBy, readinessStatus, openBlockerCount, checklist, origin, maintenance, code,
                 confidence, processing, agentStep, position, updatedAt));

} // namespace kestrove
