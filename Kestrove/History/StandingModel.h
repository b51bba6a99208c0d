#pragma once

// What a Task's standing shows, decided without drawing: the route's stops and where the Task is
// on them, the confidence line, the four delivery facts, the days in the stage and the preview's
// choices while the full record loads.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/Stage.h"
#include "Platform/Time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct Confidence;
struct DeliveryFacts;
struct ProjectDetail;
struct ProjectSummary;
struct TaskDetail;
struct TaskSummary;
namespace platform {
class Calendar;
}
} // namespace kestrove

namespace kestrove::app {

// The dark departure-board panel, or the light Task page.
enum class StandingSurface { board, page };

struct StandingFactContent {
    std::string label;
    std::string symbol;
    std::string text;
    bool recorded = false;
    friend bool operator==(const StandingFactContent&, const StandingFactContent&) = default;
};
// Execution, Verification, Acceptance, Deployment, in that order.
std::array<StandingFactContent, 4> standingFacts(const DeliveryFacts& facts);
std::array<bool, 4> recordedFlags(const DeliveryFacts& facts);
// The page shows an unrecorded fact with a dashed circle in place of its own symbol.
std::string_view standingFactSymbol(const StandingFactContent& fact, StandingSurface surface);

struct ConfidenceLineContent {
    std::string symbol;
    Tone tone = Tone::neutral;
    std::string levelText;
    // The last-confirmed time's button, when the time is known.
    std::optional<std::string> time;
    std::string timeHelp;
    // The row's hover help: the record's message, else the level text.
    std::string help;
    friend bool operator==(const ConfidenceLineContent&, const ConfidenceLineContent&) = default;
};
ConfidenceLineContent confidenceLine(const Confidence& confidence, StandingSurface surface,
                                     TimeReference reference, std::string_view locale, std::string_view localZone);

// The Project's stages in board order, else the Task's own stage alone.
std::vector<Stage> standingStops(const Stage& current, const ProjectDetail* project);

enum class StopState { passed, current, ahead };
// The first stop with the current stage's id; 0 when none has it.
std::size_t currentStopIndex(const std::vector<Stage>& stops, const Stage& current);
StopState stopState(std::size_t index, std::size_t current);

// Where the two capsules lie behind a row `width` wide.
struct StandingRouteLine {
    double cell = 0;
    double trackX = 0;
    double trackWidth = 0;
    double travelledX = 0;
    double travelledWidth = 0;
    friend bool operator==(const StandingRouteLine&, const StandingRouteLine&) = default;
};
StandingRouteLine standingRouteLine(std::size_t stops, std::size_t current, double width, double kestroveSize);

// "Review, stage 3 of 5, 4 days in this stage".
std::string standingRouteValue(const std::vector<Stage>& stops, const Stage& current,
                               std::optional<platform::Instant> since, platform::Instant now,
                               const platform::Calendar& calendar);

// The confidence line hangs beside the current stop unless the Task is at the last stop.
bool confidenceHangs(const std::vector<Stage>& stops, const Stage& current);

struct DaysInStageContent {
    std::int64_t days = 0;
    // The flaps show only from one day on.
    bool flaps = false;
    std::string text;
    friend bool operator==(const DaysInStageContent&, const DaysInStageContent&) = default;
};
// Counted in `calendar`, the user's own, whatever the app's time reference.
DaysInStageContent daysInStage(platform::Instant since, platform::Instant now, const platform::Calendar& calendar);

// What the Task page shows of a Task known only from its list form.
struct TaskPagePreviewContent {
    std::optional<std::string> projectName;
    RouteColour route = RouteColour::grey;
    std::vector<Stage> stops;
    std::string taskCrumb;
    std::string title;
    std::array<std::string, 3> sections;
    friend bool operator==(const TaskPagePreviewContent&, const TaskPagePreviewContent&) = default;
};
TaskPagePreviewContent taskPagePreview(const TaskSummary& task, const ProjectDetail* detail,
                                       const ProjectSummary* summary);
std::string loadingLabel(std::string_view section);

} // namespace kestrove::app
