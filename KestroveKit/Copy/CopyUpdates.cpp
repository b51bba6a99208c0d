/*
 * Builds the texts about app versions and about the brief email and its next arrival. nextBrief
 * returns nothing unless the email is on and both a usable time zone and a next time are known,
 * and the status and footer texts choose their wording from that result. An admin's switch for the
 * whole company is tested before the user's own setting.
 */
#include "KestroveKit/Copy/CopyUpdates.h"

#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "Platform/DateFormatting.h"

#include <cstdio>

namespace kestrove {

std::string Copy::Updates::version(std::string_view version) { return "Version " + std::string(version); }

std::string Copy::Updates::versionReady(std::string_view version)
{
    return "Version " + std::string(version) + " is ready.";
}

std::string Copy::Updates::updateReadyVersion(std::string_view version)
{
    return "Update ready, version " + std::string(version);
}

const std::array<std::string, 96>& Copy::BriefSettings::arrivalTimes()
{
    // The list is built once, on the first call, and C++ guards that step between threads. The
    // returned reference stays valid until the program ends.
    static const std::array<std::string, 96> times = [] {
        std::array<std::string, 96> out;
        for (int hour = 0; hour < 24; ++hour)
            for (int quarter = 0; quarter < 4; ++quarter) {
                char text[16]; // room for any two ints, which the compiler cannot bound here
                std::snprintf(text, sizeof text, "%02d:%02d", hour, quarter * 15);
                // Four slots per hour fill the 96 places in time order: 09:45 goes to 9 * 4 + 3 =
                // 39.
                out[static_cast<std::size_t>(hour * 4 + quarter)] = text;
            }
        return out;
    }();
    return times;
}

std::string Copy::BriefSettings::nextBriefText(platform::Instant instant, std::string_view zoneId,
                                               const platform::Calendar& calendar)
{
    // The times are worked out in the calendar's zone, but the name printed is zoneId, so both
    // must stand for the same zone. The fixed en_GB locale keeps the wording independent of the
    // user's.
    const std::string zone = calendar.identifier();
    return "Next brief: " + platform::formatDatePattern(instant, "EEE d MMM", "en_GB", zone) + " at " +
           platform::formatDatePattern(instant, "HH:mm", "en_GB", zone) + ", " + std::string(zoneId) + ".";
}

std::optional<std::string> Copy::BriefSettings::nextBrief(const kestrove::BriefSettings& settings)
{
    if (!settings.email || !settings.timeZone || !settings.nextAt) return std::nullopt;
    // The stored zone name may not give a calendar, so the result is tested before it is used.
    auto calendar = platform::Calendar::zone(*settings.timeZone);
    if (!calendar) return std::nullopt;
    return nextBriefText(*settings.nextAt, *settings.timeZone, *calendar);
}

std::string Copy::BriefSettings::adminTurnedOff(std::string_view companyName)
{
    return "An admin turned the brief email off for everyone in " + std::string(companyName) + ".";
}

std::string Copy::BriefSettings::emailStatus(const kestrove::BriefSettings& settings,
                                             const std::optional<CompanyRef>& company)
{
    if (company && company->briefEmail == false) {
        std::string out = adminTurnedOff(company->name);
        // The next brief follows the admin notice only when nextBrief can give one.
        if (auto next = nextBrief(settings)) out += " " + *next;
        return out;
    }
    // When the email is on but no next time can be written, the time zone text takes its place.
    if (settings.email) return nextBrief(settings).value_or(std::string(timeZoneFromMac));
    return std::string(staysInApp);
}

std::string Copy::BriefSettings::emailFooter(const kestrove::BriefSettings& settings,
                                             const std::optional<CompanyRef>& company)
{
    if (company && company->briefEmail == false) {
        // The footer gives the next brief first and the admin notice after it, the reverse of
        // emailStatus. In other cases the two texts are the same.
        auto next = nextBrief(settings);
        return next ? *next + " " + adminTurnedOff(company->name) : adminTurnedOff(company->name);
    }
    return emailStatus(settings, company);
}

} // namespace kestrove
