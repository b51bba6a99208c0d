#pragma once

// What the company settings page shows, as plain values: which of its three faces, which
// sections of the form, the rows of people and invitations, and the guards of its actions.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct Account;
}

namespace kestrove::app {

enum class CompanySettingsFace { signIn, notInACompany, form };
CompanySettingsFace companySettingsFace(AppPhase phase, bool hasAccount, bool hasCompany);

struct CompanyFormSections {
    bool sampleNote = false;
    bool people = false;
    bool invite = false;
    bool pending = false;
    bool accepted = false;
    bool briefEmail = false;
    // The company and leave sections always show.

    friend bool operator==(const CompanyFormSections&, const CompanyFormSections&) = default;
};
CompanyFormSections companyFormSections(const CompanyRef& company, bool isSample,
                                        const std::vector<Invitation>& invitations);

// "Company admin", "Company member", "Guest".
std::string companyRoleTitle(CompanyRole role);
// The membership of the signed-in account among the members.
std::optional<std::int64_t> ownMembershipId(const std::vector<CompanyMember>& members,
                                            const std::optional<Account>& account);
// Trimmed of white space and line breaks, not empty and not the company's name as it is.
bool canSaveCompanyName(std::string_view name, std::string_view companyName, bool renaming);

// The daily-brief toggle: the value being saved, else the company's.
bool shownBriefEmail(std::optional<bool> pending, std::optional<bool> companyValue);
std::string briefEmailFooter(bool shown, std::string_view companyName);
// Whether switching the toggle to `value` sends anything.
bool sendsBriefEmail(std::optional<bool> pending, std::optional<bool> companyValue, bool value);

struct CompanyMemberRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> emailAddress;
    bool own = false;
    std::string roleTitle;
    // Admins only: the picker's choices ("Guest" only on a guest's row), and Remove on others' rows.
    std::vector<CompanyRole> roleChoices;
    bool removable = false;

    friend bool operator==(const CompanyMemberRow&, const CompanyMemberRow&) = default;
};
std::vector<CompanyMemberRow> companyMemberRows(const std::vector<CompanyMember>& members,
                                                const std::optional<Account>& account, bool viewerIsAdmin);
std::string peopleHeader(std::size_t count);
// "Ana is now a company member."; none when the role is the one she has.
std::optional<std::string> roleChangeMessage(const CompanyMember& member, CompanyRole role);
std::string removeMemberTitle(const std::optional<std::string>& name, std::string_view companyName);
std::string removedMemberMessage(std::string_view name, std::string_view companyName);
std::string leaveTitle(std::string_view companyName);

std::vector<Invitation> invitationsWithStatus(const std::vector<Invitation>& invitations, InvitationStatus status);
struct InvitationRow {
    std::int64_t id = 0;
    std::string title;
    std::string detail;
    std::string cancelLabel;

    friend bool operator==(const InvitationRow&, const InvitationRow&) = default;
};
// Dates in the locale's abbreviated style in the given zone, without the time.
InvitationRow pendingInvitationRow(const Invitation& invitation, std::string_view zoneId, std::string_view locale);
InvitationRow acceptedInvitationRow(const Invitation& invitation, std::string_view zoneId, std::string_view locale);
std::string pendingHeader(std::size_t count);
std::string acceptedHeader(std::size_t count);
// Blanks and tabs trimmed at both ends; none while sending or when that leaves nothing.
std::optional<std::string> invitationAddress(std::string_view email, bool inviting);

} // namespace kestrove::app
