/*
 * Pins down the rules behind the company settings page as plain functions over records, with no
 * model, transport or widgets. They decide which face and sections show, what may be saved or
 * sent, what a member or invitation row offers, and how the texts read. Rules with several inputs
 * are tested as tables, with the row's name traced on failure. Dates are formatted with an
 * explicit time zone and locale, so the expected texts don't depend on the machine.
 */
#include "Kestrove/Company/CompanySettingsModel.h"
#include "KestroveKit/Records/Account.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The membership id and the person's id are separate numbers: Maya below is membership 1 and user
// 11. The initials play no part in what is tested.
CompanyMember companyModelMember(std::int64_t id, std::int64_t userId, CompanyRole role, std::string name)
{
    CompanyMember member;
    member.id = id;
    member.user = Person{userId, std::move(name), "X", ActorKind::human};
    member.role = role;
    return member;
}

// Sets no address, role, projects or acceptance; the tests add those where a text depends on them.
Invitation companyModelInvitation(std::int64_t id, InvitationStatus status)
{
    Invitation invitation;
    invitation.id = id;
    invitation.status = status;
    invitation.invitedBy = Person{1, "Maya", "M", ActorKind::human};
    invitation.expiresAt = at("2026-03-16T09:00:00Z");
    return invitation;
}

