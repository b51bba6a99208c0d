#pragma once

// What the numbers panel counts and shows: pure functions, no widgets.

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct OverviewNumbersContent {
    // What waits on the user in this Project, oldest first.
    std::vector<InboxItem> waitingItems;
    std::int64_t blocked = 0;
    std::optional<platform::Instant> oldestBlockedAt;
    // The stage where the oldest blocked Task stands.
    std::optional<StageCategory> blockedFocus;
    // Unread client requests; absent when the Project is not open to a client.
    std::optional<std::int64_t> requests;
    // The client's company; empty without a client.
    std::string company;

    // The numbers of one Project from its hub (the Tasks when there is none), its Tasks and the
    // inbox items of every Project.
    static OverviewNumbersContent forProject(const ProjectDetail& project, const std::optional<ProjectHub>& hub,
                                             const std::vector<TaskSummary>& tasks,
                                             const std::vector<InboxItem>& inbox);

    // Nothing waits, nothing is blocked and no request is unread.
    bool quiet() const noexcept;
    // The waiting reviews, in order.
    std::vector<InboxItem> reviews() const;
};

enum class NumberAction { openWaiting, showBlocked, readRequests };

struct NumberCellContent {
    // "waiting", "blocked" or "requests".
    std::string id;
    std::int64_t count = 0;
    std::string title;
    std::string detail;
    std::string button;
    bool primary = false;
    NumberAction action = NumberAction::openWaiting;

    // The one label a screen reader hears for the cell's texts.
    std::string spoken() const;
    friend bool operator==(const NumberCellContent&, const NumberCellContent&) = default;
};
// Waiting and blocked, then the requests when counted (even at 0).
std::vector<NumberCellContent> numberCells(const OverviewNumbersContent& content, platform::Instant now,
                                           const platform::Calendar& calendar);

} // namespace kestrove::app
