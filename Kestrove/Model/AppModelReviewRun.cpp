#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <algorithm>
#include <set>

namespace kestrove::app {

void AppModel::startReviewRun(std::vector<InboxItem> items)
{
    const auto& store = state_->store;
    if (const auto inbox = store ? store->inbox() : std::nullopt) {
        std::set<std::string> waiting;
        for (const InboxItem& item : inbox->items) waiting.insert(item.key);
        std::erase_if(items, [&waiting](const InboxItem& item) { return !waiting.contains(item.key); });
    }
    navigate(Destination::decisions());
    // A guest's navigation leads to the overview: a run there would have no screen to show it.
    if (items.empty() || !(state_->destination == Destination::decisions())) return;
    auto session = std::make_shared<ReviewRunSession>();
    session->run = ReviewRun::oldestFirst(items);
    for (const InboxItem& item : items) session->items.emplace(item.key, item);
    setReviewRun(std::move(session));
}

} // namespace kestrove::app
