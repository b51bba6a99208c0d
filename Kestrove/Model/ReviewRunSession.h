#pragma once

// The review run the model holds while one is open. The review-run screens keep what they show
// beside it; the sidebar reads only whether every stop is decided.

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ReviewRun.h"

#include <map>
#include <string>

namespace kestrove::app {

struct ReviewRunSession {
    ReviewRun run;
    // The run's inbox items by key, fixed at the start; of two items with one key the first.
    std::map<std::string, InboxItem> items;
};

} // namespace kestrove::app
