#include "Kestrove/Board/CardFlights.h"

#include "Kestrove/Board/FlightLayer.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace std::chrono_literals;

namespace kestrove::app {
namespace {

using Ids = std::vector<std::int64_t>;

const Stage flightBacklog{500, "Backlog", StageCategory::backlog, 0};
const Stage flightDoing{502, "Doing", StageCategory::inProgress, 1};
const Stage flightReview{503, "Review", StageCategory::review, 2};
const Stage flightDone{504, "Done", StageCategory::complete, 3};
const std::vector<Stage> flightStages{flightBacklog, flightDoing, flightReview, flightDone};

TaskSummary flightTask(std::int64_t id, const Stage& stage, std::int64_t position = 0)
{
    TaskSummary task;
    task.id = id;
    task.number = id;
    task.identifier = "KV-" + std::to_string(id);
    task.stage = stage;
    task.position = position;
    return task;
}

QRectF slot(int column, int row)
{
    return QRectF(40 + column * 208, 10 + row * 90, 192, 80);
}

// Tasks 1 and 2 in the Backlog, 3 in Doing, 4 in Done, each laid out in its column.
class CardFlightsTest : public ::testing::Test {
protected:
    CardFlights flights;
    std::vector<TaskSummary> tasks{flightTask(1, flightBacklog), flightTask(2, flightBacklog, 1),
                                   flightTask(3, flightDoing), flightTask(4, flightDone)};

