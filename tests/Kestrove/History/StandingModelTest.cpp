/*
 * Checks the functions that turn a Task's stage, delivery facts and confidence into the words,
 * symbols and lengths its standing shows. They are called directly with plain records, without a
 * widget, and their results are compared with exact strings and numbers. Instants, locale and zone
 * go in as arguments, so the expected dates don't depend on the machine's clock or settings. The
 * stops that standingStops puts in order feed the route's index, line and spoken value, so a wrong
 * order there shows up in more than one test.
 */
#include "Kestrove/History/StandingModel.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Calendar.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::StandingSurface;
using app::StopState;
using app::Tone;

Stage stop(std::int64_t id, const char* name, StageCategory category, std::int64_t position = 0)
{
    return Stage{id, name, category, position};
}

// Five stops given out of board order, to show the board order is the route's.
ProjectDetail fiveStopProject()
{
    ProjectDetail project;
    project.id = 1;
    project.name = "Lobby";
    project.routeColour = RouteColour::blue;
    // Every stop here keeps position 0, so position can't be what sorts them. The ids rise along
    // the route while Complete, id 5, stands first in the list; once sorted, the stop with id 3 is
    // at index 2, which the tests below use as the third stop.
    project.stages = {stop(5, "Complete", StageCategory::complete), stop(1, "Backlog", StageCategory::backlog),
                      stop(3, "In Progress", StageCategory::inProgress), stop(2, "Ready", StageCategory::ready),
                      stop(4, "Review", StageCategory::review)};
    return project;
}

DeliveryFactsDeployment deployedTo(std::optional<std::string> environment)
{
    DeliveryFactsDeployment deployment;
    deployment.environment = std::move(environment);
    return deployment;
}

