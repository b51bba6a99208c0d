/*
 * Checks how a brief's movement becomes the line of five stops, first as plain data and then as
 * widgets. The look tests hand inputs (a movement, a loading flag and an arrival frame, in that
 * order) to a pure function and compare what each stop should show. The widget tests feed the same
 * kind of inputs to a line through setInputs and check that it shows that look, keeps its
 * children, and flips, fades or repaints only when it should. A frame takes precedence over the
 * counts for the stops it covers, so most cases turn on whether one is given.
 */
#include "Kestrove/Brief/MovementLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kestrove::test {
namespace {

using app::MovementCountCell;
using app::MovementLineInputs;
using app::movementLineLook;
using CellKind = MovementCountCell::Kind;

StageCounts movementCounts(std::int64_t backlog, std::int64_t ready, std::int64_t inProgress, std::int64_t review,
                           std::int64_t complete)
{
    return StageCounts{backlog, ready, inProgress, review, complete};
}

// The total is the sum of the five stages, so it cannot disagree with them: 0, 4, 15, 2 and 0 give
// 21. Left out, the agents' counts are zero and no detail mentions agents.
BriefMovement movementOf(StageCounts counts, StageCounts agents = {})
{
    BriefMovement movement;
    movement.stageCounts = counts;
    movement.agentStageCounts = agents;
    movement.count = counts.backlog + counts.ready + counts.inProgress + counts.review + counts.complete;
    return movement;
}

// One flag lights both the dot and the name. A test that needs them apart changes one of the two
// afterwards.
MorningArrival::StopFrame movementStopFrame(MorningArrival::Cell cell, bool lit)
{
    return MorningArrival::StopFrame{0, lit, std::move(cell), lit};
}

TEST(MovementLineLook, StopsInTheirFixedOrderWithNamesAndArrivalLabels)
{
    // Default inputs have no movement and no frame, yet the names and labels must be there: they
    // belong to the stops, not to the data.
    const auto look = movementLineLook({});
    const std::array<const char*, 5> names{"Backlog", "Ready", "In progress", "In review", "Complete"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(look.stops[i].category, app::movementStops[i]);
        EXPECT_EQ(look.stops[i].name, names[i]);
        EXPECT_EQ(look.stops[i].count.label, std::string(names[i]) + " arrivals");
    }
}

// What each stop shows outside the arrival: the brief's counts, the loading state and a server
// without a brief.
TEST(MovementLineLook, WithoutAnArrivalFrame)
{
    // Backlog stands for a stop nothing moved into, as its count is 0 wherever there is a
    // movement. In progress is the stop whose count varies.
    struct Case {
        const char* name;
        MovementLineInputs inputs;
        // For the backlog and in-progress stops.
        CellKind backlogKind;
        std::string backlogText;
        bool backlogLit;
        std::optional<std::string> backlogDetail;
        CellKind inProgressKind;
        std::string inProgressText;
        std::size_t inProgressLength;
        bool inProgressLit;
        std::optional<std::string> inProgressDetail;
        bool loading;
        bool dimmed;
    };
    // A zero count gives an empty area and "nothing new", while a missing movement gives a dash
    // and no detail. Loading and a missing brief share that dash but differ in their lights:
    // loading lights the stops, a missing brief leaves them dark. With 12 moves of which 1 is an
    // agent's, the text is "12", the length 2 tiles, and the detail spells the agent's share as a
    // word.
    const std::vector<Case> cases{
        {"all counts 0", {movementOf({}), false, std::nullopt}, CellKind::empty, "", false, "nothing new", CellKind::empty,
         "", 1, false, "nothing new", false, false},
        {"agents' moves", {movementOf(movementCounts(0, 0, 3, 0, 0), movementCounts(0, 0, 3, 0, 0)), false, {}},
         CellKind::empty, "", false, "nothing new", CellKind::flap, "3", 1, true, "started, three by agents", false, false},
        {"one agent move among many",
         {movementOf(movementCounts(0, 0, 12, 0, 0), movementCounts(0, 0, 1, 0, 0)), false, {}}, CellKind::empty, "",
         false, "nothing new", CellKind::flap, "12", 2, true, "started, one by an agent", false, false},
        {"loading", {std::nullopt, true, std::nullopt}, CellKind::flap, "\u2013", true, std::nullopt, CellKind::flap,
         "\u2013", 1, true, std::nullopt, true, true},
        {"no brief on the server", {std::nullopt, false, std::nullopt}, CellKind::flap, "\u2013", false, std::nullopt,
         CellKind::flap, "\u2013", 1, false, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = movementLineLook(c.inputs);
        const auto& backlog = look.stops[0];
        const auto& inProgress = look.stops[2];
        EXPECT_EQ(backlog.count.kind, c.backlogKind);
        EXPECT_EQ(backlog.count.text, c.backlogText);
        EXPECT_EQ(backlog.dotLit, c.backlogLit);
        EXPECT_EQ(backlog.nameLit, c.backlogLit);
        EXPECT_EQ(backlog.detail, c.backlogDetail);
        // Backlog's only possible detail here is "nothing new", which is drawn faint, so being
        // faint and having a detail go together.
        EXPECT_EQ(backlog.detailFaint, c.backlogDetail.has_value());
        EXPECT_EQ(inProgress.count.kind, c.inProgressKind);
        EXPECT_EQ(inProgress.count.text, c.inProgressText);
        EXPECT_EQ(inProgress.count.length, c.inProgressLength);
        EXPECT_EQ(inProgress.dotLit, c.inProgressLit);
        EXPECT_EQ(inProgress.nameLit, c.inProgressLit);
        EXPECT_EQ(inProgress.detail, c.inProgressDetail);
        // An empty area has no tiles, so the loading and dimmed columns are compared only where a
        // flap is shown. The first row's values for them are not read.
        if (inProgress.count.kind == CellKind::flap) {
            EXPECT_EQ(inProgress.count.loading, c.loading);
            EXPECT_EQ(inProgress.count.dimmed, c.dimmed);
            EXPECT_TRUE(inProgress.count.visible);
            // Dashes say nothing; counts are spoken in digits.
            EXPECT_EQ(inProgress.count.spoken, c.inputs.moved ? c.inProgressText : std::string());
            // As the display is heard: the count, "Loading", or nothing for the dash.
            app::FlapDisplayContent shown;
            shown.value = inProgress.count.text;
            shown.loading = inProgress.count.loading;
            shown.spoken = inProgress.count.spoken;
            EXPECT_EQ(app::flapAccessibleValue(shown),
                      c.loading ? "Loading" : c.inputs.moved ? c.inProgressText : std::string());
        }
        EXPECT_FALSE(look.litLine);
        EXPECT_FALSE(look.animatesDots);
    }
}

// During the arrival the frame decides cells and lights; a stop nothing moved into never shows a
// dash, and stops beyond the frame's fall back to the counts.
TEST(MovementLineLook, DuringTheArrival)
{
    // The frame covers three of the five stops on purpose: Backlog, Ready and In progress take
    // their cells from it, while In review and Complete must fall back to the counts.
    MorningArrival::Frame frame;
    frame.line = 0.4;
    frame.lit = 0.8;
    frame.stops = {movementStopFrame(MorningArrival::Cell::value("0"), true),
                   movementStopFrame(MorningArrival::Cell::riffleFrame("7"), true),
                   movementStopFrame(MorningArrival::Cell::blank(), false)};
    // Clearing only the name's light proves that dot and name are lit separately, as Ready's dot
    // stays on below.
    frame.stops[1].nameLit = false;
    const MovementLineInputs inputs{movementOf(movementCounts(0, 4, 15, 2, 0)), false, frame};

    const auto look = movementLineLook(inputs);
    ASSERT_TRUE(look.litLine);
    EXPECT_DOUBLE_EQ(*look.litLine, 0.4);
    EXPECT_DOUBLE_EQ(look.litOpacity, 0.8);
    EXPECT_TRUE(look.animatesDots);

    const auto& backlog = look.stops[0];
    // The frame holds a "0" for this stop, but its count is 0, so the empty area wins over the
    // cell. The light still comes from the frame.
    EXPECT_EQ(backlog.count.kind, CellKind::empty) << "nothing moved into it";
    EXPECT_TRUE(backlog.dotLit);

    const auto& ready = look.stops[1];
    EXPECT_EQ(ready.count.kind, CellKind::flap);
    EXPECT_EQ(ready.count.text, "7");
    EXPECT_TRUE(ready.count.dimmed) << "dimmed while it riffles";
    EXPECT_TRUE(ready.count.visible);
    // The tiles show a passing 7 while the spoken text is already the settled 4, so a screen
    // reader does not hear the riffle.
    EXPECT_EQ(ready.count.spoken, "4");
    EXPECT_TRUE(ready.dotLit);
    EXPECT_FALSE(ready.nameLit);

    const auto& inProgress = look.stops[2];
    EXPECT_EQ(inProgress.count.kind, CellKind::flap);
    EXPECT_EQ(inProgress.count.text, "");
    // The length comes from the settled count of 15, not from the blank text. Two tiles' room is
    // kept from the start, and the line does not shift when the digits appear.
    EXPECT_EQ(inProgress.count.length, 2u);
    EXPECT_FALSE(inProgress.count.visible) << "a blank cell keeps its place unseen";
    EXPECT_FALSE(inProgress.dotLit);

    // Past the frame's stops: the counts as without a frame.
    EXPECT_EQ(look.stops[3].count.kind, CellKind::flap);
    EXPECT_EQ(look.stops[3].count.text, "2");
    EXPECT_TRUE(look.stops[3].dotLit);
    EXPECT_EQ(look.stops[4].count.kind, CellKind::empty);

    // A frame without a movement shows empty areas, never dashes.
    const auto bare = movementLineLook({std::nullopt, false, frame});
    // The same frame without a movement: the value, riffle and blank cells alike give way to an
    // empty area, since there is no count for them to settle on.
    for (std::size_t i = 0; i < frame.stops.size(); ++i) EXPECT_EQ(bare.stops[i].count.kind, CellKind::empty);
    EXPECT_EQ(bare.stops[3].count.text, "\u2013") << "past the frame's stops";
    EXPECT_TRUE(bare.stops[0].dotLit);
    EXPECT_FALSE(bare.stops[0].detail);
}

// An unknown category borrows backlog's symbol and tone but has no stop name, because it is not
// one of the line's five stops. The last check holds both ways: a known category must have a name.
TEST(MovementLineLook, StageLooksOfEveryCategory)
{
    struct Case {
        StageCategory category;
        const char* symbol;
        app::Tone tone;
    };
    for (const auto& c : {Case{StageCategory::backlog, "circle.dashed", app::Tone::neutral},
                          Case{StageCategory::ready, "circle.dotted.circle", app::Tone::info},
                          Case{StageCategory::inProgress, "play.circle", app::Tone::info},
                          Case{StageCategory::review, "eye", app::Tone::attention},
                          Case{StageCategory::complete, "checkmark.seal", app::Tone::positive},
                          Case{StageCategory::unknown, "circle.dashed", app::Tone::neutral}}) {
        const auto look = app::briefStageLook(c.category);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.tone, c.tone);
        EXPECT_EQ(look.stopName.empty(), c.category == StageCategory::unknown);
    }
}

class MovementLineTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
};

