#pragma once

// The review run the model holds while one is open: a value that every change copies and stores
// back whole, except the stop page's note, which is edited in place. The review-run screens keep
// what they show beside it; the sidebar reads only whether every stop is decided.

#include "KestroveKit/Design/ReviewRunFinishRun.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ReviewRun.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove::app {

// What the run's server actions achieved, shared by every copy of one run and by its queued
// actions; its identity tells a queued action whether its run is still the one shown.
struct ReviewRunLedger {
    // The verdict whose server action succeeded, until a take-back of it applies.
    std::map<std::string, ReviewRunVerdict> landed;
    // Keys whose verdict action has started: their leaving the Inbox is the run's own doing.
    std::set<std::string> leaving;
    // The review stage the Task stood in at its first verdict; a take-back moves it back there.
    std::map<std::string, std::int64_t> reviewStages;
    // The note last recorded as a human update, so the same note is never recorded twice.
    std::map<std::string, std::string> recordedNotes;
};

struct ReviewRunSession {
    ReviewRun run;
    // The run's inbox items by key, fixed at the start; of two items with one key the first.
    std::map<std::string, InboxItem> items;
    // The note typed on each stop, by key.
    std::map<std::string, std::string> notes;
    // The stop whose send-back was refused for an empty note.
    std::optional<std::string> noteNeeded;
    // The last change moved the run backwards (a take-back, or a verdict the server refused).
    bool wentBack = false;
    // Verdicts the server refused that came back into the run; only grows.
    std::int64_t returns = 0;
    ReviewRunFinishRun finish;
    std::shared_ptr<ReviewRunLedger> ledger = std::make_shared<ReviewRunLedger>();

    ReviewRunSession() = default;
    ReviewRunSession(ReviewRun run, const std::vector<InboxItem>& items);

    const InboxItem* item(const std::string& key) const;
    // None when no stop is open or its key has no item.
    const InboxItem* currentItem() const;
    // The item of the first open stop after the current one.
    const InboxItem* nextItem() const;
};

} // namespace kestrove::app
