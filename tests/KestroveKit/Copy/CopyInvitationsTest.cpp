/*
 * Checks the invitation texts with and without a company, an address or a code.
 */
#include "KestroveKit/Copy/CopyInvitations.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace Words = Copy::Invitations;

TEST(CopyInvitations, TextsThatNameACompanyAnAddressOrACode)
{
    EXPECT_EQ(Words::sheetTitle(std::string("Northwind")), "Invite people to Northwind");
    EXPECT_EQ(Words::sheetTitle(std::nullopt), "Invite people");
    EXPECT_EQ(Words::plateCaption(std::string("lin@example.com"), true),
              "For lin@example.com. Share this code, or they'll find it in the email we sent.");
    // Without an address "A shared code" takes its place, capital letter included. The flag
    // chooses between the email hint and the warning to copy the code now.
    EXPECT_EQ(Words::plateCaption(std::nullopt, false),
              "For A shared code. Email isn't set up on this server. Copy the code now; it won't be shown again.");
    EXPECT_EQ(Words::codeCopied("AB-12"), "Copied AB-12.");
    EXPECT_EQ(Words::codeAccessibleName("AB-12"), "Invitation code AB-12");
    EXPECT_EQ(Words::codeSpoken("AB-12"), "Code AB-12");
    EXPECT_EQ(Words::cancelInvitationFor(std::nullopt), "Cancel the invitation for A shared code");
    // An empty address gets a generic text, so the label does not end after "Remove".
    EXPECT_EQ(Words::removeRow(""), "Remove this row");
    EXPECT_EQ(Words::removeRow("lin@example.com"), "Remove lin@example.com");
}

} // namespace
} // namespace kestrove::test
