/*
 * Pins the sentences about joining, leaving and inviting people to a company. invitation() builds
 * the record that the title and detail tests read, with "Ada" as the fixed inviter. The detail
 * line is put together from optional parts, so its table varies one part at a time, while the
 * other functions take plain values.
 */
#include "KestroveKit/Copy/CopyCompany.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::Company;

// An absent project list and an empty one are different inputs, which is why projects is an
// optional vector: nullopt leaves the field unset, while {} sets it to a list with no entries.
Invitation invitation(std::optional<CompanyRole> role, std::optional<std::vector<std::string>> projects,
                      std::optional<std::string> project = std::nullopt)
{
    Invitation i;
    i.invitedBy.name = "Ada";
    i.role = role;
    if (projects) {
        // The optional must hold a vector before the loop can push into it, and this also keeps an
        // empty list present.
        i.projects.emplace();
        for (const auto& name : *projects) {
            i.projects->push_back({1, name, "K"});
        }
    }
    if (project) {
        i.project = Invitation::InvitedProject{2, *project, "K"};
    }
    return i;
}

TEST(CopyCompany, InvitationDetailJoinsItsParts)
{
    struct Case {
        Invitation invitation;
        const char* expected;
    };
    // The member role is left unsaid, as is an absent one. A list that is present wins over the
    // single project even when empty: the last row has {} and "Atlas" and names no Project.
    const Case cases[] = {
        {invitation(CompanyRole::member, std::nullopt), "Invited by Ada"},
        {invitation(std::nullopt, std::nullopt), "Invited by Ada"},
        {invitation(CompanyRole::admin, std::nullopt), "Invited by Ada · as an admin"},
        {invitation(CompanyRole::guest, std::vector<std::string>{"Atlas", "Beacon", "Comet"}),
         "Invited by Ada · as a guest · adds them to Atlas, Beacon and Comet"},
        {invitation(CompanyRole::member, std::vector<std::string>{"Atlas", "Beacon"}),
         "Invited by Ada · adds them to Atlas and Beacon"},
        {invitation(CompanyRole::guest, std::nullopt, "Atlas"), "Invited by Ada · as a guest · adds them to Atlas"},
        {invitation(CompanyRole::guest, std::vector<std::string>{}, "Atlas"), "Invited by Ada · as a guest"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(invitationDetail(input), expected);
    }
}

TEST(CopyCompany, InvitationWithoutAnAddressIsTheSharedCode)
{
    // No email address is set yet, and that alone makes the title read as the shared code.
    Invitation shared = invitation(CompanyRole::member, std::nullopt);
    EXPECT_EQ(invitationTitle(shared), "A shared code");
    EXPECT_EQ(invitationCancelled(std::nullopt), "The shared code is cancelled. It no longer works.");
    shared.emailAddress = "ben@example.com";
    EXPECT_EQ(invitationTitle(shared), "ben@example.com");
    EXPECT_EQ(invitationCancelled("ben@example.com"),
              "The invitation for ben@example.com is cancelled. Its code no longer works.");
}

TEST(CopyCompany, AcceptedByUsesTheLocalesShortDateInTheZone)
{
    // At 02:00 UTC it is 02:00 on 4 March in London but 21:00 on 3 March in New York, so the zone
    // changes the day while the locale changes its order.
    const platform::Instant at = *platform::parseISO8601("2026-03-04T02:00:00Z");
    EXPECT_EQ(acceptedBy("Ben", at, "Europe/London", "en_GB"), "Accepted by Ben on 4 Mar 2026");
    EXPECT_EQ(acceptedBy("Ben", at, "America/New_York", "en_US"), "Accepted by Ben on Mar 3, 2026");
}

TEST(CopyCompany, Toasts)
{
    EXPECT_EQ(joinedToast("Tovra"), "You joined Tovra.");
    EXPECT_EQ(leftToast("Tovra"), "You left Tovra.");
    EXPECT_EQ(startedToast("Tovra"), "You started Tovra. You are its admin.");
    EXPECT_EQ(codeDelivery(true), codeEmailed);
    EXPECT_EQ(codeDelivery(false), codeNotEmailed);
}

} // namespace
} // namespace kestrove::test
