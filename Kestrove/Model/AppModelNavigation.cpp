/*
 * Moves the model between destinations, task routes and project modes, and tells the store what
 * has been seen on the way. Openers that lead to a project prepare its state first and then call
 * navigate, which settles what leaving the old place means before it writes the new destination
 * and clears the path. Opening a task instead pushes a route onto the path and leaves the
 * destination alone. Deleting a task takes its routes off the path once the deletion has answered
 * true.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

// Inbox kinds that always open in the decisions view, whether or not they name a Task.
bool opensInDecisions(InboxKind kind)
{
    switch (kind) {
    case InboxKind::decisionRequest:
    case InboxKind::proposal:
    case InboxKind::openQuestion:
    case InboxKind::question:
    case InboxKind::executionHandover: return true;
    default: return false;
    }
}

Task<void> closePagesAfterDeletion(QPointer<AppModel> model, Task<bool> deletion, std::int64_t taskId)
{
    const bool deleted = co_await std::move(deletion);
    if (!deleted || !model) co_return;
    auto path = model->path();
    // Removes the task wherever it stands in the path, not just on top: with 4, 9, 4 and task 4
    // deleted, 9 remains.
    std::erase_if(path, [taskId](const TaskRoute& route) { return route.id == taskId; });
    model->setPath(std::move(path));
}

} // namespace

// The loads and marks started here run on their own: nobody awaits or cancels them, and none of
// them writes the model, so a late answer cannot undo a later move.
void AppModel::navigate(Destination destination)
{
    State& s = *state_;
    const auto& store = s.store;
    const Destination place = isGuest() && !destination.projectId() ? Destination::overview() : destination;

    // Compares with the old destination, so this has to run before setDestination; going from the
    // brief to the brief marks nothing.
    if (s.destination == Destination::brief() && !(place == Destination::brief()))
        spawn(executor(), store->markBriefSeen());

    if (const auto left = s.overviewLeftForTask) {
        const auto mode = s.projectModes.find(*left);
        // A project without an entry in projectModes counts as being in the default mode.
        // openRequest writes the mode before it navigates, so returning to project 7 for a request
        // finds requests here, not overview, and marks hub 7 seen.
        const bool backOnThatOverview =
            place == Destination::project(*left) &&
            (mode != s.projectModes.end() ? mode->second : defaultProjectMode()) == ProjectMode::overview;
        if (!backOnThatOverview) {
            setOverviewLeftForTask(std::nullopt);
            spawn(executor(), store->markHubSeen(*left));
        }
    }

    if (!(place == Destination::decisions())) setReviewRun(nullptr);
    // The destination and the path are written separately, so isNavigating stays true across both.
    // Putting back the previous value rather than false keeps an outer navigation marked if this
    // one ran inside it.
    const bool wasNavigating = std::exchange(s.navigating, true);
    setDestination(place);
    setPath({});
    s.navigating = wasNavigating;
    if (const auto projectId = place.projectId()) spawn(executor(), store->loadProject(*projectId));
}

bool AppModel::isNavigating() const
{
    return state_->navigating;
}

void AppModel::openTask(std::int64_t taskId)
{
    const auto& path = state_->path;
    // Opening the task already on top neither stacks a second route nor marks it seen again.
    if (!path.empty() && path.back().id == taskId) return;
    editPath([taskId](std::vector<TaskRoute>& routes) { routes.push_back(TaskRoute{taskId}); });
    spawn(executor(), state_->store->markTaskSeen(taskId));
}

void AppModel::openRequest(std::int64_t projectId, std::int64_t requestId)
{
    editSelectedRequest([&](auto& selected) { selected[projectId] = requestId; });
    revealProject(projectId);
    editProjectModes([&](auto& modes) { modes[projectId] = ProjectMode::requests; });
    editBoardFocus([&](auto& focus) { focus.erase(projectId); });
    navigate(Destination::project(projectId));
}

void AppModel::openProjectSettings(std::int64_t projectId, Copy::ProjectSettings::Section section)
{
    revealProject(projectId);
    editBoardFocus([&](auto& focus) { focus.erase(projectId); });
    navigate(Destination::project(projectId));
    setProjectSettingsRequest(ProjectSettingsRequest{projectId, section});
}

void AppModel::openInboxItem(const InboxItem& item)
{
    if (!opensInDecisions(item.kind) && item.task) {
        openTask(item.task->id);
        return;
    }
    setFocusedInboxKey(item.key);
    navigate(Destination::decisions());
}

void AppModel::requestShare(std::int64_t taskId, std::int64_t projectId)
{
    setShareRequest(ShareRequest{taskId, projectId});
}

void AppModel::setProjectMode(ProjectMode mode, std::int64_t projectId)
{
    editProjectModes([&](auto& modes) { modes[projectId] = mode; });
}

Task<void> AppModel::deleteTask(std::int64_t taskId, std::string identifier)
{
    auto store = state_->store;
    Operation deletion = [store, taskId] { return store->deleteTask(taskId); };
    return closePagesAfterDeletion(QPointer<AppModel>(this), perform("Deleted " + identifier + ".", deletion), taskId);
}

} // namespace kestrove::app
