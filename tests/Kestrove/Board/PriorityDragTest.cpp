/*
 * Follows a Task drag from the press on a card to the drop, using one `PriorityDrag` that holds
 * the dragged ids and the current target. `begin` records the ids and returns the payload,
 * `setTarget` moves the target, and `receive` answers a drop at once but reads its payload later
 * on the executor. The manual executor makes that gap visible, since queued work waits for
 * `runUntilIdle`. The remaining tests cover the card's mouse handling and the line that shows
 * where a drop would land.
 */
#include "Kestrove/Board/PriorityDrag.h"

#include "Kestrove/Views/DragTypes.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

class PriorityDragTest : public ::testing::Test {
protected:
    // Declared before `drag` because members are initialised in order and `drag` is built with it.
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    PriorityDrag drag{executor};
    test::QtMessageGuard messages;

    void TearDown() override { EXPECT_TRUE(messages.takeMessages().empty()); }

    // Takes raw bytes under the Task type and sets no text, so a test can hand over bytes that
    // `begin` would not produce.
    static std::unique_ptr<QMimeData> payload(const QByteArray& bytes)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(dragType(DragKind::task), bytes);
        return data;
    }
    // The ids `receive` performed with, once the payload has been read.
    std::vector<std::int64_t> received(const QMimeData& data, bool* accepted = nullptr)
    {
        // Shared with the callback, which runs only later. The list stays alive for as long as the
        // callback does.
        auto performed = std::make_shared<std::vector<std::int64_t>>();
        // The return value says whether the drop was taken, not whether anything will be
        // performed: a payload of "12a" is taken and performs nothing.
        const bool taken = drag.receive(data, [performed](std::int64_t id) { performed->push_back(id); });
        if (accepted) *accepted = taken;
        // Nothing runs before the drop has been answered.
        EXPECT_TRUE(performed->empty());
        executor->runUntilIdle();
        return *performed;
    }
    void expectCleared() const
    {
        EXPECT_EQ(drag.taskId(), std::nullopt);
        EXPECT_TRUE(drag.taskIds().empty());
        EXPECT_EQ(drag.target(), std::nullopt);
    }
};

TEST_F(PriorityDragTest, ADragCarriesTheSelectionOnlyWhenItHoldsTheCard)
{
    // Card 5 is in the selection, so all three ids travel. The payload names only the card itself,
    // "5"; the full list is kept in `drag`.
    auto data = drag.begin(5, {3, 5, 9});
    EXPECT_EQ(drag.taskId(), 5);
    EXPECT_EQ(drag.taskIds(), (std::vector<std::int64_t>{3, 5, 9}));
    EXPECT_EQ(data->text(), "5");
    EXPECT_EQ(data->data(QStringLiteral("inc.tovra.kestrove.task")), QByteArray("5"));

    // Set so that the next `begin` has a target to clear. Card 7 is outside the selection, so it
    // travels alone and the selection is left out.
    drag.setTarget(PriorityDrag::Target{500, TaskPlace::above(3)});
    drag.begin(7, {3, 5, 9});
    EXPECT_EQ(drag.taskIds(), std::vector<std::int64_t>{7});
    EXPECT_EQ(drag.target(), std::nullopt);
}

TEST_F(PriorityDragTest, ADropActsOnlyOnTheIdThisDragBeganWith)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        std::vector<std::int64_t> performed;
    };
    // The whole payload must read as the dragged id. A leading plus is allowed, but a leading
    // space or trailing letters are not, and a well-formed id of another Task performs nothing.
    const Row rows[] = {
        {"the id", "12", {12}},
        {"with a plus", "+12", {12}},
        {"another Task", "13", {}},
        {"trailing letters", "12a", {}},
        {"empty", "", {}},
        {"not text", QByteArray("\xff\xfe\x31", 3), {}},
        {"a space", " 12", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Needed in every round, since each drop clears the drag. With no selection, the drag
        // carries only Task 12.
        drag.begin(12, {});
        bool accepted = false;
        EXPECT_EQ(received(*payload(row.bytes), &accepted), row.performed);
        // Accepted whatever it holds: what it holds is read only afterwards.
        EXPECT_TRUE(accepted);
        expectCleared();
    }
}

