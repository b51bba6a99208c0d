/*
 * Ties the loading of a Task's commits to a content widget through a `KeyedTask` keyed by the
 * Task's id. A run goes through `loadTaskCommitsOnce`, which asks the store for a load when
 * `needsLoad` allows it; a new id from `setTaskId` becomes the key. The static checks read the
 * store's table and change nothing.
 */
#include "Kestrove/Inspector/TaskCommitsLoader.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QWidget>

namespace kestrove::app {

bool TaskCommitsLoader::hasCode(const WorkspaceStore* store, std::optional<std::int64_t> taskId)
{
    if (!store || !taskId) return false;
    const auto& table = store->taskCommits();
    const auto found = table.find(*taskId);
    // An entry in state `noCode` and no entry at all both give false.
    return found != table.end() && found->second.state != CodeState::noCode;
}

bool TaskCommitsLoader::needsLoad(const WorkspaceStore* store, std::optional<std::int64_t> taskId, bool always)
{
    if (!store || !taskId) return false;
    // Without `always`, an entry in any state is enough to skip the load.
    return always || !store->taskCommits().contains(*taskId);
}

Task<void> loadTaskCommitsOnce(std::shared_ptr<WorkspaceStore> store, std::optional<std::int64_t> taskId, bool always)
{
    if (!TaskCommitsLoader::needsLoad(store.get(), taskId, always)) co_return;
    co_await store->loadTaskCommits(*taskId);
}

TaskCommitsLoader::TaskCommitsLoader(AppModel& model, QWidget& content, std::optional<std::int64_t> taskId,
                                     bool always)
    : QObject(&content)
{
    setObjectName(QStringLiteral("taskCommitsLoader"));
    QPointer<AppModel> owner(&model);
    run_ = new KeyedTask<std::optional<std::int64_t>>(
        content, model.executor(), taskId, [owner, always](std::optional<std::int64_t> id) {
            // With the model gone the store is null, and `needsLoad` ends the run there.
            return loadTaskCommitsOnce(owner ? owner->store() : nullptr, id, always);
        });
    run_->setParent(this);
}

std::optional<std::int64_t> TaskCommitsLoader::taskId() const
{
    // `run_` is held as the base type; this cast must name the same key type the constructor used.
    return static_cast<KeyedTask<std::optional<std::int64_t>>*>(run_)->key();
}

void TaskCommitsLoader::setTaskId(std::optional<std::int64_t> taskId)
{
    static_cast<KeyedTask<std::optional<std::int64_t>>*>(run_)->setKey(taskId);
}

} // namespace kestrove::app
