#include "AnimationClock.h"

#include "KestroveKit/Async/ManualExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class AnimationClockTest : public testing::Test {
protected:
    ManualExecutor executor;
    AnimationClock clock{executor};

    // One 16 ms frame, as the screen would show it.
    void frame()
    {
        executor.advance(16ms);
        clock.advance();
        QCoreApplication::processEvents();
        // What an event loop would delete (the motions that ended).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) frame();
    }
};

// A linear change from 0 to 1 over 200 ms, after `delay` ms.
QPointer<QVariantAnimation> startChange(QObject& owner, int delay)
{
    auto* group = new QSequentialAnimationGroup(&owner);
    if (delay > 0) group->addPause(delay);
    auto* change = new QVariantAnimation(group);
    change->setStartValue(0.0);
    change->setEndValue(1.0);
    change->setDuration(200);
    group->addAnimation(change);
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return change;
}

// Qt rests its animation timer when nothing runs, and runs a delay alone on a real timer: a motion
// that starts after a rest, or waits out its delay alone, still plays on the virtual clock from its
// start, each frame one frame further.
TEST_F(AnimationClockTest, AMotionPlaysEveryFrameWhateverRanBeforeIt)
{
    struct Case {
        const char* name;
        // Before the watched motion: a motion that ran to its end, then frames with none.
        bool restAfterAMotion;
        int delay;
        // A motion that starts with the watched one and ends inside its delay.
        bool shorterBeside;
    } cases[] = {
        {"the first motion", false, 0, false},
        {"a motion after a rest", true, 0, false},
        {"a delayed motion", false, 300, false},
        {"a delayed motion after a rest", true, 300, false},
        {"a delayed motion that waits alone", false, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject owner;
        if (c.restAfterAMotion) {
            auto before = startChange(owner, 0);
            frames(20);
            ASSERT_TRUE(before.isNull()) << "the motion before ended";
            frames(200);
        }
        const auto watched = startChange(owner, c.delay);
        if (c.shorterBeside) startChange(owner, 0);
        std::vector<double> seen;
        for (int i = 0; i < 60 && watched; ++i) {
            frame();
            if (watched) seen.push_back(watched->currentValue().toDouble());
        }
        ASSERT_TRUE(watched.isNull()) << "the motion ended";
        const auto between = std::count_if(seen.begin(), seen.end(), [](double value) { return value > 0 && value < 1; });
        EXPECT_GE(between, 10) << "200 ms of 16 ms frames show the change on its way";
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_LE(seen[i] - seen[i - 1], 0.17) << "frame " << i << " moves on by one frame, 0.08, or two";
        frames(5);
    }
}

} // namespace
} // namespace kestrove::test
