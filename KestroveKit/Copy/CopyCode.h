#pragma once

#include "KestroveKit/Records/TaskCommits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The card that tells what the code of a Task did: counts, where the summary comes from, why
// there is none, commit and file rows and the state of a pull request.
namespace kestrove::Copy::Code {

inline constexpr std::string_view whatTheCodeDid = "What the code did";
inline constexpr std::string_view commits = "Commits";
inline constexpr std::string_view writingSummary = "Claude is writing a summary of these commits.";
inline constexpr std::string_view cannotSeeCommits = "Kestrove cannot see this Task's commits.";
inline constexpr std::string_view gitHub = "GitHub";
inline constexpr std::string_view showMeHow = "Show me how";
inline constexpr std::string_view open = "Open";
inline constexpr std::string_view closed = "Closed";

std::string commitsAndFiles(std::int64_t commitCount, std::int64_t fileCount);
std::string fileCount(std::int64_t count);
// The clock time arrives formatted by the caller's time reference.
std::string summarySource(std::string_view commitReference, std::string_view clockTime);
std::string newSince(std::int64_t newCommits, std::string_view clockTime);
std::string unavailableReason(const std::optional<std::string>& reasonCode, std::string_view projectName);
std::string connectGitHubApp(std::string_view repository);
std::string openOnGitHub(std::string_view text);
std::string moreOnGitHub(std::int64_t count);
std::string showMore(std::int64_t count);
std::string fileStatus(FileStatus status);

} // namespace kestrove::Copy::Code
