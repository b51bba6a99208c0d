#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"

#include <QPointer>

#include <algorithm>

namespace kestrove::app {

namespace {

// The Project the server answers is the store's to keep; the send only needs to succeed.
Task<void> saveHiddenStages(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                            std::vector<std::int64_t> stageIds)
{
    co_await store->setHiddenStages(projectId, std::move(stageIds));
}

std::vector<std::int64_t> ascending(const HiddenColumns& columns)
{
    std::vector<std::int64_t> ids(columns.stageIds.begin(), columns.stageIds.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

constexpr std::string_view hiddenColumnsName = "hiddenColumns";

// One request at a time per Project: after each, the newest change made meanwhile goes next.
// Only a set the server accepted is remembered on this computer, and only for the person and
// company it was sent for: an answer arriving after a switch would land in another's choices.
Task<void> sendHiddenColumns(QPointer<AppModel> model, ProjectDetail project, HiddenColumns columns)
{
    std::optional<HiddenColumns> next = std::move(columns);
    while (next && model) {
        const auto ids = ascending(*next);
        const auto sentFor = model->scopedDefaultsKey(hiddenColumnsName);
        AppModel::Operation save = [store = model->store(), project, ids] {
            return saveHiddenStages(store, project.id, ids);
        };
        const bool saved = co_await model->perform(std::nullopt, std::move(save));
        if (!model) co_return;
        if (saved && model->scopedDefaultsKey(hiddenColumnsName) == sentFor) model->saveHiddenColumns(ids, project.id);
        next.reset();
        model->editHiddenColumnsOutboxes(
            [&](std::map<std::int64_t, HiddenColumnsOutbox>& outboxes) { next = outboxes[project.id].finish(); });
    }
}

} // namespace

void AppModel::setHiddenColumns(const ProjectDetail& project, HiddenColumnsChange change)
{
    const auto shown = hiddenColumns(project);
    HiddenColumns columns{{shown.begin(), shown.end()}};
    if (const auto* set = std::get_if<HiddenColumnsChange::Set>(&change.value)) {
        if (!set->hidden)
            columns.stageIds.erase(set->stageId);
        else if (columns.canHide(set->stageId, project.sortedStages()))
            columns.stageIds.insert(set->stageId);
    } else {
        const auto& ids = std::get<HiddenColumnsChange::Replace>(change.value).stageIds;
        columns.stageIds = {ids.begin(), ids.end()};
    }

    const bool serverBacked = !state_->isSample && project.hiddenStageIds.has_value();
    if (!serverBacked) {
        saveHiddenColumns(ascending(columns), project.id);
        return;
    }
    std::optional<HiddenColumns> sendNow;
    editHiddenColumnsOutboxes([&](std::map<std::int64_t, HiddenColumnsOutbox>& outboxes) {
        sendNow = outboxes[project.id].begin(columns);
    });
    if (sendNow) spawn(executor(), sendHiddenColumns(QPointer<AppModel>(this), project, std::move(*sendNow)));
}

} // namespace kestrove::app
