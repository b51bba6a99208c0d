#pragma once

// The review run the model holds while one is open. The review-run screens keep what they show
// beside it; the sidebar reads only whether every stop is decided.

#include "KestroveKit/Records/ReviewRun.h"

namespace kestrove::app {

struct ReviewRunSession {
    ReviewRun run;
};

} // namespace kestrove::app
