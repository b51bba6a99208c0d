/*
 * Declares the wording for two places: the small portal preview, which shows made-up content, and
 * the Client pane where a Project is opened to a client or closed again. The preview's samples are
 * fixed texts, not drawn from the company's data. The pane's functions take the names, counts and
 * times from the caller and keep nothing between calls, so a text has to be built again when one
 * of these changes.
 */
#pragma once

#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The small preview of a client's portal page on the Concourse settings page.
namespace kestrove::Copy::Concourse::Preview {

// Fixed sample text: the number and the day don't follow the calendar.
inline constexpr std::string_view sampleArrivals = "Two things arrived since Friday.";
// Drawn in capitals.
inline constexpr std::string_view waitingOnYou = "Waiting on you";
inline constexpr std::string_view sampleReadyToTry = "The new homepage is ready to try";
// The plus sign is part of the text, so a button that draws its own icon would show two.
inline constexpr std::string_view askForSomething = "+ Ask for something";
inline constexpr std::string_view whatYourClientSees = "What your client sees";
// Given to clientAndProject with sampleClient first, this makes "Larkfield Ltd / New website".
inline constexpr std::string_view sampleProject = "New website";
inline constexpr std::string_view sampleClient = "Larkfield Ltd";

std::string clientAndProject(std::string_view clientName, std::string_view projectName);

} // namespace kestrove::Copy::Concourse::Preview

// The Client pane of a Project's settings.
namespace kestrove::Copy::Concourse::Client {

inline constexpr std::string_view adminSetsUp =
    "A company admin sets up your brand and turns it on in Settings → Concourse.";
inline constexpr std::string_view openSettings = "Open Settings…";
inline constexpr std::string_view detailsDidntLoad = "The client details didn't load.";
// Concourse has a constant of the same name. Inside this namespace the bare name finds this
// shorter text; the page's longer one needs Concourse:: in front.
inline constexpr std::string_view explanation =
    "They see the work you share and can ask for more. Never your board or your team's discussion.";
inline constexpr std::string_view nameCompanyFirst = "Name the client company first.";
inline constexpr std::string_view clientCompany = "Client company";
inline constexpr std::string_view required = "Required";
inline constexpr std::string_view nameTheClientSees = "Name the client sees";
// Empty is a real choice here and not an error, so the field mustn't be treated like the one
// marked Required.
inline constexpr std::string_view nameTheClientSeesDetail = "Leave it empty to use the Project's own name.";
inline constexpr std::string_view inviteMenu = "Invite…";
inline constexpr std::string_view peopleFromClient = "People from the client";
// Promises that people can be invited before the Project is open and that their emails are held
// until then. openingNote counts those invites, and Invite::addedWaits says the same after adding
// someone.
inline constexpr std::string_view noOneYet = "No one yet. Invite now; their emails wait until you open it.";
inline constexpr std::string_view inviteWaits = "Invite waits";
inline constexpr std::string_view nameCompanyToOpen = "Name the client company to open it.";
inline constexpr std::string_view close = "Close";
inline constexpr std::string_view details = "Details";
inline constexpr std::string_view whoTheClientIs = "Who the client is";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view testSite = "Test site";
inline constexpr std::string_view testSiteDetail =
    "Optional. Where clients try finished work. A shared Task's link starts here.";
// Share::tryItPlaceholder is this same sample with a page added, which matches the note above that
// a shared Task's link starts here. Change the two together.
inline constexpr std::string_view testSitePlaceholder = "https://staging.example.com";
inline constexpr std::string_view requestsGoTo = "Requests go to";
inline constexpr std::string_view requestsGoToDetail =
    "They read what the client asks for and choose what happens to it. A lead can always answer too.";

std::string offFor(std::string_view companyName);
// A client name that is blank once trimmed reads "a client".
std::string openTo(std::string_view projectName, std::string_view clientName);
// Checked in this order: can't be opened, not open, open. The client name may be absent, which
// counts as empty. The people count matters only once the Project is open.
std::string openState(std::string_view projectName, bool canBeOpened, bool isOpen,
                      const std::optional<std::string>& clientName, std::int64_t peopleCount);
std::string peopleFrom(std::string_view clientName);
// An invite count of 0 changes the first sentence instead of saying "0 invites".
std::string openingNote(std::int64_t inviteCount, std::string_view clientName);
std::string closingNote(std::string_view projectName, std::string_view clientName);
std::string closeToMenu(std::string_view clientName);
std::string closeToQuestion(std::string_view clientName);
std::string closeDetail(std::string_view projectName);
std::string noOneInvited(std::string_view clientName);
// The caller supplies the present moment, so the result depends on the arguments and a test can
// fix the time. No value for lastSeenAt means the person hasn't signed in.
std::string lastSeen(const std::optional<platform::Instant>& lastSeenAt, platform::Instant now,
                     const platform::Calendar& calendar);
std::string removeFromMenu(std::string_view name);
std::string removeQuestion(std::string_view name);
std::string removeDetail(std::string_view projectName);
// Gives the name followed by ", the lead", with the name left as passed.
std::string theLead(std::string_view name);

} // namespace kestrove::Copy::Concourse::Client
