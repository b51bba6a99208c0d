/*
 * Starts a review run over the caller's inbox items and looks up the items behind its stops. The
 * session pairs the run, which holds the order and the open stops, with a table of items by key,
 * so a stop is turned into its item through that key. Lookups give null when nothing fits.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <algorithm>
#include <set>

namespace kestrove::app {

ReviewRunSession::ReviewRunSession(ReviewRun given, const std::vector<InboxItem>& givenItems) : run(std::move(given))
{
    for (const InboxItem& item : givenItems) items.emplace(item.key, item);
}

const InboxItem* ReviewRunSession::item(const std::string& key) const
{
    const auto found = items.find(key);
    return found == items.end() ? nullptr : &found->second;
}

const InboxItem* ReviewRunSession::currentItem() const
{
    const auto index = run.currentIndex();
    return index ? item(run.stops[*index].key) : nullptr;
}

const InboxItem* ReviewRunSession::nextItem() const
{
    const auto index = run.currentIndex();
    if (!index) return nullptr;
    // The search looks past the current stop and skips stops that are no longer open; it does not
    // wrap to earlier ones.
    for (std::size_t i = *index + 1; i < run.stops.size(); ++i)
        if (run.stops[i].isOpen()) return item(run.stops[i].key);
    return nullptr;
}

void AppModel::startReviewRun(std::vector<InboxItem> items)
{
    const auto& store = state_->store;
    if (const auto inbox = store ? store->inbox() : std::nullopt) {
        std::set<std::string> waiting;
        for (const InboxItem& item : inbox->items) waiting.insert(item.key);
        // Items that have left the store's inbox since the caller's list was made are dropped.
        // With no inbox to compare, the list is taken as given.
        std::erase_if(items, [&waiting](const InboxItem& item) { return !waiting.contains(item.key); });
    }
    navigate(Destination::decisions());
    // A guest's navigation leads to the overview: a run there would have no screen to show it.
    if (items.empty() || !(state_->destination == Destination::decisions())) return;
    setReviewRun(std::make_shared<ReviewRunSession>(ReviewRun::oldestFirst(items), items));
}

} // namespace kestrove::app
