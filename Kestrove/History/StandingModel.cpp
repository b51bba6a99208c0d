/*
 * Turns Task and Project records into plain values that views can show, without touching a widget.
 * The functions keep no state and take the time, calendar and locale as arguments, so equal input
 * gives equal output. The route functions build on each other: the list of stops comes first, then
 * the index of the current stop in it, and from these the state of a stop, the line's geometry and
 * the spoken value. Callers should pass the same list through all of them, since an index means
 * nothing in another list.
 */
#include "Kestrove/History/StandingModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Copy/CopyStanding.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"

#include <algorithm>

namespace kestrove::app {

namespace StandingText = Copy::Standing;

std::array<StandingFactContent, 4> standingFacts(const DeliveryFacts& facts)
{
    // The flags are matched to the rows by position, so both arrays must keep the same order.
    const auto recorded = recordedFlags(facts);
    return {{
        {std::string(StandingText::execution), "circle.dashed", Copy::executionAttempts(facts), recorded[0]},
        {std::string(StandingText::verification), "checklist", Copy::checksSummary(facts), recorded[1]},
        {std::string(StandingText::acceptance), "checkmark.seal", Copy::reviewState(facts), recorded[2]},
        {std::string(StandingText::deployment), "server.rack", Copy::deployState(facts), recorded[3]},
    }};
}

std::array<bool, 4> recordedFlags(const DeliveryFacts& facts)
{
    // The two state checks name the one value that counts as unrecorded. Every other string, even
    // an empty one, counts as recorded.
    return {facts.execution.attemptCount > 0, facts.verification.state != "none",
            facts.acceptance.state != "not_requested", !facts.deployments.empty()};
}

// The result can point into the fact's own string, so it must not outlive the fact.
std::string_view standingFactSymbol(const StandingFactContent& fact, StandingSurface surface)
{
    if (surface == StandingSurface::page && !fact.recorded) return "circle.dashed";
    return fact.symbol;
}

ConfidenceLineContent confidenceLine(const Confidence& confidence, StandingSurface surface,
                                     TimeReference reference, std::string_view locale, std::string_view localZone)
{
    ConfidenceLineContent line;
    // The level decides symbol and tone together. A value outside these cases would leave the
    // symbol empty and the tone neutral.
    switch (confidence.level) {
    case ConfidenceLevel::confirmed:
        line.symbol = "eye";
        line.tone = Tone::positive;
        break;
    case ConfidenceLevel::humanReported:
        line.symbol = "person.wave.2";
        line.tone = Tone::info;
        break;
    case ConfidenceLevel::unconfirmed:
        line.symbol = "questionmark.circle";
        line.tone = Tone::attention;
        break;
    case ConfidenceLevel::unknown:
        line.symbol = "circle.dashed";
        line.tone = Tone::neutral;
        break;
    }
    line.levelText = std::string(Copy::confidenceName(confidence.level));
    line.help = confidence.message ? *confidence.message : line.levelText;
    // Without a confirmed time, the time stays unset and its help stays empty.
    if (confidence.lastConfirmedAt) {
        const std::string when = formatDayAndTime(*confidence.lastConfirmedAt, reference, locale, localZone);
        const bool board = surface == StandingSurface::board;
        line.time = board ? std::string(StandingText::boardTimePrefix) + when : when;
        line.timeHelp = std::string(board ? StandingText::boardTimeHelp : StandingText::lastConfirmedHelp);
    }
    return line;
}

std::vector<Stage> standingStops(const Stage& current, const ProjectDetail* project)
{
    // A project's list is passed on even when it is empty, which is why the functions below handle
    // zero stops.
    if (project) return project->sortedStages();
    return {current};
}

std::size_t currentStopIndex(const std::vector<Stage>& stops, const Stage& current)
{
    // Stops are matched by id, so a stage whose name differs between the two records is still
    // found.
    const auto found =
        std::find_if(stops.begin(), stops.end(), [&](const Stage& stop) { return stop.id == current.id; });
    // The fallback 0 is a valid index only in a list that has stops, so check for an empty list
    // before using it as one.
    return found == stops.end() ? 0 : static_cast<std::size_t>(found - stops.begin());
}

StopState stopState(std::size_t index, std::size_t current)
{
    if (index < current) return StopState::passed;
    return index == current ? StopState::current : StopState::ahead;
}

StandingRouteLine standingRouteLine(std::size_t stops, std::size_t current, double width, double kestroveSize)
{
    // With 5 stops, current stop 2, width 500 and size 20, a cell is 100 wide. The travelled part
    // starts at 10 and is 200 wide; the track starts at 210 and is 200 wide, ending at the centre
    // of the last marker, 410.
    StandingRouteLine line;
    const double count = static_cast<double>(stops);
    // At least one cell is assumed, so no stops cannot divide by zero.
    line.cell = width / std::max(count, 1.0);
    const double half = kestroveSize / 2;
    const double lastX = (stops == 0 ? 0.0 : count - 1) * line.cell + half;
    const double currentX = static_cast<double>(current) * line.cell + half;
    line.trackX = currentX;
    // A current index past the last stop gives an empty track, not a negative width.
    line.trackWidth = std::max(lastX - currentX, 0.0);
    line.travelledX = half;
    line.travelledWidth = std::max(currentX - half, 0.0);
    return line;
}

std::string standingRouteValue(const std::vector<Stage>& stops, const Stage& current,
                               std::optional<platform::Instant> since, platform::Instant now,
                               const platform::Calendar& calendar)
{
    const std::size_t index = currentStopIndex(stops, current);
    std::string value = stops.empty() ? current.name : stops[index].name;
    // The index counts from 0 and the spoken number from 1: index 2 in a list of 5 is read as 3 of
    // 5.
    value += std::string(StandingText::stageOf) + std::to_string(index + 1) + std::string(StandingText::of) + std::to_string(stops.size());
    if (since) {
        const auto days = Copy::TaskPage::daysInStage(*since, now, calendar);
        if (days == 0)
            value += StandingText::enteredToday;
        else
            value += ", " + std::to_string(days) + " " + Copy::TaskPage::daysInStageLabel(days);
    }
    return value;
}

bool confidenceHangs(const std::vector<Stage>& stops, const Stage& current)
{
    // The empty check must come first, because back() needs at least one stop.
    return stops.empty() || stops.back().id != current.id;
}

DaysInStageContent daysInStage(platform::Instant since, platform::Instant now, const platform::Calendar& calendar)
{
    DaysInStageContent content;
    content.days = Copy::TaskPage::daysInStage(since, now, calendar);
    // On day 0 the text stands alone; from day 1 the number goes on the flaps and the text is its
    // label.
    content.flaps = content.days >= 1;
    content.text = Copy::TaskPage::daysInStageLabel(content.days);
    return content;
}

TaskPagePreviewContent taskPagePreview(const TaskSummary& task, const ProjectDetail* detail,
                                       const ProjectSummary* summary)
{
    TaskPagePreviewContent content;
    // The full record wins over the summary. With neither, the project name stays unset and the
    // route stays grey.
    if (detail) {
        content.projectName = detail->name;
        content.route = detail->routeColour;
    } else if (summary) {
        content.projectName = summary->name;
        content.route = summary->routeColour;
    }
    // Only the full record supplies a list of stops, so with a summary alone the route shows the
    // Task's own stage.
    content.stops = standingStops(task.stage, detail);
    content.taskCrumb = Copy::TaskPage::taskCrumb(task.identifier);
    content.title = task.title;
    content.sections = {std::string(Copy::TaskPage::briefTitle), std::string(Copy::TaskPage::criteriaTitle),
                        std::string(Copy::Questions::discussion)};
    return content;
}

std::string loadingLabel(std::string_view section)
{
    return std::string(StandingText::loadingPrefix) + std::string(section);
}

} // namespace kestrove::app
