#pragma once

#include <string_view>

// The short texts that many screens share: what waits on the user, a Task's decision and
// readiness state, the store's error messages, the sample-data banner and empty Task facts.
namespace kestrove::Copy {

inline constexpr std::string_view dashboard = "Dashboard";
// The dashboard's page, as a screen reader hears it: its sign says "Dashboard" already.
inline constexpr std::string_view dashboardPage = "Overview";
inline constexpr std::string_view waitingOnYou = "Waiting on you";
// The decisions screen's two columns, as a screen reader hears them.
inline constexpr std::string_view decisionsQueue = "Queue";
inline constexpr std::string_view decisionsDetail = "Detail";
inline constexpr std::string_view decisionNeeded = "Your decision is needed";
inline constexpr std::string_view readyForDelegation = "Ready for delegation";
inline constexpr std::string_view agentFinishedReviewRequired = "Agent finished. Review required.";
inline constexpr std::string_view stopRequested = "Stop requested. Awaiting confirmation.";
inline constexpr std::string_view capturedBeforeLatestChange = "Captured before the latest change. Reassessment needed.";
inline constexpr std::string_view offlineLastSyncedView = "Offline. Showing the last synced view.";
inline constexpr std::string_view draftReadyForReview = "Draft ready for your review";
inline constexpr std::string_view noDecisionNeeded = "No decision needed";
inline constexpr std::string_view reviewRequired = "Review required.";
inline constexpr std::string_view readinessApprovedNoWork = "Readiness approved. No work has started.";
inline constexpr std::string_view reassessmentNeeded = "Reassessment needed";
inline constexpr std::string_view offlineNothingChanged = "Offline. Changes need a connection, so nothing was changed.";
inline constexpr std::string_view companyRequired = "Choose a company to continue.";
inline constexpr std::string_view sessionEnded = "Your session ended. Sign in to continue.";
inline constexpr std::string_view unreadableResponse =
    "The server sent a response Kestrove could not read. Nothing was changed.";
inline constexpr std::string_view sampleDataBanner = "Sample data. Not connected to a server.";
inline constexpr std::string_view tryAgain = "Try again";
inline constexpr std::string_view noExecutionAttempts = "No Execution Attempts";
inline constexpr std::string_view noChecksYet = "No checks yet";
inline constexpr std::string_view notRequested = "Not requested";
inline constexpr std::string_view notDeployed = "Not deployed";
inline constexpr std::string_view notAssigned = "Not assigned";

} // namespace kestrove::Copy
