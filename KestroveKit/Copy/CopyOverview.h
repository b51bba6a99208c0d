#pragma once

#include <cstdint>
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

// "+3 more".
std::string moreCount(std::int64_t count);

} // namespace kestrove::Copy::Overview
