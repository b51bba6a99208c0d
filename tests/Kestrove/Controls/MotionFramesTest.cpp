#include "Kestrove/Controls/MotionFrames.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/FlapTile.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Counts the paints of the widgets it watches.
class PaintCount final : public QObject {
public:
    explicit PaintCount(std::initializer_list<QWidget*> watched)
    {
        for (QWidget* widget : watched) {
            widget->installEventFilter(this);
            paints_[widget] = 0;
        }
    }
    int of(QWidget* widget) const { return paints_.at(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints_[static_cast<QWidget*>(watched)];
        return false;
    }

private:
    std::map<QWidget*, int> paints_;
};

// A tile's flip plays on the frames of the animation clock, as every other motion on screen does:
// each frame inside the flip repaints the tile and draws it where that clock has got to, whatever
// real time passed between the frames; once it rests it asks for no frames.
TEST(MotionFrames, AFlippingTileIsDrawnAtEachFrameWhereTheAnimationClockStands)
{
    ManualExecutor executor;
    AnimationClock clock{executor};
    QWidget window;
    window.resize(120, 40);
    auto* cell = new app::FlapCell(Character("A"), {}, &window);
    auto* tile = new app::FlapTile(Character("A"), app::TileStyle::of(app::TileSize::mark), 0.09, &window);
    tile->move(60, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const PaintCount painted{cell, tile};
    cell->setCharacter(Character("B"));
    tile->setCharacter(Character("B"));
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        const int cellPaints = painted.of(cell);
        const int tilePaints = painted.of(tile);
        playFrame(executor, clock, 16ms);
        const double at = 0.016 * frame;
        EXPECT_DOUBLE_EQ(cell->angles().fall, app::FlapFlip::anglesAt(at, 0, app::FlapFlip::displayDuration).fall);
        EXPECT_NEAR(tile->progress(), at / 0.09, 1e-9);
        EXPECT_GT(painted.of(cell), cellPaints);
        EXPECT_GT(painted.of(tile), tilePaints);
    }
    EXPECT_LT(cell->angles().fall, 0);
    playFrame(executor, clock, 400ms);
    EXPECT_FALSE(cell->isFlipping());
    EXPECT_DOUBLE_EQ(tile->progress(), tile->flips());
    const int cellPaints = painted.of(cell);
    const int tilePaints = painted.of(tile);
    for (int frame = 0; frame < 3; ++frame) playFrame(executor, clock, 16ms);
    EXPECT_EQ(painted.of(cell), cellPaints) << "a tile at rest is not drawn again";
    EXPECT_EQ(painted.of(tile), tilePaints);
}

// Under Reduce Motion a tile cross-fades, or stands still, as before: no flip's frames play.
TEST(MotionFrames, UnderReduceMotionNoFlipPlays)
{
    ManualExecutor executor;
    AnimationClock clock{executor};
    app::ManualReduceMotion reduce(true, QCoreApplication::instance());
    QWidget window;
    auto* cell = new app::FlapCell(Character("A"), {}, &window);
    auto* tile = new app::FlapTile(Character("A"), app::TileStyle::of(app::TileSize::mark), 0.09, &window);
    tile->setStill(true);
    cell->setCharacter(Character("B"));
    tile->setCharacter(Character("B"));
    EXPECT_FALSE(cell->isFlipping());
    EXPECT_DOUBLE_EQ(tile->progress(), tile->flips());
    for (auto* frames : window.findChildren<app::MotionFrames*>()) EXPECT_FALSE(frames->playing());
}

// Played again before its end, the frames start over and only the last play's end is told.
TEST(MotionFrames, APlayOverARunningOneStartsOverAndEndsOnce)
{
    ManualExecutor executor;
    AnimationClock clock{executor};
    QObject owner;
    int frames = 0;
    int ends = 0;
    auto* played = new app::MotionFrames(owner, [&frames] { ++frames; });
    played->play(0.1, [&ends] { ends += 1; });
    playFrame(executor, clock, 64ms);
    EXPECT_DOUBLE_EQ(played->elapsed(), 0.064);
    played->play(0.1, [&ends] { ends += 10; });
    EXPECT_DOUBLE_EQ(played->elapsed(), 0);
    playFrame(executor, clock, 64ms);
    EXPECT_EQ(ends, 0);
    playFrame(executor, clock, 64ms);
    EXPECT_EQ(ends, 10);
    EXPECT_FALSE(played->playing());
    EXPECT_DOUBLE_EQ(played->elapsed(), 0.1);
    EXPECT_GT(frames, 4);

    played->play(0.1, [&ends] { ends += 100; });
    played->halt();
    playFrame(executor, clock, 200ms);
    EXPECT_EQ(ends, 10) << "a halted play tells no end";
}

} // namespace
} // namespace kestrove::test
