/*
 * These tests turn a project, and at times its hub, into the content of the overview's side column
 * and compare the resulting text and flags. `sideOf` gathers the facts for each call with a fixed
 * time, a UTC calendar and account 3, so the expected words do not depend on the machine's clock
 * or time zone. The project supplies members, client and repository, while the hub adds what was
 * recorded and who the client's people are. Several tests change one project step by step, so
 * their later expectations rest on the earlier assignments.
 */
#include "Kestrove/Dashboard/OverviewSideModel.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Statuses such as "Last seen today" are worked out against this instant, so moving it changes
// expected texts further down.
const platform::Instant sideNow = at("2026-03-05T10:00:00Z");
const platform::Calendar utc = platform::Calendar::utc();

Membership member(std::int64_t id, ProjectRole role)
{
    return {id, Person{id, "Person " + std::to_string(id), "P" + std::to_string(id), ActorKind::human}, role};
}

// The facts hold plain pointers to the project, the hub and the calendar, so these must outlive
// the call. A null hub stands for a project whose hub has not been given. Account 3 is the viewer,
// which is why member 3 is the one marked as you.
app::OverviewSideContent sideOf(const ProjectDetail& project, const ProjectHub* hub = nullptr, bool canEdit = false,
                                std::optional<std::string> company = "Kestrel Works ")
{
    app::OverviewSideFacts facts;
    facts.project = &project;
    facts.hub = hub;
    facts.canEdit = canEdit;
    facts.accountId = 3;
    facts.companyName = std::move(company);
    facts.now = sideNow;
    facts.calendar = &utc;
    return app::overviewSideContent(facts);
}

TEST(OverviewSideModel, MembersInRoleOrderWithTheirRoles)
{
    ProjectDetail project = overviewProject();
    // The roles are listed out of order on purpose. The result must run lead 3, member 2, admin 4,
    // unknown 6 and then guests 1 and 5, so a role the app does not know still lands ahead of the
    // guests, and the two guests keep their listed order.
    project.members = {member(1, ProjectRole::guest), member(2, ProjectRole::member), member(3, ProjectRole::lead),
                       member(4, ProjectRole::admin), member(5, ProjectRole::guest), member(6, ProjectRole::unknown)};
    const auto side = sideOf(project);
    EXPECT_EQ(side.memberCount, "6");
    std::vector<std::int64_t> order;
    std::vector<std::string> roles;
    for (const auto& shown : side.members) {
        order.push_back(shown.person.id);
        roles.push_back(shown.role);
    }
    EXPECT_EQ(order, (std::vector<std::int64_t>{3, 2, 4, 6, 1, 5}));
    EXPECT_EQ(roles, (std::vector<std::string>{"Project lead", "Member", "Company admin", "Unknown role", "Guest",
                                               "Guest"}));
    EXPECT_TRUE(side.members[0].you);
    EXPECT_TRUE(side.members[0].lead);
    EXPECT_FALSE(side.members[1].you);
}

TEST(OverviewSideModel, WhoCanOpenWithoutAClient)
{
    struct Case {
        std::vector<Membership> members;
        std::optional<std::string> company;
        bool canEdit;
        const char* sentence;
        bool manageGuests;
    };
    // The sentence follows the members: nobody listed, a team without guests, or a team with one
    // guest. The second row pads the company name to show that it is trimmed, and the third has no
    // name and falls back to "the company". The last two rows differ in `canEdit` alone, which
    // shows that managing guests needs both a guest and the right to edit.
    const Case cases[] = {
        {{}, "Kestrel Works", true, "Only the person on it and the company\u2019s admins can open this Project.", false},
        {{member(1, ProjectRole::lead), member(2, ProjectRole::member)}, "  Kestrel Works  ", true,
         "Nobody outside Kestrel Works can open this Project.", false},
        {{member(1, ProjectRole::lead), member(2, ProjectRole::member)}, std::nullopt, true,
         "Nobody outside the company can open this Project.", false},
        {{member(1, ProjectRole::lead), member(2, ProjectRole::guest)}, "Kestrel Works", true,
         "1 guest can see its board.", true},
        {{member(1, ProjectRole::lead), member(2, ProjectRole::guest)}, "Kestrel Works", false,
         "1 guest can see its board.", false},
    };
    for (const auto& c : cases) {
        ProjectDetail project = overviewProject();
        project.members = c.members;
        const auto side = sideOf(project, nullptr, c.canEdit, c.company);
        EXPECT_EQ(side.whoCanOpen, c.sentence);
        EXPECT_EQ(side.manageGuests, c.manageGuests) << c.sentence;
        EXPECT_FALSE(side.client);
    }
}

