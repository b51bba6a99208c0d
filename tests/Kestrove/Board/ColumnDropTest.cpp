/*
 * Checks how a board column takes dragged cards: which place a pointer height stands for, when the
 * column lights up and what a drop hands to the board. Each ColumnDrop is a small value made from
 * a list of cards and callbacks, while the drag and the edge scroller are shared between columns.
 * That is why leaving one column must not disturb what another has set. A drag has to be begun
 * before a column offers a place or accepts a payload, and the drop itself reaches the board
 * later, through the executor. The last test sends the same steps as Qt events to a widget.
 */
#include "Kestrove/Board/ColumnDrop.h"

#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Views/DragTypes.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace kestrove::app {
namespace {

using Ids = std::vector<std::int64_t>;
using Target = PriorityDrag::Target;

const Stage dropColumnStage{502, "Doing", StageCategory::inProgress, 2};
const Stage dropOtherStage{503, "Review", StageCategory::review, 3};

// The id doubles as the number, and the position is given by the caller, so a list must be written
// in board order with matching positions.
TaskSummary dropCard(std::int64_t id, std::int64_t position, const Stage& stage = dropColumnStage)
{
    TaskSummary card;
    card.id = id;
    card.number = id;
    card.position = position;
    card.stage = stage;
    return card;
}

// A column of A (1, middle 40), B (2, middle 120) and C (3, middle 200); X (9) sits in another.
class ColumnDropTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<PriorityDrag> drag = std::make_shared<PriorityDrag>(executor);
    std::shared_ptr<EdgeScroller> scroller = EdgeScroller::make(executor, [] { return true; });
    // Keeps every call in order, so tests can tell a column that was told "off" from one that was
    // told nothing.
    std::vector<bool> targetedCalls;
    std::vector<std::pair<Ids, std::optional<TaskPlace>>> drops;
    test::QtMessageGuard messages;

    void SetUp() override
    {
        // Set by hand in place of a layout. Each height in the tests is measured against these
        // three values.
        drag->middles() = {{1, 40}, {2, 120}, {3, 200}};
        // Both areas run from 0 to 600, so a height such as 590 is close to the bottom edge.
        scroller->setArea(dropColumnStage.id, 0, 600);
        scroller->setArea(dropOtherStage.id, 0, 600);
    }
    void TearDown() override
    {
        // Stopped before the executor is drained, whichever column was scrolling, so no scroll is
        // left to go on during the drain.
        scroller->stop(std::nullopt, true);
        executor->runUntilIdle();
        EXPECT_TRUE(messages.takeMessages().empty());
    }

    ColumnDrop column(std::vector<TaskSummary> cards = {dropCard(1, 0), dropCard(2, 1), dropCard(3, 2)},
                      const Stage& stage = dropColumnStage)
    {
        ColumnDrop made;
        made.stage = stage;
        made.cards = std::make_shared<const std::vector<TaskSummary>>(std::move(cards));
        made.drag = drag;
        made.scroller = scroller;
        // The callbacks write to the fixture's lists, so a column must not be used after its test.
        // The drag and scroller are the shared ones, which lets two columns made here affect each
        // other as on a board.
        made.targeted = [this](bool on) { targetedCalls.push_back(on); };
        made.drop = [this](Ids ids, std::optional<TaskPlace> place) { drops.emplace_back(std::move(ids), place); };
        return made;
    }
    // Makes a task payload for the id, with the id as its text too. It does not begin a drag;
    // tests do that separately.
    static std::unique_ptr<QMimeData> taskPayload(std::int64_t id)
    {
        return makeDragData(DragKind::task, id, std::to_string(id));
    }
};