    void SetUp() override
    {
        flights.record(slot(0, 0), 1, flightBacklog.id);
        flights.record(slot(0, 1), 2, flightBacklog.id);
        flights.record(slot(1, 0), 3, flightDoing.id);
        flights.record(slot(3, 0), 4, flightDone.id);
        flights.update(tasks, flightStages, true);
    }
    void moveTo(std::int64_t id, const Stage& stage)
    {
        for (auto& task : tasks)
            if (task.id == id) task.stage = stage;
    }
};

TEST_F(CardFlightsTest, AStageChangeLiftsTheCardAtItsOldPlace)
{
    moveTo(1, flightDoing);
    flights.update(tasks, flightStages, true);
    EXPECT_TRUE(flights.isFlying(1));
    EXPECT_FALSE(flights.isFlying(2));
    EXPECT_EQ(flights.waitingIds(), Ids{1});
    ASSERT_EQ(flights.flights().size(), 1u);
    EXPECT_EQ(flights.flights()[0].from, slot(0, 0));
    EXPECT_EQ(flights.flights()[0].to, std::nullopt);
    EXPECT_EQ(flights.flights()[0].task.stage, flightDoing);
    // The same list again starts nothing more.
    flights.update(tasks, flightStages, true);
    EXPECT_EQ(flights.flights().size(), 1u);
}

TEST_F(CardFlightsTest, MovesThatDoNotFly)
{
    struct Row {
        const char* name;
        std::function<void(std::vector<TaskSummary>&)> change;
        bool animates;
        std::vector<Stage> shown = flightStages;
    };
    const Row rows[] = {
        {"a priority change", [](auto& list) { std::swap(list[0].position, list[1].position); }, true},
        {"into the complete column", [](auto& list) { list[2].stage = flightDone; }, true},
        {"out of the complete column", [](auto& list) { list[3].stage = flightReview; }, true},
        {"a Task new to the board", [](auto& list) { list.push_back(flightTask(9, flightDoing)); }, true},
        {"a Task that leaves the board", [](auto& list) { list.erase(list.begin()); }, true},
        {"under Reduce Motion", [](auto& list) { list[0].stage = flightDoing; }, false},
        {"into a hidden stage", [](auto& list) { list[0].stage = flightReview; }, true,
         {flightBacklog, flightDoing, flightDone}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CardFlights fresh = flights;
        auto changed = tasks;
        row.change(changed);
        fresh.update(changed, row.shown, row.animates);
        EXPECT_TRUE(fresh.flights().empty());
        // The columns are remembered all the same: nothing replays later.
        fresh.update(changed, row.shown, true);
        EXPECT_TRUE(fresh.flights().empty());
    }
    // A card never laid out in its old column has nothing to lift.
    flights.forget(2, flightBacklog.id);
    moveTo(2, flightDoing);
    flights.update(tasks, flightStages, true);
    EXPECT_TRUE(flights.flights().empty());
}

TEST_F(CardFlightsTest, TheFirstLookStartsNothing)
{
    CardFlights first;
    first.record(slot(0, 0), 1, flightBacklog.id);
    moveTo(1, flightDoing);
    first.update(tasks, flightStages, true);
    EXPECT_TRUE(first.flights().empty());
}

TEST_F(CardFlightsTest, ASecondMoveInTheAirStartsAgainFromTheColumnJustLeft)
{
    moveTo(1, flightDoing);
    flights.update(tasks, flightStages, true);
    flights.record(slot(1, 1), 1, flightDoing.id);
    moveTo(1, flightReview);
    flights.update(tasks, flightStages, true);
    ASSERT_EQ(flights.flights().size(), 1u);
    EXPECT_EQ(flights.flights()[0].from, slot(1, 1));
    EXPECT_EQ(flights.flights()[0].task.stage, flightReview);
    EXPECT_EQ(flights.flights()[0].to, std::nullopt);
    // One that does not fly ends it: the copy would land where the card no longer is.
    moveTo(1, flightDone);
    flights.update(tasks, flightStages, true);
    EXPECT_TRUE(flights.flights().empty());
}

// A card moved on while its copy is in the air flies on from where the copy is drawn, and the
// landing that began before the move leaves the new flight to its own.
TEST_F(CardFlightsTest, AMoveInTheAirFliesOnFromWhereTheCopyIsDrawnUntilItsOwnLandingEnds)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto shared = std::make_shared<CardFlights>(flights);
    int ticks = 0;
    const auto land = [&] {
        auto landing = spawn(executor, CardFlights::landing(shared, shared->waitingIds(), [&ticks](bool) { ++ticks; }));
        executor->runUntilIdle();
        return landing;
    };
    moveTo(1, flightDoing);
    shared->update(tasks, flightStages, true);
    auto first = land();
    shared->record(slot(1, 1), 1, flightDoing.id);
    executor->advance(16ms);
    executor->advance(100ms);
    const QRectF drawn(150, 40, 192, 80);
    moveTo(1, flightReview);
    shared->update(tasks, flightStages, true, {{1, drawn}, {3, slot(5, 5)}});
    ASSERT_EQ(shared->flights().size(), 1u);
    EXPECT_EQ(shared->flights()[0].from, drawn);
    EXPECT_EQ(shared->flights()[0].to, std::nullopt);
    EXPECT_TRUE(shared->takeEnded().empty());
    auto second = land();
    shared->record(slot(2, 0), 1, flightReview.id);
    executor->advance(16ms);
    ASSERT_EQ(shared->flights().size(), 1u);
    EXPECT_EQ(shared->flights()[0].to, slot(2, 0));
    // The first landing's glide is over; the second's is not.
    executor->advance(300ms);
    EXPECT_TRUE(first.done());
    EXPECT_TRUE(shared->isFlying(1));
    EXPECT_EQ(shared->flights()[0].to, slot(2, 0));
    executor->advance(30ms);
    EXPECT_TRUE(second.done());
    EXPECT_FALSE(shared->isFlying(1));
    EXPECT_EQ(ticks, 4);
}

// A landing card whose place in its column changed turns there from where its copy is drawn.
TEST_F(CardFlightsTest, ALandingCardWhosePlaceMovedStartsAgainFromItsCopy)
{
    moveTo(1, flightDoing);
    flights.update(tasks, flightStages, true);
    flights.record(slot(1, 1), 1, flightDoing.id);
    ASSERT_EQ(flights.land({1}), Ids{1});
    const QRectF drawn(150, 40, 192, 80);
    EXPECT_TRUE(flights.follow({{1, drawn}}).empty()) << "its place is where it lands";
    flights.record(slot(1, 0), 1, flightDoing.id);
    EXPECT_EQ(flights.follow({{1, drawn}}), Ids{1});
    ASSERT_EQ(flights.flights().size(), 1u);
    EXPECT_EQ(flights.flights()[0].from, drawn);
    EXPECT_EQ(flights.flights()[0].to, std::nullopt);
    EXPECT_EQ(flights.waitingIds(), Ids{1});
}

// A move that does not fly ends the flight of a card in the air, as does its Task leaving the
// board: the board is told which, for their copies to leave where they are drawn.
TEST_F(CardFlightsTest, AMoveThatEndsAFlightInTheAirIsTold)
{
    struct Row {
        const char* name;
        std::function<void(std::vector<TaskSummary>&)> change;
        bool animates = true;
        std::vector<Stage> shown = flightStages;
    };
    const Row rows[] = {
        {"into the complete column", [](auto& list) { list[0].stage = flightDone; }},
        {"off the board", [](auto& list) { list.erase(list.begin()); }},
        {"under Reduce Motion", [](auto& list) { list[0].stage = flightReview; }, false},
        {"into a hidden stage", [](auto& list) { list[0].stage = flightReview; }, true,
         {flightBacklog, flightDoing, flightDone}},
    };
    moveTo(1, flightDoing);
    flights.update(tasks, flightStages, true);
    flights.record(slot(1, 1), 1, flightDoing.id);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CardFlights fresh = flights;
        auto changed = tasks;
        row.change(changed);
        fresh.update(changed, row.shown, row.animates, {{1, QRectF(150, 40, 192, 80)}});
        EXPECT_TRUE(fresh.flights().empty());
        EXPECT_EQ(fresh.takeEnded(), std::set<std::int64_t>{1});
        EXPECT_TRUE(fresh.takeEnded().empty());
    }
    // A move that never flew ends nothing.
    moveTo(3, flightDone);
    flights.update(tasks, flightStages, true);
    EXPECT_TRUE(flights.takeEnded().empty());
    EXPECT_TRUE(flights.isFlying(1));
}

TEST_F(CardFlightsTest, LandingGlidesToTheNewFrameAndDropsWhatCannotLand)
{
    auto executor = std::make_shared<ManualExecutor>();
    moveTo(1, flightDoing);
    moveTo(2, flightReview);
    flights.update(tasks, flightStages, true);
    // Task 1 is laid out in its new column a frame later; Task 2's column is hidden.
    auto shared = std::make_shared<CardFlights>(flights);
    std::vector<bool> ticks;
    auto landing = spawn(executor, CardFlights::landing(shared, shared->waitingIds(),
                                                        [&ticks](bool animated) { ticks.push_back(animated); }));
    executor->runUntilIdle();
    shared->record(slot(1, 1), 1, flightDoing.id);
    executor->advance(16ms);
    executor->runUntilIdle();
    EXPECT_EQ(ticks, std::vector<bool>{true});
    ASSERT_EQ(shared->flights().size(), 1u);
    EXPECT_EQ(shared->flights()[0].to, slot(1, 1));
    EXPECT_FALSE(shared->isFlying(2));
    EXPECT_TRUE(shared->isFlying(1));
    EXPECT_EQ(FlightLayer::look(shared->flights()[0]).offset, slot(1, 1).topLeft());

    executor->advance(319ms);
    executor->runUntilIdle();
    EXPECT_TRUE(shared->isFlying(1));
    executor->advance(1ms);
    executor->runUntilIdle();
    EXPECT_TRUE(landing.done());
    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shared->flights().empty());
}

