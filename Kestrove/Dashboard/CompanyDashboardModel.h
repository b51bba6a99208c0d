#pragma once

// What the company dashboard shows, as plain functions of what the store holds.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrove {
struct Overview;
struct TaskSummary;
}

namespace kestrove::app {

struct DashboardSign {
    std::string title;
    std::string statement;
    // The "As of" note shows only with an overview.
    bool asOfNote = false;

    friend bool operator==(const DashboardSign&, const DashboardSign&) = default;
};

DashboardSign dashboardSign(const std::optional<Overview>& overview, std::int64_t inboxCount);

// The overview's Project ids, in its order: the key of the Task-list job.
std::vector<std::int64_t> dashboardProjectIds(const std::optional<Overview>& overview);

// The Projects, in the overview's order, whose Task list the store does not hold.
std::vector<std::int64_t> missingTaskLists(const std::optional<Overview>& overview,
                                           const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& lists);

// The empty state shows only for an overview without Projects.
bool dashboardShowsEmptyState(const std::optional<Overview>& overview);

// "Invite someone to Acme", or "to the company" without a company.
std::string inviteTooltip(const std::optional<std::string>& companyName);

} // namespace kestrove::app
