/*
 * Builds a fixed Project and a Task placed on one of its stops, with set instants instead of the
 * current time, so that what is shown from them can be repeated exactly.
 */
#pragma once

// A five-stop Project and a Task on it, confirmed, with nothing recorded, for the standing's tests
// and gallery.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "tests/support/TestTime.h"

namespace kestrove::test {

inline ProjectDetail standingProject()
{
    ProjectDetail project;
    project.id = 1;
    project.name = "Harbour Air departures";
    project.routeColour = RouteColour::blue;
    // The ids must equal the place in this list plus one, because standingTask finds a stage by
    // its id minus one.
    project.stages = {{1, "Backlog", StageCategory::backlog, 0},
                      {2, "Ready", StageCategory::ready, 0},
                      {3, "In Progress", StageCategory::inProgress, 0},
                      {4, "Review", StageCategory::review, 0},
                      {5, "Complete", StageCategory::complete, 0}};
    return project;
}

// At the stage of that id (1 to 5).
inline TaskDetail standingTask(std::int64_t stageId = 3)
{
    TaskDetail task;
    task.id = 7;
    task.identifier = "KV-7";
    task.title = "Show the departures board at every gate";
    task.projectId = 1;
    task.project.id = 1;
    task.project.name = "Harbour Air departures";
    task.project.routeColour = RouteColour::blue;
    // The default id 3 reads index 2, In Progress. Project id, name and colour above repeat
    // standingProject's values and have to change together with them.
    task.stage = standingProject().stages[static_cast<std::size_t>(stageId - 1)];
    task.stageChangedAt = at("2026-03-01T09:00:00Z");
    task.confidence.level = ConfidenceLevel::confirmed;
    task.confidence.lastConfirmedAt = at("2026-03-05T09:15:00Z");
    task.deliveryFacts.verification.state = "none";
    task.deliveryFacts.acceptance.state = "not_requested";
    return task;
}

} // namespace kestrove::test
