/*
 * Puts the app model into board states that otherwise come from a person's clicks and drags.
 * stageScreenshotProject changes the model itself, while the hold and column functions only
 * compute a value for the caller to hand to the model. Of the two hold overloads, one looks up the
 * store's records and passes them to the other, which works on plain data alone.
 */
#include "Kestrove/Screenshots/ScreenshotStaging.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/APIError.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <algorithm>

namespace kestrove::app {

void stageScreenshotProject(AppModel& model, std::int64_t projectId, ProjectMode mode)
{
    model.revealProject(projectId);
    // The map is copied, changed and set as a whole, so the other Projects keep their modes.
    auto modes = model.projectModes();
    modes[projectId] = mode;
    model.setProjectModes(std::move(modes));
    if (model.boardFocus().contains(projectId)) {
        auto focus = model.boardFocus();
        focus.erase(projectId);
        model.setBoardFocus(std::move(focus));
    }
    model.navigate(Destination::project(projectId));
}

std::optional<HoldNotice> screenshotRefusedMoveHold(const AppModel& model, std::int64_t projectId)
{
    const auto& store = model.store();
    if (!store) return std::nullopt;
    const auto& details = store->projectDetails();
    const auto detail = details.find(projectId);
    if (detail == details.end()) return std::nullopt;
    const auto& lists = store->taskLists();
    const auto tasks = lists.find(projectId);
    // A Project whose Tasks have no entry in the store counts as having none, which ends in no
    // hold.
    return screenshotRefusedMoveHold(&detail->second, tasks == lists.end() ? std::vector<TaskSummary>{} : tasks->second);
}

std::optional<HoldNotice> screenshotRefusedMoveHold(const ProjectDetail* project, const std::vector<TaskSummary>& tasks)
{
    if (!project) return std::nullopt;
    const auto target = project->firstStage(StageCategory::inProgress);
    if (!target) return std::nullopt;
    std::vector<TaskSummary> waiting;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(waiting), [](const TaskSummary& task) {
        return task.stage.category == StageCategory::backlog && task.readinessStatus == ReadinessStatus::notApproved;
    });
    // front() below needs at least one Task.
    if (waiting.empty()) return std::nullopt;
    const TaskSummary held = TaskSummary::inColumnOrder(std::move(waiting)).front();
    // The store's own refusal of a move into work before readiness, word for word.
    const auto refusal = WorkspaceError::api(
        APIError(422, "readiness_required", "Readiness Approval is needed before work on this Task can start."));
    return HoldNotice::forRefusal(refusal, held, *target, std::nullopt, true);
}

HiddenColumnsChange hideScreenshotColumns(const std::vector<std::int64_t>& hidden, const ProjectDetail& project,
                                          const Stage& first, const Stage& second)
{
    const std::vector<Stage> stages = project.sortedStages();
    HiddenColumns columns{{hidden.begin(), hidden.end()}};
    // Both calls work on the same `columns`, so the second sees what the first hid. With stages 1,
    // 2 and 3 and 3 already hidden, hiding 1 leaves 2 as the last one showing, and 2 stays.
    for (const Stage* stage : {&first, &second})
        columns.hide(*stage, stages);
    // The change replaces the whole list, so it carries the stages hidden before as well as the
    // new ones, sorted by id.
    std::vector<std::int64_t> ids(columns.stageIds.begin(), columns.stageIds.end());
    std::sort(ids.begin(), ids.end());
    return HiddenColumnsChange::replace(std::move(ids));
}

} // namespace kestrove::app
