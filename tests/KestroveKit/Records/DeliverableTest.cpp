/*
 * Checks the decoding of a Deliverable from JSON: the values of a complete record, which keys may
 * be absent, and what equality makes of absent text. The tests start from one fixture and derive
 * their variants from it by replacing or bending a single key.
 */
#include "KestroveKit/Records/Deliverable.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Every optional key has to be present here, because the first test expects no empty optional in
// the decoded record.
json deliverableFixture()
{
    json deliverable = json::parse(R"({
      "id": 305, "project_id": 17, "letter": "B", "title": "Lobby screens",
      "description": "Every screen in the lobby.", "completion_criteria": "All four screens show the board.",
      "position": 2, "task_count": 11
    })");
    deliverable["primary_owner"] = personJSON(7, "Ada Lovelace", "AL");
    // Two co-owners are needed: the tests read the one at index 1 and check the key
    // "/co_owners/0/id".
    deliverable["co_owners"] = json::array({personJSON(8, "Grace Hopper", "GH"), personJSON(9, "Cy Reed", "CR")});
    return deliverable;
}

TEST(DeliverableDecoding, FixtureFillsEveryField)
{
    const auto deliverable = decodeJSON<Deliverable>(deliverableFixture().dump());
    EXPECT_EQ(emptyOptionals(deliverable), std::vector<std::string>{});
    EXPECT_EQ(deliverable.projectId, 17);
    EXPECT_EQ(deliverable.completionCriteria, "All four screens show the board.");
    EXPECT_EQ(deliverable.primaryOwner.id, 7);
    // ASSERT stops the test here on a wrong size, since the next check would otherwise index past
    // the end of the vector.
    ASSERT_EQ(deliverable.coOwners.size(), 2u);
    EXPECT_EQ(deliverable.coOwners[1].name, "Cy Reed");
    EXPECT_EQ(deliverable.taskCount, 11);
}

TEST(DeliverableDecoding, EachKeyFollowsItsPresenceRule)
{
    // The two long texts are optional. The co_owners key is required even when nobody shares the
    // work, in which case it holds an empty array.
    checkPresenceRules<Deliverable>(deliverableFixture(), {
                                                              {"/id", Presence::required},
                                                              {"/project_id", Presence::required},
                                                              {"/letter", Presence::required},
                                                              {"/title", Presence::required},
                                                              {"/description", Presence::optional},
                                                              {"/completion_criteria", Presence::optional},
                                                              {"/primary_owner", Presence::required},
                                                              {"/co_owners", Presence::required},
                                                              {"/co_owners/0/id", Presence::required},
                                                              {"/position", Presence::required},
                                                              {"/task_count", Presence::required},
                                                          });
}

TEST(DeliverableDecoding, EmptyCoOwnersAndMissingDescriptionsReadAlike)
{
    const json noCoOwners = replaced(deliverableFixture(), "/co_owners", json::array());
    EXPECT_TRUE(decodeJSON<Deliverable>(noCoOwners.dump()).coOwners.empty());
    // A dropped description and a null one decode to equal records, so callers cannot tell the two
    // apart. The next check shows that a description with text does make a difference.
    EXPECT_EQ(decodeJSON<Deliverable>(bent(deliverableFixture(), "/description", Bend::drop).dump()),
              decodeJSON<Deliverable>(bent(deliverableFixture(), "/description", Bend::null).dump()));
    EXPECT_NE(decodeJSON<Deliverable>(bent(deliverableFixture(), "/description", Bend::drop).dump()),
              decodeJSON<Deliverable>(deliverableFixture().dump()));
}

} // namespace
} // namespace kestrove::test