TEST(FlightLayer, AWaitingCardIsLiftedAndALandingOneSettles)
{
    const CardFlights::Flight waiting{flightTask(1, flightDoing), slot(0, 0), std::nullopt};
    const CardFlights::Flight landing{flightTask(1, flightDoing), slot(0, 0), slot(1, 2)};
    EXPECT_EQ(FlightLayer::look(waiting), (FlightLayer::Look{slot(0, 0).topLeft(), 0.18, 12, QPointF(0, 5)}));
    EXPECT_EQ(FlightLayer::look(landing), (FlightLayer::Look{slot(1, 2).topLeft(), 0, 1, QPointF(0, 1)}));
}

// A layer over the whole of `board`, shown, that draws each card as a label of its identifier and
// notes the Tasks it made cards for in `made`.
FlightLayer* labelFlightLayer(QWidget& board, std::vector<std::int64_t>& made)
{
    board.resize(900, 400);
    auto* layer = new FlightLayer(
        [&made](const TaskSummary& task, QWidget* parent) {
            made.push_back(task.id);
            auto* card = new QLabel(QString::fromStdString(task.identifier), parent);
            card->setFixedHeight(80);
            return card;
        },
        {}, &board);
    layer->setGeometry(board.rect());
    board.show();
    return layer;
}

