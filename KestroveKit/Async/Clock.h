#pragma once

#include "KestroveKit/Async/Executor.h"

#include <functional>

namespace kestrove {

// Where a real-time executor reads the time; tests inject one they move by hand.
using ExecutorClock = std::function<TimePoint()>;

// The real executors' clock: monotonic and counting while the computer sleeps, so a wait due
// during a sleep is over on wake instead of starting again where it stopped.
TimePoint continuousNow();

// Longest a real-time executor sleeps before it reads its clock again. Its sleeps run on the
// system's monotonic timers, which stop while the computer sleeps.
inline constexpr Duration longestUncheckedWait = std::chrono::seconds(1);

} // namespace kestrove
