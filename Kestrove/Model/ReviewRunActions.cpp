/*
 * Applies review verdicts to the run on screen at once and lets the server catch up through a
 * chain of coroutines. Deciding or taking back a stop stores the changed session first, then
 * queues an action; when that action fails, a callback puts the stop back as it has to be. The
 * ledger is the state that session copies and queued actions share: it records what reached the
 * server, so a take-back can tell whether there is anything to undo. Reconciling reads the same
 * ledger to tell the run's own effects on the Inbox from changes made elsewhere.
 */
#include "Kestrove/Model/ReviewRunActions.h"

#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QLoggingCategory>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace kestrove::app {

// QtInfoMsg is the lowest level enabled by default, so the info lines below appear without extra
// logging rules.
Q_LOGGING_CATEGORY(reviewRunFinishCategory, "inc.tovra.kestrove.review-run-finish", QtInfoMsg)

const QLoggingCategory& reviewRunFinishLog() { return reviewRunFinishCategory(); }

namespace {

using Verdict = ReviewRunVerdict;
using Session = ReviewRunSession;
using LedgerRef = std::shared_ptr<ReviewRunLedger>;
using Action = std::function<Task<void>()>;

constexpr const char* toastSymbol = "circle.dashed";

// Without a store or a loaded inbox the set is empty, so a caller then finds no key waiting.
std::set<std::string> inboxKeys(const AppModel& model)
{
    std::set<std::string> keys;
    if (const auto& store = model.store())
        if (const auto inbox = store->inbox())
            for (const InboxItem& item : inbox->items) keys.insert(item.key);
    return keys;
}

// Dereferences the run unchecked, so callers must know that one is open. The copy still points to
// the same ledger, which keeps queued actions and later sessions of the run in step.
std::shared_ptr<Session> copyOf(const AppModel& model) { return std::make_shared<Session>(*model.reviewRun()); }

// Null when the store holds no details for the Task. The result points into the store's map, so
// use it before the next co_await, as the callers here do.
const TaskDetail* detailOf(const WorkspaceStore& store, std::int64_t taskId)
{
    const auto& details = store.taskDetails();
    const auto found = details.find(taskId);
    return found == details.end() ? nullptr : &found->second;
}

// ---- Server actions ----

Task<void> recordReviewNote(std::string note, LedgerRef ledger, std::string key, std::shared_ptr<WorkspaceStore> store,
                            std::int64_t taskId)
{
    if (note.empty()) co_return;
    if (const auto found = ledger->recordedNotes.find(key); found != ledger->recordedNotes.end() && found->second == note)
        co_return;
    co_await store->addHumanUpdate(taskId, HumanUpdateKind::progress, note);
    // Written after the await, so a failed update leaves no entry and the next try sends the note
    // again. If the note "ok" is recorded but the move after it fails, approving again with "ok"
    // skips the update and retries just the move.
    ledger->recordedNotes[key] = note;
}

// The note goes first: if recording it throws, the Task is not moved.
Task<void> moveReviewedTask(std::shared_ptr<WorkspaceStore> store, LedgerRef ledger, std::string key,
                            std::int64_t taskId, std::int64_t stageId, std::string note)
{
    co_await recordReviewNote(note, ledger, key, store, taskId);
    co_await store->moveTask(taskId, stageId, std::nullopt);
}

Task<void> approveReviewedReadiness(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string note)
{
    co_await store->approveReadiness(taskId, note.empty() ? std::nullopt : std::optional<std::string>(note));
}

Task<void> sendBackReviewedReadiness(std::shared_ptr<WorkspaceStore> store, LedgerRef ledger, std::string key,
                                     std::int64_t taskId, std::string note)
{
    const TaskDetail* detail = detailOf(*store, taskId);
    // Checked when the action runs, not when it is queued, so earlier steps have already had their
    // effect. Details that show no approval leave nothing to withdraw, and the note is recorded
    // instead; approved or unloaded details go on to the withdrawal.
    if (detail && detail->readinessStatus != ReadinessStatus::approved) {
        co_await recordReviewNote(note, ledger, key, store, taskId);
        co_return;
    }
    co_await store->withdrawReadiness(taskId, note);
}

Task<void> moveTaskBackToReview(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t stageId)
{
    co_await store->moveTask(taskId, stageId, std::nullopt);
}

Task<void> takeBackReadinessApproval(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    co_await store->withdrawReadiness(taskId, std::string(Copy::ReviewRun::approvalTakenBack));
}

Task<bool> runReviewVerdict(LedgerRef ledger, std::string key, Action action, Verdict verdict)
{
    // Marked before the await, because the Inbox can drop the item while the action is still
    // running, and reconcileReviewRun would otherwise count it as settled elsewhere.
    ledger->leaving.insert(key);
    bool failed = false;
    std::exception_ptr error;
    try {
        co_await action();
    } catch (...) {
        failed = true;
        error = std::current_exception();
    }
    // Once the verdict has failed, a later departure of this key is no longer the run's doing, so
    // the mark is removed. Rethrowing passes the failure on to the caller.
    if (failed) {
        ledger->leaving.erase(key);
        std::rethrow_exception(error);
    }
    ledger->landed[key] = verdict;
    co_return true;
}

Task<bool> runReviewTakeBack(LedgerRef ledger, std::string key, Verdict verdict, std::optional<Action> undo)
{
    const auto landed = ledger->landed.find(key);
    // By now the verdict's own step has finished, since it was queued earlier. If it failed,
    // landed has no entry, and the answer false means that nothing was undone.
    if (landed == ledger->landed.end() || landed->second != verdict) co_return false;
    if (undo) {
        // The ledger changes after the undo succeeds; if it throws, the verdict still counts as
        // landed and can be taken back again.
        co_await (*undo)();
        ledger->leaving.erase(key);
        ledger->landed.erase(key);
        co_return true;
    }
    // Stays leaving: the item does not come back, and its stop must not settle.
    ledger->landed.erase(key);
    co_return true;
}

using Success = std::function<void(AppModel&, bool)>;
using Failure = std::function<void(AppModel&)>;

Task<void> reviewRunQueueStep(std::optional<TaskHandle<void>> previous, QPointer<AppModel> model,
                              std::function<Task<bool>()> action, LedgerRef ledger, Success success, Failure failure)
{
    // The previous step is awaited for order alone. Its exception is swallowed so that one failed
    // action does not hold up those behind it.
    if (previous) {
        try {
            co_await *previous;
        } catch (...) {
        }
    }
    if (!model) co_return;
    auto answer = std::make_shared<bool>(false);
    // Two results come back: succeeded tells whether the action ran without failing, and answer
    // carries the bool it returned. A take-back with nothing to undo succeeds with the answer
    // false. The model is checked again afterwards, because it can be destroyed while this
    // coroutine is suspended.
    const bool succeeded = co_await model->performForReviewRun(std::nullopt, std::move(action), answer);
    if (!model) co_return;
    const auto& run = model->reviewRun();
    // Compares ledger identity, not contents: if the user left the run or started another
    // meanwhile, the server action stands but its callback is dropped.
    if (!run || run->ledger != ledger) co_return;
    if (succeeded) {
        if (success) success(*model, *answer);
    } else if (failure) {
        failure(*model);
    }
}

void queue(AppModel& model, std::function<Task<bool>()> action, LedgerRef ledger, Success success, Failure failure)
{
    auto step = reviewRunQueueStep(model.reviewRunQueue(), QPointer<AppModel>(&model), std::move(action),
                                   std::move(ledger), std::move(success), std::move(failure));
    // The new handle becomes the tail that the next call awaits. With A, B and C queued in turn, B
    // waits for A and C for B.
    model.reviewRunQueue() = spawn(model.executor(), std::move(step));
}

void reviewRunVerdictFailed(AppModel& model, const std::string& key, const std::string& note)
{
    auto session = copyOf(model);
    auto& typed = session->notes[key];
    // The verdict erased the note from the session, so it is put back here, unless the user has
    // typed a new one on that stop since.
    if (typed.empty()) typed = note;
    session->wentBack = true;
    ++session->returns;
    session->finish.stop();
    session->run.reopen(key);
    model.setReviewRun(std::move(session));
}

void reviewRunTakeBackFailed(AppModel& model, const ReviewRunStop& before)
{
    auto session = copyOf(model);
    session->wentBack = false;
    session->run.restore(before);
    model.setReviewRun(std::move(session));
}

void stillLoading(AppModel& model, const std::string& identifier)
{
    model.showToast(Copy::ReviewRun::stillLoading(identifier), Tone::neutral, std::string(toastSymbol));
}

} // namespace

