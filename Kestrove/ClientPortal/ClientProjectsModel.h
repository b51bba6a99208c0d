#pragma once

// One row of the client Projects table, worked out from the Project and the store's Projects.

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ProjectSummary.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct ClientProjectFace {
    std::optional<RouteColour> route;
    std::string name;
    std::string client;
    // The client text in the secondary colour while open, else the tertiary one.
    bool clientDimmed = false;
    std::string waiting;
    // Amber while something waits.
    bool waitingHighlighted = false;
    bool open = false;
    // The switch's change is out: it waits, busy.
    bool switchBusy = false;
    std::string switchLabel;

    friend bool operator==(const ClientProjectFace&, const ClientProjectFace&) = default;
};
ClientProjectFace clientProjectFace(const ConcourseProject& project, const std::vector<ProjectSummary>& projects,
                                    const std::optional<bool>& sending);

} // namespace kestrove::app
