#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/TurnFrames.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrove {
namespace {

// Folding and unfolding, frame by frame: with motion the chevron turns through the angles between
// its two ends; under Reduce Motion nothing turns, and every frame draws only where one of the ends
// draws, the one fading out as the other fades in.
TEST(DisclosureChevronTest, UnderReduceMotionItCrossFadesBetweenItsEndsInsteadOfTurning)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QWidget window;
        window.resize(40, 40);
        auto* chevron = new app::DisclosureChevron(16, Tokens::Palette::text1, 1.3, &window);
        chevron->setGeometry(4, 4, 32, 32);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto drawn = [chevron] { return test::inkOf(chevron->grab().toImage()); };
        const QImage right = drawn();
        chevron->setUnfolded(true, app::Animation::standard());
        ManualExecutor executor;
        test::AnimationClock clock{executor};
        QImage down;
        std::vector<QImage> frames;
        for (int frame = 0; frame < 40 && chevron->turn() < 1; ++frame) {
            test::playFrame(executor, clock, 16ms);
            frames.push_back(drawn());
        }
        ASSERT_EQ(chevron->turn(), 1);
        down = drawn();
        const test::TurnSeen seen = test::turnSeen(right, down, frames);
        if (reduce) {
            EXPECT_EQ(seen.between, 0) << "nothing turns";
            EXPECT_TRUE(seen.bothEnds) << "the two ends cross-fade";
        } else {
            EXPECT_GT(seen.between, 0) << "it turns";
        }
        chevron->setUnfolded(false);
        for (int frame = 0; frame < 40 && chevron->turn() > 0; ++frame) test::playFrame(executor, clock, 16ms);
        EXPECT_EQ(chevron->turn(), 0);
        EXPECT_EQ(drawn(), right);
    }
}

} // namespace
} // namespace kestrove