// ---- Session ----

void startReviewRunInOrder(AppModel& model, std::vector<InboxItem> items)
{
    if (items.empty()) return;
    model.navigate(Destination::decisions());
    // Stops if the navigation did not end at the Decisions view, so no run opens behind another
    // screen.
    if (!(model.destination() == Destination::decisions())) return;
    std::vector<ReviewRun::Item> taken;
    taken.reserve(items.size());
    for (const InboxItem& item : items) taken.push_back({item.key, item.kind});
    model.setReviewRun(std::make_shared<Session>(ReviewRun(taken), items));
}

std::int64_t reviewRunStillWaits(const AppModel& model, const ReviewRun& run)
{
    const std::int64_t total = model.store() ? model.store()->inboxCount() : 0;
    return run.stillWaiting(total, inboxKeys(model));
}

void finishReviewRunIfDone(Session& session, std::string_view reason, const AppModel& model)
{
    // Call this after the change that may close the last stop and before setReviewRun, because it
    // starts the finish on the given session itself.
    if (!session.run.isFinished()) return;
    const bool animates = model.flapMotion() && !reducesMotion();
    const bool plays = session.finish.start(session.run, model.wallClock()->now(), animates,
                                            reviewRunStillWaits(model, session.run));
    // The reason is printed with an explicit length because a string_view need not end in a null
    // character.
    qCInfo(reviewRunFinishCategory, "end by %.*s: plays=%s animates=%s settled=%lld", int(reason.size()),
           reason.data(), plays ? "true" : "false", animates ? "true" : "false",
           static_cast<long long>(session.run.decidedCount()));
}

