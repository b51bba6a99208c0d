/*
 * Decides whether a project's board is really in front of the user, and loads or marks its changes
 * accordingly. The store calls back into isWatchingBoard through a hook that watchBoard installs.
 * Column choices kept on this computer are also handed to the server here, through the same
 * setHiddenColumns path as a user's edit.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/AppActivity.h"
#include "Kestrove/Platform/InputActivity.h"
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <QPointer>

#include <chrono>

namespace kestrove::app {

namespace {

// Input older than this means the user has stepped away from the board.
constexpr auto idleLimit = std::chrono::seconds(120);

} // namespace

Task<void> AppModel::watchBoard(std::int64_t projectId)
{
    const auto& store = state_->store;
    // Installed before the early returns, so the store can ask even when nothing is loaded now.
    // The QPointer makes the answer false once the model is gone.
    store->isWatchingBoard() = [model = QPointer<AppModel>(this)](std::int64_t id) {
        return model && model->isWatchingBoard(id);
    };
    if (!state_->path.empty()) return nothingToDo();
    // The sample feed never changes: once loaded it stays.
    if (state_->isSample && store->boardChanges().contains(projectId)) return nothingToDo();
    return store->loadBoardChanges(projectId);
}

bool AppModel::isWatchingBoard(std::int64_t projectId) const
{
    const State& s = *state_;
    const auto& environment = s.environment;
    if (!environment.activity || !environment.activity->isActive()) return false;
    if (s.destination != Destination::project(projectId)) return false;
    if (!s.path.empty()) return false;
    const auto mode = s.projectModes.find(projectId);
    // A project without a mode of its own follows the default mode.
    if ((mode != s.projectModes.end() ? mode->second : defaultProjectMode()) != ProjectMode::board) return false;
    // The limit is exclusive: 119 seconds without input still counts as watching, 120 does not.
    // Without an input source the answer is false.
    return environment.input && environment.executor->now() - environment.input->lastInput() < idleLimit;
}

void AppModel::markBoardSeen(std::int64_t projectId) const
{
    spawn(executor(), state_->store->markAllBoardChangesSeen(projectId));
}

void AppModel::carryOverHiddenColumns(const ProjectDetail& project)
{
    const auto stored = hiddenColumnsMap();
    const auto entry = stored.find(project.id);
    if (entry == stored.end()) return;
    const auto stages = project.sortedStages();
    const auto kept = entry->second.pruned(stages);
    const bool serverKeepsList = !state_->isSample && project.hiddenStageIds.has_value();
    if (!HiddenColumns::shouldMigrate(serverKeepsList, project.boardSavedAt, kept)) return;
    // A send under way already carries a choice for this project; the stored set must not be
    // queued behind it and replace it.
    const auto outbox = state_->hiddenColumnsOutboxes.find(project.id);
    if (outbox != state_->hiddenColumnsOutboxes.end() && outbox->second.sending) return;
    std::vector<std::int64_t> ids;
    // Walking the sorted stages gives the ids in board order and takes only stages the project
    // still has.
    for (const auto& stage : stages)
        if (kept.stageIds.contains(stage.id)) ids.push_back(stage.id);
    setHiddenColumns(project, HiddenColumnsChange::replace(std::move(ids)));
}

} // namespace kestrove::app
