/*
 * Works out a Project's counts in two steps: forProject gathers them from the Project, its hub,
 * its Tasks and the inbox, and numberCells words them as cells. Where hub and Tasks could both
 * answer, the hub comes first. The waiting items keep their order throughout, so their front is
 * the oldest.
 */
#include "Kestrove/Dashboard/OverviewNumbersModel.h"

#include "KestroveKit/Copy/CopyProjectOverview.h"

#include <algorithm>

namespace kestrove::app {

namespace PO = Copy::ProjectOverview;

OverviewNumbersContent OverviewNumbersContent::forProject(const ProjectDetail& project,
                                                          const std::optional<ProjectHub>& hub,
                                                          const std::vector<TaskSummary>& tasks,
                                                          const std::vector<InboxItem>& inbox)
{
    OverviewNumbersContent content;
    // Client requests are left out here because they have a cell of their own; with them, one
    // request would be counted twice.
    for (const InboxItem& item : inbox)
        if (item.project.id == project.id && item.kind != InboxKind::clientRequest)
            content.waitingItems.push_back(item);
    // Stable, so items of the same time keep their inbox order.
    std::stable_sort(content.waitingItems.begin(), content.waitingItems.end(),
                     [](const InboxItem& a, const InboxItem& b) { return a.occurredAt < b.occurredAt; });

    const TaskSummary* oldestBlocked = nullptr;
    std::int64_t blockedTasks = 0;
    // Gone through even when there is a hub, since the hub may not name a stage. Of the blocked
    // Tasks, the one updated longest ago gives the focus.
    for (const TaskSummary& task : tasks) {
        if (task.openBlockerCount <= 0) continue;
        ++blockedTasks;
        if (!oldestBlocked || task.updatedAt < oldestBlocked->updatedAt) oldestBlocked = &task;
    }
    if (hub) {
        content.blocked = hub->blocked.count;
        content.oldestBlockedAt = hub->blocked.oldestAt;
    } else {
        // A count made from the Tasks comes without a time, so oldestBlockedAt stays empty.
        content.blocked = blockedTasks;
    }
    if (hub && hub->blocked.oldestStage)
        content.blockedFocus = hub->blocked.oldestStage;
    else if (oldestBlocked)
        content.blockedFocus = oldestBlocked->stage.category;

    // The hub's flag overrides the Project's: closed in the hub and open in the Project counts as
    // closed.
    const bool clientOpen = hub && hub->client ? hub->client->open : project.client && project.client->open;
    // The number itself comes from the Project, so an open hub client alone leaves `requests`
    // absent.
    if (clientOpen && project.client) content.requests = project.client->requestsToRead;
    content.company = project.client ? project.client->companyName : std::string();
    return content;
}

bool OverviewNumbersContent::quiet() const noexcept
{
    // Absent requests count as 0.
    return waitingItems.empty() && blocked == 0 && requests.value_or(0) == 0;
}

std::vector<InboxItem> OverviewNumbersContent::reviews() const
{
    std::vector<InboxItem> reviews;
    for (const InboxItem& item : waitingItems)
        if (item.kind == InboxKind::review) reviews.push_back(item);
    return reviews;
}

std::string NumberCellContent::spoken() const { return PO::numberCellLabel(count, title, detail); }

std::vector<NumberCellContent> numberCells(const OverviewNumbersContent& content, platform::Instant now,
                                           const platform::Calendar& calendar)
{
    const auto waiting = static_cast<std::int64_t>(content.waitingItems.size());
    const auto reviews = static_cast<std::int64_t>(content.reviews().size());
    const auto pastDue = std::count_if(content.waitingItems.begin(), content.waitingItems.end(),
                                       [](const InboxItem& item) { return item.kind == InboxKind::pastDue; });
    std::vector<NumberCellContent> cells;
    // Each item has one kind, so what is neither a review nor past due is the remainder: of 5
    // items, 2 reviews and 1 past due leave 2. The button's wording follows the same test as
    // openWaiting, which runs reviews if there are any.
    cells.push_back({"waiting", waiting, std::string(PO::waitingOnYou),
                     PO::waitingSummary(reviews, waiting - reviews - pastDue, pastDue),
                     std::string(reviews > 0 ? PO::review : PO::open), true, NumberAction::openWaiting});
    cells.push_back({"blocked", content.blocked, std::string(PO::blocked),
                     PO::blockedSummary(content.blocked, content.oldestBlockedAt, now, calendar),
                     std::string(PO::showOnBoard), false, NumberAction::showBlocked});
    if (content.requests)
        cells.push_back({"requests", *content.requests, std::string(PO::clientRequests),
                         PO::requestsSummary(*content.requests, content.company), std::string(PO::readThem), false,
                         NumberAction::readRequests});
    return cells;
}

} // namespace kestrove::app