void skipReviewRunStop(AppModel& model)
{
    if (!model.reviewRun() || model.reviewRun()->run.isFinished()) return;
    auto session = copyOf(model);
    session->wentBack = false;
    session->noteNeeded.reset();
    session->run.skip();
    finishReviewRunIfDone(*session, "skip", model);
    model.setReviewRun(std::move(session));
}

void leaveReviewRun(AppModel& model)
{
    if (!model.reviewRun()) return;
    // Read before the run is cleared, since the stop is part of the session being dropped.
    const auto current = model.reviewRun()->run.current();
    model.setReviewRun(nullptr);
    if (current && inboxKeys(model).contains(current->key)) model.setFocusedInboxKey(current->key);
}

void openReviewRunTask(AppModel& model)
{
    const auto& session = model.reviewRun();
    if (!session) return;
    if (const InboxItem* item = session->currentItem(); item && item->task) model.openTask(item->task->id);
}

void reconcileReviewRun(AppModel& model, const std::set<std::string>& left, const std::set<std::string>& arrived)
{
    if (!model.reviewRun()) return;
    auto session = copyOf(model);
    const bool hadOpen = !session->run.isFinished();
    std::set<std::string> settledElsewhere;
    // Keys the run itself is settling are left out. If A and B left and A is in leaving, only B is
    // settled here.
    for (const std::string& key : left)
        if (!session->ledger->leaving.contains(key)) settledElsewhere.insert(key);
    const ReviewRun before = session->run;
    session->run.settle(settledElsewhere);
    session->run.bringBack(arrived);
    // With nothing changed in the run the copy is discarded, and the model keeps its session.
    if (session->run == before) return;
    session->wentBack = false;
    const auto& own = model.settledInboxKeys();
    const bool ownControls = std::ranges::any_of(left, [&own](const std::string& key) { return own.contains(key); });
    // The finish starts here only when the run was still open before this change and at least one
    // departed key is in settledInboxKeys; a run closed by other departures ends without it.
    if (hadOpen && ownControls) finishReviewRunIfDone(*session, "own controls", model);
    if (!hadOpen && !arrived.empty()) session->finish.reset();
    model.setReviewRun(std::move(session));
}

bool interruptReviewRunFinish(AppModel& model)
{
    if (!model.reviewRun() || !model.reviewRun()->finish.isPlaying()) return false;
    qCInfo(reviewRunFinishCategory, "interrupted");
    auto session = copyOf(model);
    session->finish.stop();
    model.setReviewRun(std::move(session));
    return true;
}

void endReviewRunFinish(AppModel& model, platform::Instant startedAt)
{
    if (!model.reviewRun()) return;
    auto session = copyOf(model);
    // When no playing with this start time is stopped, the copy is dropped and nothing is stored.
    if (!session->finish.stop(startedAt)) return;
    model.setReviewRun(std::move(session));
}

// ---- Verdicts ----

