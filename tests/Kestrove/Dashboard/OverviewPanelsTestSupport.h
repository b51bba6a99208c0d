/*
 * Builders that give the overview panels' tests small, complete records, so that a test sets just
 * the fields it is about. The project, the tasks and the inbox items share project id 7 by
 * default, and hub lines name a task by the same identifier and title that the task builder gives
 * it. Times come in as text and go through `at`, which keeps the tests off the real clock.
 */
#pragma once

// Records for the overview panels' tests: a Project, its Tasks, hub lines and inbox items.

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::test {

// The four stages share position 0, so nothing but their listed order separates them; a test that
// needs another board order has to add a stage with a different position.
inline ProjectDetail overviewProject(std::int64_t id = 7)
{
    ProjectDetail project;
    project.id = id;
    project.name = "Gate displays";
    project.key = "GD";
    project.routeColour = RouteColour::blue;
    project.stages = {{1, "Ideas", StageCategory::backlog, 0},
                      {2, "Doing", StageCategory::inProgress, 0},
                      {3, "Review", StageCategory::review, 0},
                      {4, "Done", StageCategory::complete, 0}};
    return project;
}

inline TaskSummary overviewTask(std::int64_t id, StageCategory category, const char* updatedAt = "2026-03-01T09:00:00Z",
                                std::optional<const char*> completedAt = std::nullopt)
{
    TaskSummary task;
    task.id = id;
    task.projectId = 7;
    task.number = id;
    task.identifier = "GD-" + std::to_string(id);
    task.title = "Task " + std::to_string(id);
    // The stage borrows the task's id and so need not match a stage of `overviewProject`; the
    // category is the part a test chooses.
    task.stage = {id, "Stage", category, 0};
    task.updatedAt = at(updatedAt);
    if (completedAt) task.completedAt = at(*completedAt);
    return task;
}

inline HubLine hubLine(HubLineKind kind, const char* occurredAt, std::optional<std::int64_t> taskId = std::nullopt,
                       std::optional<std::int64_t> requestId = std::nullopt)
{
    HubLine line;
    line.kind = kind;
    line.occurredAt = at(occurredAt);
    // Text is derived from the id, so 12 gives "GD-12" and "Task 12", equal to what
    // `overviewTask(12, ...)` carries.
    if (taskId) line.task = TaskReference{*taskId, "GD-" + std::to_string(*taskId), "Task " + std::to_string(*taskId)};
    if (requestId) line.request = HubRequest{*requestId, "Request " + std::to_string(*requestId)};
    return line;
}

inline InboxItem inboxItem(const char* key, InboxKind kind, const char* occurredAt, std::int64_t projectId = 7)
{
    InboxItem item;
    item.key = key;
    item.kind = kind;
    item.title = key;
    item.project.id = projectId;
    item.occurredAt = at(occurredAt);
    return item;
}

// A portal that carries Harbour Air's brand in `colour`.
inline ProjectConcourse harbourAirConcourse(const char* colour = "2d66b8")
{
    ProjectConcourse concourse;
    ConcourseBrand brand;
    brand.name = "Harbour Air";
    brand.colour = colour;
    concourse.brand = brand;
    return concourse;
}

} // namespace kestrove::test
