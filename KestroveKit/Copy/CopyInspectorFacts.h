#pragma once

#include <string>
#include <string_view>

// The inspector's Readiness, Code and Details contents: the revoke question, the branch and pull
// request rows and the labels of the detail rows.
namespace kestrove::Copy::InspectorFacts {

inline constexpr std::string_view revoke = "Revoke\u2026";
inline constexpr std::string_view revokeReadiness = "Revoke readiness";
inline constexpr std::string_view revokeMessage =
    "Work that has not started waits for readiness again, and a Ready Task returns to the Backlog. Work in "
    "progress keeps its stage.";
inline constexpr std::string_view readinessRevoked = "Readiness revoked.";
inline constexpr std::string_view copyBranchName = "Copy branch name";
inline constexpr std::string_view deliverable = "Deliverable";
inline constexpr std::string_view subtaskOf = "Subtask of";
inline constexpr std::string_view capturedBy = "Captured by";
inline constexpr std::string_view changeTheLabel = "Change the label";

// "Revoke readiness for KV-42?"
std::string revokeTitle(std::string_view identifier);
// "By Theo Lindqvist": the hover help of a manual approval, before its time.
std::string approvedByHelp(std::string_view approverName);
// "“scope”".
std::string quotedScope(std::string_view scope);
// "Copied feature/lobby-board."
std::string copiedBranch(std::string_view branchName);
// "Open <address> in your browser".
std::string openInBrowser(std::string_view address);
// "Label Bug. Change the label".
std::string labelMenuAccessible(std::string_view labelName);

} // namespace kestrove::Copy::InspectorFacts
