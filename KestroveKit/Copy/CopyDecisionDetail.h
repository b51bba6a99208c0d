#pragma once

#include <string>
#include <string_view>

// The texts of the decisions inbox's detail pane and its Knowledge pane.
namespace kestrove::Copy::DecisionDetail {

inline constexpr std::string_view askedOfYouInDiscussion = "Asked of you \u00B7 Task discussion";
inline constexpr std::string_view decisionPrompt = "Answer the question, and say why if it helps";
inline constexpr std::string_view recordedInWorkHistory = "Your answer is recorded in Work History with your name.";
inline constexpr std::string_view decisionRecorded = "Decision recorded.";
inline constexpr std::string_view confirmWhereThisStands = "Confirm where this stands";
inline constexpr std::string_view latestHumanUpdate = "Latest Human Update";

// The status words of a Knowledge item beside the title.
inline constexpr std::string_view agreed = "Agreed";
inline constexpr std::string_view rejected = "Rejected";
inline constexpr std::string_view superseded = "Superseded";
inline constexpr std::string_view open = "Open";
inline constexpr std::string_view answered = "Answered";
inline constexpr std::string_view unknown = "Unknown";

// "Execution Owner now · <stage>".
std::string executionOwnerNow(std::string_view stageName);
// "Applies to <deliverable title>".
std::string appliesTo(std::string_view title);
// "Open <identifier> · <title>".
std::string openTaskHelp(std::string_view identifier, std::string_view title);
// "<reference> answered.".
std::string knowledgeAnswered(std::string_view reference);

} // namespace kestrove::Copy::DecisionDetail