TEST(CompanySettingsModel, TheFaceAndTheSectionsFollowTheRole)
{
    // The conditions are taken in order: launching gives the sign-in face even with both flags
    // true, then a false first flag does, and only then does a false second flag give
    // notInACompany.
    EXPECT_EQ(app::companySettingsFace(app::AppPhase::launching, true, true), app::CompanySettingsFace::signIn);
    EXPECT_EQ(app::companySettingsFace(app::AppPhase::workspace, false, true), app::CompanySettingsFace::signIn);
    EXPECT_EQ(app::companySettingsFace(app::AppPhase::workspace, true, false), app::CompanySettingsFace::notInACompany);
    EXPECT_EQ(app::companySettingsFace(app::AppPhase::workspace, true, true), app::CompanySettingsFace::form);

    // Named vectors, because Case holds its invitations by reference.
    const std::vector<Invitation> none;
    const std::vector<Invitation> accepted{companyModelInvitation(1, InvitationStatus::accepted)};
    struct Case {
        const char* name;
        CompanyRole role;
        std::optional<bool> briefEmail;
        bool sample;
        const std::vector<Invitation>& invitations;
        app::CompanyFormSections expected;
    };
    // The first flag is set only for sample data. The second holds for admin and member but not
    // for the guest, and the third and fourth are the admin's alone. The last two also need the
    // data behind them: the second row, with no accepted invitation and no brief value, loses
    // both.
    const Case cases[] = {
        {"admin", CompanyRole::admin, true, false, accepted, {false, true, true, true, true, true}},
        {"admin without accepted or brief value", CompanyRole::admin, std::nullopt, false, none,
         {false, true, true, true, false, false}},
        {"member", CompanyRole::member, true, false, accepted, {false, true, false, false, false, false}},
        {"guest in sample data", CompanyRole::guest, true, true, accepted, {true, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyRef company;
        company.role = c.role;
        company.briefEmail = c.briefEmail;
        EXPECT_EQ(app::companyFormSections(company, c.sample, c.invitations), c.expected);
    }
}

TEST(CompanySettingsModel, ANameIsSavedOnlyWhenTrimmedItDiffers)
{
    struct Case {
        const char* name;
        bool renaming;
        bool expected;
    };
    // The name is trimmed before it is compared with "Larkfield", and the comparison minds case.
    // So "  Larkfield\n" counts as unchanged while "larkfield" can be saved. A blank name is
    // refused, and so is a good one while a rename is under way.
    const Case cases[] = {
        {"Larkfield", false, false},       {"  Larkfield\n", false, false}, {"", false, false},
        {" \t\n", false, false},           {"larkfield", false, true},      {"Larkfield Labs", false, true},
        {"Larkfield Labs", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::canSaveCompanyName(c.name, "Larkfield", c.renaming), c.expected);
    }
}

TEST(CompanySettingsModel, AdminsChangeRolesAndRemoveOthersMembersOnlyRead)
{
    Account account;
    // Matches Maya's user id, not her membership id, which is what makes the first row the
    // viewer's own.
    account.id = 11;
    const std::vector<CompanyMember> members{companyModelMember(1, 11, CompanyRole::admin, "Maya"),
                                             companyModelMember(2, 12, CompanyRole::member, "Theo"),
                                             companyModelMember(3, 13, CompanyRole::guest, "Jonah")};

    const auto admin = app::companyMemberRows(members, account, true);
    ASSERT_EQ(admin.size(), 3u);
    EXPECT_TRUE(admin[0].own);
    // An admin can change their own role here but not remove themselves.
    EXPECT_FALSE(admin[0].removable);
    EXPECT_EQ(admin[0].roleChoices, (std::vector<CompanyRole>{CompanyRole::admin, CompanyRole::member}));
    EXPECT_TRUE(admin[1].removable);
    EXPECT_EQ(admin[1].roleChoices, (std::vector<CompanyRole>{CompanyRole::admin, CompanyRole::member}));
    // Guest is offered only to someone who is a guest already: Jonah gets three choices, Theo and
    // Maya two.
    EXPECT_EQ(admin[2].roleChoices,
              (std::vector<CompanyRole>{CompanyRole::admin, CompanyRole::member, CompanyRole::guest}));
    EXPECT_EQ(admin[2].roleTitle, "Guest");

    const auto member = app::companyMemberRows(members, account, false);
    for (const auto& row : member) {
        // No choices is how a row says that its role is only to be read; roleTitle still carries
        // the words to show.
        EXPECT_TRUE(row.roleChoices.empty());
        EXPECT_FALSE(row.removable);
    }
    EXPECT_EQ(member[1].roleTitle, "Company member");

    // The answer is the membership id, 1, not the user id, 11. Without an account or a matching
    // member there is none.
    EXPECT_EQ(app::ownMembershipId(members, account), 1);
    EXPECT_EQ(app::ownMembershipId(members, std::nullopt), std::nullopt);
    EXPECT_EQ(app::ownMembershipId({}, account), std::nullopt);
    EXPECT_EQ(app::peopleHeader(0), "People · 0");

    // Theo is a member already, so there is no change to announce.
    EXPECT_EQ(app::roleChangeMessage(members[1], CompanyRole::member), std::nullopt);
    EXPECT_EQ(app::roleChangeMessage(members[1], CompanyRole::admin), "Theo is now a company admin.");
    EXPECT_EQ(app::roleChangeMessage(members[0], CompanyRole::member), "Maya is now a company member.");
    EXPECT_EQ(app::roleChangeMessage(members[1], CompanyRole::guest), "Theo is now a guest.");
    // Without a member to name, the question falls back to "them".
    EXPECT_EQ(app::removeMemberTitle(std::nullopt, "Larkfield"), "Remove them from Larkfield?");
}

TEST(CompanySettingsModel, InvitationRowsSayWhoInvitedWhomIntoWhatAndWhen)
{
    auto admin = companyModelInvitation(1, InvitationStatus::pending);
    admin.emailAddress = "ana@example.com";
    admin.role = CompanyRole::admin;
    auto shared = companyModelInvitation(2, InvitationStatus::pending);
    shared.role = CompanyRole::member;
    // Three projects, so that the text needs both the comma and the "and".
    shared.projects = std::vector<Invitation::InvitedProject>{{1, "Alpha", "A"}, {2, "Beta", "B"}, {3, "Gamma", "G"}};
    auto accepted = companyModelInvitation(3, InvitationStatus::accepted);
    accepted.emailAddress = "priya@example.com";
    accepted.acceptedBy = Person{3, "Priya", "P", ActorKind::human};
    accepted.acceptedAt = at("2026-02-14T10:12:00Z");
    // Accepted, but without who or when: the detail then shrinks to "Accepted".
    auto acceptedBare = companyModelInvitation(4, InvitationStatus::accepted);
    // The expired and cancelled ones are there to be filtered out: of six, two are pending and two
    // accepted, in the order given here.
    const std::vector<Invitation> all{admin, shared, accepted, acceptedBare,
                                      companyModelInvitation(5, InvitationStatus::expired),
                                      companyModelInvitation(6, InvitationStatus::cancelled)};

    const auto pending = app::invitationsWithStatus(all, InvitationStatus::pending);
    ASSERT_EQ(pending.size(), 2u);
    // The zone decides the day: the expiry at 09:00 UTC on March 16 reads "Mar 16, 2026" here, but
    // ten hours further west it would still be March 15.
    const auto adminRow = app::pendingInvitationRow(pending[0], "UTC", "en_US");
    EXPECT_EQ(adminRow.title, "ana@example.com");
    EXPECT_EQ(adminRow.detail, "Invited by Maya · as an admin · expires Mar 16, 2026");
    EXPECT_EQ(adminRow.cancelLabel, "Cancel the invitation for ana@example.com");
    const auto sharedRow = app::pendingInvitationRow(pending[1], "UTC", "en_US");
    EXPECT_EQ(sharedRow.title, "A shared code");
    // With no address the title is "A shared code", and the projects stand where the admin's row
    // names the role.
    EXPECT_EQ(sharedRow.detail, "Invited by Maya · adds them to Alpha, Beta and Gamma · expires Mar 16, 2026");

    const auto acceptedList = app::invitationsWithStatus(all, InvitationStatus::accepted);
    ASSERT_EQ(acceptedList.size(), 2u);
    EXPECT_EQ(app::acceptedInvitationRow(acceptedList[0], "UTC", "en_US").detail, "Accepted by Priya on Feb 14, 2026");
    EXPECT_EQ(app::acceptedInvitationRow(acceptedList[1], "UTC", "en_US").detail, "Accepted");
    EXPECT_EQ(app::pendingHeader(0), "Pending invitations · 0");
    EXPECT_EQ(app::acceptedHeader(2), "Accepted invitations · 2");
}

TEST(CompanySettingsModel, InvitationAddressesAndBriefEmailSwitchesAreGuarded)
{
    EXPECT_EQ(app::invitationAddress("  ana@example.com\t", false), "ana@example.com");
    EXPECT_EQ(app::invitationAddress(" \t ", false), std::nullopt);
    // A true second argument refuses even a good address.
    EXPECT_EQ(app::invitationAddress("ana@example.com", true), std::nullopt);

    // The arguments are the change under way, the saved value and the newly chosen one. Choosing
    // what is saved already sends nothing, with or without a change under way; with nothing saved,
    // a choice is sent.
    EXPECT_TRUE(app::sendsBriefEmail(std::nullopt, true, false));
    EXPECT_FALSE(app::sendsBriefEmail(std::nullopt, true, true));
    EXPECT_FALSE(app::sendsBriefEmail(false, true, true));
    EXPECT_TRUE(app::sendsBriefEmail(std::nullopt, std::nullopt, true));
    // A change under way is shown ahead of the saved value, so the switch doesn't jump back while
    // it waits.
    EXPECT_TRUE(app::shownBriefEmail(true, false));
    EXPECT_FALSE(app::shownBriefEmail(std::nullopt, false));
    EXPECT_EQ(app::briefEmailFooter(false, "Larkfield"),
              "No one in Larkfield gets the brief by email. It stays in the app.");
    EXPECT_EQ(app::briefEmailFooter(true, "Larkfield"),
              "Each person chooses their time and quiet days in Settings › Brief.");
}

} // namespace
} // namespace kestrove::test
