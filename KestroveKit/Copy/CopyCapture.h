#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrove {

enum class InboxBucket;
enum class InboxDay;

namespace Copy::Capture {

inline constexpr std::string_view notCaptured = "Not captured";
inline constexpr std::string_view serverDidNotAnswer = "The server did not answer.";
inline constexpr std::string_view offline = "You are offline.";
inline constexpr std::string_view retry = "Retry";
inline constexpr std::string_view edit = "Edit";
inline constexpr std::string_view discard = "Discard";

// "<title>, being captured".
std::string beingCaptured(std::string_view title);
// "<title>. Not captured. <reason>".
std::string notCapturedLine(std::string_view title, std::string_view reason);

} // namespace Copy::Capture

namespace Copy::Waiting {

inline constexpr std::string_view loading = "Loading";
inline constexpr std::string_view loadingWhatWaits = "Loading what waits on you";
inline constexpr std::string_view nothingWaiting = "Nothing waiting";
inline constexpr std::string_view nothingWaitsOnYou = "Nothing waits on you";
inline constexpr std::string_view appearAsTheyArrive =
    "Decision Requests, reviews and confirmations assigned to you appear here as they arrive.";
inline constexpr std::string_view callTranscripts = "Call transcripts";
inline constexpr std::string_view totalWhileLoading = "\u2013";

// "1 item", "3 items".
std::string itemCount(std::int64_t count);

std::string bucketTitle(InboxBucket bucket);
// "Nothing to review", "3 to decide".
std::string bucketCount(InboxBucket bucket, std::int64_t count);
std::string dayTitle(InboxDay day);
// "<title> · 1 decisions": always plural.
std::string batchLine(std::string_view title, std::int64_t count);
// "Nothing waits on you.", "Three decisions wait on you."
std::string decisionsWaitOnYou(std::int64_t decisions);
// "Two Tasks are blocked and one is unconfirmed."
std::string blockedAndUnconfirmed(std::int64_t blocked, std::int64_t unconfirmed);
// The first that applies: reviews, decisions, blocked Tasks, else "Nothing waits on you."
std::string projectWaitingLine(std::int64_t reviews, std::int64_t decisions, std::int64_t blocked);

} // namespace Copy::Waiting
} // namespace kestrove
