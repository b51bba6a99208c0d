#pragma once

// What the focus panel shows for a signal, decided from the store's inbox, overview and Task lists.

#include "Kestrove/Dashboard/OverviewSignal.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrove::app {

// One line of a Task list with the Project that holds it.
struct FocusProjectTask {
    TaskSummary task;
    ProjectOverview project;

    friend bool operator==(const FocusProjectTask&, const FocusProjectTask&) = default;
};

inline constexpr std::size_t focusDecisionRowsShown = 6;

// The Tasks behind a Task signal, in Project order and then in each Project's list order; a
// Project whose list has not loaded gives none. Empty for `decisions`.
std::vector<FocusProjectTask> focusTasks(OverviewSignal signal, const std::optional<Overview>& overview,
                                         const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& taskLists);

std::string_view focusTitle(OverviewSignal signal);

struct FocusEmptyState {
    std::string title;
    std::optional<std::string> message;
    std::optional<std::string> symbol;

    friend bool operator==(const FocusEmptyState&, const FocusEmptyState&) = default;
};

struct FocusPanelContent {
    std::string title;
    // None when there is nothing to count.
    std::optional<std::int64_t> count;
    bool seeAll = false;
    // The first six waiting items; row 0 is the primary one.
    std::vector<InboxItem> decisions;
    // "3 more waiting on you", with seven items or more.
    std::optional<std::string> moreWaiting;
    std::vector<FocusProjectTask> tasks;
    // In place of the list when it has nothing.
    std::optional<FocusEmptyState> empty;

    friend bool operator==(const FocusPanelContent&, const FocusPanelContent&) = default;
};

// `inbox` is the store's inbox without answered items; `inboxCount` counts call transcripts too,
// or the overview's decisions before the inbox has loaded.
FocusPanelContent focusPanelContent(OverviewSignal signal, const std::optional<Inbox>& inbox, std::int64_t inboxCount,
                                    const std::optional<Overview>& overview,
                                    const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& taskLists);

} // namespace kestrove::app
