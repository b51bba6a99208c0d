/*
 * Holds the wording for the company screens in two forms: fixed texts as compile-time views, and
 * functions that return a new std::string where a name, a date or an invitation has to be worked
 * in. The constants view string literals, so they stay valid for the whole run and can be kept
 * without copying. The functions take what they need as arguments, and the strings they return own
 * their characters, so a result doesn't depend on the name passed in staying alive.
 */
#pragma once

#include "KestroveKit/Records/CompanyRef.h"
#include "Platform/Time.h"

#include <optional>
#include <string>
#include <string_view>

// The user's companies: switcher, no-company view, company settings, invitations and toasts.
namespace kestrove::Copy::Company {

// The people the add-people sheet lists, as a screen reader hears them.
inline constexpr std::string_view addPeopleList = "People";

// These three end in the single character U+2026, not three full stops, so a search or a test has
// to use the same character.
inline constexpr std::string_view joinAnother = "Join another company…";
inline constexpr std::string_view startAnother = "Start a new company…";
inline constexpr std::string_view settingsMenu = "Company settings…";
inline constexpr std::string_view notInACompany = "You're not in a company yet";
inline constexpr std::string_view notInACompanyDetail =
    "Projects belong to a company. Start one, or join one with the invitation code an admin sent you.";
inline constexpr std::string_view startCompany = "Start a company";
inline constexpr std::string_view joinWithCode = "Join with a code";
inline constexpr std::string_view startCompanyDetail =
    "You become its admin, so you can invite people and see every Project in it.";
// Written for the person who joins. The single use and the 7 days are stated again in
// sharedCodeRule, so a change to the code's lifetime has to reach both texts.
inline constexpr std::string_view joinCodeRule =
    "Codes work once and expire 7 days after they are sent. Ask an admin for a new one if yours has.";
inline constexpr std::string_view namePlaceholder = "Company or organisation name";
// This and codeNotEmailed cover opposite cases. With an email the code can be found again later,
// without one this is the last time it is shown, so swapping the two could cost someone the code.
inline constexpr std::string_view codeEmailed = "Share this code, or they'll find it in the email we sent.";
inline constexpr std::string_view codeNotEmailed =
    "Email isn't set up on this server. Copy the code now; it won't be shown again.";
// Written for the person who hands the code on, with the same limits as joinCodeRule.
inline constexpr std::string_view sharedCodeRule =
    "Anyone holding the code can join as a company member. It works once and expires in 7 days.";
inline constexpr std::string_view adminsManage = "Company admins manage who is in the company and their roles.";
inline constexpr std::string_view signInToSee = "Sign in to see your company.";
inline constexpr std::string_view sampleReadOnly = "Sample data is read-only, so nothing here can be changed.";
inline constexpr std::string_view noInvitationsWaiting = "No invitations are waiting.";
inline constexpr std::string_view renamed = "Company renamed.";
inline constexpr std::string_view addThemToProjects = "Add them to Projects";
// Membership starts when the code is used, not when the Project is ticked.
inline constexpr std::string_view addThemToProjectsDetail =
    "They join each ticked Project as a member when they use the code.";
inline constexpr std::string_view noOpenProjects = "The company has no open Projects yet.";
inline constexpr std::string_view emailDailyBrief = "Email each person their daily brief";
inline constexpr std::string_view emailDailyBriefDetail =
    "Each person chooses their time and quiet days in Settings › Brief.";

inline constexpr std::string_view companyAdmin = "Company admin";
inline constexpr std::string_view companyMember = "Company member";
inline constexpr std::string_view guest = "Guest";
inline constexpr std::string_view noCompany = "No company";
inline constexpr std::string_view switchCompany = "Switch company";
// The toast functions below name their parameter company too. In a body that keeps that name, the
// bare word means the caller's text and this constant needs its namespace in front.
inline constexpr std::string_view company = "Company";
inline constexpr std::string_view name = "Name";
inline constexpr std::string_view save = "Save";
// Saving, Inviting and Adding are the in-progress forms of Save, Invite and Add; a new wording for
// one half of a pair needs the other half checked.
inline constexpr std::string_view saving = "Saving";
inline constexpr std::string_view yourAccess = "Your access";
inline constexpr std::string_view leaveCompany = "Leave company";
inline constexpr std::string_view inviteHeader = "Invite people";
inline constexpr std::string_view emailAddress = "Email address";
inline constexpr std::string_view emailPrompt = "name@example.com";
inline constexpr std::string_view invite = "Invite";
inline constexpr std::string_view inviting = "Inviting";
inline constexpr std::string_view role = "Role";
inline constexpr std::string_view remove = "Remove";
// Lower case, unlike the labels around it, so it doesn't suit the start of a line.
inline constexpr std::string_view you = "you";
inline constexpr std::string_view cancelAction = "Cancel";
inline constexpr std::string_view accepted = "Accepted";
inline constexpr std::string_view add = "Add";
inline constexpr std::string_view adding = "Adding";

std::string codeDelivery(bool emailSent);
// The date with the locale's abbreviated date style, in the given zone; the company settings
// pass the current zone and locale.
std::string acceptedBy(std::string_view name, platform::Instant acceptedAt, std::string_view zoneId,
                       std::string_view locale);
std::string startedToast(std::string_view company);
std::string joinedToast(std::string_view company);
std::string guestToast(std::string_view company);
std::string leftToast(std::string_view company);
// The address may be absent. An empty string is a different value from no value, so a caller
// without an address passes std::nullopt.
std::string invitationCancelled(const std::optional<std::string>& emailAddress);
std::string invitationTitle(const Invitation& invitation);
// "Invited by Ana · as a guest · adds them to A, B and C".
std::string invitationDetail(const Invitation& invitation);
std::string removeMemberDetail(std::string_view company);
std::string youLoseAccess(std::string_view company);
std::string noBriefEmail(std::string_view company);

} // namespace kestrove::Copy::Company