TEST(StandingModel, TheFourFactsReadTheirTextsAndRecordedFlagsInOrder)
{
    DeliveryFacts nothing;
    nothing.verification.state = "none";
    nothing.acceptance.state = "not_requested";

    DeliveryFacts everything;
    everything.execution.attemptCount = 1;
    everything.verification.state = "passed_with_notes";
    everything.acceptance.state = "changes_requested";
    // The deployment without an environment sits between two named ones: the joined text must pass
    // over it without leaving an empty place or a doubled comma.
    everything.deployments = {deployedTo("staging"), deployedTo(std::nullopt), deployedTo("production")};

    // Differs from the first record by one nameless deployment, so flag and text part ways: the
    // flag follows the deployment being there, the text needs a name.
    DeliveryFacts unnamedDeployment = nothing;
    unnamedDeployment.deployments = {deployedTo(std::nullopt)};

    const struct {
        const char* name;
        DeliveryFacts facts;
        std::array<const char*, 4> texts;
        std::array<bool, 4> recorded;
    } cases[] = {
        {"nothing recorded", nothing, {"No Execution Attempts", "No checks yet", "Not requested", "Not deployed"},
         {false, false, false, false}},
        {"one attempt takes the plural; states read as words; environments joined in order",
         everything,
         {"1 Execution Attempts", "Passed with notes", "Changes requested", "Deployed to staging, production"},
         {true, true, true, true}},
        {"a deployment without environment is recorded but reads as not deployed", unnamedDeployment,
         {"No Execution Attempts", "No checks yet", "Not requested", "Not deployed"},
         {false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto facts = app::standingFacts(c.facts);
        EXPECT_EQ(app::recordedFlags(c.facts), c.recorded);
        const std::array<const char*, 4> labels{"Execution", "Verification", "Acceptance", "Deployment"};
        const std::array<const char*, 4> symbols{"circle.dashed", "checklist", "checkmark.seal", "server.rack"};
        // Position carries meaning: index 0 is execution, then verification, acceptance and
        // deployment, in the facts, the flags and the expected arrays alike. Reordering one means
        // reordering them all.
        for (std::size_t index = 0; index < 4; ++index) {
            EXPECT_EQ(facts[index].label, labels[index]);
            EXPECT_EQ(facts[index].symbol, symbols[index]);
            EXPECT_EQ(facts[index].text, c.texts[index]);
            EXPECT_EQ(facts[index].recorded, c.recorded[index]);
            // Only the page swaps the symbol of an unrecorded fact for a dashed circle.
            EXPECT_EQ(app::standingFactSymbol(facts[index], StandingSurface::page),
                      c.recorded[index] ? symbols[index] : "circle.dashed");
            EXPECT_EQ(app::standingFactSymbol(facts[index], StandingSurface::board), symbols[index]);
        }
    }
}

TEST(StandingModel, TheConfidenceLineTakesItsLevelsLookAndOffersTheLastConfirmedTime)
{
    const struct {
        ConfidenceLevel level;
        const char* symbol;
        Tone tone;
        const char* text;
    } levels[] = {
        {ConfidenceLevel::confirmed, "eye", Tone::positive, "Observed"},
        {ConfidenceLevel::humanReported, "person.wave.2", Tone::info, "Human-reported"},
        {ConfidenceLevel::unconfirmed, "questionmark.circle", Tone::attention, "Unconfirmed"},
        {ConfidenceLevel::unknown, "circle.dashed", Tone::neutral, "Unknown"},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(c.text);
        Confidence confidence;
        confidence.level = c.level;
        const auto line = app::confidenceLine(confidence, StandingSurface::page, TimeReference::local, "en_GB", "UTC");
        EXPECT_EQ(line.symbol, c.symbol);
        EXPECT_EQ(line.tone, c.tone);
        EXPECT_EQ(line.levelText, c.text);
        EXPECT_EQ(line.help, c.text) << "without a message the help is the level";
        EXPECT_EQ(line.time, std::nullopt) << "no last-confirmed time, no button";
    }

    Confidence confirmed;
    confirmed.level = ConfidenceLevel::confirmed;
    confirmed.message = "Seen on the branch an hour ago";
    // 23:30 in UTC is 08:30 the next morning in Tokyo, nine hours ahead, so the local text must
    // change the weekday and the date along with the hour.
    confirmed.lastConfirmedAt = at("2026-12-14T23:30:00Z");
    // The reference picks the time, the surface the words around it. On the board the time carries
    // its own lead-in and the help is shorter; on the page the help has to say what the time
    // means.
    const struct {
        const char* name;
        StandingSurface surface;
        TimeReference reference;
        const char* time;
        const char* help;
    } times[] = {
        {"page, Zulu", StandingSurface::page, TimeReference::zulu, "Mon, 14 Dec, 23:30Z",
         "Last confirmed. Click to switch between local time and Zulu"},
        {"page, local", StandingSurface::page, TimeReference::local, "Tue, 15 Dec, 08:30",
         "Last confirmed. Click to switch between local time and Zulu"},
        {"board, Zulu", StandingSurface::board, TimeReference::zulu, "\u00B7 last confirmed Mon, 14 Dec, 23:30Z",
         "Switch between local time and Zulu"},
    };
    for (const auto& c : times) {
        SCOPED_TRACE(c.name);
        const auto line = app::confidenceLine(confirmed, c.surface, c.reference, "en_GB", "Asia/Tokyo");
        EXPECT_EQ(line.time, std::optional<std::string>(c.time));
        EXPECT_EQ(line.timeHelp, c.help);
        EXPECT_EQ(line.help, "Seen on the branch an hour ago");
    }
}

TEST(StandingModel, TheRouteMarksPassedCurrentAndAheadStopsAndDrawsItsLine)
{
    const auto project = fiveStopProject();
    const auto stops = app::standingStops(project.stages[0], &project);
    ASSERT_EQ(stops.size(), 5u);
    EXPECT_EQ(stops.front().name, "Backlog");
    EXPECT_EQ(stops.back().name, "Complete");
    // Id 9 matches none of the five stops, which makes this the stage for the fallback to index 0
    // below.
    const Stage own = stop(9, "Somewhere", StageCategory::unknown);
    ASSERT_EQ(app::standingStops(own, nullptr).size(), 1u) << "without the Project, the Task's own stage alone";

    // The line's five numbers are, in order, the cell's width, the current marker's centre, the
    // length from there to the last centre, the first centre, and the length from that to the
    // current one. For the third of five stops, 500 / 5 = 100 and half the 24 wide marker is 12,
    // so the current centre is 2 * 100 + 12 = 212 and the last 412, which leaves 200 ahead and 200
    // behind.
    const struct {
        const char* name;
        std::vector<Stage> stops;
        Stage current;
        std::size_t index;
        app::StandingRouteLine line;
        bool hangs;
    } cases[] = {
        // 500 wide over five stops: cells of 100, marker centres at 12, 112, ... 412.
        {"first stop", stops, stops[0], 0, {100, 12, 400, 12, 0}, true},
        {"third stop", stops, stops[2], 2, {100, 212, 200, 12, 200}, true},
        {"last stop", stops, stops[4], 4, {100, 412, 0, 12, 400}, false},
        {"a stage not on the route is drawn at the first stop", stops, own, 0, {100, 12, 400, 12, 0}, true},
        {"a single stop takes the whole width", {own}, own, 0, {500, 12, 0, 12, 0}, false},
        {"no stops", {}, own, 0, {500, 12, 0, 12, 0}, true},
    };
    // An empty route still gives index 0 and a cell of the full 500, so the width can't simply be
    // divided by the count. It also lets the confidence hang, while a current stop that is the
    // last one, even as the only one, does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::currentStopIndex(c.stops, c.current), c.index);
        EXPECT_EQ(app::standingRouteLine(c.stops.size(), c.index, 500, 24), c.line);
        EXPECT_EQ(app::confidenceHangs(c.stops, c.current), c.hangs);
    }
    // The first argument is the stop being drawn, the second the current one; swapped, passed and
    // ahead would change places.
    EXPECT_EQ(app::stopState(1, 2), StopState::passed);
    EXPECT_EQ(app::stopState(2, 2), StopState::current);
    EXPECT_EQ(app::stopState(3, 2), StopState::ahead);
}

TEST(StandingModel, DaysInStageAreCalendarDaysOfTheUsersOwnZone)
{
    const auto newYork = *platform::Calendar::zone("America/New_York");
    const auto tokyo = *platform::Calendar::zone("Asia/Tokyo");
    const auto utc = platform::Calendar::utc();
    const struct {
        const char* name;
        // A reference, so the calendars have to be named variables that outlive the table.
        const platform::Calendar& calendar;
        const char* since;
        const char* now;
        std::int64_t days;
        const char* text;
    } cases[] = {
        {"minutes ago", utc, "2026-03-05T09:50:00Z", "2026-03-05T10:00:00Z", 0, "Entered this stage today"},
        // 21:00 the evening before in New York, 08:00 this morning.
        {"yesterday evening, this morning", newYork, "2026-03-05T02:00:00Z", "2026-03-05T13:00:00Z", 1,
         "day in this stage"},
        // The same two instants are one day apart in UTC and the same day in Tokyo.
        {"one day in UTC", utc, "2026-03-04T16:00:00Z", "2026-03-05T10:00:00Z", 1, "day in this stage"},
        {"the same day in Tokyo", tokyo, "2026-03-04T16:00:00Z", "2026-03-05T10:00:00Z", 0,
         "Entered this stage today"},
        // Across the spring clock change: 36 hours, but two calendar days.
        {"across a clock change", newYork, "2026-03-07T17:00:00Z", "2026-03-09T04:30:00Z", 2, "days in this stage"},
        {"entered after now", utc, "2026-03-06T10:00:00Z", "2026-03-05T10:00:00Z", 0, "Entered this stage today"},
    };
    // Days are counted by dates in the given zone, not by spans of 24 hours. In the clock change
    // case the start is 12:00 on 7 March in New York and the end 00:30 on 9 March, which makes 2.
    // Using the winter offset for both would put the end at 23:30 on 8 March and make 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::daysInStage(at(c.since), at(c.now), c.calendar);
        EXPECT_EQ(content.days, c.days);
        // A start later than now counts as 0 days, not as a negative number, so it reads like an
        // entry made today and nothing flaps.
        EXPECT_EQ(content.flaps, c.days >= 1);
        EXPECT_EQ(content.text, c.text);
    }
}

