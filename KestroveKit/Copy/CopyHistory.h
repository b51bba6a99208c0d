#pragma once

#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

struct HistoryPerson;
struct HistoryStory;
struct HistoryDay;
struct StoryOutcome;
struct Stage;

// The words of Work History. "You" replaces a person whose id equals the signed-in person's id
// (both present); an agent named "<agent> for <person>" stands for that person.
namespace Copy::History {

inline constexpr std::string_view byTask = "By Task";
inline constexpr std::string_view everyStep = "Every step";
inline constexpr std::string_view everyone = "Everyone";
inline constexpr std::string_view whatChanged = "What changed";
inline constexpr std::string_view notCheckedYet = "Not checked yet";
inline constexpr std::string_view eachStepOldestFirst = "Each step as recorded, oldest first.";
inline constexpr std::string_view pullRequest = "Pull request";
inline constexpr std::string_view handedOff = "Handed off the work.";
inline constexpr std::string_view loadEarlier = "Load earlier";
inline constexpr std::string_view everythingLoaded = "That is everything loaded so far.";
inline constexpr std::string_view everythingSinceStart = "That is everything since the Project began.";
inline constexpr std::string_view movedFrom = "Moved from";
inline constexpr std::string_view linked = "Linked";
inline constexpr std::string_view and_ = "and";
inline constexpr std::string_view to = "to";
inline constexpr std::string_view executionOwnerSet = "Execution Owner set to";
inline constexpr std::string_view executionOwnerChanged = "Execution Owner changed from";
inline constexpr std::string_view workingThrough = "working through";
inline constexpr std::string_view isWorkingThrough = "is working through";
inline constexpr std::string_view readiness = "Readiness";
inline constexpr std::string_view approvedAutomatically = "approved automatically so work could start.";
inline constexpr std::string_view copyBranchName = "Copy branch name";
inline constexpr std::string_view copied = "Copied";
inline constexpr std::string_view openOnGitHub = "Open on GitHub";
inline constexpr std::string_view readHandOff = "Read the hand-off";
inline constexpr std::string_view hideHandOff = "Hide the hand-off";
inline constexpr std::string_view pushed = "Pushed";
// What a step's sentence says where a chip stands, the chip being heard apart as its own button.
inline constexpr std::string_view aBranch = "a branch";
inline constexpr std::string_view aPullRequest = "a pull request";

// "Pull request 42" when the address ends in a number, else "Pull request".
std::string pullRequestLabel(std::string_view address);
// "Lee, Kim and You, with Claude Code and Codex"; "Kestrove" for no people.
std::string peopleAndAgents(const std::vector<HistoryPerson>& people, const std::vector<std::string>& agentNames,
                            std::optional<std::int64_t> signedInId);
std::string withPrefix(std::string_view name);
std::string openPrefix(std::string_view name);
// "Reported by Lee’s agent, Claude Code. Kestrove has not checked it."
std::string reportedBy(const std::optional<std::string>& agentName, const std::optional<HistoryPerson>& person,
                       std::optional<std::int64_t> signedInId);
// "Show 12 steps", "Hide 1 step".
std::string stepsToggle(std::int64_t steps, bool shown);

// Stories, days and weeks.

// The entry actions that give a reason for a move back.
const std::vector<std::string_view>& reasonActions();

struct DayCounts {
    std::int64_t complete = 0;
    std::int64_t movedBack = 0;
    std::int64_t moved = 0;
    std::int64_t raised = 0;
    std::int64_t people = 0;
    std::int64_t other = 0;

    friend bool operator==(const DayCounts&, const DayCounts&) = default;
};

std::string storyText(const HistoryStory& story, const std::vector<Stage>& stages,
                      std::optional<std::int64_t> signedInId);
std::string outcomeLabel(const StoryOutcome& outcome);
// "@lee, @kim and @jo joined as members".
std::string joinedAs(const std::vector<std::string>& names);
DayCounts dayCounts(const HistoryDay& day, const std::vector<Stage>& stages);
std::string daySummary(const HistoryDay& day, const std::vector<Stage>& stages);
// `stillToday` reads an empty day as "Nothing yet" rather than "Nothing recorded".
std::string dayHeadline(const std::optional<HistoryDay>& day, bool stillToday, const std::vector<Stage>& stages);
std::string weekSummary(std::int64_t completed);
// `stillToday` closes the text with "Nothing has been recorded today."
std::string finishedSummary(const std::vector<HistoryDay>& days, bool stillToday, const std::vector<Stage>& stages,
                            std::optional<std::int64_t> signedInId);
// "One Task", "12 Tasks": the capitalised count word, the noun, "s" unless 1.
std::string countPhrase(std::int64_t count, std::string_view noun);
// "1 minute", "47 hours", "2 days"; nothing under a minute.
std::optional<std::string> duration(platform::Instant later, platform::Instant earlier);

// Headings in en_GB and the calendar's zone.
// "THIS WEEK · MON 9 – SUN 15 NOVEMBER".
std::string weekRange(platform::Instant first, platform::Instant last, const platform::Calendar& calendar);
// "MON 9 NOV".
std::string dayHeading(platform::Instant day, const platform::Calendar& calendar);
std::string relativeDay(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar);
// "Monday" within the week before `reference` (or after it), else "9 November".
std::string dayName(platform::Instant instant, platform::Instant reference, const platform::Calendar& calendar);

} // namespace Copy::History
} // namespace kestrove
