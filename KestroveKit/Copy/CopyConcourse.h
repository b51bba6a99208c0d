/*
 * Declares the wording for the Concourse settings page: fixed labels and notes, and functions for
 * the lines that change with the brand, the counts or the chosen options. The weekly update's day
 * picker joins two of them: an entry of weekdayOrder is the index that weekdayName turns into a
 * day's name, so both must count from Sunday as 0. Nothing here holds state, and the functions
 * return strings of their own. Several notes state limits or promises that the text itself can't
 * enforce, so they have to change together with the behaviour they describe.
 */
#pragma once

#include "KestroveKit/Records/CompanyConcourse.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The company's client-portal settings, the "Concourse".
namespace kestrove::Copy::Concourse {

inline constexpr std::string_view title = "Concourse";
inline constexpr std::string_view notSetUp = "Not set up";
// headerLine and statusLine have a bool parameter called on, which hides this constant inside
// them; there, on is the flag and not the label.
inline constexpr std::string_view on = "On";
inline constexpr std::string_view off = "Off";
// Neighbouring literals are joined with nothing between them, so the space before each closing
// quote keeps two words apart.
inline constexpr std::string_view explanation =
    "Concourse is a web page for each client: what you finished for them, what is on the way, and a place to ask "
    "for more. They never see Kestrove, your board or your team's discussion.";
inline constexpr std::string_view setUpByAdmin = "Concourse is set up by a company admin.";
inline constexpr std::string_view serverHasNoConcourse = "This server doesn't run Concourse yet.";
// The step numbers are typed into the texts, so a new or moved step means editing them by hand.
inline constexpr std::string_view stepBrand = "1 · Your brand";
inline constexpr std::string_view stepOpenProject = "2 · Open a Project to a client";
inline constexpr std::string_view stepOpenProjectDetail =
    "Comes next. A Project's lead opens it from Project Settings → Client.";
inline constexpr std::string_view yourBrand = "Your brand";
inline constexpr std::string_view yourBrandDetail = "Used in Concourse and in the emails clients get";
inline constexpr std::string_view logo = "Logo";
// Ends in the middle of a sentence that chooseFile completes: "Drop an SVG or PNG here, or choose
// a file". Reword or translate the two together.
inline constexpr std::string_view dropLogo = "Drop an SVG or PNG here, or";
inline constexpr std::string_view chooseFile = "choose a file";
// The size is wording and sets no limit. logoRule repeats it along with the file types, so a new
// limit has to reach both.
inline constexpr std::string_view logoLimit = "Up to 1 MB";
inline constexpr std::string_view shownOnWhite = "Shown on white";
inline constexpr std::string_view replaceLogo = "Replace…";
inline constexpr std::string_view logoRule = "Use an SVG or PNG logo up to 1 MB.";
inline constexpr std::string_view nameClientsSee = "Name clients see";
inline constexpr std::string_view nameClientsSeeDetail =
    "From your company name. Change it if clients know you by another.";
inline constexpr std::string_view colour = "Colour";
inline constexpr std::string_view colourPlaceholder = "#RRGGBB";
inline constexpr std::string_view pickColour = "Pick a colour";
// This and whiteTextHard are the two outcomes of one question, whether white text can be read on
// the chosen colour.
inline constexpr std::string_view whiteTextReads = "White text reads clearly on this colour.";
inline constexpr std::string_view whiteTextHard = "White text is hard to read on this colour. Try a darker shade.";
inline constexpr std::string_view workIsSignedBy = "Work is signed by";
inline constexpr std::string_view turnOn = "Turn on Concourse";
inline constexpr std::string_view addressAndEmails = "Address and emails";
inline constexpr std::string_view emailsComeFrom = "Emails come from";
inline constexpr std::string_view emailsComeFromDetail = "A display name only. Clients write back in Concourse.";
inline constexpr std::string_view weeklyUpdate = "Weekly update";
// What the row's two pickers are named: each says what it picks.
inline constexpr std::string_view weeklyUpdateDay = "Weekly update day";
inline constexpr std::string_view weeklyUpdateTime = "Weekly update time";
inline constexpr std::string_view weeklyUpdateDetail = "Skipped in a week with nothing to tell";
inline constexpr std::string_view sendWeeklyUpdate = "Send clients a weekly update";
// Speaks of the user's own switch, while weeklyUpdateOffForAll tells a reader elsewhere that the
// update is off and where to turn it on.
inline constexpr std::string_view weeklyUpdateOff = "Off. Clients get no weekly email until you turn it on.";
inline constexpr std::string_view sendMeSample = "Send me a sample";
inline constexpr std::string_view timeZone = "Time zone";
inline constexpr std::string_view timeZoneDetail =
    "Clients have no time zone of their own. The weekly update goes at this time here.";
inline constexpr std::string_view weeklyEmail = "Weekly email";
// The way to the page is spelled out here and in Client::adminSetsUp, so renaming the page means
// changing both.
inline constexpr std::string_view weeklyUpdateOffForAll =
    "The weekly update is off for all clients. Turn it on in Settings → Concourse.";
inline constexpr std::string_view webAddress = "Web address";
inline constexpr std::string_view copyAddress = "Copy";
inline constexpr std::string_view copiedAddress = "Copied the web address.";
inline constexpr std::string_view clientProjects = "Client Projects";
inline constexpr std::string_view columnProject = "Project";
inline constexpr std::string_view columnClient = "Client";
inline constexpr std::string_view columnOpen = "Open";
inline constexpr std::string_view clientProjectsDetail =
    "Only Projects with a client are listed. A Project's lead names the client and invites people in Project "
    "Settings → Client.";
// Turning off has four texts: this menu entry, the question, the detail and the button. The
// question repeats the entry's words with another mark at the end.
inline constexpr std::string_view turnOffMenu = "Turn off Concourse…";
inline constexpr std::string_view turnOffQuestion = "Turn off Concourse?";
// A promise to the user: turning off must leave each Project's open state alone, or turning on
// again wouldn't bring the same ones back.
inline constexpr std::string_view turnOffDetail =
    "Clients stop seeing every Project at once. Which Projects are open is kept, so turning it on again shows the "
    "same ones.";
inline constexpr std::string_view turnOff = "Turn off";
inline constexpr std::string_view columnWaitingOnTeam = "Waiting on the team";

// The weekly update's days in display order, Monday first; 0 is Sunday.
inline constexpr std::array<int, 7> weekdayOrder{1, 2, 3, 4, 5, 6, 0};

std::string pageTitle(std::string_view companyName);
// The brand name appears only while Concourse is on; off, the line is fixed.
std::string headerLine(bool on, std::string_view brandName);
// The plural follows the client Project count, not the open count.
std::string statusLine(bool on, bool brandReady, std::int64_t openCount, std::int64_t clientProjectCount);
std::string useColour(std::string_view colourText);
// The brand name is used for the team signature alone: "The Larkfield team". The other choice
// reads "People by name" whatever the brand.
std::string signatureChoice(ConcourseSignature signature, std::string_view brandName);
std::string signatureDetail(bool byName);
// Nothing when both are there.
std::optional<std::string> brandMissing(bool hasLogo, bool hasColour);
std::string signInAddress(std::string_view address);
// Only 0 to 6; any other index gives the empty text.
std::string weekdayName(int index);
// "09:15" reads "9:15"; only one leading zero goes.
std::string timeLabel(std::string_view clockText);
std::string sentSample(std::string_view address);
// For display only: underscores have become spaces, so keep the original identifier for time zone
// work.
std::string timeZoneLabel(std::string_view zoneIdentifier);
std::string turnedItOff(std::string_view name);
// Three forms: "Larkfield Ltd · not open", "Larkfield Ltd · no one yet" for a count of zero or
// below, and "Larkfield Ltd · 1 person" or "· 2 people".
std::string clientCell(std::string_view clientName, bool open, std::int64_t peopleCount);
// 0 gives "Nothing", 1 gives "1 request to read" and 4 gives "4 requests to read".
std::string requestsToRead(std::int64_t count);

} // namespace kestrove::Copy::Concourse
