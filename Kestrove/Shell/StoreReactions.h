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
enum class StoreProperty : std::uint16_t;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

class StoreReactions final : public QObject {
public:
    // Follows the model's store, and the next one whenever the model builds another.
    StoreReactions(AppModel& model, QObject* parent);
    ~StoreReactions() override;

    // While the workspace is reset for a new company: what it changes changes without motion.
    bool resetting() const noexcept { return resetting_; }

private:
    // Only changes count, not what a store holds when it is first seen.
    void remember(const std::shared_ptr<WorkspaceStore>& store);
    void react(StoreProperty property);

    QPointer<AppModel> model_;
    // The store last remembered; weak, so that its address is never another store's.
    std::weak_ptr<WorkspaceStore> seen_;
    bool signedOut_ = false;
    std::optional<std::int64_t> companyId_;
    bool resetting_ = false;
};

} // namespace kestrove::app