TEST_F(ColumnDropTest, CardsFromElsewhereLandAboveTheFirstMiddleBelowThePointer)
{
    // An empty list of ids means that the named card moves alone.
    drag->begin(9, {});
    const auto doing = column();
    // The place is above the first card whose middle is greater than the height. 119 has passed 40
    // but not 120, so it gives above 2; 500 has passed all three, so it gives below the last card.
    const std::pair<double, std::optional<TaskPlace>> rows[] = {
        {10, TaskPlace::above(1)},
        {119, TaskPlace::above(2)},
        // Exactly on a middle is below it.
        {120, TaskPlace::above(3)},
        {500, TaskPlace::below(3)},
    };
    for (const auto& [y, place] : rows) {
        SCOPED_TRACE(y);
        EXPECT_EQ(doing.place(y), place);
    }
    // An empty column takes the cards anywhere, with no place and so no line.
    EXPECT_EQ(column({}).place(50), std::nullopt);
    // A card never laid out counts as far down.
    drag->middles().erase(3);
    // The same height gave below 3 while the third middle was known. The column was made before
    // the middle was erased, so it reads the middles from the shared drag at each call.
    EXPECT_EQ(doing.place(500), TaskPlace::above(3));
    // Without a drag of this board there is no place.
    drag->reset();
    EXPECT_EQ(doing.place(10), std::nullopt);
}

TEST_F(ColumnDropTest, AReorderHasAPlaceOnlyWhereItChangesTheOrder)
{
    drag->begin(2, {});
    const auto doing = column();
    // B above C leaves A, B, C as it is.
    EXPECT_EQ(doing.place(100), std::nullopt);
    // Moving B above A gives B, A, C, and below C gives A, C, B. Both differ from the present
    // order, so both are places.
    EXPECT_EQ(doing.place(10), TaskPlace::above(1));
    EXPECT_EQ(doing.place(500), TaskPlace::below(3));
    // The column still becomes the target, only without a place, so no line is drawn for a move
    // that would change nothing.
    doing.updateTarget(100);
    EXPECT_EQ(drag->target(), (Target{dropColumnStage.id, std::nullopt}));
    // Height 100 on its own would mean above 3, as it does for a card from elsewhere.
    EXPECT_FALSE(drag->isTarget(dropColumnStage.id, TaskPlace::above(3)));

    // Every card of the column moving has no place anywhere in it.
    drag->begin(1, {1, 2, 3});
    // With no card staying behind there is nothing to be above or below.
    for (const double y : {0.0, 100.0, 500.0}) EXPECT_EQ(doing.place(y), std::nullopt) << y;
}

TEST_F(ColumnDropTest, TheColumnLightsUpOnlyForCardsFromElsewhere)
{
    // Both moving cards are already in this column, so it is told false on entry.
    drag->begin(2, {1, 2});
    column().entered(10);
    EXPECT_EQ(targetedCalls, std::vector<bool>{false});
    // A and B above C is the order as it stands.
    EXPECT_EQ(drag->target(), (Target{dropColumnStage.id, std::nullopt}));

    // One card from elsewhere among the moving ones is enough to light the column.
    drag->begin(2, {2, 9});
    column().entered(10);
    EXPECT_EQ(targetedCalls, (std::vector<bool>{false, true}));
    // Entering also hands the edge scroller to this column.
    EXPECT_EQ(scroller->stageId(), dropColumnStage.id);
}

TEST_F(ColumnDropTest, LeavingAColumnLeavesAnotherColumnsTarget)
{
    drag->begin(9, {});
    auto doing = column();
    auto review = column({}, dropOtherStage);
    doing.entered(10);
    // The new column is entered before the old one is left, so the old one's exit arrives when the
    // target is no longer its own.
    review.entered(30);
    doing.exited();
    EXPECT_EQ(drag->target(), (Target{dropOtherStage.id, std::nullopt}));
    // It still puts out its own light, though it leaves the target alone.
    EXPECT_EQ(targetedCalls.back(), false);
    review.exited();
    EXPECT_EQ(drag->target(), std::nullopt);
    EXPECT_FALSE(scroller->stageId());
}

