/*
 * Builds Project and Task records for tests by taking what boardProject and boardCard return and
 * overwriting the fields a grouped list depends on, such as Deliverable, parent, position and
 * labels.
 */
#pragma once

#include "tests/Kestrove/Board/BoardTestSupport.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrove::test {

// Project 17 with Deliverables A (id 1) and B (id 2), listed B before A, and two labels.
inline ProjectDetail listProject(std::optional<ProjectRole> role = ProjectRole::member, bool labels = true)
{
    ProjectDetail project = boardProject(role);
    Deliverable b;
    b.id = 2;
    b.projectId = 17;
    b.letter = "B";
    b.title = "Wayfinding";
    Deliverable a;
    a.id = 1;
    a.projectId = 17;
    a.letter = "A";
    a.title = "Ticket hall";
    // B goes in first, so a test expecting A before B can't pass by merely keeping the input
    // order.
    project.deliverables = {b, a};
    // Passing false leaves project.labels exactly as boardProject set it.
    if (labels)
        project.labels = std::vector<TaskLabel>{TaskLabel{8, "Design", RouteColour::purple, 1, false},
                                                TaskLabel{7, "Client", RouteColour::blue, 0, true}};
    return project;
}

inline TaskSummary listTask(std::int64_t id, std::optional<std::int64_t> deliverable = std::nullopt,
                            std::optional<std::int64_t> parent = std::nullopt, std::int64_t position = 0)
{
    TaskSummary task = boardCard(id, boardBacklog, position);
    task.deliverableId = deliverable;
    task.parentId = parent;
    task.confidence.level = ConfidenceLevel::confirmed;
    return task;
}

} // namespace kestrove::test
