#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/ObservedPullRequest.h"
#include "KestroveKit/Records/PullRequestStanding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The standing of a Task's pull request as cards and the inspector show it.
namespace kestrove::Copy::PullRequests {

inline constexpr std::string_view gitHubRepository = "GitHub repository";

std::string_view standingTitle(PullRequestStanding standing);
// 'Pull request #42: Checks failing'; without a number 'Pull request: Open'.
std::string line(std::optional<std::int64_t> number, PullRequestStanding standing);
// 'Review: approved · Checks: running'.
std::string reviewLine(const ObservedPullRequest& pullRequest);
std::string gitHubAppNote(std::string_view identifierPrefix);

} // namespace kestrove::Copy::PullRequests

// The preference that chooses which view a Project opens on.
namespace kestrove::Copy::ProjectTabs {

inline constexpr std::string_view openProjectsOn = "Open Projects on";
inline constexpr std::string_view openProjectsOnNote =
    forThisComputer<"On every Project and every Mac you sign in on. A Project you switch to another tab stays on it "
                    "until you quit.">;

} // namespace kestrove::Copy::ProjectTabs
