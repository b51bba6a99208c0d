/*
 * Checks decoding of companies, members and invitations, plus the readings that depend on them:
 * guest status, equality and hashing, and which projects an invitation covers. Two builders give
 * complete documents, and tests swap, remove or add keys before decoding. Unknown roles and
 * statuses are treated as errors, and such an error inside a list fails the list as a whole. The
 * invitation tests also settle how the single project and the project list relate when both are
 * present.
 */
#include "KestroveKit/Records/CompanyRef.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The role is admin, which the isGuest check relies on for its false case; the true case swaps in
// guest.
json companyFixture()
{
    return {{"id", 2},
            {"name", "Tovra"},
            {"role", "admin"},
            {"invited_by", personJSON(7, "Ada Lovelace", "AL")},
            {"membership_id", 19},
            {"brief_email", false}};
}

// The status is pending although accepted_at and accepted_by are filled, and the document still
// decodes, so decoding does not cross-check status against those keys. The two timestamps also
// differ in form: expires_at has whole seconds and accepted_at has a fraction, and both must
// parse.
json invitationFixture()
{
    return {{"id", 40},
            {"email_address", "mara@harbour.example"},
            {"role", "member"},
            {"project", {{"id", 7}, {"name", "Kestrel Vista"}, {"key", "KV"}}},
            {"projects", json::array({{{"id", 7}, {"name", "Kestrel Vista"}, {"key", "KV"}},
                                      {{"id", 9}, {"name", "Lobby"}, {"key", "LB"}}})},
            {"invited_by", personJSON(7, "Ada Lovelace", "AL")},
            {"status", "pending"},
            {"expires_at", "2026-03-10T09:00:00Z"},
            {"accepted_at", "2026-03-05T09:00:00.5Z"},
            {"accepted_by", personJSON(40, "Mara Quint", "MQ")},
            {"code", "ABCD-EFGH"},
            {"email_sent", true}};
}

TEST(CompanyRefDecoding, PresenceRules)
{
    // The inviter is optional on a company but required on an invitation below, so the two records
    // cannot share one rule for invited_by.
    checkPresenceRules<CompanyRef>(companyFixture(), {{"/id", Presence::required},
                                                      {"/name", Presence::required},
                                                      {"/role", Presence::required},
                                                      {"/invited_by", Presence::optional},
                                                      {"/membership_id", Presence::optional},
                                                      {"/brief_email", Presence::optional}});
    checkPresenceRules<CompanyMember>(
        {{"id", 3}, {"user", personJSON(7, "Ada", "A")}, {"email_address", "ada@x.example"},
         {"role", "guest"}, {"joined_at", "2026-01-02T03:04:05Z"}},
        {{"/id", Presence::required}, {"/user", Presence::required}, {"/email_address", Presence::optional},
         {"/role", Presence::required}, {"/joined_at", Presence::required}});
    // The project is optional, yet its key is required once the project is present. The role may
    // be missing too, although a present role still has to be a known one.
    checkPresenceRules<Invitation>(invitationFixture(), {{"/id", Presence::required},
                                                         {"/email_address", Presence::optional},
                                                         {"/role", Presence::optional},
                                                         {"/project", Presence::optional},
                                                         {"/project/key", Presence::required},
                                                         {"/projects", Presence::optional},
                                                         {"/invited_by", Presence::required},
                                                         {"/status", Presence::required},
                                                         {"/expires_at", Presence::required},
                                                         {"/accepted_at", Presence::optional},
                                                         {"/accepted_by", Presence::optional},
                                                         {"/code", Presence::optional},
                                                         {"/email_sent", Presence::optional}});
}

