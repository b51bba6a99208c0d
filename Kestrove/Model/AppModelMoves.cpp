/*
 * Moves tasks between stages and turns a refusal into a HoldNotice, which the caller gets back to
 * show. An empty result means there is no notice to show. Approving readiness starts from such a
 * notice and returns the same one, a follow-up offering the move, or none. For moves that answer
 * an inbox item, the item's key is marked settled before sending and released again when the move
 * is cancelled or refused. The model is held by QPointer, and the store by shared pointer, across
 * the waits.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/HoldNotice.h"
#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Copy/CopyHolds.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreInbox.h"
#include "Platform/Uuid.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kestrove::app {

namespace {

// The window the user is looking at hears the notice; with none active, any shown one.
void announceHoldNotice(const HoldNotice& notice)
{
    // If no window is active or visible, announce is called with a null context.
    QWidget* context = QApplication::activeWindow();
    if (!context) {
        for (auto* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                context = window;
                break;
            }
    }
    announce(context, QString::fromStdString(notice.spoken()));
}

// Takes back the early marking done by movingTask; a move that did not come from the inbox has no
// key and nothing to undo.
void unsettleInboxKey(AppModel& model, const std::optional<std::string>& key)
{
    if (!key) return;
    model.editSettledInboxKeys([&key](std::set<std::string>& keys) { keys.erase(*key); });
}

// The approval alone, with no scope; the Task record it answers is kept by the store.
Task<void> approvingTaskReadiness(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    auto approving = store->approveReadiness(taskId, std::nullopt);
    co_await std::move(approving);
}

// The result is the notice to show next: the old one if approval failed, none if the target is a
// Ready column, otherwise a new one whose action is the move itself.
Task<std::optional<HoldNotice>> approvingReadiness(QPointer<AppModel> model, HoldNotice notice, TaskSummary task)
{
    auto store = model->store();
    const std::int64_t taskId = notice.taskId;
    AppModel::Operation approval = [store, taskId] { return approvingTaskReadiness(store, taskId); };
    // Built before the await: GCC 12 mishandles temporaries inside co_await.
    auto approving = model->perform(std::string(Copy::Holds::approvedToast), std::move(approval));
    const bool approved = co_await std::move(approving);
    // Also taken when the model is gone, since the steps below need it.
    if (!approved || !model) co_return notice;
    if (notice.target.category == StageCategory::ready) {
        // Approval is all a Ready column asks; only the asked place is left to send.
        if (notice.place) {
            // Copied out of the notice so that the operation has its own value.
            const TaskPlace place = *notice.place;
            AppModel::Operation placing = [store, taskId, place] { return store->placeTask(taskId, place); };
            auto performing = model->perform(std::nullopt, std::move(placing));
            co_await std::move(performing);
        }
        co_return std::nullopt;
    }
    HoldNotice next;
    // A fresh id makes this a notice of its own instead of an update of the refused one.
    next.id = platform::makeUuid();
    next.taskId = task.id;
    next.identifier = task.identifier;
    next.target = notice.target;
    // Carried over so that the follow-up move can still use the place first asked for.
    next.place = notice.place;
    next.tone = Tone::positive;
    next.symbol = "checkmark.circle";
    next.heading = std::string(Copy::Holds::approvedHeading);
    next.title = std::string(Copy::Holds::approvedTitle);
    next.detail = Copy::Holds::approvedDetail(task.identifier, notice.target.name);
    next.action = HoldNotice::Action::move;
    next.actionLabel = Copy::Holds::moveTo(notice.target.name);
    co_return next;
}

Task<void> sendingMove(std::shared_ptr<WorkspaceStore> store, std::optional<std::string> inboxKey,
                       std::int64_t taskId, std::int64_t stageId, std::optional<TaskPlace> place)
{
    // The move is not awaited here but handed to answerInboxItem, which ties it to the inbox key;
    // the key may be absent.
    auto moving = store->moveTask(taskId, stageId, place);
    auto answering = store->answerInboxItem<TaskDetail>(std::move(inboxKey), std::move(moving));
    co_await std::move(answering);
}

// Sends first and sorts the outcome afterwards. Success and unexpected failures end in a toast, a
// refusal becomes a notice, and cancellation is passed on to the caller.
Task<std::optional<HoldNotice>> movingTask(QPointer<AppModel> model, TaskSummary task, Stage target,
                                           std::optional<ProjectDetail> project, std::optional<TaskPlace> place,
                                           std::optional<std::string> successMessage,
                                           std::optional<std::string> inboxKey)
{
    auto store = model->store();
    // Asked before sending, because it must record what this computer believed beforehand; the
    // answer is needed for travelledBack below.
    const bool allowedLocally = !store->moveRefusal(task.id, target.id);
    if (inboxKey) {
        // An answer for this item is already on its way. A second one is dropped before the
        // settled keys are touched, so the first keeps control of them.
        if (store->isSendingInboxAnswer(*inboxKey)) co_return std::nullopt;
        // Marked before the wait, so the item counts as settled while the request travels.
        model->editSettledInboxKeys([&inboxKey](std::set<std::string>& keys) { keys.insert(*inboxKey); });
    }
    // The failure is carried out of the handler so that one check of the model covers success and
    // failure alike before either uses it.
    std::exception_ptr failure;
    try {
        auto sending = sendingMove(store, inboxKey, task.id, target.id, place);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!model) co_return std::nullopt;
    if (!failure) {
        model->showToast(successMessage ? *successMessage : Copy::Moves::movedTo(task.identifier, target.name),
                         Tone::positive, "checkmark.circle");
        co_return std::nullopt;
    }
    try {
        // Thrown again only to sort it by type. The specific handlers must stay ahead of the
        // general ones, which would otherwise catch refusals and cancellations too.
        std::rethrow_exception(failure);
    } catch (const Cancelled&) {
        // A move given up on its way answered nothing.
        unsettleInboxKey(*model, inboxKey);
        throw;
    } catch (const WorkspaceError& error) {
        // The store's refusal leaves the item unanswered; any other failure keeps it hidden.
        unsettleInboxKey(*model, inboxKey);
        // An ended session says nothing about this move, so it is shown as a general error and not
        // as a hold.
        if (error.kind() == WorkspaceError::Case::sessionEnded) {
            model->showError(error);
            co_return std::nullopt;
        }
        HoldNotice notice = HoldNotice::forRefusal(error, task, target, place, model->isOwnerOrLead(task, project));
        // True when the local check had no objection but the move was still refused: the refusal
        // came as a surprise. If the local check had already objected, it is false.
        notice.travelledBack = allowedLocally;
        announceHoldNotice(notice);
        co_return notice;
    } catch (const std::exception& error) {
        // The key stays settled here, unlike in the two handlers above.
        model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
    } catch (...) {
        model->showToast("The operation could not be completed.", Tone::error, "exclamationmark.octagon");
    }
    co_return std::nullopt;
}

} // namespace

bool AppModel::isOwnerOrLead(const TaskSummary& task, const std::optional<ProjectDetail>& project) const
{
    const auto& store = this->store();
    // The account must be known before its id can be compared; without one, only the role in the
    // project counts.
    if (store && store->account() && store->account()->id == task.primaryOwner.id) return true;
    // With no project given, a user who does not own the task gets false.
    return project && project->isLeadOrAdmin();
}

Task<std::optional<HoldNotice>> AppModel::approveReadiness(HoldNotice notice, TaskSummary task)
{
    return approvingReadiness(QPointer<AppModel>(this), std::move(notice), std::move(task));
}

Task<std::optional<HoldNotice>> AppModel::moveTask(TaskSummary task, Stage target, std::optional<ProjectDetail> project,
                                                   std::optional<TaskPlace> place,
                                                   std::optional<std::string> successMessage,
                                                   std::optional<std::string> inboxKey)
{
    // The arguments are moved into the coroutine, which owns them across its waits; the caller's
    // objects need not outlive this call.
    return movingTask(QPointer<AppModel>(this), std::move(task), std::move(target), std::move(project), place,
                      std::move(successMessage), std::move(inboxKey));
}

} // namespace kestrove::app
