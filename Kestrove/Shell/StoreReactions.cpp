#include "Kestrove/Shell/StoreReactions.h"

#include "Kestrove/Controls/StoreWatch.h"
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

StoreReactions::StoreReactions(AppModel& model, QObject* parent) : QObject(parent), model_(&model)
{
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, &StoreReactions::react);
    remember(model.store());
}

StoreReactions::~StoreReactions() = default;

void StoreReactions::remember(const std::shared_ptr<WorkspaceStore>& store)
{
    seen_ = store;
    signedOut_ = store && store->connection().isSignedOut();
    companyId_ = store ? companyIdOf(*store) : std::nullopt;
}

void StoreReactions::react(StoreProperty property)
{
    if (!model_) return;
    const auto& store = model_->store();
    if (store != seen_.lock()) {
        remember(store);
        return;
    }
    if (!store) return;
    // The model acts after the store has finished announcing, never inside its notification.
    const auto act = [model = model_](auto action) {
        model->executor()->post([model, action] {
            if (model) action(*model);
        });
    };
    switch (property) {
    case StoreProperty::connection: {
        const bool signedOut = store->connection().isSignedOut();
        if (signedOut && !signedOut_) act([](AppModel& m) { m.sessionEnded(); });
        signedOut_ = signedOut;
        break;
    }
    case StoreProperty::currentCompany: {
        const auto id = companyIdOf(*store);
        // Judged as the change happens: a company that comes with the launch (restored from the
        // snapshots) or with a sign-in arrives before the workspace shows, and keeps where the
        // app lands.
        if (id != companyId_ && model_->phase() == AppPhase::workspace)
            act([self = QPointer<StoreReactions>(this)](AppModel& m) {
                if (self) self->resetting_ = true;
                m.companyChanged();
                if (self) self->resetting_ = false;
            });
        companyId_ = id;
        break;
    }
    case StoreProperty::lastError: {
        auto error = store->lastError();
        if (!error) break;
        // Taken before it is shown, so the same error recorded again is shown again.
        store->setLastError(std::nullopt);
        act([error = *error](AppModel& m) { m.showError(error); });
        break;
    }
    default: break;
    }
}

} // namespace kestrove::app
