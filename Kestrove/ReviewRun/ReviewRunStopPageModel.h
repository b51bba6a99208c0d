#pragma once

// What the page of one review stop shows: the item's own texts, where its Task stands, its
// evidence and criteria once the Task is loaded, and the review box's state.

#include "Kestrove/ReviewRun/EvidenceRowsModel.h"
#include "KestroveKit/Records/ReviewRun.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Time.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct InboxItem;
struct TaskDetail;
} // namespace kestrove

namespace kestrove::app {

struct ReviewRunSession;
struct DecisionClock;

struct StopPageContent {
    // "Review · 2 of 5" with the Task's identifier (the Project's key without a Task) beside it.
    std::string stopLine;
    std::string stopNote;
    std::string title;
    std::string detail;
    std::string pillLabel;
    std::string pillSymbol;
    std::string projectName;
    RouteColour routeColour = RouteColour::unknown;
    // "<owner> via <agent>", only with the Task and its Execution Owner.
    std::optional<std::string> ownerLine;
    std::string when;
    std::string whenHelp;
    bool hasTask = false;
    std::vector<EvidenceRow> evidence;
    // Only when the criteria give at least one line.
    std::optional<std::string> criteria;
    // A send-back of this stop was refused for want of a note.
    bool noteNeeded = false;
    std::string hint;

    friend bool operator==(const StopPageContent&, const StopPageContent&) = default;
};

StopPageContent stopPageContent(const InboxItem& item, const ReviewRunStop& stop, std::size_t place, std::size_t total,
                                const TaskDetail* task, const ReviewRunSession* session, const DecisionClock& clock);

// The stop's note in the session; empty without one or without a run.
std::string stopNote(const ReviewRunSession* session, const std::string& key);

} // namespace kestrove::app
