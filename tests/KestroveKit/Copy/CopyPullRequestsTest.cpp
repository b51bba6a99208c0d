/*
 * Compares the pull request wording with whole strings, so a changed word, separator or quote
 * character fails here. The cases cover the number, the review and check states, and the branch
 * prefix.
 */
#include "KestroveKit/Copy/CopyPullRequests.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopyPullRequests, Line)
{
    // An absent number and number 0 are different inputs. The first drops the # part, while the
    // second prints #0, so testing the number for truth instead of presence would break the next
    // case.
    EXPECT_EQ(Copy::PullRequests::line(std::nullopt, PullRequestStanding::open), "Pull request: Open");
    EXPECT_EQ(Copy::PullRequests::line(0, PullRequestStanding::open), "Pull request #0: Open");
    EXPECT_EQ(Copy::PullRequests::line(42, PullRequestStanding::checksFailing), "Pull request #42: Checks failing");
    EXPECT_EQ(Copy::PullRequests::line(7, PullRequestStanding::changesRequested),
              "Pull request #7: Changes requested");
}

TEST(CopyPullRequests, ReviewLineWords)
{
    using Review = ObservedPullRequest::Review;
    using Checks = ObservedPullRequest::Checks;
    // The first two rows give unknown and none the same words, for the review and for the checks
    // alike.
    const struct {
        Review review;
        Checks checks;
        const char* expected;
    } cases[] = {
        {Review::unknown, Checks::unknown, "Review: none yet \u00B7 Checks: none reported"},
        {Review::none, Checks::none, "Review: none yet \u00B7 Checks: none reported"},
        {Review::approved, Checks::pending, "Review: approved \u00B7 Checks: running"},
        {Review::changesRequested, Checks::failed, "Review: changes requested \u00B7 Checks: failing"},
        {Review::approved, Checks::passed, "Review: approved \u00B7 Checks: passed"},
    };
    for (const auto& c : cases) {
        ObservedPullRequest pr;
        pr.review = c.review;
        pr.checks = c.checks;
        EXPECT_EQ(Copy::PullRequests::reviewLine(pr), c.expected);
    }
}

TEST(CopyPullRequests, GitHubAppNoteLowerCasesThePrefix)
{
    // The prefix goes in as KV and comes out as kv only inside the sample branch name.
    EXPECT_EQ(Copy::PullRequests::gitHubAppNote("KV"),
              "Once the Kestrove GitHub App is installed on it, pull requests in this repository are linked to Tasks "
              "by branch name (kv-12-\u2026) or link. Nothing GitHub reports moves a Task.");
}

} // namespace
} // namespace kestrove
