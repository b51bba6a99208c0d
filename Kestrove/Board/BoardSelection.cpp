/*
 * Turns clicks, drags and hold-notice actions into selection changes, moves and opened Tasks. The
 * click and drag functions decide from the values handed in, while the hold functions write the
 * shared BoardSession and call notify after each change so the view can redraw. A hold action
 * awaits the model's approval, starts a move that runs on by itself, or opens the Task.
 */
#include "Kestrove/Board/BoardSelection.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyBoardMenus.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>

namespace kestrove::app {
namespace {

// The result points into `tasks`, so it lasts only while that vector lives unchanged.
const TaskSummary* findBoardTask(const std::vector<TaskSummary>& tasks, std::int64_t id)
{
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const TaskSummary& task) { return task.id == id; });
    return found == tasks.end() ? nullptr : &*found;
}

const std::vector<TaskSummary>* storedProjectTasks(const WorkspaceStore* store, std::int64_t projectId)
{
    if (!store) return nullptr;
    const auto& lists = store->taskLists();
    const auto found = lists.find(projectId);
    return found == lists.end() ? nullptr : &found->second;
}

} // namespace

std::optional<std::int64_t> clickCard(CardSelection& selection, std::int64_t taskId, CardClickKeys keys,
                                      const std::vector<std::int64_t>& columnIds)
{
    // Command is tested first, so Command and Shift together toggle one card and extend nothing.
    if (keys.command) {
        selection.toggle(taskId);
        return std::nullopt;
    }
    if (keys.shift) {
        selection.extend(taskId, columnIds);
        return std::nullopt;
    }
    selection.clear();
    return taskId;
}

BoardDragStart boardDragStart(std::int64_t taskId, const std::vector<std::int64_t>& selectedInBoardOrder)
{
    // With 4, 7 and 9 selected, a drag from 7 carries all three and keeps the selection; a drag
    // from 5 carries only 5 and tells the caller to clear the selection.
    if (std::find(selectedInBoardOrder.begin(), selectedInBoardOrder.end(), taskId) != selectedInBoardOrder.end())
        return {selectedInBoardOrder, false};
    return {{taskId}, true};
}

bool offersDeselectAll(const CardSelection& selection, bool commandBarPresented)
{
    return !selection.isEmpty() && !commandBarPresented;
}

Task<void> performHoldAction(BoardHoldContext context, HoldNotice notice, HoldNotice::Action action)
{
    // The coroutine holds its own `context`, so the session outlives the await below even when the
    // view has gone.
    auto& session = *context.moves.session;
    switch (action) {
    case HoldNotice::Action::approveReadiness: {
        const TaskSummary* card = findBoardTask(context.tasks, notice.taskId);
        if (!card) co_return;
        if (!context.moves.model) co_return;
        TaskSummary task = *card;
        // Built before the await: GCC 12 mishandles temporaries inside co_await.
        auto approving = context.moves.model->approveReadiness(notice, std::move(task));
        std::optional<HoldNotice> next = co_await std::move(approving);
        // An empty result takes the notice away; otherwise the new notice replaces it.
        session.state.hold = std::move(next);
        session.notify();
        co_return;
    }
    case HoldNotice::Action::move: {
        // Cleared before the card is looked up, so the notice goes away even when no card is
        // found.
        session.state.hold.reset();
        session.notify();
        // The store's current list is asked first; the board's copy, taken when the action
        // started, serves when the store has no such list or Task.
        const auto* stored = storedProjectTasks(context.moves.store.get(), context.moves.project->id);
        const TaskSummary* card = stored ? findBoardTask(*stored, notice.taskId) : nullptr;
        if (!card) card = findBoardTask(context.tasks, notice.taskId);
        if (!card) co_return;
        startBoardMove(context.moves, moveCard(context.moves, *card, notice.target, notice.place));
        co_return;
    }
    case HoldNotice::Action::openTask:
        session.state.hold.reset();
        session.notify();
        if (context.moves.model) context.moves.model->openTask(notice.taskId);
        co_return;
    }
}

void openPrerequisite(AppModel& model, const std::string& identifier, const std::vector<TaskSummary>& boardTasks,
                      const std::vector<TaskSummary>* storeTasks)
{
    const auto named = [&](const std::vector<TaskSummary>& tasks) -> const TaskSummary* {
        const auto found = std::find_if(tasks.begin(), tasks.end(),
                                        [&](const TaskSummary& task) { return task.identifier == identifier; });
        return found == tasks.end() ? nullptr : &*found;
    };
    const TaskSummary* task = named(boardTasks);
    if (!task && storeTasks) task = named(*storeTasks);
    if (task) {
        model.openTask(task->id);
        return;
    }
    model.showToast(Copy::BoardMenus::notInThisView(identifier), Tone::neutral, "circle.dashed");
}

void dismissHold(BoardSession& session, const std::string& noticeId)
{
    // A late dismissal of a notice that another has replaced changes nothing and causes no redraw.
    if (!session.state.hold || session.state.hold->id != noticeId) return;
    session.state.hold.reset();
    session.notify();
}

} // namespace kestrove::app
