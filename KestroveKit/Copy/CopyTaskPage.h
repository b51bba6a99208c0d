/*
 * Declares the Task page's texts on deletion, criteria, ownership, approval, stage age and
 * context. Fixed wording is held here as constants, and sentences that depend on values are
 * functions. Time is passed in by the caller as instants, with the calendar and locale where they
 * are needed, so no function here reads a clock. The namespace is also used by
 * CopyTaskPageFrame.h, so a constant's name must be new to both headers or a file including both
 * does not compile.
 */
#pragma once

#include "KestroveKit/Copy/CopyDayText.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::platform {
// Declared only, since the functions below take it by reference; a file that calls into the
// calendar includes Platform/Calendar.h itself.
class Calendar;
}

namespace kestrove::Copy::TaskPage {

inline constexpr std::string_view deleteTask = "Delete Task\u2026";
// The confirming button of the deletion's question.
inline constexpr std::string_view deleteConfirm = "Delete";
inline constexpr std::string_view addCriteriaBeforeReview = "Add Acceptance Criteria before this goes to review";
inline constexpr std::string_view noneAgreed = "None agreed";
inline constexpr std::string_view criteriaPlaceholder = "Add a condition the reviewer can check";
inline constexpr std::string_view criteriaUpdated = "Acceptance Criteria updated.";
inline constexpr std::string_view criteriaTitle = "Acceptance Criteria";
inline constexpr std::string_view noCriteriaYet = "No Acceptance Criteria yet.";
// Shares its first sentence with reassessmentNotice in the editor sheet; a change of wording there
// belongs here too.
inline constexpr std::string_view criteriaReassessment =
    "Readiness was approved for the current requirements. Adding a condition asks for reassessment before work "
    "moves forward.";
inline constexpr std::string_view noDeliveryFacts =
    "No Execution Attempts, checks, Acceptance or deployment recorded yet.";
inline constexpr std::string_view decisionRecorded =
    "Your decision is recorded. Verification and Acceptance stay separate.";
inline constexpr std::string_view addUpdate = "Add update\u2026";
inline constexpr std::string_view primaryOwnerHelp = "Primary Owner: accountable for the Task.";
inline constexpr std::string_view executionOwnerHelp = "Execution Owner: does the work.";
inline constexpr std::string_view noBranchYet = "No branch or pull request yet";
inline constexpr std::string_view branchNote =
    "The coding agent links them here when it opens a pull request. Merging stays with people.";
inline constexpr std::string_view approvalNote = "Separate from Delegation. Approval never starts work.";

// "Delete KV-17?", the question that deleteConfirm answers.
std::string deleteTitle(std::string_view identifier);
std::string deleteMessage(std::string_view title);
// Whole calendar days since the Task entered its stage; never below 0.
std::int64_t daysInStage(platform::Instant enteredAt, platform::Instant now, const platform::Calendar& calendar);
// Stands beside the count, except for 0, where it stands alone.
std::string daysInStageLabel(std::int64_t days);
// Takes the earlier instant first; the order matters, as the difference is signed.
bool atLeastADayApart(platform::Instant first, platform::Instant second);
// The time alone for a record of today, otherwise the day and then the time. `reference` chooses
// Zulu or local time for both.
std::string nothingRecordedSince(platform::Instant lastRecord, platform::Instant now, TimeReference reference,
                                 const platform::Calendar& calendar, std::string_view locale);
// Without a name the sentence leaves the agent out; pass no value for that, as an empty string
// counts as a name.
std::string criteriaMissing(const std::optional<std::string>& agentName);
// Nothing when every plan section is there.
std::optional<std::string> nothingInPlan(bool openBlockersPresent, bool prerequisitesShown, bool checklistShown);
// `when` is already written by the caller.
std::string approvedBy(bool automatic, std::string_view approverName, std::string_view when);
// Each count is worded only from 1 up. The sources excluded from AI get a sentence of their own at
// the end.
std::string contextSummary(std::int64_t agreed, std::int64_t passages, std::int64_t openQuestions,
                           std::int64_t notAgreed, std::int64_t excludedSources);

} // namespace kestrove::Copy::TaskPage
