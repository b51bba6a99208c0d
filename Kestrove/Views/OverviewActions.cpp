/*
 * Runs a Project update or a preview link request as an operation of the app model's perform. The
 * public functions take a guarded model pointer and a shared store at the call, then either spawn
 * the coroutine on the model's executor or hand it back to be awaited. Each run ends quietly when
 * the model or store is missing. A preview opens its link only after perform has reported success.
 */
#include "Kestrove/Views/OverviewActions.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPointer>

namespace kestrove::app {

namespace {

// The answered Project the server returns is kept by the store; the panels do not use it.
Task<void> updateProjectDropping(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, ProjectChanges changes)
{
    // Awaiting without returning the Project turns the call into the Task<void> that an operation
    // must give.
    co_await store->updateProject(projectId, std::move(changes));
}

Task<void> runProjectAnswer(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                            ProjectChanges changes)
{
    if (!model || !store) co_return;
    // Named before the await: GCC 12 may destroy a temporary closure of an awaited call twice.
    AppModel::Operation operation = [store, projectId, changes]() -> Task<void> {
        // Passes a copy of the captured changes, so the closure keeps its own and can be run
        // again.
        return updateProjectDropping(store, projectId, changes);
    };
    co_await model->perform(std::nullopt, std::move(operation));
}

Task<void> fetchPreviewLink(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                            std::optional<std::int64_t> taskId, std::shared_ptr<std::optional<std::string>> link)
{
    ConcoursePreviewLink preview = co_await store->concoursePreviewLink(projectId, taskId);
    // An answer without an address is no link.
    if (!preview.url.text.empty()) *link = preview.url.text;
}

Task<void> runConcoursePreview(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                               std::optional<std::int64_t> taskId)
{
    if (!model || !store) co_return;
    // The operation returns nothing, so the link comes back through this shared slot, which the
    // closure and this coroutine both own.
    auto link = std::make_shared<std::optional<std::string>>();
    AppModel::Operation operation = [store, projectId, taskId, link]() -> Task<void> {
        return fetchPreviewLink(store, projectId, taskId, link);
    };
    const bool fetched = co_await model->perform(std::nullopt, std::move(operation));
    // The model may have been destroyed during the await, so it is checked again before the toast
    // below can use it. An empty slot after a successful fetch ends here without a message.
    if (!fetched || !model || !*link) co_return;
    if (!openLink(**link)) model->showToast(std::string(Copy::Concourse::SeeIt::browserFailed), Tone::error);
}

} // namespace

void openConcoursePreview(AppModel& model, std::int64_t projectId, std::optional<std::int64_t> taskId)
{
    spawn(model.executor(), runConcoursePreview(QPointer<AppModel>(&model), model.store(), projectId, taskId));
}

Task<void> concoursePreview(AppModel& model, std::int64_t projectId, std::optional<std::int64_t> taskId)
{
    return runConcoursePreview(QPointer<AppModel>(&model), model.store(), projectId, taskId);
}

void answerProject(AppModel& model, std::int64_t projectId, const ProjectChanges& changes)
{
    // The changes are copied into the coroutine's by-value parameter, so the caller's reference
    // need not outlive this call.
    spawn(model.executor(), runProjectAnswer(QPointer<AppModel>(&model), model.store(), projectId, changes));
}

} // namespace kestrove::app
