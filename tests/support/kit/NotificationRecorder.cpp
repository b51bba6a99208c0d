/*
 * Listens to a store's change notifications and keeps them for a test to check. A will-change only
 * raises the open count; the did-change lowers it, logs the property and samples the matching
 * watches.
 */
#include "tests/support/kit/NotificationRecorder.h"

#include <algorithm>

namespace kestrove::test {

NotificationRecorder::NotificationRecorder(std::shared_ptr<WorkspaceStore> store) : store_(std::move(store))
{
    // The listener captures `this`, so the destructor must remove it.
    listener_ = store_->observation().addListener([this](StoreProperty property, ChangePhase phase) {
        if (phase == ChangePhase::willChange) {
            ++open_;
            return;
        }
        // A recorder created in the middle of a change sees a did-change without its will-change;
        // the guard keeps the unsigned count from wrapping.
        if (open_ > 0) --open_;
        changes_.push_back(property);
        for (auto& watch : watches_)
            if (watch.property == property) watch.values.push_back(watch.read());
    });
}

NotificationRecorder::~NotificationRecorder()
{
    store_->observation().removeListener(listener_);
}

std::vector<std::string> NotificationRecorder::changeNames() const
{
    std::vector<std::string> names;
    for (auto property : changes_) names.emplace_back(propertyName(property));
    return names;
}

std::size_t NotificationRecorder::count(StoreProperty property) const
{
    return static_cast<std::size_t>(std::count(changes_.begin(), changes_.end(), property));
}

void NotificationRecorder::clear()
{
    // Watches stay registered and the open count stands, so changes under way still balance.
    changes_.clear();
    for (auto& watch : watches_) watch.values.clear();
}

void NotificationRecorder::watch(StoreProperty property, std::function<std::string()> read)
{
    watches_.push_back(Watch{property, std::move(read), {}});
}

std::vector<std::string> NotificationRecorder::samples(StoreProperty property) const
{
    for (const auto& watch : watches_)
        if (watch.property == property) return watch.values;
    return {};
}

} // namespace kestrove::test
