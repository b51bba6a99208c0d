#pragma once

#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts of a Project's overview: heading and purpose, the numbers panel, "What moved", the
// "Start here" steps, the offers to open the Project to a client and to record its work, and the
// side panel. Days are counted in the calendar the caller passes (the zone of the user's time
// reference); short dates are British English.
namespace kestrove::Copy::ProjectOverview {

inline constexpr std::string_view title = "Overview";
inline constexpr std::string_view nothingMovedYet = "Nothing has moved here yet.";
inline constexpr std::string_view purposePrompt =
    "Say in a sentence why this Project exists, so everyone who opens it knows.";
inline constexpr std::string_view writeIt = "Write it";
inline constexpr std::string_view editPurpose = "Edit why this Project exists";
inline constexpr std::string_view more = "More";
inline constexpr std::string_view less = "Less";
inline constexpr std::string_view waitingOnYou = "Waiting on you";
inline constexpr std::string_view blocked = "Blocked";
inline constexpr std::string_view clientRequests = "Client requests";
inline constexpr std::string_view nothingWaitsOrBlocked = "Nothing waits on you and nothing is blocked.";
inline constexpr std::string_view review = "Review";
inline constexpr std::string_view open = "Open";
inline constexpr std::string_view showOnBoard = "Show on the Board";
inline constexpr std::string_view readThem = "Read them";
inline constexpr std::string_view whatMoved = "What moved";
inline constexpr std::string_view latest = "Latest";
inline constexpr std::string_view seeTimeline = "See the Timeline";
inline constexpr std::string_view nothingMovedThirtyDays = "Nothing has moved in the last 30 days.";
inline constexpr std::string_view serverTooOld =
    "This server does not say what moved yet. It arrives with the next Kestrove update.";

inline constexpr std::string_view startHere = "Start here";
inline constexpr std::string_view captureFirstTask = "Capture the first Task";
inline constexpr std::string_view captureATask = "Capture a Task";
inline constexpr std::string_view linkWhereWorkHappens = "Link where the work happens";
inline constexpr std::string_view eachPushLands =
    "Each push then lands on its Task: the card moves, the Timeline says what shipped, and the work is credited.";
inline constexpr std::string_view linkWhereItHappens = "Link where it happens\u2026";
inline constexpr std::string_view nothingToRecord = "Nothing to record";
inline constexpr std::string_view openItToClient = "Open it to a client";
inline constexpr std::string_view concourseNote = "In Concourse they see finished work as it lands and ask for "
                                                  "changes in one place, under your name and colours.";
inline constexpr std::string_view openToClient = "Open to a client\u2026";
inline constexpr std::string_view noClient = "No client";
inline constexpr std::string_view concourseNotOpen = "Concourse \u00B7 not open for this Project";
inline constexpr std::string_view clientAsks = "Does a client ask how this is going?";
inline constexpr std::string_view openInConcourseNote = "Open this Project in Concourse. They see finished work as "
                                                        "it lands and ask for changes in one place, under your name "
                                                        "and colours.";
inline constexpr std::string_view noClientOnProject = "No client on this Project";
inline constexpr std::string_view whatTheyWouldSee = "What they would see today";
inline constexpr std::string_view onTheWay = "On the way";
inline constexpr std::string_view recordingNotSetUp = "Recording \u00B7 not set up for this Project";
inline constexpr std::string_view letTheWorkKeepUp = "Let the work keep this Project up to date.";
inline constexpr std::string_view linkWhereCodeLives = "Link where its code lives. Each push then lands on its Task: "
                                                       "the card moves, the Timeline says what shipped, and the work "
                                                       "is credited.";
inline constexpr std::string_view nothingToRecordHere = "Nothing to record here";
inline constexpr std::string_view whatOnePushWouldDo = "What one push would do";
inline constexpr std::string_view people = "People";
inline constexpr std::string_view addPeople = "Add people";
inline constexpr std::string_view you = "(you)";
inline constexpr std::string_view manageGuests = "Manage guests";
inline constexpr std::string_view client = "Client";
inline constexpr std::string_view openInConcourse = "Open in Concourse";
inline constexpr std::string_view notOpen = "Not open";
inline constexpr std::string_view seeInConcourse = "See in Concourse";
inline constexpr std::string_view inviteClient = "Invite a client";
inline constexpr std::string_view whereWorkHappens = "Where the work happens";
inline constexpr std::string_view change = "Change";
inline constexpr std::string_view changeWhereWorkHappens = "Change where the work happens";
inline constexpr std::string_view code = "Code";
inline constexpr std::string_view nothingPushedThisWeek = "Nothing was pushed this week.";

// "zero" to "twelve", digits beyond; `capitalised` upper-cases a word's first letter.
std::string numberWord(std::int64_t count, bool capitalised = false);
// The text without white space and line breaks around it; none when nothing is left.
std::optional<std::string> nonEmpty(std::string_view text);
std::optional<std::string> firstParagraph(const std::optional<std::string>& text);

// The heading line of "What moved": 'Three things moved since yesterday.'
std::string movedSince(const std::optional<ProjectHub>& hub, bool hasWork, platform::Instant now,
                       const platform::Calendar& calendar);
std::string movedSinceCount(std::int64_t movedCount, bool latest, platform::Instant since, platform::Instant now,
                            const platform::Calendar& calendar);
// '2 reviews, 1 decision and 3 Tasks past due'.
std::string waitingSummary(std::int64_t reviews, std::int64_t decisions, std::int64_t pastDue);
// 'For 3 days', 'The oldest since today'.
std::string blockedSummary(std::int64_t count, std::optional<platform::Instant> oldest, platform::Instant now,
                           const platform::Calendar& calendar);
std::string requestsSummary(std::int64_t count, std::string_view sender);
std::string numberCellLabel(std::int64_t count, std::string_view title, std::string_view summary);
std::string sinceYouLastLooked(platform::Instant lastLook, platform::Instant now, const platform::Calendar& calendar);
std::string_view lineKindLabel(HubLineKind kind);
// The second line of a "What moved" row, its pieces joined by " · ".
std::string lineDetail(const HubLine& line);
std::string lineSpoken(const HubLine& line, std::string_view timeText);

std::string stepsCount(std::int64_t steps);
std::string itStartsIn(const std::optional<std::string>& stageName);
// '7 Dec'.
std::string shortDate(platform::Instant instant, const platform::Calendar& calendar);
std::string arrived(platform::Instant arrival, platform::Instant now, const platform::Calendar& calendar);
std::string invited(platform::Instant instant, const platform::Calendar& calendar);
std::string whoCanOpen(const std::optional<std::string>& companyName, std::int64_t members, std::int64_t guests);
std::string sharedPieces(std::int64_t count);
// "Project lead", "Guest", "Unknown role".
std::string_view memberRole(ProjectRole role);
// A client person's line: "Invited 3 Mar" before a first visit after an invitation, else "Not
// signed in yet", "Last seen today" or "Last seen 2 days ago".
std::string clientPersonStatus(std::optional<platform::Instant> lastSeenAt, std::optional<platform::Instant> invitedAt,
                               platform::Instant now, const platform::Calendar& calendar);
std::string commitsThisWeek(std::int64_t commits, std::int64_t tasks);
// 'github.com/owner/repo' gives 'owner/repo'.
std::string repositoryShortName(std::string_view remote);
// 'kv-12-fix-the-login'.
std::string branchName(std::string_view identifier, std::string_view taskTitle);
// 'git push origin kv-12-fix-the-login', the branch bare: the offer only pictures it.
std::string pushCommand(std::string_view identifier, std::string_view taskTitle);

} // namespace kestrove::Copy::ProjectOverview
