/*
 * Lets the finish play at most once until reset, and holds the start time and the waiting count
 * while it plays. Stopping or clearing ends the playing but leaves it used up. Elapsed time ends
 * nothing here, so the owner has to call stop or clear.
 */
#include "KestroveKit/Design/ReviewRunFinishRun.h"

#include "KestroveKit/Design/ValueHash.h"
#include "KestroveKit/Records/ReviewRun.h"

#include <algorithm>
#include <chrono>

namespace kestrove {

bool ReviewRunFinishRun::start(const ReviewRun& run, platform::Instant date, bool motionAllowed,
                               std::int64_t stillWaits)
{
    if (ReviewRun::firstOpenIndex(run.stops) || run.decidedCount() == 0)
        return false;
    if (hasPlayed_)
        return false;
    // Marked before the motion check, so a start without motion uses up the one playing; the
    // refusals above this leave it available.
    hasPlayed_ = true;
    if (!motionAllowed)
        return false;
    playing_ = Playing{date, stillWaits};
    return true;
}

std::optional<platform::Instant> ReviewRunFinishRun::startedAt() const noexcept
{
    return playing_ ? std::optional<platform::Instant>(playing_->startedAt) : std::nullopt;
}

std::optional<std::int64_t> ReviewRunFinishRun::stillWaits() const noexcept
{
    return playing_ ? std::optional<std::int64_t>(playing_->stillWaits) : std::nullopt;
}

std::optional<double> ReviewRunFinishRun::elapsed(platform::Instant now) const
{
    if (!playing_)
        return std::nullopt;
    return std::max(std::chrono::duration<double>(now - playing_->startedAt).count(), 0.0);
}

bool ReviewRunFinishRun::stop()
{
    const bool was = playing_.has_value();
    playing_.reset();
    return was;
}

// A start time from an earlier playing leaves the current one running. None matches only when
// nothing plays, and the result is then still false.
bool ReviewRunFinishRun::stop(std::optional<platform::Instant> startedAt)
{
    if (this->startedAt() != startedAt)
        return false;
    return stop();
}

void ReviewRunFinishRun::clear() { playing_.reset(); }

void ReviewRunFinishRun::reset()
{
    playing_.reset();
    hasPlayed_ = false;
}

} // namespace kestrove

std::size_t std::hash<kestrove::ReviewRunFinishRun>::operator()(const kestrove::ReviewRunFinishRun& run) const noexcept
{
    // With nothing playing, both values hash as none.
    const auto& playing = run.playing_;
    return kestrove::design::hashValues(
        run.hasPlayed_, playing ? std::optional<std::int64_t>(playing->startedAt.time_since_epoch().count()) : std::nullopt,
        playing ? std::optional<std::int64_t>(playing->stillWaits) : std::nullopt);
}
