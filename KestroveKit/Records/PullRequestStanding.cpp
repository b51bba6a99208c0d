/*
 * Reduces a pull request's state, draft flag, checks and review to one standing through early
 * returns, so the order of the tests is the ranking.
 */
#include "KestroveKit/Records/PullRequestStanding.h"

namespace kestrove {

PullRequestStanding standing(const ObservedPullRequest& pullRequest) noexcept
{
    using State = ObservedPullRequest::State;
    using Review = ObservedPullRequest::Review;
    using Checks = ObservedPullRequest::Checks;
    if (pullRequest.state == State::closed)
        return PullRequestStanding::closed;
    if (pullRequest.state == State::merged)
        return PullRequestStanding::merged;
    if (pullRequest.draft)
        return PullRequestStanding::draft;
    // Tested before the review, so an approved pull request with failed checks shows
    // checksFailing.
    if (pullRequest.checks == Checks::failed)
        return PullRequestStanding::checksFailing;
    if (pullRequest.review == Review::approved)
        return PullRequestStanding::approved;
    if (pullRequest.review == Review::changesRequested)
        return PullRequestStanding::changesRequested;
    // Reached only without a review verdict: approved with pending checks has already returned
    // approved.
    if (pullRequest.checks == Checks::pending)
        return PullRequestStanding::checksRunning;
    return PullRequestStanding::open;
}

} // namespace kestrove
