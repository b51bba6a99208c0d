#pragma once

// The Daily brief page's decisions, computed from the store's brief and settings, the clock and
// the morning arrival: which state shows, the sign's sentences, which numbered sections, the
// legend, the closing line and what the page does on appearing.

#include "Kestrove/Brief/BriefSectionFrame.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
class MorningArrivalRun;
}

namespace kestrove::app {

enum class BriefPageState { loading, brief, unavailable };
BriefPageState briefPageState(bool hasBrief, bool briefUnavailable);

struct NumberedBriefSection {
    int number = 0;
    BriefSection section = BriefSection::moved;

    friend bool operator==(const NumberedBriefSection&, const NumberedBriefSection&) = default;
};
// In the fixed order, only those with something in them, numbered from 1.
std::vector<NumberedBriefSection> briefSections(const DailyBrief& brief);

struct DailyBriefInputs {
    std::optional<DailyBrief> brief;
    bool briefUnavailable = false;
    std::optional<BriefSettings> settings;
    std::optional<CompanyRef> company;
    platform::Instant now;
    // The time reference's calendar: the sign and the closing line are written in it.
    platform::Calendar reference = platform::Calendar::utc();
    // The computer's: the next brief's day is counted in it.
    platform::Calendar current = platform::Calendar::utc();
    // The user's, for the unavailable state's date.
    std::string locale = "en_GB";
};

struct DailyBriefPage {
    BriefPageState state = BriefPageState::loading;
    std::string title;
    std::string statement;
    // The sign note's text beside the clock; none shows the clock alone.
    std::optional<std::string> note;
    // The sign and the movement line follow the morning arrival (not while unavailable).
    bool followsArrival = true;
    std::vector<NumberedBriefSection> sections;
    bool legend = false;
    // Where the week's sign line goes, in the brief state.
    bool weekSign = false;
    // None in the loading state.
    std::optional<std::string> endText;
    bool settingsLink = false;
    bool dashboardButton = false;
    // Space under the movement line.
    int movementBottom = 40;

    friend bool operator==(const DailyBriefPage&, const DailyBriefPage&) = default;
};
DailyBriefPage dailyBriefPage(const DailyBriefInputs& inputs);

// "That is everything since Mon 09:05." and, when the brief is e-mailed and the server knows when
// the next one comes, the next brief's sentence.
std::string briefEndText(const DailyBrief& brief, const std::optional<BriefSettings>& settings,
                         const std::optional<CompanyRef>& company, platform::Instant now,
                         const platform::Calendar& reference, const platform::Calendar& current);

// ---- The morning arrival -----------------------------------------------------------------------

// What one appearance of the page does, from the day the model says the arrival is due on.
struct BriefAppearance {
    // Store the day as the day the arrival was started.
    bool markArrived = false;
    std::optional<std::string> arrivalDay;
    // No arrival for motion's sake: the page fades in instead.
    bool fadeIn = false;
    bool beginArrival = false;

    friend bool operator==(const BriefAppearance&, const BriefAppearance&) = default;
};
BriefAppearance briefAppearance(const std::optional<std::string>& dueDay, bool sheetShown, bool reduceMotion,
                                bool flapMotion);

// The five stage counts of a brief the load brought that is newer than the one held before it
// (by its generatedAt); none otherwise.
std::optional<std::vector<std::int64_t>> briefArrivalCounts(const std::optional<platform::Instant>& before,
                                                            const std::optional<DailyBrief>& after);

// The arrival's frame at `now`; none unless the run plays.
std::optional<MorningArrival::Frame> briefArrivalFrame(const MorningArrivalRun& run, const MorningArrival& arrival,
                                                       platform::Instant now);

} // namespace kestrove::app
