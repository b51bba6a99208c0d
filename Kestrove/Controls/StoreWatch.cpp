/*
 * Relays the current store's finished changes as one Qt signal. The constructor and the model's
 * store announcement both go through follow, which drops the old listener before adding the new
 * one.
 */
#include "Kestrove/Controls/StoreWatch.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

StoreWatch::StoreWatch(AppModel& model, QObject* parent) : QObject(parent), model_(&model)
{
    follow(model.store());
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        // An announcement that leaves the same store in place is dropped, so the listener is not
        // needlessly replaced.
        if (property != AppProperty::store || !model_ || model_->store() == store_) return;
        follow(model_->store());
        emit storeChanged(StoreProperty::connection);
    });
}

StoreWatch::~StoreWatch()
{
    unfollow();
}

void StoreWatch::unfollow()
{
    // `listener_` means something only to the store that issued it, so it is removed before that
    // store is let go.
    if (store_) store_->observation().removeListener(listener_);
    store_.reset();
}

void StoreWatch::follow(std::shared_ptr<WorkspaceStore> store)
{
    unfollow();
    store_ = std::move(store);
    if (!store_) return;
    // A listener removed during a notification still hears that notification: it may outlive us.
    listener_ = store_->observation().addListener(
        [watch = QPointer<StoreWatch>(this)](StoreProperty property, ChangePhase phase) {
            if (phase == ChangePhase::didChange && watch) emit watch->storeChanged(property);
        });
}

} // namespace kestrove::app