TEST(FlightLayer, DrawsOneCardPerFlightWhereItFliesAndTakesNoInput)
{
    test::QtMessageGuard messages;
    QWidget board;
    std::vector<std::int64_t> made;
    auto* layer = labelFlightLayer(board, made);
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));

    const CardFlights::Flight one{flightTask(1, flightDoing), slot(0, 0), std::nullopt};
    const CardFlights::Flight two{flightTask(2, flightReview), slot(0, 1), std::nullopt};
    layer->apply({one, two}, 1, false);
    ASSERT_NE(layer->card(1), nullptr);
    EXPECT_EQ(layer->card(1)->geometry(), slot(0, 0).toRect());
    EXPECT_EQ(layer->card(2)->geometry(), slot(0, 1).toRect());
    EXPECT_EQ(made, (Ids{1, 2}));
    // Only the board's real cards are read; the copies in flight are not.
    for (QWidget* read : {static_cast<QWidget*>(layer), layer->card(1)}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(read);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->state().invisible);
        EXPECT_EQ(face->childCount(), 0);
        EXPECT_TRUE(face->text(QAccessible::Name).isEmpty());
    }

    // Landing without animation jumps; with it, the card glides there over the travel time.
    auto landedOne = one;
    landedOne.to = slot(1, 0);
    auto landedTwo = two;
    landedTwo.to = slot(2, 0);
    layer->apply({landedOne, two}, 2, false);
    EXPECT_EQ(layer->card(1)->geometry(), slot(1, 0).toRect());
    layer->apply({landedOne, landedTwo}, 3, true);
    EXPECT_EQ(layer->card(2)->geometry(), slot(0, 1).toRect());
    test::stepMotions(board, 0.5);
    EXPECT_NE(layer->card(2)->geometry(), slot(0, 1).toRect());
    EXPECT_NE(layer->card(2)->geometry(), slot(2, 0).toRect());
    test::stepMotions(board, 1);
    EXPECT_EQ(layer->card(2)->geometry(), slot(2, 0).toRect());
    // The same flights keep their cards.
    EXPECT_EQ(made, (Ids{1, 2}));

    layer->apply({landedTwo}, 4, false);
    EXPECT_EQ(layer->card(1), nullptr);
    EXPECT_EQ(layer->clock(), 4);
    layer->apply({}, 5, false);
    EXPECT_EQ(layer->card(2), nullptr);
    EXPECT_TRUE(messages.takeMessages().empty());
}

// A label layer, its motions on the test's own clock.
class FlightLayerOnTheClock : public ::testing::Test {
protected:
    test::QtMessageGuard messages;
    ManualExecutor clock;
    test::AnimationClock animations{clock};
    QWidget board;
    std::vector<std::int64_t> made;
    FlightLayer* layer = labelFlightLayer(board, made);

