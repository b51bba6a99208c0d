#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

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

// Where the chevron's ink lies in `image`, drawn over a plain ground.
QImage inkOf(const QImage& image)
{
    const QRgb ground = image.pixel(0, 0);
    QImage ink(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb at = image.pixel(x, y);
            const int off = std::max({std::abs(qRed(at) - qRed(ground)), std::abs(qGreen(at) - qGreen(ground)),
                                      std::abs(qBlue(at) - qBlue(ground))});
            ink.setPixel(x, y, qRgb(off, off, off));
        }
    return ink;
}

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
        const auto drawn = [chevron] { return inkOf(chevron->grab().toImage()); };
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
        // Ink drawn where neither end draws: the chevron caught at an angle between them.
        int between = 0;
        bool bothSeen = false;
        for (const QImage& frame : frames) {
            bool rightSeen = false, downSeen = false;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const int ink = qGray(frame.pixel(x, y));
                    const int ends = std::max(qGray(right.pixel(x, y)), qGray(down.pixel(x, y)));
                    if (ink > ends + 24) ++between;
                    if (ink > 24 && qGray(right.pixel(x, y)) > 96 && qGray(down.pixel(x, y)) < 8) rightSeen = true;
                    if (ink > 24 && qGray(down.pixel(x, y)) > 96 && qGray(right.pixel(x, y)) < 8) downSeen = true;
                }
            bothSeen = bothSeen || (rightSeen && downSeen);
        }
        if (reduce) {
            EXPECT_EQ(between, 0) << "nothing turns";
            EXPECT_TRUE(bothSeen) << "the two ends cross-fade";
        } else {
            EXPECT_GT(between, 0) << "it turns";
        }
        chevron->setUnfolded(false);
        for (int frame = 0; frame < 40 && chevron->turn() > 0; ++frame) test::playFrame(executor, clock, 16ms);
        EXPECT_EQ(chevron->turn(), 0);
        EXPECT_EQ(drawn(), right);
    }
}

} // namespace
} // namespace kestrove
