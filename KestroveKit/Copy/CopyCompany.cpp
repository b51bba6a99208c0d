/*
 * Words the company messages: how a code was delivered, joining and leaving, invitations, and what
 * removing a member means. An invitation is described by a title and a detail line, and the detail
 * is assembled from parts so that whatever does not apply leaves no stray separator.
 */
#include "KestroveKit/Copy/CopyCompany.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "Platform/DateFormatting.h"

#include <vector>

namespace kestrove::Copy::Company {


std::string codeDelivery(bool emailSent) { return std::string(emailSent ? codeEmailed : codeNotEmailed); }

std::string acceptedBy(std::string_view name, platform::Instant acceptedAt, std::string_view zoneId,
                       std::string_view locale)
{
    // The skeleton asks for year, abbreviated month and day. The zone matters as much as the
    // locale, since an acceptance near midnight falls on different dates in different zones.
    return "Accepted by " + std::string(name) + " on " +
           platform::formatDateSkeleton(acceptedAt, "yMMMd", locale, zoneId);
}

std::string startedToast(std::string_view company)
{
    return "You started " + std::string(company) + ". You are its admin.";
}

std::string joinedToast(std::string_view company) { return affixMark(company, "You joined ", '.'); }

std::string guestToast(std::string_view company) { return "You're in as a guest of " + std::string(company) + "."; }

std::string leftToast(std::string_view company) { return affixMark(company, "You left ", '.'); }

std::string invitationCancelled(const std::optional<std::string>& emailAddress)
{
    // No address means a code that was shared and not sent to one person; invitationTitle makes
    // the same distinction.
    if (!emailAddress) {
        return "The shared code is cancelled. It no longer works.";
    }
    return "The invitation for " + *emailAddress + " is cancelled. Its code no longer works.";
}

std::string invitationTitle(const Invitation& invitation)
{
    return invitation.emailAddress.value_or("A shared code");
}

std::string invitationDetail(const Invitation& invitation)
{
    std::vector<std::string> parts{"Invited by " + invitation.invitedBy.name};
    // Admin and guest are spelled out; another role adds no part.
    if (invitation.role == CompanyRole::admin) {
        parts.emplace_back("as an admin");
    } else if (invitation.role == CompanyRole::guest) {
        parts.emplace_back("as a guest");
    }
    std::vector<std::string> projectNames;
    for (const auto& project : invitation.invitedProjects()) {
        projectNames.push_back(project.name);
    }
    // Skipped without Projects, as "adds them to" needs a name after it. An admin invited to none
    // gets two parts: who invited them and "as an admin".
    if (!projectNames.empty()) {
        parts.push_back("adds them to " + joinedList(projectNames, "and"));
    }
    return joined(parts, dot);
}

std::string removeMemberDetail(std::string_view company)
{
    return "They lose access to " + std::string(company) + "'s Projects. Their work stays.";
}

std::string youLoseAccess(std::string_view company)
{
    return "You lose access to " + std::string(company) + "'s Projects.";
}

std::string noBriefEmail(std::string_view company)
{
    return "No one in " + std::string(company) + " gets the brief by email. It stays in the app.";
}

} // namespace kestrove::Copy::Company
