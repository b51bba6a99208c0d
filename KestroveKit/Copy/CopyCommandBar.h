#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The command bar: its field, sections, entries, footer and the toasts of its actions.
namespace kestrove::Copy::CommandBar {

inline constexpr std::string_view searchPlaceholder = "Search Tasks, Projects and actions";
inline constexpr std::string_view companiesPlaceholder = "Switch company";

// Section titles; the open Task's section is titled with its identifier.
inline constexpr std::string_view goTo = "Go to";
inline constexpr std::string_view tasks = "Tasks";
inline constexpr std::string_view actions = "Actions";
inline constexpr std::string_view switchCompanySection = "Switch company";
inline constexpr std::string_view otherCompanies = "Other companies";

// Entries on the open Task.
inline constexpr std::string_view approveReadiness = "Approve readiness";
inline constexpr std::string_view doesNotStartWork = "Does not start work";
inline constexpr std::string_view readinessApproved = "Readiness approved.";
inline constexpr std::string_view takeExecution = "Take as Execution Owner";
inline constexpr std::string_view executionOwnerTaken = "You are the Execution Owner.";
inline constexpr std::string_view copyContext = "Copy context for agents";
inline constexpr std::string_view fromStatementOfRecord = "From the statement of record";
inline constexpr std::string_view contextUnavailable =
    "The context could not be assembled. Try again when the server is reachable.";
inline constexpr std::string_view copyIdentifier = "Copy identifier";

// App actions.
inline constexpr std::string_view newProject = "New Project…";
inline constexpr std::string_view switchCompany = "Switch company…";
inline constexpr std::string_view invitePeople = "Invite people…";
inline constexpr std::string_view refresh = "Refresh";
inline constexpr std::string_view signOut = "Sign out";
inline constexpr std::string_view leaveSampleData = "Leave sample data";
inline constexpr std::string_view shownNow = "Shown now";

// The key caps and their words at the foot of the bar.
inline constexpr std::string_view escapeKey = "esc";
inline constexpr std::string_view arrowKeys = "↑↓";
inline constexpr std::string_view returnKey = "↩";
inline constexpr std::string_view moveHint = "move";
inline constexpr std::string_view openHint = "open";
inline constexpr std::string_view closeHint = "close";
// The field's action that Esc runs, as a screen reader names it.
inline constexpr std::string_view closeAction = "Close";

// "Move to Review".
std::string moveTo(std::string_view stageName);
// "Moved to Review.".
std::string movedTo(std::string_view stageName);
// "Copied KV-17.".
std::string copied(std::string_view identifier);
// "Use dark appearance" or "Use light appearance".
std::string useAppearance(bool dark);
// "1 item", "0 items", "12 items".
std::string itemCount(std::int64_t count);
// The empty list, with the query as typed.
std::string nothingMatches(std::string_view query);

} // namespace kestrove::Copy::CommandBar
