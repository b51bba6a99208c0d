#pragma once

// What the root view does when the store changes under it: a session that ends signs the user
// out, a new current company resets the workspace, a recorded error becomes a toast (once).

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;

class StoreReactions final : public QObject {
public:
    // Follows the model's store, and the next one whenever the model builds another.
    explicit StoreReactions(AppModel& model);
    ~StoreReactions() override;

private:
    void follow(std::shared_ptr<WorkspaceStore> store);
    void unfollow();

    QPointer<AppModel> model_;
    std::shared_ptr<WorkspaceStore> store_;
    std::uint64_t listener_ = 0;
    bool signedOut_ = false;
    std::optional<std::int64_t> companyId_;
};

} // namespace kestrove::app
