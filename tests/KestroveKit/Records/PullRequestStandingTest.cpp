/*
 * Checks how an observed pull request is reduced to one standing, and how unknown wire texts
 * travel through decoding into that result. The table combines values to which several rules could
 * apply, so the expected standing shows which rule comes first. Merged or closed comes before
 * draft, then failed checks, then the review, then pending checks, and open is what remains.
 */
#include "KestroveKit/Records/PullRequestStanding.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using State = ObservedPullRequest::State;
using Review = ObservedPullRequest::Review;
using Checks = ObservedPullRequest::Checks;

TEST(PullRequestStanding, FirstRuleThatAppliesWins)
{
    struct Case {
        const char* name;
        State state;
        bool draft;
        Review review;
        Checks checks;
        PullRequestStanding standing;
    };
    // Failed checks outrank an approval, but pending ones don't: approved with failed is
    // checksFailing, while approved with pending stays approved. An unknown state is judged like
    // an open one, and an unknown review or unknown checks trigger no rule, so the last row ends
    // as open.
    const Case cases[] = {
        {"merged draft", State::merged, true, Review::none, Checks::passed, PullRequestStanding::merged},
        {"merged, checks failed", State::merged, false, Review::none, Checks::failed, PullRequestStanding::merged},
        {"closed draft", State::closed, true, Review::approved, Checks::failed, PullRequestStanding::closed},
        {"open draft, checks failed", State::open, true, Review::none, Checks::failed, PullRequestStanding::draft},
        {"approved, checks failed", State::open, false, Review::approved, Checks::failed,
         PullRequestStanding::checksFailing},
        {"approved, checks pending", State::open, false, Review::approved, Checks::pending,
         PullRequestStanding::approved},
        {"changes requested, pending", State::open, false, Review::changesRequested, Checks::pending,
         PullRequestStanding::changesRequested},
        {"no review, passed", State::open, false, Review::none, Checks::passed, PullRequestStanding::open},
        {"no review, pending", State::open, false, Review::none, Checks::pending, PullRequestStanding::checksRunning},
        {"unknown state judged open", State::unknown, false, Review::none, Checks::pending,
         PullRequestStanding::checksRunning},
        {"unknown state, draft", State::unknown, true, Review::none, Checks::none, PullRequestStanding::draft},
        {"unknown review and checks", State::open, false, Review::unknown, Checks::unknown, PullRequestStanding::open},
    };
    for (const Case& c : cases) {
        // Only state, draft, review and checks vary between cases. The named initialisers have to
        // follow the order in which the members are declared.
        const ObservedPullRequest pullRequest{
            .number = 311, .url = "u", .title = "t", .state = c.state, .draft = c.draft, .review = c.review,
            .checks = c.checks, .openedAt = {}, .mergedAt = {}, .closedAt = {}};
        EXPECT_EQ(standing(pullRequest), c.standing) << c.name;
    }
}

TEST(PullRequestStanding, ReadFromWireTexts)
{
    // "reopened" is no known state, and the three times are left out; neither stops the decoding.
    // The unknown state then lets the review decide, ahead of the pending checks.
    const json pullRequest = {{"number", 311}, {"url", "u"}, {"title", "t"}, {"state", "reopened"}, {"draft", false},
                              {"review", "changes_requested"}, {"checks", "pending"}};
    const auto observed = decodeJSON<ObservedPullRequest>(pullRequest.dump());
    EXPECT_EQ(observed.state, State::unknown);
    EXPECT_EQ(standing(observed), PullRequestStanding::changesRequested);
    // Review texts are matched with their case, so the upper-case form is read as unknown and
    // doesn't fail.
    EXPECT_EQ(decodeJSON<ObservedPullRequest>(replaced(pullRequest, "/review", "CHANGES_REQUESTED").dump()).review,
              Review::unknown);
    // Tolerance covers unknown texts, not missing keys: without draft there is no record.
    EXPECT_FALSE(decoded<ObservedPullRequest>(bent(pullRequest, "/draft", Bend::drop)).has_value());
}

} // namespace
} // namespace kestrove::test
