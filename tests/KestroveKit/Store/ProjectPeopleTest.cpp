/*
 * Drives the store's people-to-add list, its membership changes and its guest invitations against
 * a transport that holds requests until the test answers them. A test starts an operation, calls
 * run() so that its request goes out, answers it by method and path, and then reads the store's
 * tables, connection and last error. Changes are followed by a reload of the project or of the
 * invitations, so a second answer is often needed before the operation finishes. A reset() between
 * a request and its answer stands for a change of company.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/Records/Membership.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Keeps the order of the ids, so a test can compare the stored list with the same sequence. Id 8
// becomes a person named "P8".
json usersJSON(std::vector<std::int64_t> ids)
{
    json users = json::array();
    for (auto id : ids) users.push_back(personJSON(id, "P" + std::to_string(id), "P"));
    return {{"users", users}};
}

// Only the id varies; the other fields are fixed, so tests tell invitations apart by id alone.
json invitationJSON(std::int64_t id)
{
    json invitation = json::parse(R"({"email_address": "mara@harbour.example", "role": "guest",
        "projects": [], "status": "pending", "expires_at": "2026-03-08T10:00:00Z", "email_sent": true})");
    invitation["id"] = id;
    invitation["invited_by"] = personJSON(7, "Ada Lovelace", "AL");
    return invitation;
}

json invitationsJSON(std::vector<std::int64_t> ids)
{
    json list = json::array();
    for (auto id : ids) list.push_back(invitationJSON(id));
    return {{"invitations", list}};
}

class ProjectPeopleTest : public OperationsTest {
protected:
    // Needs an entry for the project. A missing entry and an empty list are different states here,
    // so absence is tested with contains() instead.
    std::vector<std::int64_t> peopleToAddIds(std::int64_t projectId) const
    {
        std::vector<std::int64_t> ids;
        for (const auto& person : store->peopleToAdd().at(projectId)) ids.push_back(person.id);
        return ids;
    }
};

TEST_F(ProjectPeopleTest, PeopleToAddAreAbsentWhileAskedThenStoredAndOnline)
{
    // An empty entry is put in first, so its absence after run() shows that the load itself took
    // it away before the answer came.
    store->editPeopleToAdd([](IdTable<std::vector<Person>>& table) { table[17] = {}; });
    auto loaded = start(store->loadPeopleToAdd(17));
    run();
    EXPECT_FALSE(store->peopleToAdd().contains(17));
    answer(HTTPMethod::get, "projects/17/memberships", 200, usersJSON({8, 9}));
    EXPECT_TRUE(loaded.done());
    EXPECT_EQ(peopleToAddIds(17), (std::vector<std::int64_t>{8, 9}));
    EXPECT_EQ(store->connection(), ConnectionState::online(wall->now()));

    // A server without the list says so once for the whole store, and it is no error.
    for (int round = 0; round < 2; ++round) {
        // A fresh recorder starts each round at zero. Round 0 turns the flag on and sees one
        // notification; in round 1 the flag is already on, so the same 404 notifies nobody. Round
        // 0 also begins with {8, 9} stored, which the load must drop.
        NotificationRecorder recorder(store);
        auto missing = start(store->loadPeopleToAdd(17));
        run();
        answer(HTTPMethod::get, "projects/17/memberships", 404);
        EXPECT_TRUE(store->peopleToAddUnsupported());
        EXPECT_EQ(recorder.count(StoreProperty::peopleToAddUnsupported), round == 0 ? 1u : 0u);
        EXPECT_FALSE(store->peopleToAdd().contains(17));
        EXPECT_FALSE(store->lastError());
    }
}

TEST_F(ProjectPeopleTest, LoadFailuresFollowTheLoadRules)
{
    // The time set here is carried into the offline state below, which must still say 09:00, the
    // last time the store was online.
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    auto offline = start(store->loadPeopleToAdd(17));
    run();
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "projects/17/memberships", "no connection"));
    run();
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
    EXPECT_FALSE(store->lastError());

    // A 404 of the guest list is an ordinary failure.
    auto guests = start(store->loadGuestInvitations(17));
    run();
    answer(HTTPMethod::get, "projects/17/guest_invitations", 404);
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 404);

    // An answer for a company left behind is dropped without marking the store online.
    auto late = start(store->loadPeopleToAdd(17));
    run();
    // The reset has to come after run(), when the request is already out, or there would be no
    // late answer to drop.
    store->reset();
    answer(HTTPMethod::get, "projects/17/memberships", 200, usersJSON({8}));
    EXPECT_FALSE(store->peopleToAdd().contains(17));
    // The store has been offline since the first failure in this test, so a dropped answer that
    // still marked it online would show here.
    EXPECT_TRUE(store->connection().isOffline());

    // An ended session is handled whatever the company.
    auto ended = start(store->loadGuestInvitations(17));
    run();
    store->reset();
    answer(HTTPMethod::get, "projects/17/guest_invitations", 401);
    EXPECT_TRUE(store->connection().isSignedOut());
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->kind(), WorkspaceError::Case::sessionEnded);
}

TEST_F(ProjectPeopleTest, AddingAMemberTakesThemOffTheListAndReloadsTheProject)
{
    store->editPeopleToAdd([](IdTable<std::vector<Person>>& table) {
        table[17] = decodeJSON<UsersEnvelope>(usersJSON({8, 9}).dump()).users;
    });
    struct Case {
        std::int64_t userId;
        std::vector<std::int64_t> left;
    };
    // The cases build on each other. Adding 8 to the project cuts {8, 9} to {9}; adding 42, who is
    // not listed, leaves {9}, and the table still notifies once.
    for (const auto& c : {Case{8, {9}}, Case{42, {9}}}) {
        NotificationRecorder recorder(store);
        auto added = start(store->addProjectMember(17, c.userId, ProjectRole::member));
        run();
        // Bodies are compared as text, so the order of the keys counts: "role" comes before
        // "user_id".
        EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/memberships"),
                  R"({"role":"member","user_id":)" + std::to_string(c.userId) + "}");
        answer(HTTPMethod::post, "projects/17/memberships", 201,
               json{{"membership", {{"id", 90}, {"user", personJSON(c.userId, "P", "P")}, {"role", "member"}}}});
        EXPECT_EQ(peopleToAddIds(17), c.left);
        EXPECT_EQ(recorder.count(StoreProperty::peopleToAdd), 1u);
        answer(HTTPMethod::get, "projects/17", 200, json{{"project", projectDetailFixture()}});
        EXPECT_TRUE(added.done());
        EXPECT_TRUE(store->projectDetails().contains(17));
    }

    auto removed = start(store->removeProjectMember(17, 81));
    run();
    answer(HTTPMethod::delete_, "projects/17/memberships/81", 204);
    // A removal asks for the project again but not for the people to add. The list therefore stays
    // {9} at the end, and the person removed does not return to it by this route.
    EXPECT_EQ(heldPaths(), (std::vector<std::string>{"GET projects/17"}));
    // The failed reload still lets the removal finish.
    answer(HTTPMethod::get, "projects/17", 503);
    EXPECT_TRUE(removed.done());
    EXPECT_EQ(peopleToAddIds(17), (std::vector<std::int64_t>{9}));
}

TEST_F(ProjectPeopleTest, GuestInvitationsAreSentTrimmedAndReloadedAfterEachChange)
{
    struct Case {
        std::optional<std::string> address;
        std::string body;
    };
    // No address sends an empty object, while surrounding spaces and the line break are cut from a
    // given one. A blank address becomes an empty string and is still sent, so it is not treated
    // like a missing one.
    const Case cases[] = {
        {std::nullopt, "{}"},
        {" mara@harbour.example\n", R"({"email_address":"mara@harbour.example"})"},
        {"  ", R"({"email_address":""})"},
    };
    for (const auto& c : cases) {
        auto invited = start(store->inviteGuest(17, c.address));
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/guest_invitations"), c.body);
        answer(HTTPMethod::post, "projects/17/guest_invitations", 201, json{{"invitation", invitationJSON(5)}});
        EXPECT_FALSE(invited.done());
        // The reload's failure shows in the store, not in the invitation.
        answer(HTTPMethod::get, "projects/17/guest_invitations", 500);
        ASSERT_TRUE(invited.done());
        // The id comes from the answer to the POST, since the reload that followed brought no
        // list.
        EXPECT_EQ(invited.result().id, 5);
    }

    auto revoked = start(store->revokeGuestInvitation(17, 5));
    run();
    answer(HTTPMethod::delete_, "projects/17/guest_invitations/5", 204);
    // The reloaded list is what takes invitation 5 out: the store ends with the single entry 6
    // that this answer holds.
    answer(HTTPMethod::get, "projects/17/guest_invitations", 200, invitationsJSON({6}));
    EXPECT_TRUE(revoked.done());
    ASSERT_EQ(store->guestInvitations().at(17).size(), 1u);
    EXPECT_EQ(store->guestInvitations().at(17)[0].id, 6);

    auto refused = start(store->revokeGuestInvitation(17, 6));
    run();
    answer(HTTPMethod::delete_, "projects/17/guest_invitations/6", 403);
    ASSERT_TRUE(refused.done());
    EXPECT_EQ(refusalStatus(refused), 403);
    // A refused revocation passes its 403 to the caller and starts no reload, so no request is
    // left waiting.
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
