#pragma once

// A view's window on the model's store: every change the current store announces, as a Qt
// signal, following the model to each store it builds.

#include "KestroveKit/Store/StoreObservation.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;

class StoreWatch final : public QObject {
    Q_OBJECT

public:
    StoreWatch(AppModel& model, QObject* parent);
    ~StoreWatch() override;

signals:
    // After the store finished changing the property; also (as `connection`) when the model
    // replaced its store, whose every property may differ.
    void storeChanged(kestrove::StoreProperty property);

private:
    void follow(std::shared_ptr<WorkspaceStore> store);
    void unfollow();

    QPointer<AppModel> model_;
    std::shared_ptr<WorkspaceStore> store_;
    std::uint64_t listener_ = 0;
};

} // namespace kestrove::app