    void TearDown() override { EXPECT_TRUE(messages.takeMessages().empty()); }
};

// The landing tick drops the flights that found no place to land (a spot far down a column, not
// built): such a copy leaves where it waited as a card leaves its column, while a landed copy goes
// at once as the real card takes over.
TEST_F(FlightLayerOnTheClock, ACopyThatCannotLandFadesWhereItWaitedAndALandedOneGoesAtOnce)
{
    const CardFlights::Flight stranded{flightTask(1, flightDoing), slot(0, 0), std::nullopt};
    CardFlights::Flight landed{flightTask(2, flightReview), slot(0, 1), std::nullopt};
    layer->apply({stranded, landed}, 1, false);
    landed.to = slot(2, 0);
    layer->apply({landed}, 2, true);
    EXPECT_EQ(layer->card(1), nullptr);
    const QPointer<QWidget> going = test::leavingPicture(*layer);
    ASSERT_TRUE(going);
    EXPECT_EQ(going->geometry(), slot(0, 0).toRect());
    test::stepMotions(*layer, 0.2, layer->card(2));
    ASSERT_TRUE(going);
    EXPECT_GT(motionLookOf(*going).opacity, 0.01);
    EXPECT_LT(motionLookOf(*going).opacity, 0.99);
    EXPECT_GT(motionLookOf(*going).offset.y(), 0) << "it sinks as it goes";
    EXPECT_TRUE(test::goneAfterMotions(*layer, going));

    layer->apply({}, 3, false);
    EXPECT_EQ(layer->card(2), nullptr);
    EXPECT_EQ(test::leavingPicture(*layer), nullptr);
}

// A copy gliding to its place goes on gliding through a tick that leaves its flight as it was; a
// flight started again from where the copy is drawn keeps that copy there; and a copy whose flight
// a move ended leaves from there.
TEST_F(FlightLayerOnTheClock, ACopyInTheAirGoesOnFromWhereItIsDrawn)
{
    CardFlights::Flight flight{flightTask(1, flightDoing), slot(0, 0), std::nullopt};
    layer->apply({flight}, 1, false);
    flight.to = slot(1, 2);
    layer->apply({flight}, 2, true);
    const QPointer<QWidget> copy = layer->card(1);
    ASSERT_TRUE(copy);
    test::playFrame(clock, animations, 48ms);
    const QPoint drawn = copy->pos();
    ASSERT_NE(drawn, slot(0, 0).topLeft().toPoint());
    ASSERT_NE(drawn, slot(1, 2).topLeft().toPoint());
    layer->apply({flight}, 3, false);
    EXPECT_EQ(copy->pos(), drawn) << "the same flight again";
    test::playFrame(clock, animations, 16ms);
    EXPECT_NE(copy->pos(), drawn) << "its glide goes on";

    const CardFlights::Flight again{flightTask(1, flightReview), QRectF(copy->pos(), slot(0, 0).size()), std::nullopt};
    const QPoint turned = copy->pos();
    layer->apply({again}, 4, false);
    ASSERT_TRUE(copy);
    ASSERT_EQ(layer->card(1), copy.data());
    EXPECT_EQ(copy->pos(), turned);
    test::playFrame(clock, animations, 48ms);
    EXPECT_EQ(copy->pos(), turned) << "the old glide ended where it stood";

    CardFlights::Flight landing = again;
    landing.to = slot(2, 0);
    layer->apply({landing}, 5, true);
    test::playFrame(clock, animations, 48ms);
    const QPoint left = copy->pos();
    layer->apply({}, 6, false, {1});
    EXPECT_EQ(layer->card(1), nullptr);
    const QPointer<QWidget> going = test::leavingPicture(*layer);
    ASSERT_TRUE(going) << "it fades where it stands";
    EXPECT_EQ(going->pos(), left);
    EXPECT_TRUE(test::goneAfterMotions(*layer, going));
    EXPECT_EQ(made, Ids{1});
}

} // namespace
} // namespace kestrove::app
