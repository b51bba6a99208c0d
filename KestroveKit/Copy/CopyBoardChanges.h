#pragma once

#include "KestroveKit/Records/BoardChanges.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <string>
#include <string_view>

// The marks a Project board puts on what changed since the user last looked at it. Times are
// written in en_GB, in the zone of the calendar the board passes.
namespace kestrove::Copy::BoardChanges {

// Read by the board itself, not by these texts.
inline constexpr double recentWindow = 120;

inline constexpr std::string_view seeThemInBrief = "See them in the brief";
inline constexpr std::string_view seeThemInBriefHelp = "Open the daily brief, which lists what moved";
inline constexpr std::string_view markAllSeen = "Mark all seen";
inline constexpr std::string_view markAllSeenHelp = "Clear every mark on this board. Opening a card clears its own.";

// "Moved", "New", ...: drawn in capitals; empty for an unknown word.
std::string markWord(BoardChangeWord word);
// "Moved from Ready at 09:05.", "Blocked by A for P on Mon 18:20."; empty for an unknown word.
std::string sentence(const BoardChange& change, platform::Instant now, const platform::Calendar& calendar);
std::string byLine(const BoardChange& change);
// "09:05" today, "Mon 09:05" up to six days back, "3 Mar" otherwise.
std::string when(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar);
std::string detailLine(const BoardChange& change, platform::Instant now, const platform::Calendar& calendar);
std::string countSince(std::int64_t count);
std::string sinceNote(platform::Instant since, platform::Instant now, const platform::Calendar& calendar);
std::string stripSentence(std::int64_t count, platform::Instant since, platform::Instant now,
                          const platform::Calendar& calendar);
std::string plusCount(std::int64_t count);
std::string arrivedSince(std::int64_t count);
std::string arrivedAt(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar);

} // namespace kestrove::Copy::BoardChanges
