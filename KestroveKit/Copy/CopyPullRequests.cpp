/*
 * Turns a pull request's standing, review and checks into short display texts. line puts the
 * number, when there is one, before the title that standingTitle picks, while reviewLine reads the
 * review and checks values directly and does not use the standing. No state is kept between calls.
 */
#include "KestroveKit/Copy/CopyPullRequests.h"

#include "Platform/Text.h"

namespace kestrove::Copy::PullRequests {

std::string_view standingTitle(PullRequestStanding standing)
{
    switch (standing) {
    case PullRequestStanding::merged:
        return "Merged";
    case PullRequestStanding::closed:
        return "Closed";
    case PullRequestStanding::draft:
        return "Draft";
    case PullRequestStanding::checksFailing:
        return "Checks failing";
    case PullRequestStanding::changesRequested:
        return "Changes requested";
    case PullRequestStanding::approved:
        return "Approved";
    case PullRequestStanding::checksRunning:
        return "Checks running";
    case PullRequestStanding::open:
        // Shares the return after the switch with any value not listed. There is no default label,
        // so compilers that warn about unhandled enumerators can point out a new standing.
        break;
    }
    return "Open";
}

std::string line(std::optional<std::int64_t> number, PullRequestStanding standing)
{
    // Tests whether a number is present, not its value, so 0 would still read "Pull request #0".
    std::string text = number ? "Pull request #" + std::to_string(*number) : std::string("Pull request");
    return text + ": " + std::string(standingTitle(standing));
}

std::string reviewLine(const ObservedPullRequest& pullRequest)
{
    std::string_view review = "none yet";
    switch (pullRequest.review) {
    case ObservedPullRequest::Review::approved:
        review = "approved";
        break;
    case ObservedPullRequest::Review::changesRequested:
        review = "changes requested";
        break;
    // Both keep the text set before the switch, so an unrecognised review also reads "none yet".
    case ObservedPullRequest::Review::none:
    case ObservedPullRequest::Review::unknown:
        break;
    }
    std::string_view checks = "none reported";
    switch (pullRequest.checks) {
    case ObservedPullRequest::Checks::pending:
        checks = "running";
        break;
    case ObservedPullRequest::Checks::passed:
        checks = "passed";
        break;
    case ObservedPullRequest::Checks::failed:
        checks = "failing";
        break;
    case ObservedPullRequest::Checks::none:
    case ObservedPullRequest::Checks::unknown:
        break;
    }
    return "Review: " + std::string(review) + " \u00B7 Checks: " + std::string(checks);
}

std::string gitHubAppNote(std::string_view identifierPrefix)
{
    // The 12 is a fixed sample number: the prefix "ABC" gives "abc-12-…".
    return "Once the Kestrove GitHub App is installed on it, pull requests in this repository are linked to Tasks "
           "by branch name (" +
           platform::lowercased(identifierPrefix) + "-12-\u2026) or link. Nothing GitHub reports moves a Task.";
}

} // namespace kestrove::Copy::PullRequests
