/*
 * Keeps the two times of one arrival, opening and departure, and moves from idle to playing to
 * over, never back. The departure may be stored ahead of the present, so readers compare it with
 * the time they are given. Time alone ends nothing here: the run counts as playing past its end
 * time until finish is called.
 */
#include "KestroveKit/Design/MorningArrivalRun.h"

#include "KestroveKit/Design/ValueHash.h"

#include <algorithm>
#include <chrono>

namespace kestrove {

namespace {

// The rule's drawing (0.22 s) and the line's travel plus fade (0.7 s + 0.28 s).
constexpr std::chrono::milliseconds ruleDrawn{220};
constexpr std::chrono::milliseconds lineDone{980};

double seconds(platform::Instant::duration span) { return std::chrono::duration<double>(span).count(); }

} // namespace

void MorningArrivalRun::open(platform::Instant date)
{
    if (state_ != State::idle)
        return;
    state_ = State::playing;
    openedAt_ = date;
}

void MorningArrivalRun::depart(platform::Instant date)
{
    if (state_ != State::playing || departedAt_ || !openedAt_)
        return;
    // A call 0.1 s after opening stores 0.22 s after it; a call at 0.5 s stores 0.5 s.
    departedAt_ = std::max<platform::Instant>(*openedAt_ + ruleDrawn, date);
}

// Works from idle too, and then open no longer has any effect.
void MorningArrivalRun::finish()
{
    state_ = State::over;
    departedAt_.reset();
}

std::optional<MorningArrivalRun::Clock> MorningArrivalRun::clock(platform::Instant now) const
{
    if (state_ != State::playing || !openedAt_)
        return std::nullopt;
    Clock result;
    result.sinceOpening = std::max(seconds(now - *openedAt_), 0.0);
    if (departedAt_ && now >= *departedAt_)
        result.sinceDeparture = seconds(now - *departedAt_);
    return result;
}

std::optional<platform::Instant> MorningArrivalRun::endsAt() const
{
    if (state_ != State::playing || !departedAt_)
        return std::nullopt;
    return *departedAt_ + lineDone;
}

} // namespace kestrove

std::size_t std::hash<kestrove::MorningArrivalRun>::operator()(const kestrove::MorningArrivalRun& run) const noexcept
{
    const auto ticks = [](const std::optional<kestrove::platform::Instant>& date) {
        return date ? std::optional<std::int64_t>(date->time_since_epoch().count()) : std::nullopt;
    };
    return kestrove::design::hashValues(run.state_, ticks(run.openedAt_), ticks(run.departedAt_));
}
