#pragma once

#include "Platform/Time.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace kestrove {

// One playing of the morning arrival: when it opened and when its line departed, turned into the
// two clocks the arrival's frame needs. The owner passes the current date in.
class MorningArrivalRun {
public:
    struct Clock {
        double sinceOpening = 0;
        // None before departure.
        std::optional<double> sinceDeparture;

        friend bool operator==(const Clock&, const Clock&) = default;
    };

    bool isPlaying() const noexcept { return state_ == State::playing; }
    std::optional<platform::Instant> openedAt() const noexcept { return openedAt_; }
    std::optional<platform::Instant> departedAt() const noexcept { return departedAt_; }

    // Only a new run opens.
    void open(platform::Instant date);
    // Once per playing, and never before the rule has been drawn.
    void depart(platform::Instant date);
    void finish();

    std::optional<Clock> clock(platform::Instant now) const;
    // When the line has arrived and its glow faded.
    std::optional<platform::Instant> endsAt() const;

    friend bool operator==(const MorningArrivalRun&, const MorningArrivalRun&) = default;

private:
    friend struct std::hash<MorningArrivalRun>;
    enum class State { idle, playing, over };

    State state_ = State::idle;
    std::optional<platform::Instant> openedAt_;
    std::optional<platform::Instant> departedAt_;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::MorningArrivalRun> {
    std::size_t operator()(const kestrove::MorningArrivalRun& run) const noexcept;
};
