/*
 * Carries the platform's continuous reading in a steady_clock TimePoint, so compare it only with
 * other continuousNow() values.
 */
#include "KestroveKit/Async/Clock.h"

#include "Platform/Time.h"

namespace kestrove {

TimePoint continuousNow()
{
    return TimePoint(std::chrono::duration_cast<Duration>(platform::ContinuousClock::now().time_since_epoch()));
}

} // namespace kestrove
