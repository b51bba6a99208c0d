#pragma once

#include <optional>
#include <string>
#include <string_view>

// The invite sheet, the code plate, the guests sheet and the company menu: the words the rest of the catalogue
// does not hold yet.
namespace kestrove::Copy::Invitations {

// The projects to invite to, as a screen reader hears them.
inline constexpr std::string_view projects = "Projects";

inline constexpr std::string_view invitePeople = "Invite people";
inline constexpr std::string_view invitePeopleMenu = "Invite people…";
inline constexpr std::string_view companyMenu = "Company menu";
inline constexpr std::string_view manageInvitations = "Manage invitations…";
inline constexpr std::string_view invite = "Invite";
inline constexpr std::string_view inviteAnother = "Invite another";
inline constexpr std::string_view inviting = "Inviting";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view done = "Done";
inline constexpr std::string_view emailAddress = "Email address";
inline constexpr std::string_view emailPlaceholder = "sam@example.com";
inline constexpr std::string_view copy = "Copy";
inline constexpr std::string_view aSharedCode = "A shared code";
inline constexpr std::string_view thisProject = "this Project";
inline constexpr std::string_view theCompany = "the company";
inline constexpr std::string_view them = "them";
inline constexpr std::string_view member = "Member";
inline constexpr std::string_view admin = "Admin";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view removeThisRow = "Remove this row";
inline constexpr std::string_view codeFirstHalf = "Code, first half";
inline constexpr std::string_view codeSecondHalf = "Code, second half";

// "Invite people to <company>", or "Invite people" without one.
std::string sheetTitle(const std::optional<std::string>& company);
// "For <address, or A shared code>. " and whether the code went by e-mail.
std::string plateCaption(const std::optional<std::string>& emailAddress, bool emailSent);
std::string codeCopied(std::string_view code);
std::string codeAccessibleName(std::string_view code);
std::string cancelInvitationFor(const std::optional<std::string>& emailAddress);
std::string removePerson(std::string_view name);
// "Remove <address>", or "Remove this row" for a blank one.
std::string removeRow(std::string_view trimmedEmail);
// "Code <code>", dashes kept.
std::string codeSpoken(std::string_view code);

} // namespace kestrove::Copy::Invitations