TEST(CompanyRefDecoding, RolesAndStatusesAreClosed)
{
    struct Case {
        std::string pointer;
        json text;
        bool decodes;
    };
    // Matching is exact and case-sensitive, so "Admin" fails where "admin" in the fixture passes.
    // "unknown" is refused as well: there is no catch-all role that unexpected text could land in.
    const std::vector<Case> companyCases = {
        {"/role", "guest", true}, {"/role", "member", true}, {"/role", "owner", false},
        {"/role", "Admin", false}, {"/role", "unknown", false},
    };
    for (const Case& c : companyCases) {
        SCOPED_TRACE(c.text.dump());
        EXPECT_EQ(decoded<CompanyRef>(replaced(companyFixture(), c.pointer, c.text)).has_value(), c.decodes);
    }
    // The accepted spelling is "cancelled" with two l's; "canceled" fails the invitation. "owner"
    // fails even though role is an optional key, because a bad value is not treated as a missing
    // one.
    const std::vector<Case> invitationCases = {
        {"/status", "cancelled", true}, {"/status", "canceled", false}, {"/status", "expired", true},
        {"/status", "accepted", true},  {"/role", "owner", false},
    };
    for (const Case& c : invitationCases) {
        SCOPED_TRACE(c.pointer + " " + c.text.dump());
        EXPECT_EQ(decoded<Invitation>(replaced(invitationFixture(), c.pointer, c.text)).has_value(), c.decodes);
    }
    EXPECT_TRUE(decodeJSON<CompanyRef>(replaced(companyFixture(), "/role", "guest").dump()).isGuest());
    EXPECT_FALSE(decodeJSON<CompanyRef>(companyFixture().dump()).isGuest());
}

TEST(CompanyRefDecoding, OneBadEntryFailsTheWholeList)
{
    // Both entries share the same id and the list still has size 2, so decoding does not merge
    // duplicates.
    json list = {{"invitations", json::array({invitationFixture(), invitationFixture()})}};
    EXPECT_EQ(decodeJSON<InvitationsEnvelope>(list.dump()).invitations.size(), 2u);
    // One unknown status in the second entry loses the valid first entry too. Callers get either
    // the complete list or a failure, not a shortened list.
    list["invitations"][1]["status"] = "revoked";
    EXPECT_FALSE(decoded<InvitationsEnvelope>(list).has_value());

    json companies = {{"companies", json::array({companyFixture(), replaced(companyFixture(), "/role", "owner")})}};
    EXPECT_FALSE(decoded<CompaniesEnvelope>(companies).has_value());
    EXPECT_FALSE(decoded<CompanyEnvelope>(json::object()).has_value());
}

TEST(CompanyRefEquality, EveryFieldCounts)
{
    const CompanyRef company = decodeJSON<CompanyRef>(companyFixture().dump());
    CompanyRef withoutInviter = company;
    withoutInviter.invitedBy.reset();
    EXPECT_NE(company, withoutInviter);
    // Unequal values may share a hash in general, so this is stricter than std::hash demands. It
    // holds for this pair because the inviter takes part in the hash; leaving that field out would
    // make both hashes the same.
    EXPECT_NE(std::hash<CompanyRef>{}(company), std::hash<CompanyRef>{}(withoutInviter));
}

TEST(InvitationProjects, ListWinsOverSingleProject)
{
    struct Case {
        const char* name;
        bool withProject;
        // std::nullopt leaves the "projects" key out, while an empty json array sends the key with
        // no entries. The first and third cases differ in just this and give different results.
        std::optional<json> projects;
        std::vector<std::int64_t> expectedIds;
    };
    const json seven = {{"id", 7}, {"name", "Kestrel Vista"}, {"key", "KV"}};
    const json nine = {{"id", 9}, {"name", "Lobby"}, {"key", "LB"}};
    // A present list replaces the single project, even when empty: with project 7 and an empty
    // list the result is no projects. With the list 9, 7 the order is kept and the single project
    // is not added a second time. Project 7 alone is used when the list is absent.
    const std::vector<Case> cases = {
        {"empty list hides the single project", true, json::array(), {}},
        {"list as sent", true, json::array({nine, seven}), {9, 7}},
        {"single project", true, std::nullopt, {7}},
        {"neither", false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = invitationFixture();
        // The fixture holds both keys, so both are removed first and each case adds back just what
        // it describes.
        document.erase("projects");
        document.erase("project");
        if (c.withProject)
            document["project"] = seven;
        if (c.projects)
            document["projects"] = *c.projects;
        const Invitation invitation = decodeJSON<Invitation>(document.dump());
        std::vector<std::int64_t> ids;
        for (const auto& project : invitation.invitedProjects())
            ids.push_back(project.id);
        EXPECT_EQ(ids, c.expectedIds);
        // Id 8 appears in no case, so it is a constant negative. includesProject must agree with
        // invitedProjects, so under the empty list it denies 7 although the single project has
        // that id.
        for (std::int64_t id : {7, 8, 9}) {
            const bool listed = std::find(ids.begin(), ids.end(), id) != ids.end();
            EXPECT_EQ(invitation.includesProject(id), listed) << id;
        }
    }
}

} // namespace
} // namespace kestrove::test