// The arrival redraws the line at display rate: every frame updates the same children, and the
// line ends showing the settled counts.
TEST_F(MovementLineTest, ArrivalFramesUpdateTheStopsInPlace)
{
    // These must stay the same numbers as in the movement below, or the arrival would settle on
    // other counts than the line does.
    const std::vector<std::int64_t> counts{3, 0, 12, 1, 5};
    const auto stops = MorningArrival::makeStops(counts, MorningArrival::seed("2026-03-09"));
    const BriefMovement movement = movementOf(movementCounts(3, 0, 12, 1, 5));

    app::MovementLine line;
    line.resize(860, line.sizeHint().height());
    // The arrival plays on a page already on screen.
    line.show();
    // The frame has no time yet and there is no movement, so the children are recorded before the
    // line knows any count.
    line.setInputs({std::nullopt, false, MorningArrival::frame(stops, std::nullopt, 0)});
    std::array<app::FlapDisplay*, 5> displays{};
    std::array<const app::MovementDot*, 5> dots{};
    for (std::size_t i = 0; i < 5; ++i) {
        displays[i] = &line.countDisplay(i);
        dots[i] = &line.dot(i);
    }
    // Counts the line's descendants except the flap tiles. Tiles have to come and go with the
    // digits, as 12 needs two of them, so counting them would hide whether anything else was
    // rebuilt.
    const auto structure = [&line] {
        std::size_t count = 0;
        for (const auto* child : line.findChildren<QWidget*>())
            if (!qobject_cast<const app::FlapCell*>(child)) ++count;
        return count;
    };
    const auto before = structure();

    // Two and a half seconds in steps of a sixtieth make about 150 updates. After each one the
    // line's look must equal the look worked out afresh from its inputs, so nothing of an earlier
    // frame may linger in it.
    for (double t = 0; t <= 2.5; t += 1.0 / 60) {
        line.setInputs({movement, false, MorningArrival::frame(stops, t, t + 0.3)});
        EXPECT_EQ(line.look(), movementLineLook(line.inputs()));
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // Comparing addresses shows that the very same widgets were updated. Equal values alone
        // would also pass if they had been replaced.
        EXPECT_EQ(&line.countDisplay(i), displays[i]);
        EXPECT_EQ(&line.dot(i), dots[i]);
    }
    // Only the split-flap tiles follow the counts' digits.
    EXPECT_EQ(structure(), before);
    EXPECT_EQ(line.countDisplay(2).cells().size(), 2u);

    // The arrival ends and the line stands on the brief's counts.
    line.setInputs({movement, false, std::nullopt});
    EXPECT_EQ(line.countDisplay(2).content().value, "12");
    // Each stop shows either its count or its empty area. In progress, with 12, shows the count;
    // Ready, with 0, shows the area. The two are checked as a pair so that neither overlaps nor
    // leaves a gap.
    EXPECT_FALSE(line.countDisplay(2).isHidden());
    EXPECT_TRUE(line.countDisplay(1).isHidden()) << "nothing moved into Ready";
    EXPECT_FALSE(line.countArea(1).isHidden());
    EXPECT_TRUE(line.countArea(2).isHidden());
    EXPECT_EQ(line.detailLabel(2).text(), "started");
    // The count is heard as the stop's arrivals; the empty area and the dots are not heard at all.
    const auto count = accessibleRead(line.countDisplay(2));
    EXPECT_FALSE(count.value.isEmpty()) << count;
    // The accessible name carries the count as well as the label, so the number is heard with the
    // stop it belongs to.
    EXPECT_TRUE(count.name.endsWith(QStringLiteral(" arrivals, ") + count.value)) << count;
    EXPECT_FALSE(count.hidden);
    EXPECT_TRUE(accessibleRead(line.countArea(1)).hidden);
    EXPECT_TRUE(accessibleRead(const_cast<app::MovementDot&>(line.dot(2))).hidden);
    // Ready is the quiet stop and In progress the lit one: a "nothing new" detail takes the
    // faintest of these colours, a lit name the strongest.
    EXPECT_EQ(line.detailLabel(1).colour(), Tokens::Palette::text4);
    EXPECT_EQ(line.nameLabel(2).colour(), Tokens::Palette::text1);
    EXPECT_EQ(line.nameLabel(1).colour(), Tokens::Palette::text3);
    EXPECT_TRUE(qtMessages.takeMessages().empty());
}

