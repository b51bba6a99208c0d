#include "Kestrove/Shell/StoreReactions.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove::app {
namespace {

std::optional<std::int64_t> companyIdOf(const WorkspaceStore& store)
{
    const auto& company = store.currentCompany();
    return company ? std::optional<std::int64_t>(company->id) : std::nullopt;
}

} // namespace

StoreReactions::StoreReactions(AppModel& model) : QObject(&model), model_(&model)
{
    follow(model.store());
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::store && model_ && model_->store() != store_) follow(model_->store());
    });
}

StoreReactions::~StoreReactions()
{
    unfollow();
}

void StoreReactions::unfollow()
{
    if (store_) store_->observation().removeListener(listener_);
    store_.reset();
}

void StoreReactions::follow(std::shared_ptr<WorkspaceStore> store)
{
    unfollow();
    store_ = std::move(store);
    if (!store_) return;
    // Only changes count, not what the store holds when it is first seen.
    signedOut_ = store_->connection().isSignedOut();
    companyId_ = companyIdOf(*store_);
    listener_ = store_->observation().addListener([this](StoreProperty property, ChangePhase phase) {
        if (phase != ChangePhase::didChange || !model_ || !store_) return;
        // The model acts after the store has finished announcing, never inside its notification.
        const auto act = [model = model_](auto action) {
            model->executor()->post([model, action] {
                if (model) action(*model);
            });
        };
        switch (property) {
        case StoreProperty::connection: {
            const bool signedOut = store_->connection().isSignedOut();
            if (signedOut && !signedOut_) act([](AppModel& m) { m.sessionEnded(); });
            signedOut_ = signedOut;
            break;
        }
        case StoreProperty::currentCompany: {
            const auto id = companyIdOf(*store_);
            if (id != companyId_) act([](AppModel& m) { m.companyChanged(); });
            companyId_ = id;
            break;
        }
        case StoreProperty::lastError: {
            auto error = store_->lastError();
            if (!error) break;
            // Taken before it is shown, so the same error recorded again is shown again.
            store_->setLastError(std::nullopt);
            act([error = *error](AppModel& m) { m.showError(error); });
            break;
        }
        default: break;
        }
    });
}

} // namespace kestrove::app
