#pragma once

// The decisions of a Project's route strip on the company dashboard: the summary beside its name,
// and for each of the five stops its count, its name's ink, and the Tasks there that need
// attention, most urgent first, with how many more do.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskAttention.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectOverview;
}

namespace kestrove::app {

// Backlog, Ready, In progress, In review, Complete: every Project's stops, whatever it names them.
const std::array<StageCategory, 5>& routeStopCategories();

std::string routeSummary(const ProjectOverview& project);

// One Task line under a stop.
struct AttentionLineFace {
    TaskAttention attention = TaskAttention::blocked;
    std::string symbol;
    Tone tone = Tone::neutral;
    std::string identifier;
    // "Blocked" or "Unconfirmed"; none for the other attentions.
    std::optional<std::string> word;
    std::string title;
    // Why the Task needs attention.
    std::string reason;
    // The identifier and why the Task needs attention.
    std::string tooltip;

    friend bool operator==(const AttentionLineFace&, const AttentionLineFace&) = default;
};
// None when the Task needs no attention.
std::optional<AttentionLineFace> attentionLineFace(const TaskSummary& task);

struct RouteStopFace {
    StageCategory category = StageCategory::unknown;
    std::string name;
    // From the company overview, not from the loaded Tasks.
    std::int64_t count = 0;
    // The name is drawn in the tertiary ink: nothing is at this stop.
    bool quiet = false;
    // At most two; none while the Project's Tasks are not loaded.
    std::vector<TaskSummary> lines;
    // "+1 more"; none when no further Task needs attention.
    std::optional<std::string> overflow;
    std::string tooltip;
    std::string spokenLabel;

    friend bool operator==(const RouteStopFace&, const RouteStopFace&) = default;
};
// `tasks`: the Project's loaded Tasks (none while not loaded); only those at the stop count.
RouteStopFace routeStopFace(const ProjectOverview& project, StageCategory category,
                            const std::vector<TaskSummary>* tasks);

} // namespace kestrove::app
