#pragma once

#include "Platform/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace kestrove {

struct ReviewRun;

// Whether and when a review run's end cascade plays: at most once per run, only once the run is
// finished with at least one decision, and only when motion is allowed. The number still waiting
// is kept from the start so the board does not change under the animation.
class ReviewRunFinishRun {
public:
    // True when the cascade now plays. A start without motion still counts as the one playing.
    bool start(const ReviewRun& run, platform::Instant date, bool motionAllowed, std::int64_t stillWaits);

    bool isPlaying() const noexcept { return playing_.has_value(); }
    bool hasPlayed() const noexcept { return hasPlayed_; }
    std::optional<platform::Instant> startedAt() const noexcept;
    std::optional<std::int64_t> stillWaits() const noexcept;
    // Seconds since the start, never negative; none when nothing plays.
    std::optional<double> elapsed(platform::Instant now) const;

    // True when something was playing.
    bool stop();
    // Ends only the playing that started at `startedAt`, so a late wake-up never stops a newer
    // one; true when it ended one.
    bool stop(std::optional<platform::Instant> startedAt);
    // Keeps `hasPlayed`.
    void clear();
    // Offers the cascade again.
    void reset();

    friend bool operator==(const ReviewRunFinishRun&, const ReviewRunFinishRun&) = default;

private:
    friend struct std::hash<ReviewRunFinishRun>;

    struct Playing {
        platform::Instant startedAt;
        std::int64_t stillWaits = 0;

        friend bool operator==(const Playing&, const Playing&) = default;
    };

    std::optional<Playing> playing_;
    bool hasPlayed_ = false;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ReviewRunFinishRun> {
    std::size_t operator()(const kestrove::ReviewRunFinishRun& run) const noexcept;
};
