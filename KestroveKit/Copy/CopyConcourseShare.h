/*
 * Declares the wording for sharing a finished Task with a client and for inviting the client's
 * people, plus affix, the small joining helper the two have in common. The sharing texts follow
 * the entry from being written, through editing, to being shared, seen and withdrawn. The
 * invitation texts cover both the form and the email the person gets. Some names, such as save,
 * invite and emailAddress, are also used in other Copy namespaces, so a using directive for two of
 * them at once can make a bare name ambiguous.
 */
#pragma once

#include "KestroveKit/Records/CompanyConcourse.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy {

// A fixed word before a text and a fixed mark after it.
std::string affix(std::string_view text, std::string_view prefix, std::string_view suffix);

} // namespace kestrove::Copy

// Sharing finished work with a Project's client.
namespace kestrove::Copy::Concourse::Share {

// This is for work not shared yet, savingChangesAtOnce for work the client can already read, where
// a save has no further step before they see it.
inline constexpr std::string_view seeNothingUntilShared = "They see nothing until you share it.";
inline constexpr std::string_view savingChangesAtOnce = "Saving changes what they read at once.";
inline constexpr std::string_view whatTheClientWillRead = "What the client will read";
// This and the next three notes tell how the client's text came about: written automatically,
// edited by the team, not written, or still being written. They describe different states, so one
// is right at a time.
inline constexpr std::string_view claudeWroteThis =
    "Claude wrote this, the caption and the steps to try when the Task finished, leaving out internal names, Task "
    "numbers and code terms. Edit anything.";
// A promise to the editor: once someone has changed the text, it must not be written over
// automatically.
inline constexpr std::string_view teamEditedThis = "Someone on the team edited this, so Claude won't rewrite it.";
inline constexpr std::string_view claudeDidntWrite =
    "Claude didn't write this one. Write what the client should read.";
inline constexpr std::string_view claudeIsWriting = "Claude is writing what the client will read…";
inline constexpr std::string_view headline = "Headline";
inline constexpr std::string_view whatChangedPlaceholder = "What changed, in a few sentences";
inline constexpr std::string_view headlinePlaceholder = "One sentence the client will read";
inline constexpr std::string_view picture = "Picture";
inline constexpr std::string_view pictureCaptionPlaceholder = "What the picture shows";
// This and showIt are opposite actions on the picture, while leftOut names the state after the
// first.
inline constexpr std::string_view leaveItOut = "Leave it out";
inline constexpr std::string_view showIt = "Show it";
inline constexpr std::string_view leftOut = "Left out";
inline constexpr std::string_view whereToTryIt = "Where to try it";
inline constexpr std::string_view tryItPlaceholder = "https://staging.example.com/new-homepage";
inline constexpr std::string_view stepsToTry = "Steps to try";
// The line break is what separates steps, so one step can't run over two lines. Empty means there
// are no steps.
inline constexpr std::string_view stepsToTryDetail =
    "One step on each line. Leave it empty if there is nothing to try.";
inline constexpr std::string_view showItAs = "Show it as";
// This and lineUnderMaintenance are the two choices under showItAs.
inline constexpr std::string_view ownEntry = "Its own entry";
inline constexpr std::string_view lineUnderMaintenance = "A line under Maintenance";
inline constexpr std::string_view smallTasksStartHere = "Small Tasks start here";
inline constexpr std::string_view keepItInternal = "Keep it internal";
inline constexpr std::string_view save = "Save";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view didntLoad = "What the client will read didn't load.";
inline constexpr std::string_view shareAsMaintenance = "Share as maintenance";
inline constexpr std::string_view stopSharing = "Stop sharing";
inline constexpr std::string_view howToTryIt = "How to try it";
// writtenNote returns this for false and edited for true.
inline constexpr std::string_view writtenWithEntry = "Written with this entry";
inline constexpr std::string_view edited = "Edited";
// One letter away from edited in code: this is the action, that is the state.
inline constexpr std::string_view edit = "Edit";

std::string completeSubtitle(std::string_view taskTitle);
std::string showThisTo(std::string_view clientName);
std::string canSeeThis(std::string_view clientName);
std::string shareWith(std::string_view clientName);
std::string sharedWithToast(std::string_view clientName);
std::string savedSeesItNow(std::string_view clientName);
std::string askedForIt(const std::vector<std::string>& names);
std::string stoppedSharing(std::string_view clientName);
// whenText is a finished phrase such as the one when returns, not a raw date.
std::string sharedWithWhen(std::string_view clientName, std::string_view whenText);
// "at noon", "at 3:05 PM", "yesterday" or "on 3 Mar", in the calendar's zone.
std::string when(platform::Instant date, platform::Instant now, const platform::Calendar& calendar);
// The order of the names matters. One or two are named in full; from three on only the first is,
// and the rest are counted.
std::string seenBy(const std::vector<std::string>& names);
std::string writtenNote(bool edited);

} // namespace kestrove::Copy::Concourse::Share

// Inviting a person of the client company.
namespace kestrove::Copy::Concourse::Invite {

inline constexpr std::string_view inviteYourClient = "Invite your client.";
// Labels the client person's name in the form; greetedByIt explains to the sender what it is used
// for.
inline constexpr std::string_view name = "Name";
inline constexpr std::string_view greetedByIt = "They will be greeted by it.";
inline constexpr std::string_view emailAddress = "Email address";
inline constexpr std::string_view whatTheyGet = "What they get";
// The 30 days are wording and set nothing, so they have to match how long the link really works.
inline constexpr std::string_view linkPromise = "No password needed. This link signs you in and works for 30 days.";
inline constexpr std::string_view sendInvite = "Send invite";
inline constexpr std::string_view invite = "Invite";

// The detail is trimmed; a blank one leaves the title alone.
std::string titleWithDetail(std::string_view title, std::string_view detail);
// A count of zero or below reads "No one from" the client; above that the number is given, with
// "person" for 1.
std::string whoCanSee(std::int64_t peopleCount, std::string_view clientName);
// The person's name may be absent, and it isn't read when the team signs.
std::string signature(ConcourseSignature signature, const std::optional<std::string>& personName,
                      std::string_view brandName);
std::string seeWhatWeAreDoing(std::string_view projectName);
std::string invitedYou(std::string_view inviter);
std::string openButton(std::string_view projectName);
// For an invite that goes out now; addedWaits is the one for a Project that isn't open yet.
std::string invitedToast(std::string_view nameOrAddress);
// Says when the email will go, where addedWaits confirms that the person was added.
std::string emailGoesWhenOpen(std::string_view projectName);
std::string addedWaits(std::string_view nameOrAddress);

} // namespace kestrove::Copy::Concourse::Invite