TEST_F(PriorityDragTest, ADropWithoutADragOfThisViewOrATaskIsRefusedAndClearsTheDrag)
{
    // A Task dragged from another window or app: no drag of this view is pending.
    bool accepted = true;
    // The payload is well formed, so only the lack of a pending drag can be the reason for the
    // refusal. `accepted` starts as true so that the refusal has to overwrite it.
    EXPECT_TRUE(received(*payload("12"), &accepted).empty());
    EXPECT_FALSE(accepted);

    drag.begin(12, {12, 14});
    drag.setTarget(PriorityDrag::Target{500, std::nullopt});
    QMimeData project;
    // The same digits as the dragged Task, under the project type: the type alone decides here.
    // The refusal still ends the pending drag.
    project.setData(dragType(DragKind::project), "12");
    EXPECT_TRUE(received(project, &accepted).empty());
    EXPECT_FALSE(accepted);
    expectCleared();

    // A stale drag of this view (it ended outside every column) takes the drop but moves nothing.
    drag.begin(12, {});
    EXPECT_TRUE(received(*payload("30"), &accepted).empty());
    EXPECT_TRUE(accepted);
}

TEST_F(PriorityDragTest, OnlyChangesAreAnnounced)
{
    QSignalSpy taskIds(&drag, &PriorityDrag::taskIdsChanged);
    QSignalSpy targets(&drag, &PriorityDrag::targetChanged);
    QSignalSpy taskId(&drag, &PriorityDrag::taskIdChanged);
    drag.begin(7, {});
    // `begin` has already set the ids to {7}, so this changes nothing and must stay silent.
    drag.setTaskIds({7});
    const PriorityDrag::Target above{500, TaskPlace::above(7)};
    drag.setTarget(above);
    drag.setTarget(above);
    EXPECT_EQ(targets.count(), 1);
    // Above Task 7 and below it are two targets; no place is a third.
    drag.setTarget(PriorityDrag::Target{500, TaskPlace::below(7)});
    drag.setTarget(PriorityDrag::Target{500, std::nullopt});
    EXPECT_EQ(targets.count(), 3);
    EXPECT_EQ(taskId.count(), 1);
    EXPECT_EQ(taskIds.count(), 1);

    // The first reset clears the id, the ids and the target, adding one signal to each count. The
    // second finds nothing to clear and adds none.
    drag.middles()[7] = 40;
    drag.reset();
    drag.reset();
    EXPECT_EQ(taskId.count(), 2);
    EXPECT_EQ(taskIds.count(), 2);
    EXPECT_EQ(targets.count(), 4);
    // Middles outlive the drag.
    EXPECT_EQ(drag.middles().at(7), 40);
}

TEST_F(PriorityDragTest, ACardAsksWhetherTheLineStandsAboveOrBelowIt)
{
    EXPECT_FALSE(drag.isTarget(500, TaskPlace::above(7)));
    drag.setTarget(PriorityDrag::Target{500, TaskPlace::below(7)});
    EXPECT_TRUE(drag.isTarget(500, TaskPlace::below(7)));
    EXPECT_FALSE(drag.isTarget(500, TaskPlace::above(7)));
    EXPECT_FALSE(drag.isTarget(501, TaskPlace::below(7)));
    // A target with no first value matches no card, even when the Task and the side agree.
    drag.setTarget(PriorityDrag::Target{std::nullopt, TaskPlace::below(7)});
    EXPECT_FALSE(drag.isTarget(500, TaskPlace::below(7)));
}

