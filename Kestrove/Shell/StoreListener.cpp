/*
 * Keeps one listener registered on the model's current store, moving it from the old store to the
 * new one when the model announces a change.
 */
#include "Kestrove/Shell/StoreListener.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

StoreListener::StoreListener(AppModel& model, OnChange onChange, QObject* parent, OnFollow onFollow)
    : QObject(parent), model_(&model), onChange_(std::move(onChange)), onFollow_(std::move(onFollow))
{
    follow(model.store());
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        // An announcement that leaves the same store in place neither registers again nor calls
        // onFollow_.
        if (property != AppProperty::store || !model_ || model_->store() == store_) return;
        follow(model_->store());
        if (onFollow_) onFollow_(store_);
    });
}

StoreListener::~StoreListener()
{
    unfollow();
}

void StoreListener::unfollow()
{
    if (store_) store_->observation().removeListener(listener_);
    store_.reset();
}

void StoreListener::follow(std::shared_ptr<WorkspaceStore> store)
{
    // Must come before store_ is replaced, since listener_ belongs to the store that issued it.
    unfollow();
    store_ = std::move(store);
    // listener_ may keep an old id here; unfollow() skips it while store_ is null.
    if (!store_) return;
    // A listener removed during a notification still hears that notification: it may outlive us.
    listener_ = store_->observation().addListener(
        [self = QPointer<StoreListener>(this)](StoreProperty property, ChangePhase phase) {
            // The store_ test drops a late notification once unfollow() has left no store.
            if (phase == ChangePhase::didChange && self && self->store_) self->onChange_(property);
        });
}

} // namespace kestrove::app
