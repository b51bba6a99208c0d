#pragma once

#include "KestroveKit/Records/ObservedPullRequest.h"

#include <array>

namespace kestrove {

// The one word a Task card shows for its pull request. Never read or written.
enum class PullRequestStanding { merged, closed, draft, checksFailing, changesRequested, approved, checksRunning, open };

inline constexpr std::array allPullRequestStandings{
    PullRequestStanding::merged,           PullRequestStanding::closed,   PullRequestStanding::draft,
    PullRequestStanding::checksFailing,    PullRequestStanding::changesRequested, PullRequestStanding::approved,
    PullRequestStanding::checksRunning,    PullRequestStanding::open,
};

// The first rule that applies, from the end of the pull request's life to its start: a state the
// app does not know counts as open, and the timestamps play no part.
PullRequestStanding standing(const ObservedPullRequest& pullRequest) noexcept;

} // namespace kestrove