TEST_F(MovementLineTest, DotsFadeOnlyDuringTheArrivalAndEqualInputsChangeNothing)
{
    app::MovementLine line;
    MorningArrival::Frame frame;
    // The frame covers five stops, each dark and blank, so the dots start off although every count
    // is 1.
    frame.stops = std::vector<MorningArrival::StopFrame>(5, movementStopFrame(MorningArrival::Cell::blank(), false));
    const BriefMovement movement = movementOf(movementCounts(1, 1, 1, 1, 1));
    line.setInputs({movement, false, frame});
    EXPECT_FALSE(line.dot(0).lit());

    frame.stops[0].dotLit = true;
    line.setInputs({movement, false, frame});
    EXPECT_TRUE(line.dot(0).lit());
    // Read straight after setInputs, with no event handled in between: the dot's state has already
    // changed while its drawn strength is still on the way to 1.
    EXPECT_LT(line.dot(0).litness(), 1) << "the ring fades in during the arrival";

    // Without a frame the dots take their state at once.
    line.setInputs({movementOf({}), false, std::nullopt});
    EXPECT_FALSE(line.dot(0).lit());
    // Exactly 0, although the fade above was under way: dropping the frame also ends its fade
    // instead of letting it run out.
    EXPECT_EQ(line.dot(0).litness(), 0);
    line.setInputs({std::nullopt, true, std::nullopt});
    // Loading lights the five dots at full strength at once, again because no frame is given.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(line.dot(i).litness(), 1);
    EXPECT_TRUE(line.countDisplay(0).content().loading);
    EXPECT_TRUE(line.detailLabel(0).isHidden()) << "no details without a movement";
}

