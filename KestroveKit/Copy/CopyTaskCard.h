#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The words a Task card and its small marks carry beyond the board's own texts.
namespace kestrove::Copy::TaskCard {

inline constexpr std::string_view review = "Review";
inline constexpr std::string_view discovered = "Discovered";
inline constexpr std::string_view smallChangesWords = "small changes";
inline constexpr std::string_view smallChangesDisplayLabel = "Small changes";
inline constexpr std::string_view humanReported = "Human-reported";
inline constexpr std::string_view unconfirmed = "Unconfirmed";
inline constexpr std::string_view readinessNotApproved = "Readiness not approved";
inline constexpr std::string_view reassessmentNeeded = "Reassessment needed";

// "1 open Blocker", "3 open Blockers".
std::string openBlockers(std::int64_t count);
// "2/5".
std::string checklistProgress(std::int64_t done, std::int64_t total);
// "0 of 1 Checklist step done", "2 of 2 Checklist steps done".
std::string checklistSpoken(std::int64_t done, std::int64_t total);
// A nested list row's place: "Level 2, under KV-17" (`level` counts from 1 at the top; no "under"
// part without `parent`).
std::string nestedUnder(int level, const std::string& parent);
// "Created by a coding agent from work it found. Not planned by a person.", after "Discovered. "
// when the mark shows no word of its own.
std::string discoveredHelp(bool showsWord);
// The small-changes display: "03/10" (two digits at least, then the capacity as it is).
std::string smallChangesValue(std::int64_t smallChanges, std::int64_t capacity);
// "Pull request #42 linked", "Pull request linked".
std::string pullRequestLinked(std::string_view pullRequestLabel);
// The badge of a drag that carries several cards: "5 Tasks".
std::string dragCount(std::int64_t count);

} // namespace kestrove::Copy::TaskCard
