#include "Kestrove/Dashboard/ProjectAnswer.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QPointer>

namespace kestrove::app {

namespace {

// The answered Project the server returns is kept by the store; the panels do not use it.
Task<void> updateProjectDropping(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, ProjectChanges changes)
{
    co_await store->updateProject(projectId, std::move(changes));
}

Task<void> runProjectAnswer(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                            ProjectChanges changes)
{
    if (!model || !store) co_return;
    // Named before the await: GCC 12 may destroy a temporary closure of an awaited call twice.
    AppModel::Operation operation = [store, projectId, changes]() -> Task<void> {
        return updateProjectDropping(store, projectId, changes);
    };
    co_await model->perform(std::nullopt, std::move(operation));
}

} // namespace

void answerProject(AppModel& model, std::int64_t projectId, const ProjectChanges& changes)
{
    spawn(model.executor(), runProjectAnswer(QPointer<AppModel>(&model), model.store(), projectId, changes));
}

} // namespace kestrove::app
