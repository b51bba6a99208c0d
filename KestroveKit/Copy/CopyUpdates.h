#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

struct BriefSettings;
struct CompanyRef;

namespace Copy::Updates {

inline constexpr std::string_view updateReady = "Update ready";
inline constexpr std::string_view restart = "Restart";
inline constexpr std::string_view restartToUpdate = "Restart to update";
inline constexpr std::string_view restartToUpdateCommand = "Restart to Update";
inline constexpr std::string_view checkForUpdates = "Check for Updates\u2026";

std::string version(std::string_view version);
std::string versionReady(std::string_view version);
std::string updateReadyVersion(std::string_view version);

} // namespace Copy::Updates

namespace Copy::BriefSettings {

inline constexpr std::string_view brief = "Brief";
inline constexpr std::string_view title = "Brief settings";
inline constexpr std::string_view emailEachWeekday = "Email me the brief each weekday";
inline constexpr std::string_view arrivesAt = "Arrives at";
inline constexpr std::string_view onAQuietDay = "On a quiet day";
inline constexpr std::string_view sendShortEmail = "Send a short email";
inline constexpr std::string_view sendNothing = "Send nothing";
inline constexpr std::string_view quietDayRule = "A quiet day is one when nothing waits on you and nothing is stuck.";
inline constexpr std::string_view staysInApp = "The brief stays in the app. No email is sent.";
inline constexpr std::string_view timeZoneFromMac = forThisComputer<"Kestrove sets your time zone from this Mac.">;
inline constexpr std::string_view noEmailOnServer = "This server doesn't send the brief by email yet.";
inline constexpr std::string_view countAsShipped = "Count as shipped";
inline constexpr std::string_view completedWork = "Completed work";
inline constexpr std::string_view workInReview = "Work in Review";
inline constexpr std::string_view shippedNote =
    "What the brief lists under Shipped. Work in Review is built and waiting for someone to check it.";

// "00:00", "00:15", ... "23:45": every quarter hour of the day.
const std::array<std::string, 96>& arrivalTimes();

// "Next brief: Mon 3 Mar at 07:30, Europe/London." in en_GB and the calendar's zone.
std::string nextBriefText(platform::Instant instant, std::string_view zoneId, const platform::Calendar& calendar);
// Nothing unless the e-mail is on and the settings name a real zone and the next instant.
std::optional<std::string> nextBrief(const kestrove::BriefSettings& settings);
std::string adminTurnedOff(std::string_view companyName);
// The line under the e-mail switch.
std::string emailStatus(const kestrove::BriefSettings& settings, const std::optional<CompanyRef>& company);
// The footer under the brief settings pane's e-mail section: as emailStatus, but when the company
// turned the e-mail off the next-brief sentence comes first and the admin's sentence ends it.
std::string emailFooter(const kestrove::BriefSettings& settings, const std::optional<CompanyRef>& company);

} // namespace Copy::BriefSettings
} // namespace kestrove
