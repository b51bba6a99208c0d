#include "Kestrove/Controls/EdgeScroller.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class EdgeScrollerTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    bool buttonDown = true;
    std::shared_ptr<app::EdgeScroller> scroller = app::EdgeScroller::make(executor, [this] { return buttonDown; });
    QScrollArea column;
    int scrolls = 0;
    static constexpr app::EdgeScroller::StageId stage = 4;

    void SetUp() override
    {
        auto* content = new QWidget;
        content->setFixedSize(200, 2000);
        column.setWidget(content);
        column.resize(220, 300);
        column.show();
        scroller->setArea(stage, 0, 300);
        scroller->setScrollView(stage, &column);
    }
    void TearDown() override
    {
        if (scroller) scroller->stop(std::nullopt, true);
        executor->runUntilIdle();
    }
    void track(double y, app::EdgeScroller::StageId at = stage)
    {
        scroller->track(at, [this] { ++scrolls; }, y);
        executor->runUntilIdle();
    }
    void advance(Duration by)
    {
        executor->advance(by);
        executor->runUntilIdle();
    }
    int value() const { return column.verticalScrollBar()->value(); }
};

TEST_F(EdgeScrollerTest, SpeedGrowsTowardsTheEdgeAndBandsFollowTheAreasHeight)
{
    struct Case {
        double top, bottom, y, speed;
    };
    const Case cases[] = {
        {0, 300, 150, 0},     // the middle
        {0, 300, 40, 0},      // exactly at the band's inner edge
        {0, 300, 39, -80.4},  // just inside the top band
        {0, 300, 0, -720},    // at the top edge
        {0, 300, -50, -720},  // above the area
        {0, 300, 280, 240},   // halfway into the bottom band
        {0, 300, 400, 720},   // below the area
        {0, 60, 10, -240},    // a short column's bands are a third of it: 20 points
        {0, 60, 50, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        scroller->setArea(9, c.top, c.bottom);
        scroller->track(9, nullptr, c.y);
        EXPECT_NEAR(scroller->speed(), c.speed, 1e-9);
        EXPECT_EQ(scroller->isStepping(), c.speed != 0);
        EXPECT_EQ(scroller->stageId().has_value(), c.speed != 0);
    }
    // An area of no height never scrolls; nor does a column that never registered.
    scroller->setArea(9, 100, 40);
    scroller->track(9, nullptr, 100);
    EXPECT_FALSE(scroller->isStepping());
    scroller->track(77, nullptr, 0);
    EXPECT_FALSE(scroller->isStepping());
}

TEST_F(EdgeScrollerTest, ScrollingStartsOnlyAfterAQuarterSecondInTheZoneAndFollowsRealTime)
{
    track(300);
    advance(240ms);
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(scrolls, 0);
    // Leaving the zone and coming back starts the wait again.
    track(150);
    EXPECT_FALSE(scroller->isStepping());
    track(300);
    advance(240ms);
    EXPECT_EQ(value(), 0);
    advance(16ms);
    EXPECT_GT(value(), 0);
    const int first = value();
    EXPECT_EQ(scrolls, 1);
    // 720 points a second, by the time between ticks.
    advance(62 * 16ms);
    EXPECT_NEAR(value() - first, 720 * 0.992, 1.5);
}

TEST_F(EdgeScrollerTest, AnotherColumnRestartsTheWaitAndLeavingAnotherColumnChangesNothing)
{
    QScrollArea other;
    auto* content = new QWidget;
    content->setFixedSize(200, 2000);
    other.setWidget(content);
    other.resize(220, 300);
    other.show();
    scroller->setArea(5, 0, 300);
    scroller->setScrollView(5, &other);

    track(300);
    advance(200ms);
    track(300, 5);
    advance(200ms);
    EXPECT_EQ(other.verticalScrollBar()->value(), 0);
    scroller->stop(stage, false);
    EXPECT_EQ(scroller->stageId(), 5);
    advance(64ms);
    EXPECT_GT(other.verticalScrollBar()->value(), 0);
    EXPECT_EQ(value(), 0);
    scroller->stop(5, false);
    EXPECT_FALSE(scroller->isStepping());
    EXPECT_EQ(scroller->speed(), 0);
}

TEST_F(EdgeScrollerTest, ReleasingTheButtonEndsScrollingWithinOneTick)
{
    track(300);
    advance(400ms);
    ASSERT_GT(value(), 0);
    buttonDown = false;
    advance(16ms);
    EXPECT_FALSE(scroller->isStepping());
    EXPECT_FALSE(scroller->stageId());
    const int stopped = value();
    advance(200ms);
    EXPECT_EQ(value(), stopped);
}

TEST_F(EdgeScrollerTest, AColumnAtItsEndIsNotScrolledAgain)
{
    column.verticalScrollBar()->setValue(column.verticalScrollBar()->maximum());
    track(300);
    advance(1000ms);
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(scroller->isStepping());
}

TEST_F(EdgeScrollerTest, AGoneScrollViewIsSkipped)
{
    auto* gone = new QScrollArea;
    scroller->setArea(6, 0, 300);
    scroller->setScrollView(6, gone);
    delete gone;
    track(300, 6);
    advance(500ms);
    EXPECT_EQ(scrolls, 0);
    scroller->scroll(true, 6, false);
}

TEST_F(EdgeScrollerTest, ScrollToTopOrEnd)
{
    scroller->scroll(false, stage, false);
    EXPECT_EQ(value(), column.verticalScrollBar()->maximum());
    scroller->scroll(true, stage, false);
    EXPECT_EQ(value(), 0);
    // Already at the top: no animation is started.
    auto* bar = column.verticalScrollBar();
    scroller->scroll(true, stage, true);
    EXPECT_TRUE(bar->findChildren<QPropertyAnimation*>().isEmpty());
    scroller->scroll(false, stage, true);
    const auto animations = bar->findChildren<QPropertyAnimation*>();
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations.front()->endValue().toInt(), bar->maximum());
    EXPECT_EQ(animations.front()->duration(), 320);
    // On the system's ease-out: at half its time the column has come about two thirds of the way
    // (0.684), not the three quarters a quadratic ease gives.
    animations.front()->setCurrentTime(160);
    EXPECT_NEAR(value(), 0.684 * bar->maximum(), 0.01 * bar->maximum());
    animations.front()->setCurrentTime(320);
    EXPECT_EQ(value(), bar->maximum());
}

// A scroll to the end still on its way gives way to a scroll to the top made at once: it does not
// pull the column back down frame by frame. (Qt stops it itself for another animated one.)
TEST_F(EdgeScrollerTest, AScrollOnItsWayGivesWayToOneMadeAtOnce)
{
    AnimationClock clock(*executor);
    scroller->scroll(false, stage, true);
    for (int frame = 0; frame < 8; ++frame) playFrame(*executor, clock, 16ms);
    ASSERT_GT(value(), 0);
    scroller->scroll(true, stage, false);
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, clock, 16ms);
        EXPECT_EQ(value(), 0) << "frame " << frame;
    }
}

TEST_F(EdgeScrollerTest, TheSteppingTaskEndsWithTheScroller)
{
    track(300);
    scroller.reset();
    advance(500ms);
    EXPECT_EQ(value(), 0);
}

} // namespace
} // namespace kestrove::test
