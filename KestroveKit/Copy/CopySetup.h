/*
 * Declares the wording of the setup flow: shared labels and per-stop titles at the top, then one
 * nested namespace for each page that needs more text. Pages pass in a stop, a role, a name or a
 * count and receive owned strings, while the fixed text can be used directly as views. The nested
 * namespaces let several pages use the same short names, such as heading and subheading, without
 * clashing. Some sentences state numbers or rules in words, so they must be kept in step with the
 * arrays and behaviour they describe.
 */
#pragma once

#include "KestroveKit/Records/SetupProgress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Setup {

// The page beside the rail, as a screen reader hears it.
inline constexpr std::string_view page = "Setup";

// Names the Help menu as the way back into setup, so the text depends on finishSetupMenu being
// offered there.
inline constexpr std::string_view accountReady =
    "Your account is ready. You can leave setup and come back to it from the Help menu.";
inline constexpr std::string_view finishSetupMenu = "Finish Setup\u2026";
inline constexpr std::string_view howItWorksMenu = "How Kestrove Works";
inline constexpr std::string_view continueButton = "Continue";
inline constexpr std::string_view skipForNow = "Skip for now";
inline constexpr std::string_view back = "Back";
inline constexpr std::string_view copy = "Copy";

// Also supplies the page title for the stops that have no welcome text of their own.
std::string railLabel(SetupStop stop);
// `companyName` is empty when the user has no company.
std::string pageTitle(SetupStop stop, std::string_view companyName);
// The stop's summary while it has no recorded answer.
std::string stopDefault(SetupStop stop, std::optional<SetupRole> role);
// "no", "one" ... "nine"; digits otherwise.
std::string countWord(std::int64_t count);
// 'A', 'A and B', 'A, B and C'.
std::string listed(const std::vector<std::string>& texts);

namespace AboutYou {

inline constexpr std::string_view question = "What do you mostly do?";
inline constexpr std::string_view followsAnswer = "Setup follows your answer.";

// Written in the person's own voice, as an answer to question. roleLine then says what that choice
// means for them.
std::string roleLabel(SetupRole role);
std::string roleLine(SetupRole role);

} // namespace AboutYou

namespace Invite {

inline constexpr std::string_view heading = "Bring your team in.";
inline constexpr std::string_view subheading = "Everyone gets credit for their work.";
inline constexpr std::string_view emailAddress = "Email address";
inline constexpr std::string_view emailPlaceholder = "sam@example.com";
inline constexpr std::string_view role = "Role";
inline constexpr std::string_view addAnother = "Add another";
inline constexpr std::string_view orCopyCode = "Or copy an invite code to share";
// States that the code works once, lasts 7 days and is shown a single time. expiryNote gives the
// same 7 days, so a new lifetime has to be written in both.
inline constexpr std::string_view codeNote = "For Slack or a message. Works once, for 7 days. Shown only now.";
inline constexpr std::string_view makeCode = "Make a code";
inline constexpr std::string_view makingCode = "Making a code";
inline constexpr std::string_view copyCode = "Copy code";
inline constexpr std::string_view sending = "Sending invitations";
inline constexpr std::string_view emailed = "Emailed";
inline constexpr std::string_view notEmailed = "Not emailed. Share the code yourself; it isn't shown again.";
inline constexpr std::string_view expiryNote =
    "Invitations expire after 7 days. Cancel one any time in Settings \u203A Company.";

std::string alsoAddTo(std::string_view projectName);
std::string codeJoins(std::string_view companyName);
// The number appears from 1 upwards: 0 gives "Send invitations", 1 gives "Send 1 invitation" and 3
// gives "Send 3 invitations".
std::string sendButton(std::int64_t invitations);
std::string invitedCount(std::int64_t people);

} // namespace Invite

namespace HowItWorks {

// The count is spelled out here, in threePlacesSeen and in the summary that stopDefault returns
// for this stop. None of them follows the size of places, so adding a place means editing all
// three.
inline constexpr std::string_view heading = "Three places to know.";
inline constexpr std::string_view subheading = "The rest you find as you go.";
inline constexpr std::string_view threePlacesSeen = "Three places seen";

struct Place {
    // Both members are views and own nothing. That suits the literals in places, but a Place built
    // from a temporary string would be left pointing at freed text.
    std::string_view title;
    std::string_view line;
};

// Stand-ins for the person's own data on the sample cards.
inline constexpr std::string_view sampleFirstName = "Maya";
// The same client name is typed out again in the first-Task placeholder, so a change here does not
// carry over to it.
inline constexpr std::string_view sampleClient = "Harbour & Pine";
inline constexpr std::string_view sampleKey = "KV";
inline constexpr std::string_view oneDecisionWaits = "One decision waits on you.";
inline constexpr std::string_view decision = "Decision";
inline constexpr std::string_view blocked = "Blocked";
inline constexpr std::string_view dailyBrief = "Daily brief";
inline constexpr std::string_view briefTime = "THU 08:02";
inline constexpr std::string_view fourMoved = "Four Tasks moved overnight.";
inline constexpr std::string_view twoWait = "Two wait on you.";
inline constexpr std::string_view answer = "Answer";

// The outer braces belong to std::array and the inner ones to the array it wraps. With a single
// pair, the first entry's braces would be taken for the whole array and the list would not
// compile.
inline constexpr std::array<Place, 3> places{{
    {"Where work stands", "What moved, what is blocked and what waits on you."},
    {"Waiting on you", "Reviews and questions only you can answer."},
    {"The daily brief", "What moved since you last looked, each morning."},
}};

} // namespace HowItWorks

namespace FirstTask {

inline constexpr std::string_view heading = "Put your first Task on the board.";
inline constexpr std::string_view subheading = "Name one thing that should happen.";
inline constexpr std::string_view task = "Task";
inline constexpr std::string_view placeholder = "For example, Send the October invoice to Harbour & Pine";
inline constexpr std::string_view addToBacklog = "Add to the backlog";
inline constexpr std::string_view adding = "Adding";
inline constexpr std::string_view startsInBacklog = "It starts in the backlog with you as Primary Owner.";
inline constexpr std::string_view needsProject = "A Task needs a Project";
// Refers to a page by its visible name, as openWhereWorkStands and the first entry of places do,
// so renaming that page touches all of them.
inline constexpr std::string_view goBack =
    "Go back a few stops to start one, or open Where work stands and start one there.";
inline constexpr std::string_view whenLeadAdds = "When a lead adds you to a Project, your first Task can go there.";
inline constexpr std::string_view watchItLand = "Watch it land on your board.";
inline constexpr std::string_view onYourBoard = "On your board";
inline constexpr std::string_view landedJustNow = "Landed just now";
inline constexpr std::string_view waitingForIt = "Waiting for it";
inline constexpr std::string_view openWhereWorkStands = "Open Where work stands";

// These are the sentences that sayOneOfThese introduces. "One of these" needs at least two entries
// to read well.
inline constexpr std::array<std::string_view, 2> examplePrompts{"Add a card for exporting the board as CSV",
                                                                "Tidy the setup steps in the README"};

std::string giveATask(std::string_view agentName);
// Names the agent in the middle of the line and ends without a full stop, unlike giveATask, which
// is a complete sentence.
std::string sayOneOfThese(std::string_view agentName);
std::string primaryOwner(std::string_view name);
// Starts in lower case, so it is meant to follow other text and not to open a line.
std::string addedBy(std::string_view name);
std::string landed(std::string_view identifier);

} // namespace FirstTask

} // namespace kestrove::Copy::Setup
