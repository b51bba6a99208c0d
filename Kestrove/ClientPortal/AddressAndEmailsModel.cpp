/*
 * Works out what the e-mail settings show: the weekly switch, and the entries and texts of the
 * time-zone, day and time pickers. The functions keep no state, and a stored value outside the
 * known choices is either kept as a choice (zones) or shown as empty text (days and times).
 */
#include "Kestrove/ClientPortal/AddressAndEmailsModel.h"

#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyUpdates.h"

#include <QTimeZone>

#include <algorithm>
#include <set>

namespace kestrove::app {

namespace C = Copy::Concourse;

WeeklyFace weeklyFace(const ConcourseEmails& emails, const std::optional<bool>& sendingWeeklyOn)
{
    WeeklyFace face;
    face.showsSwitch = emails.weeklyOn.has_value();
    // With true stored and false on its way, this gives false.
    face.on = sendingWeeklyOn.value_or(emails.weeklyOn.value_or(true));
    face.switchBusy = sendingWeeklyOn.has_value();
    face.note = std::string(face.on ? C::weeklyUpdateDetail : C::weeklyUpdateOff);
    return face;
}

std::vector<std::string> zoneChoices(const std::string& stored, std::vector<std::string> known)
{
    std::sort(known.begin(), known.end());
    std::vector<std::string> choices{stored};
    // Seeding the set with the stored zone stops it from appearing twice: stored B with known C,
    // B, A gives B, A, C.
    std::set<std::string> seen{stored};
    for (auto& zone : known)
        if (seen.insert(zone).second) choices.push_back(std::move(zone));
    return choices;
}

std::vector<std::string> knownTimeZones()
{
    std::vector<std::string> zones;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) zones.push_back(id.toStdString());
    return zones;
}

std::string dayPickerText(std::int64_t day)
{
    // Tested at 64 bits, before the cast could narrow a large number into the range.
    if (day < 0 || day > 6) return {};
    return C::weekdayName(static_cast<int>(day));
}

std::string timePickerText(const std::string& time)
{
    const auto& times = Copy::BriefSettings::arrivalTimes();
    if (std::find(times.begin(), times.end(), time) == times.end()) return {};
    return C::timeLabel(time);
}

} // namespace kestrove::app
