/*
 * Declares the wording for settling what waits on someone: fixed labels and notes, messages that
 * name the item and its outcome, and lines about who else is involved. Titles and names are placed
 * in the sentences unchanged, so accepted("Use tabs") gives "Use tabs accepted."
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Settle {

inline constexpr std::string_view agentsFollow = "Agents follow what you accept.";
// The apostrophe is the typographic one, so a search or comparison using a straight apostrophe
// will not match.
inline constexpr std::string_view answerStaysInRecord =
    "Your answer stays in the record. If it\u2019s a decision, record it as one too.";
inline constexpr std::string_view addNote = "Add a note (optional)";
inline constexpr std::string_view answerField = "Your answer";
inline constexpr std::string_view openInKnowledge = "Open in Knowledge";
inline constexpr std::string_view why = "Why";
inline constexpr std::string_view whatYoureDeciding = "What you\u2019re deciding";
inline constexpr std::string_view ifYouAccept = "If you accept";
inline constexpr std::string_view ifYouReject = "If you reject";
inline constexpr std::string_view sources = "Sources";
inline constexpr std::string_view yourDecision = "Your decision";
// Has the same text as answerField but is a separate constant, so changing one leaves the other as
// it was.
inline constexpr std::string_view yourAnswer = "Your answer";
inline constexpr std::string_view notAgreedYet = "Not agreed yet";
inline constexpr std::string_view undo = "Undo";
inline constexpr std::string_view acceptAll = "Accept all";
// Repeats the agentsFollow sentence in full, so a change there has to be made here too. The second
// sentence promises an undo period and must stay true to it.
inline constexpr std::string_view acceptAllDetail = "Agents follow what you accept. You can undo it for a few minutes.";

std::string accepted(std::string_view title);
std::string rejected(std::string_view title);
std::string waitsOnYouAgain(std::string_view title);
std::string settledElsewhere(std::string_view title);
std::string proposedBy(std::string_view name);
// The three counts keep "proposals" plural, also for 1.
std::string acceptCountQuestion(std::int64_t count);
std::string proposalsAccepted(std::int64_t count);
std::string proposalsWaitAgain(std::int64_t count);
// "Also waiting on Ana and 2 others" (no full stop); nothing for no names.
std::optional<std::string> alsoWaitingOn(const std::vector<std::string>& names);
// Passes the names on even when there are none, and the shared helper decides whether there is a
// line.
std::optional<std::string> whoeverDecides(const std::vector<std::string>& names);

} // namespace kestrove::Copy::Settle
