#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::Copy::Overview {

// Captions of the dashboard's counters; the second of each pair when the count is not zero.
inline constexpr std::string_view waitingOnYou = "waiting on you";
inline constexpr std::string_view awaitingReview = "awaiting review";
inline constexpr std::string_view noneOpen = "none open";
inline constexpr std::string_view withOpenBlockers = "with open Blockers";
inline constexpr std::string_view allConfirmed = "all confirmed";
inline constexpr std::string_view needConfirmation = "need confirmation";
inline constexpr std::string_view nothingWaitingToStart = "Nothing is waiting to start. Approved Tasks wait here.";

// The company dashboard.
inline constexpr std::string_view loadingBoard = "Loading the board.";
inline constexpr std::string_view noProjectsTitle = "No Projects yet";
inline constexpr std::string_view startProject = "Start a Project";
inline constexpr std::string_view invitePeople = "Invite people";
inline constexpr std::string_view newProject = "New Project";
inline constexpr std::string_view newProjectHelp = "Start a Project (\u21E7\u2318N)";
inline constexpr std::string_view checkingAgents = "Checking agents";
inline constexpr std::string_view checkingYourAgents = "Checking your agents";
inline constexpr std::string_view opensAgentSettings = "Opens Settings \u203A Agents";
inline constexpr std::string_view showsItemsBelow = "Shows these items below the board";

// "+3 more".
std::string moreCount(std::int64_t count);

// A Project's route strip.
inline constexpr std::string_view openProject = "Open Project";
inline constexpr std::string_view opensBoardAtColumn = "Opens the board at this column";
inline constexpr std::string_view ongoing = "Ongoing";
// "Open the board at In review".
std::string openBoardAt(std::string_view stageName);
// "In review, 1 Task".
std::string stopSpokenLabel(std::string_view stageName, std::int64_t count);
// "12 Tasks · 2 Deliverables · Target 2026-06-30": the Tasks, the Deliverables when there are
// any, then "Ongoing" or the target date as the server writes it, when there is one.
std::string routeSummary(std::int64_t taskCount, std::int64_t deliverables, bool ongoing,
                         const std::optional<std::string>& targetDate);

// The dashboard's focus panel.
inline constexpr std::string_view focusInReview = "In review";
inline constexpr std::string_view focusBlocked = "Blocked";
inline constexpr std::string_view focusUnconfirmed = "Unconfirmed";
inline constexpr std::string_view seeAll = "See all";
inline constexpr std::string_view nothingWaitsOnYou = "Nothing waits on you";
inline constexpr std::string_view decisionsAppearHere =
    "Decisions, reviews and confirmations assigned to you appear here.";
inline constexpr std::string_view nothingInReview = "Nothing is waiting for review.";
inline constexpr std::string_view noOpenBlockers = "No open Blockers.";
inline constexpr std::string_view everyPositionConfirmed = "Every position shown is confirmed.";
// "3 more waiting on you".
std::string moreWaitingOnYou(std::int64_t count);

} // namespace kestrove::Copy::Overview
