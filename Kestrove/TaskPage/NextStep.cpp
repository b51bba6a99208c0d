#include "Kestrove/TaskPage/NextStep.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/CopyNextStep.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

namespace kestrove::app {

namespace {

std::optional<Stage> nextStepFirstStage(const std::optional<ProjectDetail>& project, StageCategory category)
{
    if (!project) return std::nullopt;
    return project->firstStage(category);
}

std::optional<std::string> nextStepAgentName(const TaskDetail& task)
{
    if (!task.executionAgent) return std::nullopt;
    return task.executionAgent->name;
}

} // namespace

NextStep NextStep::make(const TaskDetail& task, const std::optional<ProjectDetail>& project)
{
    const StageCategory category = task.stage.category;
    // A complete Task reads as complete whatever else its record holds.
    if (category == StageCategory::complete) return {Complete{}};
    if (const auto open = task.openBlockers(); !open.empty()) return {Blocked{open.front()}};
    if (task.readinessStatus == ReadinessStatus::reassessmentNeeded)
        return {Reassess{task.readiness.invalidatedReason.value_or(std::string(Copy::NextStep::requirementsChanged)),
                         task.permissions.canApproveReadiness}};
    if (task.readinessStatus != ReadinessStatus::approved)
        return {ApproveReadiness{task.permissions.canApproveReadiness, task.primaryOwner}};
    if (category == StageCategory::backlog || category == StageCategory::ready) {
        std::vector<std::string> waitingOn;
        for (const auto& dependency : task.unmetDependencies()) waitingOn.push_back(dependency.prerequisite.identifier);
        return {ReadyToStart{task.readiness.approvedBy, std::move(waitingOn),
                             nextStepFirstStage(project, StageCategory::inProgress)}};
    }
    if (category == StageCategory::review)
        return {Review{task.permissions.canConfirmCompletion, task.primaryOwner,
                       nextStepFirstStage(project, StageCategory::complete),
                       nextStepFirstStage(project, StageCategory::inProgress)}};
    const auto review = nextStepFirstStage(project, StageCategory::review);
    if (task.confidence.code == "reported_complete")
        return {ReportedComplete{task.confidence.message.value_or(std::string(Copy::NextStep::reportedNotConfirmed)),
                                 review}};
    const bool unconfirmed = task.confidence.level == ConfidenceLevel::unconfirmed;
    if (!unconfirmed && task.permissions.canEdit && criteriaLines(task.acceptanceCriteria).empty())
        return {CriteriaNeeded{nextStepAgentName(task), review}};
    return {InProgress{task.executionOwner, nextStepAgentName(task),
                       unconfirmed ? task.confidence.message : std::nullopt, review}};
}

std::string_view NextStep::key() const noexcept
{
    static constexpr std::string_view keys[] = {"approve",  "reassess", "blocked",  "ready",   "criteria",
                                                "progress", "reported", "review", "complete"};
    return keys[value.index()];
}

} // namespace kestrove::app
