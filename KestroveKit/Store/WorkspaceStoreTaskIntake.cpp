#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>

namespace kestrove {
namespace {

// With a Project, only the edits recorded in that Project's list count.
std::vector<TaskEdit> pendingEditsOf(const std::vector<LocalEdit>& localEdits, std::int64_t taskId,
                                     std::optional<std::int64_t> projectId = std::nullopt)
{
    std::vector<TaskEdit> edits;
    for (const auto& local : localEdits)
        if (local.taskId == taskId && (!projectId || local.projectId == *projectId))
            edits.insert(edits.end(), local.edits.begin(), local.edits.end());
    return edits;
}

bool removeRows(std::vector<TaskSummary>& list, std::int64_t taskId)
{
    return std::erase_if(list, [&](const TaskSummary& row) { return row.id == taskId; }) > 0;
}

} // namespace

bool WorkspaceStore::hasLocalEditOfTask(std::int64_t taskId) const
{
    const auto& edits = localEdits();
    return std::any_of(edits.begin(), edits.end(), [&](const LocalEdit& edit) { return edit.taskId == taskId; });
}

bool WorkspaceStore::hasLocalEdit(std::int64_t projectId) const
{
    const auto& edits = localEdits();
    return std::any_of(edits.begin(), edits.end(), [&](const LocalEdit& edit) { return edit.projectId == projectId; });
}

void WorkspaceStore::replayLocalEdits(std::optional<std::int64_t> taskId, std::optional<std::int64_t> projectId)
{
    if (taskId) {
        if (auto confirmed = confirmedDetails().find(*taskId); confirmed != confirmedDetails().end()) {
            auto shown = applying(confirmed->second, pendingEditsOf(localEdits(), *taskId));
            const auto& details = taskDetails();
            if (const auto held = details.find(*taskId); held == details.end() || !(held->second == shown))
                editTaskDetails([&](IdTable<TaskDetail>& details) { details.insert_or_assign(*taskId, std::move(shown)); });
        }
    }
    if (projectId) {
        if (auto confirmed = confirmedLists().find(*projectId); confirmed != confirmedLists().end()) {
            auto shown = confirmed->second;
            for (auto& row : shown) row = applying(row, pendingEditsOf(localEdits(), row.id, projectId));
            // Placements follow in recording order; one that cannot take effect changes nothing.
            for (const auto& local : localEdits())
                if (local.projectId == *projectId && local.place)
                    if (auto placed = local.place->applied(local.taskId, shown)) shown = std::move(*placed);
            // The same edits replayed over an unchanged list (a snapshot read again offline) give
            // what is shown already; telling every view would make them all work again for it.
            const auto& lists = taskLists();
            if (const auto held = lists.find(*projectId); held == lists.end() || !(held->second == shown))
                editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) {
                    lists.insert_or_assign(*projectId, std::move(shown));
                });
        }
    }
}

void WorkspaceStore::storeServerTask(TaskDetail detail)
{
    const auto taskId = detail.id;
    const auto projectId = detail.projectId;
    if (forgottenTasks().contains(taskId)) return;
    const bool taskEdited = hasLocalEditOfTask(taskId);
    const bool projectEdited = hasLocalEdit(projectId);
    auto row = detail.summary();
    if (taskEdited)
        confirmedDetails().insert_or_assign(taskId, std::move(detail));
    else
        editTaskDetails([&](IdTable<TaskDetail>& details) { details.insert_or_assign(taskId, std::move(detail)); });

    auto placeRow = [&](std::vector<TaskSummary>& list) {
        auto found = std::find_if(list.begin(), list.end(), [&](const TaskSummary& r) { return r.id == taskId; });
        if (found != list.end())
            *found = std::move(row);
        else
            list.push_back(std::move(row));
    };
    if (projectEdited) {
        auto list = confirmedLists().find(projectId);
        if (list != confirmedLists().end()) placeRow(list->second);
        replayLocalEdits(taskId, projectId);
        return;
    }
    if (!taskLists().contains(projectId)) {
        if (taskEdited) replayLocalEdits(taskId, projectId);
        return;
    }
    editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) { placeRow(lists.at(projectId)); });
    if (taskEdited) replayLocalEdits(taskId, projectId);
}

void WorkspaceStore::removeTask(std::int64_t taskId, bool forget)
{
    if (forget) forgottenTasks().insert(taskId);
    std::erase_if(localEdits(), [&](const LocalEdit& edit) { return edit.taskId == taskId; });
    if (taskDetails().contains(taskId))
        editTaskDetails([&](IdTable<TaskDetail>& details) { details.erase(taskId); });
    confirmedDetails().erase(taskId);

    std::vector<std::int64_t> holding;
    for (const auto& [projectId, list] : taskLists())
        if (std::any_of(list.begin(), list.end(), [&](const TaskSummary& row) { return row.id == taskId; }))
            holding.push_back(projectId);
    if (!holding.empty())
        editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) {
            for (auto projectId : holding) removeRows(lists.at(projectId), taskId);
        });
    for (auto& [projectId, list] : confirmedLists()) removeRows(list, taskId);

    if (cache()) cache()->remove(SnapshotKey::task(taskId));
}

} // namespace kestrove
