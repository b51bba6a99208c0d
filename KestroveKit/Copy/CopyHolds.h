#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Why a move left a Task short of its stage, what settles it, and the callout that says so.
namespace kestrove::Copy::Holds {

inline constexpr std::string_view readinessTitle = "Waiting for Readiness Approval";
inline constexpr std::string_view readinessDecide =
    "Approve readiness to confirm the Task is defined well enough. Approval records your decision; it does not "
    "start work.";
inline constexpr std::string_view approveReadiness = "Approve readiness";
inline constexpr std::string_view reassessTitle = "Waiting for readiness to be approved again";
inline constexpr std::string_view approveAgain = "Approve again";
inline constexpr std::string_view seeWhatChanged = "See what changed";
inline constexpr std::string_view openToOverride = "Open to override";
inline constexpr std::string_view blockedTitle = "Waiting on an open Blocker";
inline constexpr std::string_view openBlockers = "Open Blockers";
inline constexpr std::string_view confirmCompletionDetail =
    "Completion is confirmed by the Primary Owner, a co-owner or a project lead. Moving it to review asks them to "
    "decide.";
inline constexpr std::string_view notYoursTitle = "This move is not yours to make";
inline constexpr std::string_view offlineTitle = "Offline. Nothing moved.";
inline constexpr std::string_view offlineDetail =
    "Moves need a connection to the shared workspace. Try again when it is back.";
inline constexpr std::string_view sampleTitle = "Sample data is read-only";
inline constexpr std::string_view sampleDetail = "Sign in to a Kestrove server to move Tasks.";
inline constexpr std::string_view notMoved = "Not moved";
// After an approval from a notice, before the move is sent again.
inline constexpr std::string_view approvedHeading = "Readiness approved";
inline constexpr std::string_view approvedTitle = "Nothing has started yet";
inline constexpr std::string_view approvedToast = "Readiness approved.";
// The callout's main button while its action runs, and its close button.
inline constexpr std::string_view working = "Working";
inline constexpr std::string_view dismiss = "Dismiss";

// "Not moved to <stage>".
std::string heading(std::string_view stage);
// "Open <name>": a Task or a prerequisite by its identifier.
std::string open(std::string_view name);
std::string readinessAsk(std::string_view owner, std::string_view stage);
std::string reassessDecide(std::string_view message);
std::string reassessAsk(std::string_view message, std::string_view owner);
// "Waiting on KV-1, KV-2", or "Waiting on prerequisites" without names.
std::string waitingOn(const std::vector<std::string>& names);
std::string dependenciesDecide(std::size_t nameCount);
std::string dependenciesAsk(std::size_t nameCount, std::string_view owner);
std::string blockedDetail(std::string_view identifier);
std::string confirmCompletionTitle(std::string_view owner);
std::string approvedDetail(std::string_view identifier, std::string_view stage);
// "Move to <stage>".
std::string moveTo(std::string_view stage);
// What a screen reader says of a notice: heading, title and detail joined by ". ", each sentence
// ending once.
std::string spoken(std::string_view heading, std::string_view title, std::string_view detail);

} // namespace kestrove::Copy::Holds
