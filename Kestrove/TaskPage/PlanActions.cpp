/*
 * Each public function packs its ids and texts into a lambda that makes one store call, and
 * startPlanAction binds that lambda to the store held at that moment. The bound operation is
 * spawned as runPlanAction, which hands it to one of two AppModel wrappers, waits, and passes the
 * outcome to the caller's callback. raiseBlocker takes a shorter path: it goes through the model's
 * own method and builds no operation here. Nothing is kept between calls, so two requests share
 * only the model and its store.
 */
#include "Kestrove/TaskPage/PlanActions.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPointer>

#include <optional>

namespace kestrove::app::PlanActions {

namespace {

// Picks the AppModel method that runs the operation. Checklist steps use retryable; prerequisites,
// overrides and resolving a Blocker use perform.
enum class PlanWrapper { perform, retryable };

// The store's answer is kept by the store; the section only hears success or failure.
template <class T>
Task<void> planDiscarded(Task<T> task)
{
    // The task was taken by value, so this coroutine's frame owns it until it has finished.
    co_await std::move(task);
}

// The parameters are values, not references, because the coroutine goes on after the function that
// spawned it has returned.
Task<void> runPlanAction(QPointer<AppModel> model, PlanWrapper wrapper, std::optional<std::string> successMessage,
                         AppModel::Operation operation, Finished finished)
{
    // The model may be destroyed before this body runs; the QPointer is then null and the
    // coroutine ends without calling `finished`.
    if (!model) co_return;
    bool succeeded = false;
    if (wrapper == PlanWrapper::retryable)
        succeeded = co_await model->performRetryable(std::move(successMessage), std::move(operation));
    else
        succeeded = co_await model->perform(std::move(successMessage), std::move(operation));
    // The model is not touched after the wait, only the callback, which may be empty.
    if (finished) finished(succeeded);
}

// `call` makes the store operation on the store held now; a retry makes it again.
template <class Call>
void startPlanAction(AppModel& model, PlanWrapper wrapper, std::optional<std::string> successMessage, Call call,
                     Finished finished = {})
{
    // With no store nothing is spawned and `finished` is never called, so a caller must not count
    // on an answer to every request.
    auto store = model.store();
    if (!store) return;
    AppModel::Operation operation = [store, call = std::move(call)]() -> Task<void> {
        // An Operation returns Task<void>, while store calls may return a record; the wrapper
        // drops that result so that one path serves them all.
        return planDiscarded(call(*store));
    };
    spawn(model.executor(), runPlanAction(QPointer<AppModel>(&model), wrapper, std::move(successMessage),
                                          std::move(operation), std::move(finished)));
}

// Same shape as runPlanAction, but the model's method makes the store call, so neither a wrapper
// nor a success message is chosen here.
Task<void> runRaisePlanBlocker(QPointer<AppModel> model, std::int64_t taskId, std::string description,
                               Finished finished)
{
    if (!model) co_return;
    const bool succeeded = co_await model->raiseBlocker(taskId, std::move(description));
    if (finished) finished(succeeded);
}

} // namespace

void setStepDone(AppModel& model, std::int64_t taskId, std::int64_t stepId, bool done)
{
    startPlanAction(model, PlanWrapper::retryable, std::nullopt, [taskId, stepId, done](WorkspaceStore& store) {
        return store.setChecklistStepDone(taskId, stepId, done);
    });
}

void removeStep(AppModel& model, std::int64_t taskId, std::int64_t stepId)
{
    startPlanAction(model, PlanWrapper::retryable, std::nullopt, [taskId, stepId](WorkspaceStore& store) {
        return store.removeChecklistStep(taskId, stepId);
    });
}

void addStep(AppModel& model, std::int64_t taskId, std::string title)
{
    startPlanAction(model, PlanWrapper::retryable, std::nullopt,
                    [taskId, title = std::move(title)](WorkspaceStore& store) {
                        // The captured title is passed on and not moved out, so the lambda can run
                        // again: a retry after a failure sends the same title as the first try.
                        return store.addChecklistStep(taskId, title);
                    });
}

void addPrerequisite(AppModel& model, std::int64_t taskId, std::string identifier)
{
    startPlanAction(model, PlanWrapper::perform, std::string(Copy::Plan::prerequisiteAdded),
                    [taskId, identifier = std::move(identifier)](WorkspaceStore& store) {
                        return store.addPrerequisite(taskId, identifier);
                    });
}

void removePrerequisite(AppModel& model, std::int64_t taskId, std::int64_t dependencyId)
{
    startPlanAction(model, PlanWrapper::perform, std::nullopt, [taskId, dependencyId](WorkspaceStore& store) {
        return store.removeDependency(taskId, dependencyId);
    });
}

void overridePrerequisite(AppModel& model, std::int64_t taskId, std::int64_t dependencyId, std::string reason,
                          Finished finished)
{
    startPlanAction(
        model, PlanWrapper::perform, std::string(Copy::Plan::overrideRecorded),
        [taskId, dependencyId, reason = std::move(reason)](WorkspaceStore& store) {
            return store.overrideDependency(taskId, dependencyId, reason);
        },
        std::move(finished));
}

void raiseBlocker(AppModel& model, std::int64_t taskId, std::string description, Finished finished)
{
    // No check for a store comes first here, unlike in startPlanAction; `finished` gets whatever
    // the model's method answers.
    spawn(model.executor(),
          runRaisePlanBlocker(QPointer<AppModel>(&model), taskId, std::move(description), std::move(finished)));
}

void resolveBlocker(AppModel& model, std::int64_t taskId, std::int64_t blockerId, std::string resolution,
                    Finished finished)
{
    startPlanAction(
        model, PlanWrapper::perform, std::string(Copy::Plan::blockerResolved),
        [taskId, blockerId, resolution = std::move(resolution)](WorkspaceStore& store) {
            return store.resolveBlocker(taskId, blockerId, resolution);
        },
        std::move(finished));
}

} // namespace kestrove::app::PlanActions
