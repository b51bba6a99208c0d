/*
 * Checks the people section as plain values, with no widget built. One test passes single rows to
 * memberRemoval, the others pass a whole Project and a PeopleSectionInputs to peopleSectionFace
 * and read the face that comes back. Both face tests work in steps: they change the Project or the
 * inputs and ask for a fresh face, so each later expectation rests on all the changes above it.
 */
#include "Kestrove/ProjectSettings/PeopleSectionModel.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/ProjectSettings/ProjectSettingsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace PS = Copy::ProjectSettings;
using app::MemberRemoval;

// Replaces whatever members settingsTestProject supplied, so a test's list is exactly the one it
// passes in, in that order.
ProjectDetail peopleModelProject(ProjectRole viewer, std::vector<Membership> members)
{
    auto project = settingsTestProject(viewer);
    project.members = std::move(members);
    return project;
}

TEST(PeopleSectionModelTest, WhoseRowsCanBeRemoved)
{
    const auto lead = settingsTestMember(1, ProjectRole::lead);
    const auto member = settingsTestMember(2, ProjectRole::member);
    struct Case {
        const char* name;
        Membership row;
        bool leads;
        std::optional<std::int64_t> myId;
        bool onlyOneLead;
        MemberRemoval removal;
    };
    // Each row is told apart from a neighbour by little. The member row gives a placeholder for
    // viewer 102 and a menu for viewer 999, so 102 is that row's own account. The last row keeps
    // onlyOneLead true and still gets a menu: that flag holds back a lead's row, not a member's.
    const std::vector<Case> cases{
        {"a plain member sees no controls", member, false, 999, false, MemberRemoval::none},
        {"the viewer's own row", member, true, 102, false, MemberRemoval::placeholder},
        {"no account", member, true, std::nullopt, false, MemberRemoval::placeholder},
        {"the last lead", lead, true, 999, true, MemberRemoval::placeholder},
        {"one of two leads", lead, true, 999, false, MemberRemoval::menu},
        {"another member", member, true, 999, true, MemberRemoval::menu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::memberRemoval(c.row, c.leads, c.myId, c.onlyOneLead), c.removal) << c.name;
}

TEST(PeopleSectionModelTest, APlainMemberReadsWhoChangesThingsAndSeesGuestsOnlyWhenThereAreSome)
{
    auto project = peopleModelProject(ProjectRole::member,
                                      {settingsTestMember(1, ProjectRole::lead), settingsTestMember(2, ProjectRole::member),
                                       settingsTestMember(3, ProjectRole::guest)});
    app::PeopleSectionInputs inputs;
    inputs.myId = 102;
    auto face = app::peopleSectionFace(project, inputs);
    EXPECT_FALSE(face.addPeople);
    EXPECT_EQ(face.membersFootnote, "Project leads and the company's admins add people.");
    ASSERT_EQ(face.members.size(), 2U) << "guests are listed apart";
    EXPECT_EQ(face.members[0].roleLabel, "Project lead");
    EXPECT_FALSE(face.whoAddsGroup) << "the server sent no who-adds setting";
    EXPECT_TRUE(face.guestsGroup);
    EXPECT_EQ(face.guestsAccessory, app::GuestsAccessory::none);
    ASSERT_EQ(face.guests.size(), 1U);
    EXPECT_EQ(face.guests[0].roleLabel, "Guest");
    EXPECT_EQ(face.guests[0].removal, MemberRemoval::none);
    // rfind with position 0 can match only at the very start, so a result of 0 means the footnote
    // begins with this sentence.
    EXPECT_EQ(face.guestsFootnote.rfind("Guests are people outside the company.", 0), 0U);

    // Once the record holds this setting the who-adds group appears, but a viewer who does not
    // manage gets it disabled, with a second sentence on who may change it.
    project.peopleAddedBy = PeopleAddedBy::members;
    face = app::peopleSectionFace(project, inputs);
    EXPECT_EQ(face.membersFootnote, PS::leadsAddPeopleNote);
    EXPECT_TRUE(face.whoAddsGroup);
    EXPECT_FALSE(face.whoAddsEnabled);
    EXPECT_EQ(face.whoAddsFootnote, std::string(PS::peopleAddedNote) + " " + std::string(PS::leadsChangeThese));

    // Drops the guest, who is last in the list. With no guests and a viewer who cannot invite
    // them, the whole group goes.
    project.members.pop_back();
    EXPECT_FALSE(app::peopleSectionFace(project, inputs).guestsGroup);
}

TEST(PeopleSectionModelTest, AManagingLeadAddsPeopleAndInvitesGuests)
{
    auto project = peopleModelProject(ProjectRole::lead, {settingsTestMember(1, ProjectRole::lead)});
    project.peopleAddedBy = PeopleAddedBy::leads;
    app::PeopleSectionInputs inputs;
    inputs.manages = true;
    inputs.adds = true;
    inputs.companyName = "Larkfield";
    auto face = app::peopleSectionFace(project, inputs);
    EXPECT_TRUE(face.addPeople);
    EXPECT_EQ(face.membersFootnote, std::nullopt);
    EXPECT_TRUE(face.whoAddsOnlyLeads);
    EXPECT_TRUE(face.whoAddsEnabled);
    EXPECT_EQ(face.whoAddsFootnote, PS::peopleAddedNote);
    // The group shows here with no guest in the Project, because a managing lead needs it to
    // invite the first one.
    EXPECT_TRUE(face.guestsGroup);
    EXPECT_EQ(face.guestsAccessory, app::GuestsAccessory::invite);
    EXPECT_NE(face.guestsFootnote.find("outside Larkfield."), std::string::npos);

    inputs.saving = true;
    EXPECT_FALSE(app::peopleSectionFace(project, inputs).whoAddsEnabled);
    // One guest is enough to turn the accessory from invite to manage.
    project.members.push_back(settingsTestMember(2, ProjectRole::guest));
    EXPECT_EQ(app::peopleSectionFace(project, inputs).guestsAccessory, app::GuestsAccessory::manage);
}

} // namespace
} // namespace kestrove::test