TEST_F(MovementLineTest, EqualInputsRedrawNothing)
{
    const auto stops = MorningArrival::makeStops({2, 0, 4, 0, 1}, 7);
    const BriefMovement movement = movementOf(movementCounts(2, 0, 4, 0, 1));
    app::MovementLine line;
    line.resize(860, line.sizeHint().height());
    line.show();
    line.setInputs({movement, false, MorningArrival::frame(stops, 0.3, 0.6)});
    // Let the tiles' flips and the dots' fades come to rest.
    QTest::qWait(600);

    // Counting starts after the wait, or the last flips and fades would be taken for repaints
    // caused by the equal inputs.
    EventCount paints(QEvent::Paint, {&line}, true);
    // The frame is built anew from the same times, so the line has to compare by value to notice
    // that nothing changed.
    line.setInputs({movement, false, MorningArrival::frame(stops, 0.3, 0.6)});
    // Qt only queues a repaint when a widget asks for one. Without handling the events here, a
    // count of 0 would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);

    // A step of a hundredth is enough to move the lit line. This also shows that the counter does
    // see paints, which gives the 0 above its meaning.
    line.setInputs({movement, false, MorningArrival::frame(stops, 0.31, 0.61)});
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, 0) << "the lit line moved on";
}

// A page opens on its counts: a line given them before it is first shown flips no tile, while one
// on screen flips to new counts.
TEST_F(MovementLineTest, CountsSetBeforeTheLineIsShownDoNotFlip)
{
    const BriefMovement movement = movementOf(movementCounts(2, 0, 14, 0, 1));
    app::MovementLine line;
    line.setInputs({movement, false, std::nullopt});
    line.resize(860, line.sizeHint().height());
    line.show();
    // Only Backlog, In progress and Complete have counts (2, 14 and 1). The other two show empty
    // areas and have no digits to flip.
    for (const std::size_t stop : {0u, 2u, 4u})
        for (const auto* cell : line.countDisplay(stop).cells()) EXPECT_FALSE(cell->isFlipping()) << stop;
    EXPECT_EQ(line.countDisplay(2).cells().size(), 2u);

    // Only Backlog changes, from 2 to 3, and the line is now on screen, so its tile has to be in
    // motion right after the call.
    line.setInputs({movementOf(movementCounts(3, 0, 14, 0, 1)), false, std::nullopt});
    EXPECT_TRUE(line.countDisplay(0).cells().front()->isFlipping());
}

} // namespace
} // namespace kestrove::test