TEST_F(PriorityDragTest, ACardStartsADragOnlyWhileEnabled)
{
    QWidget card;
    card.resize(200, 60);
    int begun = 0;
    std::vector<std::string> carried;
    // Starts disabled, so the first pull must not even ask for a payload.
    TaskDragSource source(
        card, false,
        [&] {
            ++begun;
            return drag.begin(5, {});
        },
        [] { return QPixmap(10, 10); });
    // Records what would be dragged in place of running a drag. The hot spot is the point of the
    // press, (20, 20), not the point the pointer had reached.
    source.setRunner([&](QWidget& from, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint hotSpot) {
        EXPECT_EQ(&from, &card);
        EXPECT_FALSE(preview.isNull());
        EXPECT_EQ(hotSpot, QPoint(20, 20));
        carried.push_back(data->text().toStdString());
    });
    const auto pull = [&card] {
        QTest::mousePress(&card, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Built by hand to carry the left button as held down. It lies 40 across and 20 down from
        // the press, well past a small slip of the hand.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), card.mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&card, &move);
        QTest::mouseRelease(&card, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    };
    // A guest's card.
    pull();
    EXPECT_EQ(begun, 0);
    // Switches the same source on with new callbacks. One pull then begins exactly one drag.
    source.apply(true, [&] {
        ++begun;
        return drag.begin(5, {});
    }, [] { return QPixmap(10, 10); });
    pull();
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(carried, std::vector<std::string>{"5"});
    EXPECT_EQ(drag.taskId(), 5);
}

TEST(InsertionLine, StandsFivePointsOffTheCardAndTwoInFromItsSides)
{
    const QRectF card(10, 100, 200, 80);
    // The card spans 100 to 180 downwards. Above, the line's top is at 100 - 5 = 95. Below, its
    // bottom is at 180 + 5 = 185, so with a height of 2 it starts at 183. Its width is 200 - 2 * 2
    // = 196.
    EXPECT_EQ(InsertionLine::frame(card, TaskPlace::Side::above), QRectF(12, 95, 196, 2));
    EXPECT_EQ(InsertionLine::frame(card, TaskPlace::Side::below), QRectF(12, 183, 196, 2));
}

// The drop line fades in where it first shows, slides from gap to gap as opaque as it is drawn,
// and fades out where it last stood, each on the drag's brisk motion.
TEST(InsertionLine, FadesInSlidesFromGapToGapAndFadesOutWhereItStood)
{
    QWidget host;
    host.resize(240, 300);
    auto* line = new InsertionLine(&host);
    // Hidden before the host is shown, or it would appear along with it and `placeAt` would not be
    // its first showing.
    line->hide();
    host.show();
    QApplication::processEvents();

    line->placeAt(QRect(10, 100, 200, 2));
    ASSERT_TRUE(line->isVisible());
    EXPECT_EQ(motionLookOf(*line).opacity, 0);
    EXPECT_EQ(test::runningDurations(*line), std::vector<int>{160});
    // Stops partway through the fade, so that the move below catches the line half drawn.
    test::stepMotions(host, 0.3);
    const double fading = motionLookOf(*line).opacity;
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);

    line->placeAt(QRect(10, 150, 200, 2));
    EXPECT_EQ(line->geometry(), QRect(10, 150, 200, 2));
    // The geometry jumps to 150 at once, and an offset of 100 - 150 = -50 draws the line where it
    // was. The opacity carries on from `fading`, so there is no flash.
    EXPECT_EQ(motionLookOf(*line), (MotionLook{fading, QPointF(0, -50)})) << "drawn where it stood";
    EXPECT_EQ(test::runningDurations(*line), std::vector<int>{160});
    test::stepMotions(host, 1);
    EXPECT_EQ(motionLookOf(*line), MotionLook{});

    // The line itself hides at once; a separate picture left in the host does the fading.
    line->leave();
    EXPECT_FALSE(line->isVisible());
    QWidget* going = test::leavingPicture(host);
    ASSERT_NE(going, nullptr) << "it fades out where it stood";
    EXPECT_EQ(going->geometry(), QRect(10, 150, 200, 2));
    EXPECT_EQ(test::runningDurations(*going), std::vector<int>{160});
    test::stepMotions(host, 1);
    // The finished picture is removed by a deferred delete, which is delivered here explicitly
    // because no event loop is running.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(test::leavingPicture(host), nullptr);
}

} // namespace
} // namespace kestrove::app