TEST(StandingModel, TheRouteIsReadAsItsStopTheStopsCountAndTheDaysInTheStage)
{
    const auto project = fiveStopProject();
    const auto stops = app::standingStops(project.stages[0], &project);
    const auto utc = platform::Calendar::utc();
    const auto now = at("2026-03-05T10:00:00Z");
    // From 18:00 on 1 March to 10:00 on 5 March is only 88 hours, but the dates are four apart.
    // Here the number is part of the words, whereas the text of daysInStage leaves it out.
    const struct {
        const char* name;
        std::optional<const char*> since;
        const char* value;
    } cases[] = {
        {"four days", "2026-03-01T18:00:00Z", "In Progress, stage 3 of 5, 4 days in this stage"},
        {"one day", "2026-03-04T18:00:00Z", "In Progress, stage 3 of 5, 1 day in this stage"},
        {"today", "2026-03-05T08:00:00Z", "In Progress, stage 3 of 5, entered today"},
        {"not known", std::nullopt, "In Progress, stage 3 of 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto since = c.since ? std::optional<platform::Instant>(at(*c.since)) : std::nullopt;
        EXPECT_EQ(app::standingRouteValue(stops, stops[2], since, now, utc), c.value);
    }
}

TEST(StandingModel, ThePreviewTakesWhatTheStoreKnowsOfTheProject)
{
    TaskSummary task;
    task.identifier = "KV-7";
    task.title = "Show the departures";
    task.projectId = 1;
    task.stage = stop(3, "In Progress", StageCategory::inProgress);
    const auto detail = fiveStopProject();
    // Name and colour differ from the detail's, so the result shows which of the two records it
    // was taken from.
    ProjectSummary listed;
    listed.id = 1;
    listed.name = "Lobby (listed)";
    listed.routeColour = RouteColour::orange;

    // The detail wins when both are there. From a summary alone the route shrinks to one stop,
    // just as standingStops gives the Task's own stage without a Project; with neither, the name
    // stays empty and the colour is grey.
    const struct {
        const char* name;
        const ProjectDetail* detail;
        const ProjectSummary* summary;
        std::optional<std::string> projectName;
        RouteColour route;
        std::size_t stops;
    } cases[] = {
        {"detail loaded", &detail, &listed, "Lobby", RouteColour::blue, 5},
        {"only listed", nullptr, &listed, "Lobby (listed)", RouteColour::orange, 1},
        {"neither", nullptr, nullptr, std::nullopt, RouteColour::grey, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = app::taskPagePreview(task, c.detail, c.summary);
        EXPECT_EQ(content.projectName, c.projectName);
        EXPECT_EQ(content.route, c.route);
        EXPECT_EQ(content.stops.size(), c.stops);
        EXPECT_EQ(content.taskCrumb, "Task KV-7");
        EXPECT_EQ(content.title, "Show the departures");
    }
    const auto sections = app::taskPagePreview(task, nullptr, nullptr).sections;
    EXPECT_EQ(app::loadingLabel(sections[0]), "Loading Brief");
    EXPECT_EQ(app::loadingLabel(sections[1]), "Loading Acceptance Criteria");
    EXPECT_EQ(app::loadingLabel(sections[2]), "Loading Discussion");
}

} // namespace
} // namespace kestrove::test
