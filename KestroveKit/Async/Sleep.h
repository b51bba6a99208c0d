#pragma once

#include "KestroveKit/Async/Task.h"

namespace kestrove {

// Waits on the executor's clock (a timer from postAfter). Ends with Cancelled, at once and without
// waiting for the timer, when the task is cancelled (or already was).
Task<void> sleepFor(Duration delay);
Task<void> sleepUntil(TimePoint deadline);

} // namespace kestrove
