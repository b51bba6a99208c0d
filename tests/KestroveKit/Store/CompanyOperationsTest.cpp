/*
 * Checks the store's operations on companies, members, invitations, AI settings and Projects by
 * answering held requests one at a time and looking at the store in between. Changes that need a
 * chosen company refuse without one, while loads quietly end. The main concern is what follows an
 * answer: some answers are stored, others are dropped in favour of a reload, and the operation
 * stays unfinished until that reload is in. Several tests switch company or person between request
 * and answer; the caller then still gets the result, but the state of the new company or person is
 * left alone.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

Person person(std::int64_t id)
{
    return Person{id, "Person " + std::to_string(id), "P", ActorKind::human};
}

// The user's id is the membership's plus 100, so membership 3 belongs to user 103. A request that
// used the user's id by mistake would miss the memberships/3 path the tests expect.
CompanyMember member(std::int64_t id, CompanyRole role = CompanyRole::member)
{
    CompanyMember member;
    member.id = id;
    member.user = person(id + 100);
    member.role = role;
    member.joinedAt = at("2026-01-01T00:00:00Z");
    return member;
}

Invitation invitation(std::int64_t id)
{
    Invitation invitation;
    invitation.id = id;
    invitation.invitedBy = person(1);
    invitation.expiresAt = at("2026-04-01T00:00:00Z");
    return invitation;
}

std::string membersBody(std::vector<CompanyMember> members) { return bodyOf("memberships", members); }
std::string invitationsBody(std::vector<Invitation> invitations) { return bodyOf("invitations", invitations); }

// Calls differ in the model alone, so whole settings can be compared to tell which answer the
// store holds.
CompanyAI companyAI(std::string model)
{
    CompanyAI settings;
    settings.provider = AIProviderInfo{"anthropic", "sk-...abcd", model, std::nullopt, at("2026-02-01T00:00:00Z")};
    settings.month.startsAt = at("2026-03-01T00:00:00Z");
    settings.month.resetsAt = at("2026-04-01T00:00:00Z");
    return settings;
}

// The me answer for account 1, with the company list as the one thing that varies; tests use it to
// decide which companies the person is still in.
std::string meBody(std::vector<CompanyRef> companies)
{
    Account account;
    account.id = 1;
    account.name = "Ada";
    account.companies = std::move(companies);
    return bodyOf("user", account);
}

class CompanyOperationsTest : public CompanyStoreTest {};

TEST_F(CompanyOperationsTest, ChangesOfTheChosenCompanyRefuseWithoutOneAndLoadsDoNothing)
{
    store->setCurrentCompany(std::nullopt);
    // Kept as functions so that each call is made inside the loop, under its own trace, when no
    // company is chosen.
    const std::vector<std::pair<const char*, std::function<std::optional<WorkspaceError>()>>> changes = {
        {"rename", [&] { return outcome(store->renameCompany("New")); }},
        {"brief e-mail", [&] { return outcome(store->setBriefEmail(true)); }},
        {"invite", [&] { return outcome(store->invite(std::nullopt, std::nullopt, {})); }},
        {"cancel invitation", [&] { return outcome(store->cancelInvitation(3)); }},
        {"change role", [&] { return outcome(store->changeMemberRole(3, CompanyRole::admin)); }},
        {"remove member", [&] { return outcome(store->removeMember(3)); }},
        {"update AI", [&] { return outcome(store->updateCompanyAI({})); }},
        {"remove AI key", [&] { return outcome(store->removeCompanyAIKey()); }},
        {"update portal", [&] { return outcome(store->updateCompanyConcourse({})); }},
        {"sample", [&] { return outcome(store->sendConcourseSample()); }},
        // The company check comes before the size check.
        {"oversized logo", [&] { return outcome(store->uploadConcourseLogo("a.png", std::string(2'000'000, 'x'))); }},
        {"logo", [&] { return outcome(store->concourseLogo()); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto failure = change();
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, WorkspaceError::companyRequired());
    }
    auto members = start(store->loadCompanyMembers());
    auto ai = start(store->loadCompanyAI());
    auto portal = start(store->loadCompanyConcourse(false));
    run();
    EXPECT_TRUE(members.done() && ai.done() && portal.done());
    // Covers the refused changes as well as the three loads: nothing was sent for either.
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_FALSE(store->lastError());
    // Not having asked must not look like a server that lacks the feature; for the AI settings
    // that mark comes from a 404.
    EXPECT_FALSE(store->companyAIUnavailable());
    EXPECT_FALSE(store->companyConcourseUnavailable());
}

TEST_F(CompanyOperationsTest, CreatingOrJoiningTrimsAddsTheCompanyOnceAndChoosesIt)
{
    struct Case {
        const char* name;
        bool join;
        CompanyRef answer;
        const char* path;
        const char* body;
    };
    // Company 9 is new and is appended to 7 and 8, giving three entries. Company 8 is already
    // listed, so the count stays at two and its name stays Company 8, although the answer calls it
    // Renamed.
    const std::vector<Case> cases = {
        {"create", false, companyRef(9), "companies", R"({"company":{"name":"New Co"}})"},
        // Already listed: the list keeps its entry as it was.
        {"join listed", true, companyRef(8, CompanyRole::admin, "Renamed"), "invitations/accept",
         R"({"code":"New Co"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(CompanyRole::admin);
        // The outer spaces and the newline must be gone from the body, while the space inside the
        // name stays.
        auto handle = c.join ? start(store->joinCompany("  New Co\n")) : start(store->createCompany("  New Co\n"));
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, c.path), std::optional<std::string>(c.body));
        ASSERT_TRUE(transport->respond(HTTPMethod::post, c.path, 201, bodyOf("company", c.answer)));
        run();
        ASSERT_TRUE(store->account());
        const auto& companies = store->account()->companies;
        ASSERT_EQ(companies.size(), c.join ? 2u : 3u);
        EXPECT_EQ(companies.back().id, c.join ? 8 : 9);
        EXPECT_EQ(companies.back().name, c.join ? "Company 8" : "Company 9");
        ASSERT_TRUE(store->currentCompany());
        EXPECT_EQ(store->currentCompany()->id, c.answer.id);
        // The choice loads the new company's workspace before the operation returns.
        EXPECT_FALSE(handle.done());
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody({companyRef(7), c.answer})));
        run();
        // Called by hand so that the handle can be expected to be done right after it. gtest calls
        // TearDown again when the test ends, so it has to bear being called several times.
        TearDown();
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result().id, c.answer.id);
    }
}

TEST_F(CompanyOperationsTest, CreatingWithoutAnAccountChoosesNothingAndARefusalChangesNothing)
{
    // With no account there is no list to add the company to, and the current company stays 7; the
    // caller still gets company 9.
    store->setAccount(std::nullopt);
    auto created = start(store->createCompany("Solo"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies", 201, bodyOf("company", companyRef(9))));
    run();
    ASSERT_TRUE(created.done());
    EXPECT_EQ(created.result().id, 9);
    EXPECT_FALSE(store->account());
    EXPECT_EQ(store->currentCompany()->id, 7);

    choose(CompanyRole::admin);
    // A copy from before the refusal, to compare the whole account against afterwards.
    const auto accountBefore = store->account();
    auto refused = start(store->joinCompany("WRONG"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "invitations/accept", 422,
                                   R"({"error":{"code":"invalid_code","message":"That code is not valid."}})"));
    run();
    auto failure = workspaceFailure(refused);
    ASSERT_TRUE(failure && failure->apiError());
    EXPECT_EQ(failure->apiError()->code(), "invalid_code");
    EXPECT_EQ(store->account(), accountBefore);
    EXPECT_EQ(store->currentCompany()->id, 7);
    // The two posts are all that was sent, so neither outcome set off a workspace load.
    EXPECT_EQ(transport->requests().size(), 2u);
}

TEST_F(CompanyOperationsTest, RenamingRefreshesTheAccountAlwaysAndTheChosenCompanyOnlyWhenStillCurrent)
{
    struct Case {
        const char* name;
        bool switchedMeanwhile;
        std::int64_t answeredId;
        std::int64_t expectedCurrentId;
        const char* expectedCurrentName;
    };
    // The account entry is found by the answered id. In the last case the request goes to 7 but
    // the answer says 8, so entry 8 is renamed and the current company 7 keeps its name; after a
    // switch entry 7 is renamed while the current company is 8.
    const std::vector<Case> cases = {
        {"current", false, 7, 7, "Renamed"},
        {"switched meanwhile", true, 7, 8, "Company 8"},
        {"another id answered", false, 8, 7, "Company 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(CompanyRole::admin);
        auto handle = start(store->renameCompany("  Renamed\n"));
        run();
        EXPECT_EQ(sentBody(HTTPMethod::patch, "companies/7"),
                  std::optional<std::string>(R"({"company":{"name":"Renamed"}})"));
        if (c.switchedMeanwhile) {
            // The account outlives reset(), so company 8 can be picked from its list.
            store->reset();
            store->setCurrentCompany(store->account()->companies[1]);
        }
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/7", 200,
                                       bodyOf("company", companyRef(c.answeredId, CompanyRole::admin, "Renamed"))));
        run();
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result().name, "Renamed");
        // Looks at each entry, so a rename that spilled over to the other company would fail here.
        for (const auto& company : store->account()->companies)
            EXPECT_EQ(company.name, company.id == c.answeredId ? "Renamed" : "Company " + std::to_string(company.id));
        EXPECT_EQ(store->currentCompany()->id, c.expectedCurrentId);
        EXPECT_EQ(store->currentCompany()->name, c.expectedCurrentName);
    }

    // setBriefEmail goes to the same path with a body that holds its one field, and the answer
    // reaches both the current company and the account's entry.
    choose(CompanyRole::admin);
    auto brief = start(store->setBriefEmail(false));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "companies/7"), std::optional<std::string>(R"({"company":{"brief_email":false}})"));
    auto answered = companyRef(7);
    answered.briefEmail = false;
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/7", 200, bodyOf("company", answered)));
    run();
    EXPECT_EQ(store->currentCompany()->briefEmail, std::optional<bool>(false));
    EXPECT_EQ(store->account()->companies[0].briefEmail, std::optional<bool>(false));
}

TEST_F(CompanyOperationsTest, AnswersForAPersonWhoSignedOutLeaveTheNextPersonsAccountAlone)
{
    auto created = start(store->createCompany("New Co"));
    auto renamed = start(store->renameCompany("Renamed"));
    run();
    store->resetSession();
    // Another person signs in; they too belong to company 7, as a member.
    store->editClient([](APIClient& client) { client.token = "token-2"; });
    // Company 7 is in both sessions, so comparing company ids alone would let the late rename
    // through. The different role and name make such a leak visible in the comparisons below.
    Account other;
    other.id = 2;
    other.companies = {companyRef(7, CompanyRole::member)};
    store->setAccount(other);
    store->setCurrentCompany(other.companies.front());

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies", 201, bodyOf("company", companyRef(9))));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/7", 200,
                                   bodyOf("company", companyRef(7, CompanyRole::admin, "Renamed"))));
    run();
    // The callers get their results although the store ignores them.
    EXPECT_EQ(created.result().id, 9);
    EXPECT_EQ(renamed.result().name, "Renamed");
    EXPECT_EQ(store->account(), other);
    EXPECT_EQ(store->currentCompany(), other.companies.front());
    // A creation that still chose its company would have a workspace load waiting here.
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(CompanyOperationsTest, MembersLoadByRole)
{
    // One invitation is in the store beforehand, so the three outcomes can be told apart: a guest
    // leaves it at 1, a member empties the list to 0 without asking for invitations, and an admin
    // replaces it with the 2 answered.
    const auto held = std::vector<Invitation>{invitation(1)};
    struct Case {
        CompanyRole role;
        std::vector<std::string> paths;
        std::size_t invitationsAfter;
    };
    const std::vector<Case> cases = {
        {CompanyRole::guest, {}, 1},
        {CompanyRole::member, {"companies/7/memberships"}, 0},
        {CompanyRole::admin, {"companies/7/memberships", "companies/7/invitations"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        // The transport keeps the requests of earlier cases, so a case counts the difference.
        const auto sentBefore = transport->requests().size();
        choose(c.role);
        store->setInvitations(held);
        auto handle = start(store->loadCompanyMembers());
        run();
        if (!c.paths.empty()) {
            // One after the other: the invitations wait for the memberships.
            EXPECT_EQ(transport->heldCount(), 1u);
            ASSERT_TRUE(transport->respond(HTTPMethod::get, c.paths[0], 200, membersBody({member(3)})));
            run();
        }
        if (c.paths.size() > 1) {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, c.paths[1], 200,
                                           invitationsBody({invitation(4), invitation(5)})));
            run();
        }
        EXPECT_TRUE(handle.done());
        EXPECT_EQ(transport->requests().size() - sentBefore, c.paths.size());
        EXPECT_EQ(store->invitations().size(), c.invitationsAfter);
        EXPECT_EQ(store->companyMembers().size(), c.paths.empty() ? 0u : 1u);
        store->setCompanyMembers({});
    }
}

TEST_F(CompanyOperationsTest, InvitationBodiesHoldOnlyWhatIsGivenAndTheListIsReloaded)
{
    struct Case {
        std::optional<std::string> email;
        std::optional<CompanyRole> role;
        std::vector<std::int64_t> projects;
        const char* body;
    };
    // project_id repeats the first of project_ids, here 7, and the newline after the address is
    // trimmed. The body is compared as text, so the order of its keys matters.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, {}, "{}"},
        {"lin@example.com\n", CompanyRole::guest, {7, 9},
         R"({"email_address":"lin@example.com","project_id":7,"project_ids":[7,9],"role":"guest"})"},
    };
    for (const auto& c : cases) {
        store->setInvitations({});
        auto handle = start(store->invite(c.email, c.role, c.projects));
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, "companies/7/invitations"), std::optional<std::string>(c.body));
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/7/invitations", 201,
                                       bodyOf("invitation", invitation(6))));
        run();
        // The answer is not added; the list comes from the reload.
        EXPECT_TRUE(store->invitations().empty());
        EXPECT_FALSE(handle.done());
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/invitations", 200,
                                       invitationsBody({invitation(6)})));
        run();
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result().id, 6);
        EXPECT_EQ(store->invitations().size(), 1u);
    }

    // Answered after a company switch: returned, nothing reloaded.
    auto late = start(store->invite(std::nullopt, std::nullopt, {}));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "companies/7/invitations", 201, bodyOf("invitation", invitation(8))));
    run();
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result().id, 8);
    // A reload for the company just left would be held here.
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(CompanyOperationsTest, CancellingAndRoleChangesReloadTheirOwnList)
{
    store->setInvitations({invitation(1)});
    store->setCompanyMembers({member(3)});
    auto cancelled = start(store->cancelInvitation(1));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/7/invitations/1", 204));
    run();
    // The operation reloads the list after the 204, and the emptied list comes from this answer.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/invitations", 200, invitationsBody({})));
    run();
    EXPECT_TRUE(cancelled.done());
    EXPECT_TRUE(store->invitations().empty());

    // Put back so that the role change can be seen to leave the invitations alone: one remains and
    // no request for them is held.
    store->setInvitations({invitation(1)});
    auto changed = start(store->changeMemberRole(3, CompanyRole::admin));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "companies/7/memberships/3"), std::optional<std::string>(R"({"role":"admin"})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/7/memberships/3", 200,
                                   bodyOf("membership", member(3, CompanyRole::admin))));
    run();
    // The answer is dropped; the list changes with its reload.
    EXPECT_EQ(store->companyMembers()[0].role, CompanyRole::member);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/memberships", 200,
                                   membersBody({member(3, CompanyRole::admin)})));
    run();
    EXPECT_TRUE(changed.done());
    EXPECT_EQ(store->companyMembers()[0].role, CompanyRole::admin);
    EXPECT_EQ(store->invitations().size(), 1u);
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "companies/7/invitations"));
}

TEST_F(CompanyOperationsTest, RemovingAMembershipReloadsTheAccountThenWhatTheChosenCompanyNeeds)
{
    struct Case {
        const char* name;
        std::vector<CompanyRef> companiesAfter;
        // Held once the account is in: the memberships come before the invitations, the basics
        // side by side.
        std::vector<std::string> reloads;
    };
    // The new account decides what follows. With 7 still listed its members are reloaded; with
    // only 8 left, the five lists of a company load; with no company there is nothing to ask for.
    const std::vector<Case> cases = {
        {"still in the company", {companyRef(7), companyRef(8)}, {"companies/7/memberships"}},
        {"left for another", {companyRef(8)}, {"overview", "inbox", "projects", "project_categories", "users"}},
        {"no company left", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(CompanyRole::admin);
        auto handle = start(store->removeMember(3));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/7/memberships/3", 204));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, meBody(c.companiesAfter)));
        run();
        // The account answer is also written to the cache, under the account's key.
        EXPECT_TRUE(cache.load(SnapshotKey::account(), API::account()));
        // Taken in the order of asking, so the comparison checks the order as well as the paths.
        std::vector<std::string> held;
        for (const auto& request : transport->held()) held.push_back(apiPath(request));
        EXPECT_EQ(held, c.reloads);
        TearDown();
        EXPECT_TRUE(handle.done());
    }

    choose(CompanyRole::admin);
    // A refused removal must stop there: no account is asked for and nothing is reloaded.
    auto refused = start(store->removeMember(3));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/7/memberships/3", 403));
    run();
    ASSERT_TRUE(workspaceFailure(refused));
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(CompanyOperationsTest, CompanyAIUnavailableOnlyThroughA404Load)
{
    // A failed ASSERT inside this lambda ends the lambda and not the test, so the checks after a
    // load run even then.
    auto load = [&](int status, std::string body = {}) {
        auto handle = start(store->loadCompanyAI());
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/ai", status, std::move(body)));
        run();
        ASSERT_TRUE(handle.done());
    };
    load(404);
    EXPECT_FALSE(store->companyAI());
    EXPECT_TRUE(store->companyAIUnavailable());
    EXPECT_FALSE(store->lastError());

    // A change stores its answer but leaves the mark to the next load.
    CompanyAIChange change;
    change.model = "claude-sonnet";
    auto updated = start(store->updateCompanyAI(change));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "companies/7/ai"), std::optional<std::string>(R"({"ai":{"model":"claude-sonnet"}})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "companies/7/ai", 200, bodyOf("ai", companyAI("claude-sonnet"))));
    run();
    EXPECT_EQ(updated.result().provider->model, "claude-sonnet");
    EXPECT_EQ(store->companyAI(), companyAI("claude-sonnet"));
    EXPECT_TRUE(store->companyAIUnavailable());

    load(200, bodyOf("ai", companyAI("claude-opus")));
    EXPECT_FALSE(store->companyAIUnavailable());
    // A 500 differs from a 404: the settings held and the mark stay as they were, and the error is
    // reported.
    load(500);
    EXPECT_EQ(store->companyAI(), companyAI("claude-opus"));
    EXPECT_FALSE(store->companyAIUnavailable());
    ASSERT_TRUE(store->lastError());

    auto removed = start(store->removeCompanyAIKey());
    run();
    // Equal to the settings held apart from the missing provider, so the comparison shows that the
    // whole answer was stored.
    auto keyless = companyAI("claude-opus");
    keyless.provider.reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "companies/7/ai", 200, bodyOf("ai", keyless)));
    run();
    EXPECT_TRUE(removed.done());
    EXPECT_EQ(store->companyAI(), keyless);
}

TEST_F(CompanyOperationsTest, ProjectUpdatesStoreUnderTheAnsweredIdAndSwitchingAIReloadsHeldSettings)
{
    // No company check: the Project id names what is changed.
    store->setCurrentCompany(std::nullopt);
    // The answer says 18 for a request about 17, which shows that the answered id is the key it is
    // stored under.
    auto detail = projectDetailFixture();
    detail["id"] = 18;
    auto first = start(store->setProjectAI(17, true));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/17"), std::optional<std::string>(R"({"project":{"ai_enabled":true}})"));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, json{{"project", detail}}.dump()));
    run();
    ASSERT_TRUE(first.done());
    EXPECT_EQ(first.result().id, 18);
    EXPECT_TRUE(store->projectDetails().contains(18));
    EXPECT_FALSE(store->projectDetails().contains(17));
    // No company is chosen and no AI settings were put in the store, so the update ends without a
    // second request.
    EXPECT_EQ(transport->requests().size(), 1u);

    choose(CompanyRole::admin);
    // With settings held, the update goes on to reload them and is not done until they are in; the
    // model read at the end comes from that reload.
    store->setCompanyAI(companyAI("claude-opus"));
    auto second = start(store->setProjectAI(17, false));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, json{{"project", projectDetailFixture()}}.dump()));
    run();
    EXPECT_FALSE(second.done());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "companies/7/ai", 200, bodyOf("ai", companyAI("claude-haiku"))));
    run();
    ASSERT_TRUE(second.done());
    EXPECT_EQ(store->companyAI()->provider->model, "claude-haiku");

    // Answered after a switch: returned, not stored.
    auto late = start(store->updateProject(19, ProjectChanges{}));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/19"), std::optional<std::string>(R"({"project":{}})"));
    store->reset();
    detail["id"] = 19;
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/19", 200, json{{"project", detail}}.dump()));
    run();
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result().id, 19);
    // Empty rather than merely without 19, so the details stored by the earlier updates are gone
    // as well.
    EXPECT_TRUE(store->projectDetails().empty());
}

} // namespace
} // namespace kestrove::test