bool decideReviewRunStop(AppModel& model, bool sendBack)
{
    const Verdict verdict = sendBack ? Verdict::sentBack : Verdict::approved;
    const auto& current = model.reviewRun();
    if (!current) return false;
    const auto stop = current->run.current();
    if (!stop || !ReviewRun::coversKind(stop->kind)) return false;
    const InboxItem* item = current->item(stop->key);
    if (!item || !item->task) return false;
    // Copied out because item points into the current session, which is replaced below, and the
    // queued action outlives this call.
    const std::int64_t taskId = item->task->id;
    const std::string identifier = item->task->identifier;
    const std::string key = stop->key;
    std::string note;
    if (const auto found = current->notes.find(key); found != current->notes.end())
        note = platform::trimmed(found->second);

    // The note was trimmed, so one made of spaces counts as empty. The stop stays open, nothing is
    // queued, and noteNeeded marks where a note is missing; an approval may go without one.
    if (sendBack && note.empty()) {
        auto session = copyOf(model);
        session->noteNeeded = key;
        model.setReviewRun(std::move(session));
        return false;
    }

    const auto store = model.store();
    if (!store) return false;
    const LedgerRef ledger = current->ledger;
    Action action;
    if (stop->kind == InboxKind::review) {
        const TaskDetail* task = detailOf(*store, taskId);
        const ProjectDetail* project = task ? store->projectDetail(*task) : nullptr;
        const auto target =
            project ? project->firstStage(sendBack ? StageCategory::inProgress : StageCategory::complete) : std::nullopt;
        // Empty when the Task's details or its project are not loaded, or the project has no stage
        // of the wanted category. Past this check both task and project are non-null, which the
        // lines below rely on.
        if (!target) {
            stillLoading(model, identifier);
            return false;
        }
        // An existing entry is kept, so deciding the same stop again cannot overwrite the stage to
        // return to. A Task standing in review stage 7 stores 7; one standing elsewhere stores the
        // project's first review stage, if there is one.
        if (!ledger->reviewStages.contains(key)) {
            if (task->stage.category == StageCategory::review)
                ledger->reviewStages[key] = task->stage.id;
            else if (const auto review = project->firstStage(StageCategory::review))
                ledger->reviewStages[key] = review->id;
        }
        // Captures by value, and the function called takes its arguments by value, so the
        // coroutine owns all it needs after this call returns.
        action = [store, ledger, key, taskId, stageId = target->id, note] {
            return moveReviewedTask(store, ledger, key, taskId, stageId, note);
        };
    } else if (sendBack) {
        action = [store, ledger, key, taskId, note] { return sendBackReviewedReadiness(store, ledger, key, taskId, note); };
    } else {
        action = [store, taskId, note] { return approveReviewedReadiness(store, taskId, note); };
    }

    // The run moves on before the server answers, so the user can decide the next stop without
    // waiting.
    auto session = copyOf(model);
    session->notes.erase(key);
    session->noteNeeded.reset();
    session->wentBack = false;
    session->run.decide(verdict);
    finishReviewRunIfDone(*session, "verdict", model);
    model.setReviewRun(std::move(session));

    // No success callback is needed, as the session already shows the verdict. The failure
    // callback carries the note, which was erased above.
    queue(
        model, [ledger, key, action, verdict] { return runReviewVerdict(ledger, key, action, verdict); }, ledger,
        nullptr, [key, note](AppModel& owner) { reviewRunVerdictFailed(owner, key, note); });
    return true;
}

void takeBackReviewRunStop(AppModel& model)
{
    if (!model.reviewRun()) return;
    auto session = copyOf(model);
    const auto before = session->run.undo();
    if (!before) {
        model.showToast(std::string(Copy::ReviewRun::nothingToTakeBack), Tone::neutral, std::string(toastSymbol));
        return;
    }
    session->noteNeeded.reset();
    session->wentBack = true;
    session->finish.stop();
    const LedgerRef ledger = session->ledger;
    const InboxItem* item = session->item(before->key);
    // Copied before the session is moved into the model.
    const std::optional<TaskReference> task = item ? item->task : std::nullopt;
    model.setReviewRun(std::move(session));
    // A stop that was skipped has no verdict, so stepping back to it needs no server action.
    if (!before->verdict || !task) return;

    const Verdict verdict = *before->verdict;
    const auto store = model.store();
    std::optional<Action> undo;
    std::optional<std::string> message;
    if (before->kind == InboxKind::review) {
        const auto stage = ledger->reviewStages.find(before->key);
        if (stage == ledger->reviewStages.end() || !store) return;
        undo = [store, taskId = task->id, stageId = stage->second] {
            return moveTaskBackToReview(store, taskId, stageId);
        };
        message = Copy::Settle::waitsOnYouAgain(task->identifier);
    } else if (verdict == Verdict::approved) {
        if (!store) return;
        undo = [store, taskId = task->id] { return takeBackReadinessApproval(store, taskId); };
        message = Copy::ReviewRun::revoked(task->identifier);
    } else {
        // For a readiness item that was sent back, undo stays empty: the queued step just clears
        // the landed verdict, and the approval is not restored.
        message = Copy::ReviewRun::reopened(task->identifier);
    }
    // Queued behind the verdict it reverses, even if that one is still on its way. Should the
    // verdict be refused, this step answers false and shows no toast; should the undo itself fail,
    // the stop is restored to its state before the take-back.
    queue(
        model, [ledger, key = before->key, verdict, undo] { return runReviewTakeBack(ledger, key, verdict, undo); },
        ledger,
        [message](AppModel& owner, bool applied) {
            if (applied && message) owner.showToast(*message, Tone::neutral, std::string(toastSymbol));
        },
        [stop = *before](AppModel& owner) { reviewRunTakeBackFailed(owner, stop); });
}

} // namespace kestrove::app
