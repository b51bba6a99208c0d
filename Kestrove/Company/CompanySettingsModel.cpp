/*
 * Computes what the company settings page shows and which of its actions may go ahead, from
 * records passed in by the caller. The functions keep no state between calls, so an answer holds
 * only for the arguments given and must be asked for again when a record or a pending value
 * changes. Roles decide first: they choose the sections, then the controls on each member's row.
 * Row builders return plain values that compare with ==, and the guards return false or no value
 * when an action has nothing to do.
 */
#include "Kestrove/Company/CompanySettingsModel.h"

#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Records/Account.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace CC = Copy::Company;

CompanySettingsFace companySettingsFace(AppPhase phase, bool hasAccount, bool hasCompany)
{
    // Tested before the company, so hasCompany has no effect outside the workspace phase or
    // without an account.
    if (phase != AppPhase::workspace || !hasAccount) return CompanySettingsFace::signIn;
    return hasCompany ? CompanySettingsFace::form : CompanySettingsFace::notInACompany;
}

CompanyFormSections companyFormSections(const CompanyRef& company, bool isSample,
                                        const std::vector<Invitation>& invitations)
{
    const bool admin = company.role == CompanyRole::admin;
    CompanyFormSections sections;
    sections.sampleNote = isSample;
    // A guest gets neither this section nor the admin ones below, which leaves at most the sample
    // note.
    sections.people = admin || company.role == CompanyRole::member;
    sections.invite = admin;
    sections.pending = admin;
    sections.accepted = admin && std::any_of(invitations.begin(), invitations.end(), [](const Invitation& invitation) {
                            return invitation.status == InvitationStatus::accepted;
                        });
    // An absent value hides the toggle, while a stored false still shows it, switched off.
    sections.briefEmail = admin && company.briefEmail.has_value();
    return sections;
}

std::string companyRoleTitle(CompanyRole role)
{
    switch (role) {
    case CompanyRole::admin: return std::string(CC::companyAdmin);
    case CompanyRole::member: return std::string(CC::companyMember);
    // Leaves the switch for the return below, so a value outside the enum also yields the guest
    // title instead of running off the end.
    case CompanyRole::guest: break;
    }
    return std::string(CC::guest);
}

std::optional<std::int64_t> ownMembershipId(const std::vector<CompanyMember>& members,
                                            const std::optional<Account>& account)
{
    if (!account) return std::nullopt;
    for (const auto& member : members)
        if (member.user.id == account->id) return member.id;
    return std::nullopt;
}

bool canSaveCompanyName(std::string_view name, std::string_view companyName, bool renaming)
{
    if (renaming) return false;
    const std::string trimmed = platform::trimmed(name);
    // Only the typed name is trimmed: " Acme " against "Acme" cannot be saved, while "acme" can,
    // since the comparison is case-sensitive.
    return !trimmed.empty() && trimmed != companyName;
}

bool shownBriefEmail(std::optional<bool> pending, std::optional<bool> companyValue)
{
    // Tests whether a pending value exists, not whether it is true: pending false over a stored
    // true shows false.
    return pending ? *pending : companyValue.value_or(false);
}

std::string briefEmailFooter(bool shown, std::string_view companyName)
{
    return shown ? std::string(CC::emailDailyBriefDetail) : CC::noBriefEmail(companyName);
}

bool sendsBriefEmail(std::optional<bool> pending, std::optional<bool> companyValue, bool value)
{
    // One save at a time: while a value is pending, even the opposite value is not sent.
    if (pending) return false;
    // With no stored value both true and false are sent, although the toggle then shows false.
    return !(companyValue && *companyValue == value);
}

