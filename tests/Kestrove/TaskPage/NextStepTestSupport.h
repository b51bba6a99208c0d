#pragma once

// Tasks and a Project for the next-step rule and the bar: Project 17 with one stage of each
// category, and a Task whose fields each case changes.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "Platform/Time.h"
#include "tests/support/TestTime.h"

#include <optional>
#include <string>

namespace kestrove::test {

inline const Stage nextBacklog{510, "Backlog", StageCategory::backlog, 0};
inline const Stage nextReady{511, "Ready", StageCategory::ready, 1};
inline const Stage nextDoing{512, "Doing", StageCategory::inProgress, 2};
inline const Stage nextReview{513, "Review", StageCategory::review, 3};
inline const Stage nextDone{514, "Done", StageCategory::complete, 4};

inline const Person nextOwner{7, "Mira Okafor", "MO", ActorKind::human};
inline const Person nextWorker{8, "Jonas Berg", "JB", ActorKind::human};

inline ProjectDetail nextProject(std::optional<ProjectRole> role = ProjectRole::member)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Kestrel Vista";
    project.key = "KV";
    project.role = role;
    project.stages = {nextBacklog, nextReady, nextDoing, nextReview, nextDone};
    return project;
}

inline Dependency nextDependency(std::int64_t id, std::string identifier, bool satisfied, bool overridden = false)
{
    Dependency dependency;
    dependency.id = id;
    dependency.prerequisite.id = id + 100;
    dependency.prerequisite.identifier = std::move(identifier);
    dependency.prerequisite.title = "Prerequisite";
    dependency.prerequisite.stage = nextDoing;
    dependency.satisfied = satisfied;
    dependency.overridden = overridden;
    return dependency;
}

inline Blocker nextBlocker(std::int64_t id, std::string description, Instant raisedAt, bool resolved = false)
{
    Blocker blocker;
    blocker.id = id;
    blocker.description = std::move(description);
    blocker.raisedBy = nextWorker;
    blocker.raisedAt = raisedAt;
    if (resolved) blocker.resolvedAt = raisedAt;
    return blocker;
}

// KV-42, approved and in progress with criteria, confirmed, every right given.
inline TaskDetail nextTask(Stage stage = nextDoing)
{
    TaskDetail task;
    task.id = 42;
    task.identifier = "KV-42";
    task.projectId = 17;
    task.number = 42;
    task.title = "Arrival board shows platform changes";
    task.stage = std::move(stage);
    task.primaryOwner = nextOwner;
    task.readinessStatus = ReadinessStatus::approved;
    task.readiness.status = ReadinessStatus::approved;
    task.confidence.level = ConfidenceLevel::confirmed;
    task.confidence.code = "observed";
    task.acceptanceCriteria = "- The board shows the new platform";
    task.permissions.canEdit = true;
    task.permissions.canApproveReadiness = true;
    task.permissions.canConfirmCompletion = true;
    task.deliveryFacts.acceptance.state = "not_requested";
    task.project.id = 17;
    task.project.name = "Kestrel Vista";
    return task;
}

} // namespace kestrove::test
