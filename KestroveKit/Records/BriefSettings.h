#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <string>

// How the Daily Brief reaches a person by e-mail.
namespace kestrove {

struct CompanyRef;

// `short_` stands for the wire's "short" (a keyword here); `nothing` is sent as "none".
KESTROVE_FORWARD_COMPATIBLE_ENUM(BriefQuietDay, (short_, "short"), (nothing, "none"), (unknown, "unknown"));

struct BriefSettings {
    bool email = false;
    // "07:30": hours and minutes on the 24-hour clock.
    std::string time;
    BriefQuietDay quiet = BriefQuietDay::unknown;
    // The zone `time` is meant in ("Europe/Berlin").
    std::optional<std::string> timeZone;
    std::optional<Instant> nextAt;
    std::optional<bool> shippedInReview;
    std::optional<bool> shippedCompleted;

    // Both shipped choices are known, whatever their values.
    bool hasShippedChoices() const noexcept { return shippedInReview.has_value() && shippedCompleted.has_value(); }
    // nextAt, unless the e-mail is off or the company turned the brief e-mail off.
    std::optional<Instant> nextEmailAt(const std::optional<CompanyRef>& company) const;
};
KESTROVE_RECORD(BriefSettings, (email, time, quiet, timeZone, nextAt, shippedInReview, shippedCompleted));

// A change of the settings: only the fields present are sent.
struct BriefSettingsChange {
    std::optional<bool> email;
    std::optional<std::string> time;
    std::optional<BriefQuietDay> quiet;
    std::optional<std::string> timeZone;
    std::optional<bool> shippedInReview;
    std::optional<bool> shippedCompleted;

    // The PATCH body: one snake_case key per present field; an empty change gives {}.
    JSONValue body() const;
};
KESTROVE_RECORD(BriefSettingsChange, (email, time, quiet, timeZone, shippedInReview, shippedCompleted));

} // namespace kestrove
