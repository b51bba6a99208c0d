#pragma once

// Hears the changes of the app model's store, and of the next store whenever the model builds
// another, for as long as it lives.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace kestrove {
class WorkspaceStore;
enum class StoreProperty : std::uint16_t;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

class StoreListener final : public QObject {
public:
    // After each change of one of the store's properties.
    using OnChange = std::function<void(StoreProperty)>;
    // When another store is followed (not for the first one); it may be null.
    using OnFollow = std::function<void(const std::shared_ptr<WorkspaceStore>&)>;

    StoreListener(AppModel& model, OnChange onChange, QObject* parent, OnFollow onFollow = {});
    ~StoreListener() override;

    const std::shared_ptr<WorkspaceStore>& store() const noexcept { return store_; }

private:
    void follow(std::shared_ptr<WorkspaceStore> store);
    void unfollow();

    QPointer<AppModel> model_;
    OnChange onChange_;
    OnFollow onFollow_;
    std::shared_ptr<WorkspaceStore> store_;
    std::uint64_t listener_ = 0;
};

} // namespace kestrove::app
