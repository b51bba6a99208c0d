/*
 * Decodes a membership, which ties a person to a project role, from a JSON fixture and checks its
 * values, its required keys and its handling of unfamiliar enum texts.
 */
#include "KestroveKit/Records/Membership.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

json membershipFixture() { return {{"id", 88}, {"user", personJSON(7, "Ada Lovelace", "AL")}, {"role", "lead"}}; }

TEST(MembershipDecoding, FieldsPresenceAndUnknownRoles)
{
    // Comparing the whole value also covers user.kind, which must come out as human.
    EXPECT_EQ(decodeJSON<Membership>(membershipFixture().dump()),
              (Membership{.id = 88,
                          .user = {.id = 7, .name = "Ada Lovelace", .initials = "AL", .kind = ActorKind::human},
                          .role = ProjectRole::lead}));
    checkPresenceRules<Membership>(membershipFixture(), {{"/id", Presence::required},
                                                         {"/user", Presence::required},
                                                         {"/user/name", Presence::required},
                                                         {"/role", Presence::required}});
    // The kind nested in the user is covered as well as the membership's own role.
    checkUnknownEnumTexts<Membership>(membershipFixture(), {"/role", "/user/kind"});
}

} // namespace
} // namespace kestrove::test
