#pragma once

#include "KestroveKit/Records/AIJob.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The company's AI settings and usage, and the AI tab of a Project's settings. Money is written
// in US dollars in en_US, dates in en_GB.
namespace kestrove::Copy::AI {

// The pane, as a screen reader hears it: its cards say "AI" already.
inline constexpr std::string_view pane = "Usage";

// US dollars; the set-up card offers it before an admin types a cap.
inline constexpr double suggestedMonthlyCap = 50;

inline constexpr std::string_view title = "AI and usage";
inline constexpr std::string_view provider = "Provider";
inline constexpr std::string_view providerClaude = "Claude, through the Anthropic API";
inline constexpr std::string_view apiKey = "API key";
inline constexpr std::string_view model = "Model";
inline constexpr std::string_view replaceKey = "Replace key";
inline constexpr std::string_view removeKey = "Remove";
inline constexpr std::string_view keyWorks = "Key works";
inline constexpr std::string_view keyNotSet = "Not set";
// The provider's keys begin with these seven characters.
inline constexpr std::string_view keyPlaceholder = "sk-ant-…";
inline constexpr std::string_view checkAndSave = "Check and save";
inline constexpr std::string_view checking = "Checking";
inline constexpr std::string_view projectsThatCanUseAI = "Projects that can use AI";
inline constexpr std::string_view projectColumn = "Project";
inline constexpr std::string_view leadColumn = "Lead";
inline constexpr std::string_view thisMonth = "This month";
inline constexpr std::string_view aiColumn = "AI";
inline constexpr std::string_view newProjectsStartWithAI = "New Projects start with AI on";
inline constexpr std::string_view leadCanSwitchOff =
    "A Project’s lead can also switch their own Project off in its settings.";
inline constexpr std::string_view monthlyCap = "Monthly cap";
inline constexpr std::string_view stopJobsAt = "Stop AI jobs at";
inline constexpr std::string_view aMonth = "a month";
inline constexpr std::string_view capRequired = "Required. Jobs stop when the month’s spend reaches it.";
inline constexpr std::string_view atTheCap =
    "At the cap, jobs stop until the month turns over or an admin raises it. People can still do everything "
    "themselves.";
inline constexpr std::string_view recentJobs = "Recent jobs";
inline constexpr std::string_view jobsInWorkHistory = "Each one is also in its Task’s Work History";
inline constexpr std::string_view noJobsYet = "No jobs yet. They appear here as agents work on the server.";
inline constexpr std::string_view emptyUntilKeyWorks = "Projects, spend and recent jobs appear here once the key works";
inline constexpr std::string_view removeKeyQuestion = "Remove the company’s key?";
inline constexpr std::string_view removeKeyWarning =
    "Every AI job stops at once. Projects keep their settings, and an admin can add a key again.";
inline constexpr std::string_view serverWithoutAI = "This server doesn’t run AI jobs yet.";
inline constexpr std::string_view adminsOnly = "Only company admins see AI and usage.";
inline constexpr std::string_view testCallNote =
    "Kestrove makes one small test call, then stores the key encrypted. It is never shown again.";
inline constexpr std::string_view adminsOnlyKey =
    "Only company admins see or change this. The key is stored encrypted and never shown again in full.";
inline constexpr std::string_view addKeyToLetAgentsWork = "Add a key to let agents work.";
inline constexpr std::string_view leadOrAdminSwitches = "The Project’s lead or a company admin switches this.";

// The Gregorian calendar in UTC, shared with the Zulu time display. The usage pane places jobs
// and months in it, so "today" and the reset day are UTC days.
platform::Calendar usageCalendar();

// "$1,234.50"; a positive amount under half a cent reads "<$0.01".
std::string dollars(double amount);
// As dollars, but a whole amount has no cents ("$50").
std::string capDollars(double amount);
std::string spentOfCap(double spent, double cap);
std::string projectJobsAndSpend(std::int64_t jobs, double spent);
std::string jobCount(std::int64_t count);
std::string warnAt(double amount);
std::string spentResets(double spent, platform::Instant resetsAt, const platform::Calendar& calendar);
std::string monthHeading(platform::Instant date, const platform::Calendar& calendar);
std::string switchedOffOn(platform::Instant date, const platform::Calendar& calendar);
std::string approvedLine(const std::optional<std::string>& approver, platform::Instant approvedAt,
                         const platform::Calendar& calendar);
std::string oneKeyForAll(std::string_view company);
std::string usesCompanyKey(std::string_view company);
std::string noProviderYet(std::string_view company);
std::string aiOffFor(std::string_view project);
std::string letAIWorkOn(std::string_view project);
std::string newProjectsNote(std::int64_t projectCount);
std::string projectsOnSummary(std::int64_t on, std::int64_t all);
// The one-line description of a model the provider offers; empty for any other identifier.
std::string modelOptions(std::string_view modelIdentifier);
std::string jobTitle(const AIJob& job);
std::string jobDetails(const AIJob& job);
// Today's jobs show their Zulu time, then "Yesterday", then day and month.
std::string jobTime(const AIJob& job, platform::Instant now, const platform::Calendar& calendar);

} // namespace kestrove::Copy::AI
