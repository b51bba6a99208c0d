/*
 * Holds the fixed wording of a Task's next-step bar and its approval popover, declares the
 * functions that fill in names and facts, and adds the labels for reporting progress, completion
 * or a blocker. Fixed texts are inline constants viewing string literals, so they last for the
 * whole run and can be handed around as views. Texts with inserted parts are returned as owned
 * strings, which do not depend on the arguments after the call. Callers choose which text fits the
 * Task's state; nothing here decides that.
 */
#pragma once

#include "Platform/Time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
// A declaration is enough, since completeDetail takes the facts by reference; this spares files
// that include the header the record's full definition.
struct DeliveryFacts;
}

// The next-step bar of a Task: what happens next, who does it, and the buttons that do it.
namespace kestrove::Copy::NextStep {

// Ends without a full stop, which lets it serve as the reason in reassessDetail, where one is
// added.
inline constexpr std::string_view requirementsChanged = "Requirements changed after Readiness Approval";
inline constexpr std::string_view reportedNotConfirmed = "Reported complete. Not yet confirmed.";

inline constexpr std::string_view blocked = "Blocked";
inline constexpr std::string_view unconfirmed = "Unconfirmed";
inline constexpr std::string_view nothingNeedsYou = "Nothing needs you right now";
inline constexpr std::string_view inProgress = "In progress";
inline constexpr std::string_view reportedComplete = "Reported complete";
inline constexpr std::string_view complete = "Complete";

inline constexpr std::string_view confirmDefined =
    "Confirm this Task is defined well enough to be worked on. Approval does not start work.";
inline constexpr std::string_view workCannotStart =
    "Work cannot start until the Primary Owner or a project lead approves readiness.";
inline constexpr std::string_view moveWhenReady = "Move it to review when the work is ready to check.";
inline constexpr std::string_view othersConfirm =
    "The Primary Owner, a co-owner or a project lead confirms completion, or an approval of its pull request does.";

inline constexpr std::string_view approveAgain = "Approve again\u2026";
// Differs from approveReadiness below only by the ellipsis character, so the two constants must
// stay separate even though their words match.
inline constexpr std::string_view approveReadinessEllipsis = "Approve readiness\u2026";
inline constexpr std::string_view startWork = "Start work";
inline constexpr std::string_view addCriteria = "Add criteria";
inline constexpr std::string_view sendBack = "Send back";
inline constexpr std::string_view confirmComplete = "Confirm complete";
inline constexpr std::string_view completionConfirmed = "Completion confirmed.";

// The approval popover.
inline constexpr std::string_view approveReadiness = "Approve readiness";
inline constexpr std::string_view scopeTitle = "Scope (optional)";
inline constexpr std::string_view scopePrompt = "What this approval covers";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view readinessApproved = "Readiness approved.";

std::string waitingForApprovalFrom(std::string_view ownerName);
std::string inProgressBy(std::string_view ownerName);
std::string waitingForReviewBy(std::string_view ownerName);

// Pass the reason without closing punctuation: the function ends it with a full stop and adds a
// sentence.
std::string reassessDetail(std::string_view reason);
// `age` is already written ("just now", "2 hr. ago").
std::string blockedDetail(std::string_view description, std::string_view raisedBy, std::string_view age);
// Meant for at least one identifier, as the sentence has no other wording for an empty list;
// waitingOn below shares this.
std::string waitingOnDetail(const std::vector<std::string>& identifiers);
std::string approvedByDetail(std::string_view approverName);
// `ownerLine` is the execution owner's line ("Ana via Claude Code").
std::string agentDoesTheWork(std::string_view ownerLine, std::string_view agentName);
// The message should already end like a sentence, because another one follows it directly.
std::string reportedDetail(std::string_view message);
// Draws on the acceptance state and the deployments in the facts, through reviewState and
// deployState.
std::string completeDetail(const DeliveryFacts& facts);

// "just now" within a minute either way, else the locale's relative date text.
std::string blockerAge(platform::Instant raisedAt, platform::Instant now, std::string_view locale);

std::string moveTo(std::string_view stageName);
// This and sentBackTo report a finished move and end with a full stop; moveTo is a bare label and
// has none.
std::string movedTo(std::string_view stageName);
std::string sentBackTo(std::string_view stageName);
std::string waitingOn(const std::vector<std::string>& identifiers);
std::string recordThat(std::string_view identifier);

} // namespace kestrove::Copy::NextStep

// A person's short report on a Task.
namespace kestrove::Copy::HumanUpdate {

inline constexpr std::string_view kind = "Kind";
// This label and the next two match the first three names in humanUpdateKindName, which keeps its
// own table. A change of wording has to be made in both places for them to stay alike.
inline constexpr std::string_view progress = "Progress";
inline constexpr std::string_view completion = "Completion";
inline constexpr std::string_view blocker = "Blocker";
inline constexpr std::string_view progressPrompt = "Where does this stand?";
inline constexpr std::string_view completionPrompt = "What is finished, and how can it be checked?";
inline constexpr std::string_view blockerPrompt = "What is preventing progress?";
inline constexpr std::string_view attribution = "Shown as human-reported, attributed to you.";
// NextStep has a constant of the same name; the separate namespaces keep them apart, so each can
// be reworded alone.
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view adding = "Adding";
inline constexpr std::string_view addUpdate = "Add update";

} // namespace kestrove::Copy::HumanUpdate
