/*
 * Builds the invitation texts that depend on a company, an address, a name or a code, falling back
 * to a fixed phrase from the header when an optional value is missing.
 */
#include "KestroveKit/Copy/CopyInvitations.h"

namespace kestrove::Copy::Invitations {

std::string sheetTitle(const std::optional<std::string>& company)
{
    return company ? "Invite people to " + *company : std::string(invitePeople);
}

std::string plateCaption(const std::optional<std::string>& emailAddress, bool emailSent)
{
    // The parameter hides the header's emailAddress constant here. Without the parentheses, the
    // whole concatenation would be read as the condition of the conditional.
    return "For " + emailAddress.value_or(std::string(aSharedCode)) + ". " +
           (emailSent ? "Share this code, or they'll find it in the email we sent."
                      : "Email isn't set up on this server. Copy the code now; it won't be shown again.");
}

std::string codeCopied(std::string_view code)
{
    return "Copied " + std::string(code) + ".";
}

std::string codeAccessibleName(std::string_view code)
{
    return "Invitation code " + std::string(code);
}

std::string cancelInvitationFor(const std::optional<std::string>& emailAddress)
{
    return "Cancel the invitation for " + emailAddress.value_or(std::string(aSharedCode));
}

std::string removePerson(std::string_view name)
{
    return "Remove " + std::string(name);
}

std::string removeRow(std::string_view trimmedEmail)
{
    // An empty row has no address to name, so it takes the fixed phrase.
    return trimmedEmail.empty() ? std::string(removeThisRow) : removePerson(trimmedEmail);
}

std::string codeSpoken(std::string_view code)
{
    return "Code " + std::string(code);
}

} // namespace kestrove::Copy::Invitations