TEST_F(ColumnDropTest, ADropHandsTheIdsAndPlaceToTheBoardAfterItWasAnswered)
{
    // Two cards move, and their ids must arrive in this order.
    drag->begin(9, {9, 8});
    auto review = column({}, dropOtherStage);
    review.entered(30);
    // Scrolling the other column when the drop comes stops too.
    auto doing = column();
    doing.entered(590);
    ASSERT_EQ(scroller->stageId(), dropColumnStage.id);
    // Forgets the calls from entering, so the check below sees only what the drop causes.
    targetedCalls.clear();

    // The answer comes at once, and by then the scrolling, the light and the drag have all ended.
    EXPECT_TRUE(doing.performDrop(*taskPayload(9), 119));
    EXPECT_FALSE(scroller->stageId());
    EXPECT_EQ(targetedCalls, std::vector<bool>{false});
    EXPECT_EQ(drag->taskId(), std::nullopt);
    EXPECT_EQ(drag->target(), std::nullopt);
    // The board's callback is only queued here. It runs with the executor, after the caller has
    // its answer, and works from the ids and place kept from before the drag was cleared.
    EXPECT_TRUE(drops.empty());
    executor->runUntilIdle();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, (Ids{9, 8}));
    EXPECT_EQ(drops[0].second, TaskPlace::above(2));
}

TEST_F(ColumnDropTest, ADragOfAnotherBoardIsRefused)
{
    const auto payload = taskPayload(9);
    // The payload is of the right kind, but no drag has begun on this board, so there is nothing
    // it could belong to.
    EXPECT_FALSE(column().validate(*payload));
    EXPECT_FALSE(column().performDrop(*payload, 10));
    executor->runUntilIdle();
    EXPECT_TRUE(drops.empty());
    // A refused drop still tells the column to go dark, and that is its only effect.
    EXPECT_EQ(targetedCalls, std::vector<bool>{false});

    drag->begin(9, {});
    QMimeData other;
    // Plain text that reads like a card's id is not a task payload, even while that card is being
    // dragged.
    other.setText(QStringLiteral("9"));
    EXPECT_FALSE(column().validate(other));
    EXPECT_TRUE(column().validate(*payload));
}

TEST_F(ColumnDropTest, TheColumnWidgetDeliversThePlatformsEventsToItsDrop)
{
    QWidget widget;
    widget.resize(240, 600);
    auto* handler = new ColumnDropHandler(widget, column());
    // Creating the handler is enough to make the widget accept drops.
    EXPECT_TRUE(widget.acceptDrops());
    const auto payload = taskPayload(9);

    // Refused at entry: no drag of this board.
    QDragEnterEvent refused(QPoint(20, 10), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // A refusal at entry does not touch the light at all, unlike the refused drop above.
    EXPECT_TRUE(targetedCalls.empty());

    drag->begin(9, {});
    // The handler works from the column it was last given, so a changed column has to be handed
    // over again.
    handler->setDrop(column());
    QDragEnterEvent enter(QPoint(20, 10), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(targetedCalls, std::vector<bool>{true});
    // 130 has passed the second middle at 120 but not the third at 200, so the place is above 3.
    QDragMoveEvent move(QPoint(20, 130), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    EXPECT_EQ(drag->target(), (Target{dropColumnStage.id, TaskPlace::above(3)}));
    QDropEvent dropped(QPointF(20, 130), Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    executor->runUntilIdle();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].second, TaskPlace::above(3));

    // The drop ended the drag, so the second round needs a new one.
    drag->begin(9, {});
    handler->setDrop(column());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&widget, &enter);
    // Sets a target without a place, to show that leaving clears the column's target in that form
    // too.
    drag->setTarget(Target{dropColumnStage.id, std::nullopt});
    QApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(drag->target(), std::nullopt);
    EXPECT_EQ(targetedCalls.back(), false);
}

} // namespace
} // namespace kestrove::app