std::vector<CompanyMemberRow> companyMemberRows(const std::vector<CompanyMember>& members,
                                                const std::optional<Account>& account, bool viewerIsAdmin)
{
    std::vector<CompanyMemberRow> rows;
    for (const auto& member : members) {
        CompanyMemberRow row;
        row.id = member.id;
        row.name = member.user.name;
        row.emailAddress = member.emailAddress;
        // Compares user ids, not membership ids; without an account no row is marked as own.
        row.own = account && member.user.id == account->id;
        row.roleTitle = companyRoleTitle(member.role);
        if (viewerIsAdmin) {
            row.roleChoices = {CompanyRole::admin, CompanyRole::member};
            // Keeps the row's current role among its choices. Once the guest becomes a member, the
            // rebuilt row no longer offers it.
            if (member.role == CompanyRole::guest) row.roleChoices.push_back(CompanyRole::guest);
            // An admin's own row has no Remove, since going out oneself is the separate leave
            // action.
            row.removable = !row.own;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string peopleHeader(std::size_t count) { return "People · " + std::to_string(count); }

std::optional<std::string> roleChangeMessage(const CompanyMember& member, CompanyRole role)
{
    if (role == member.role) return std::nullopt;
    // The fixed "a" relies on each role title starting with a consonant sound.
    return member.user.name + " is now a " + platform::lowercased(companyRoleTitle(role)) + ".";
}

std::string removeMemberTitle(const std::optional<std::string>& name, std::string_view companyName)
{
    // Without a name the question reads "Remove them from Acme?".
    return "Remove " + name.value_or("them") + " from " + std::string(companyName) + "?";
}

std::string removedMemberMessage(std::string_view name, std::string_view companyName)
{
    return std::string(name) + " no longer has access to " + std::string(companyName) + ".";
}

std::string leaveTitle(std::string_view companyName) { return "Leave " + std::string(companyName) + "?"; }

std::vector<Invitation> invitationsWithStatus(const std::vector<Invitation>& invitations, InvitationStatus status)
{
    std::vector<Invitation> kept;
    // Copies matches in their incoming order, so the result does not depend on the input's
    // lifetime.
    std::copy_if(invitations.begin(), invitations.end(), std::back_inserter(kept),
                 [status](const Invitation& invitation) { return invitation.status == status; });
    return kept;
}

InvitationRow pendingInvitationRow(const Invitation& invitation, std::string_view zoneId, std::string_view locale)
{
    InvitationRow row;
    row.id = invitation.id;
    row.title = CC::invitationTitle(invitation);
    row.detail = CC::invitationDetail(invitation) + " · expires " +
                 platform::formatDateSkeleton(invitation.expiresAt, "yMMMd", locale, zoneId);
    // Built from row.title, which must therefore be set first.
    row.cancelLabel = "Cancel the invitation for " + row.title;
    return row;
}

InvitationRow acceptedInvitationRow(const Invitation& invitation, std::string_view zoneId, std::string_view locale)
{
    InvitationRow row;
    row.id = invitation.id;
    row.title = CC::invitationTitle(invitation);
    // Both the person and the time must be present before either is dereferenced; with one
    // missing, the detail is the plain accepted text. The cancel label stays empty on these rows.
    row.detail = invitation.acceptedBy && invitation.acceptedAt
                     ? CC::acceptedBy(invitation.acceptedBy->name, *invitation.acceptedAt, zoneId, locale)
                     : std::string(CC::accepted);
    return row;
}

std::string pendingHeader(std::size_t count) { return "Pending invitations · " + std::to_string(count); }
std::string acceptedHeader(std::size_t count) { return "Accepted invitations · " + std::to_string(count); }

std::optional<std::string> invitationAddress(std::string_view email, bool inviting)
{
    if (inviting) return std::nullopt;
    // Blanks and tabs only: the store trims line breaks itself.
    const auto first = email.find_first_not_of(" \t");
    // Must come before the substr: past this point a non-blank character exists, so the search
    // from the end finds one too.
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = email.find_last_not_of(" \t");
    return std::string(email.substr(first, last - first + 1));
}

} // namespace kestrove::app