TEST(OverviewSideModel, ClientFromTheHubElseTheProject)
{
    ProjectDetail project = overviewProject();
    project.members = {member(2, ProjectRole::guest)};
    // The project calls its client open and the hub below calls it closed, so the two halves of
    // the test can tell which source was used.
    project.client = ProjectClient{"Harbour Air", true, 0};

    // Without a hub: the pill follows the Project, no people and no shared sentence.
    auto side = sideOf(project);
    ASSERT_TRUE(side.client);
    EXPECT_FALSE(side.whoCanOpen);
    EXPECT_FALSE(side.manageGuests);
    EXPECT_EQ(*side.client, (app::SideClient{"Harbour Air", true, {}, std::nullopt, true, false}));

    HubClient client;
    client.open = false;
    client.sharedCount = 1;
    // Each person takes a different path to a status: the first has an invitation time and was
    // never seen, the second has neither time, and the third was seen 90 minutes before `sideNow`,
    // at 08:30 on the same UTC day, hence "today".
    client.people = {{1, "Ines", "IN", std::nullopt, at("2026-03-03T12:00:00Z")},
                     {2, "Olu", "OL", std::nullopt, std::nullopt},
                     {3, "Pia", "PI", sideNow - 90min, std::nullopt}};
    const ProjectHub hub(sideNow, sideNow, 0, false, {}, {}, std::nullopt, client);
    // With the hub given, its closed state wins over the project's open one. Editing is allowed
    // this time, and the invitation is offered although the client is closed.
    side = sideOf(project, &hub, true);
    ASSERT_TRUE(side.client);
    EXPECT_FALSE(side.client->open);
    EXPECT_FALSE(side.client->seeInConcourse);
    EXPECT_TRUE(side.client->inviteClient);
    std::vector<std::string> statuses;
    for (const auto& person : side.client->people) statuses.push_back(person.status);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Invited 3 Mar", "Not signed in yet", "Last seen today"}));
    // A count of 1 also pins the singular "piece".
    EXPECT_EQ(side.client->shared, "They see only what the team shares: 1 piece of finished work so far, and the "
                                   "requests they send.");
}

TEST(OverviewSideModel, WhereTheWorkHappensOnlyWhenLinked)
{
    ProjectDetail project = overviewProject();
    project.repositoryRemote = "https://github.com/kestrel/gates";
    project.work = ProjectWork{};
    project.work->answer = WorkAnswer::linked;
    project.work->canAnswer = true;
    // The first number is commits and the second is Tasks, as the sentence "3 commits were
    // recorded on 2 Tasks" shows.
    HubRecorded recorded{3, 2};
    const ProjectHub hub(sideNow, sideNow, 0, false, {}, {}, recorded, std::nullopt);
    EXPECT_EQ(sideOf(project, &hub).work,
              (app::SideWork{true, "github.com/kestrel/gates", "This week 3 commits were recorded on 2 Tasks."}));
    // The weekly sentence comes from the hub's figures, so without a hub the link stays and the
    // sentence is absent. The scheme is dropped from the shown address in both cases.
    EXPECT_EQ(sideOf(project).work, (app::SideWork{true, "github.com/kestrel/gates", std::nullopt}));

    project.repositoryRemote = "";
    EXPECT_FALSE(sideOf(project).work);
    project.repositoryRemote = "git@github.com:kestrel/gates.git";
    // A remote is set here too, yet the block must stay away once the answer is that there is
    // nothing to record.
    project.work->answer = WorkAnswer::nothingToRecord;
    EXPECT_FALSE(sideOf(project).work);
}

} // namespace
} // namespace kestrove::test
