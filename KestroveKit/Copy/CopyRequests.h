/*
 * Holds the wording for client requests: fixed labels as compile-time views, and declarations of
 * functions that build sentences around a name, a count or a Task identifier. The constants view
 * string literals, so they stay valid for the whole program and can be kept without copying. The
 * functions return owned strings, or an optional where there may be nothing to say, so a caller
 * has to handle the absent case before showing a line. ToRead carries a headline and its possible
 * second line together, as one comparable value.
 */
#pragma once

#include "KestroveKit/Records/ConcourseRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Requests {

// The detail column, as a screen reader hears it.
inline constexpr std::string_view request = "Request";

inline constexpr std::string_view title = "Requests";
inline constexpr std::string_view concourse = "Concourse";
inline constexpr std::string_view waitingOnClient = "Waiting on the client";
inline constexpr std::string_view noSimilarTask = "No Task on the board looks like this one.";
inline constexpr std::string_view acceptIntoBacklog = "Accept into Backlog";
// The ellipsis is part of the text. In UTF-8 it is one visible character but three bytes, so
// size() is not a width. joinWithTask is the same wording without it, and the two need editing
// together.
inline constexpr std::string_view joinWithTaskMenu = "Join with a Task\u2026";
inline constexpr std::string_view declineMenu = "Decline with a reason\u2026";
inline constexpr std::string_view joinWithTask = "Join with a Task";
inline constexpr std::string_view chooseTask = "Choose a Task";
inline constexpr std::string_view join = "Join";
inline constexpr std::string_view yourQuestion = "Your question";
inline constexpr std::string_view ask = "Ask";
inline constexpr std::string_view declineWithReason = "Decline with a reason";
inline constexpr std::string_view whyNotGoingAhead = "Why it isn't going ahead";
inline constexpr std::string_view decline = "Decline";
inline constexpr std::string_view readInRequests = "Read it in Requests";
inline constexpr std::string_view fileDidNotOpen = "The file didn't open.";
inline constexpr std::string_view loadFailed = "The requests didn't load.";
// Several functions below have a parameter that is also called client. Inside such a function the
// parameter hides this constant, which then needs its qualified name.
inline constexpr std::string_view client = "Client";
inline constexpr std::string_view openInRequests = "Open in Requests";
inline constexpr std::string_view showsBecauseAsked = "It shows because they asked for it.";
inline constexpr std::string_view stopShowing = "Stop showing it";
inline constexpr std::string_view editTitle = "Edit title\u2026";
inline constexpr std::string_view showOnTheWay = "Show it on On the way";
// This sentence promises what the client can see, so it must change whenever the shared details
// do.
inline constexpr std::string_view onTheWayNote =
    "They see this title, who is on it and how long. Nothing else about the Task.";
inline constexpr std::string_view showIt = "Show it";

// The requests sign's headline, with a second line when there is something to read.
struct ToRead {
    std::string headline;
    std::optional<std::string> detail;

    // Compares both members. A missing detail is not equal to a detail that holds an empty string.
    friend bool operator==(const ToRead&, const ToRead&) = default;
};

std::string signLine(std::string_view projectName);
ToRead toRead(std::int64_t count);
// `sent` is already written ("2 days ago"); a similar Task's title wins over the kind.
std::string rowLine(std::string_view askedBy, std::string_view sent, std::optional<ConcourseRequestKind> kind,
                    const std::optional<std::string>& similarTaskTitle);
std::optional<std::string> kindLabel(ConcourseRequestKind kind);
// The three counts share one type, so the compiler accepts them in any order. Keep to accepted,
// joined, declined.
std::optional<std::string> answeredThisMonth(std::int64_t accepted, std::int64_t joined, std::int64_t declined);
std::string inTheirWords(std::string_view name);
std::string looksLike(std::string_view identifier, std::string_view similarTaskTitle);
std::string askQuestion(std::string_view client);
std::string choiceNote(std::string_view client);
std::string readsRequests(std::string_view client);
std::string titleReads(std::string_view client);
std::string joinedNote(std::string_view client);
// Both arguments are plain views, so swapping the person and the company still compiles.
std::string askNote(std::string_view person, std::string_view clientCompany);
std::string reasonNote(std::string_view client);
std::string acceptedAs(std::string_view identifier);
std::string joinedWith(std::string_view identifier);
std::string asked(std::string_view name);
std::string declined(std::string_view name);
// 'A', 'A and B', 'A and 2 others'; empty for no names.
std::string names(const std::vector<std::string>& names);
std::string askedForThis(const std::vector<std::string>& names);
std::string seesItAs(std::string_view client);
std::string showItTo(std::string_view client);

} // namespace kestrove::Copy::Requests
