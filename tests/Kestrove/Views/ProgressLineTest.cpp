/*
 * Checks the progress bar's fill width, its spoken sentence and the motion of its fill. The first
 * test calls the width function directly, then reads a widget before and after new input is
 * applied. The second steps the motion by hand and samples the share on show, so no result depends
 * on a clock.
 */
#include "Kestrove/Views/ProgressLine.h"

#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

TEST(ProgressLine, FillsTheShareDoneAndReadsAsOneSentence)
{
    struct Case {
        double done;
        std::int64_t total;
        double width;
        double fill;
    };
    const std::vector<Case> cases{{3, 4, 200, 150}, {0, 4, 200, 0}, {4, 4, 200, 200},
                                  // No total: only the track; more done than total is not clamped.
                                  {3, 0, 200, 0},   {5, 4, 200, 250}};
    // 3 of 4 over a width of 200 gives 150, and a total of 0 gives 0 instead of a division by
    // zero.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(app::progressFillWidth(c.done, c.total, c.width), c.fill) << c.done << "/" << c.total;

    app::ProgressLine line({3, 5, Tokens::Palette::accent, "steps"});
    EXPECT_EQ(line.accessibleName(), "3 of 5 steps done");
    EXPECT_EQ(line.height(), app::ProgressLine::barHeight);
    line.apply({4, 5, Tokens::Palette::accent, "steps"});
    EXPECT_EQ(line.accessibleName(), "4 of 5 steps done");
    EXPECT_EQ(line.input().done, 4);
}

TEST(ProgressLine, TheFillGlidesToTheNewShareOnTheListCurveAndReduceMotionLeavesTheGlideOut)
{
    struct Case {
        std::int64_t fromDone, fromTotal, toDone, toTotal;
    };
    // With the total changed too the fill goes straight from one share to the other.
    for (const Case c : {Case{1, 4, 3, 4}, Case{1, 4, 3, 8}, Case{3, 4, 3, 6}, Case{2, 4, 3, 6}}) {
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.fromDone << "/" << c.fromTotal << " to " << c.toDone << "/"
                                              << c.toTotal << (reduce ? " reduced" : ""));
            // Made before the line and destroyed after it, since locals go in reverse order.
            const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
            const double from = double(c.fromDone) / double(c.fromTotal), to = double(c.toDone) / double(c.toTotal);
            app::ProgressLine line({c.fromDone, c.fromTotal, Tokens::Palette::accent, "steps"});
            line.apply({c.toDone, c.toTotal, Tokens::Palette::accent, "steps"});
            // 2/4 to 3/6 changes both numbers but not the share, 0.5, so no motion may run.
            const bool moves = !reduce && from != to;
            EXPECT_EQ(test::runningDurations(line), moves ? std::vector<int>{260} : std::vector<int>{});
            // The first entry is the expected start, not a reading. Without motion it is already
            // the end, so the bounds and the order check below force each later sample to equal
            // it.
            std::vector<double> shown{moves ? from : to};
            for (const double at : {0.25, 0.5, 0.75}) {
                test::stepMotions(line, at);
                shown.push_back(line.shownShare());
            }
            test::stepMotions(line, 1);
            shown.push_back(line.shownShare());
            EXPECT_DOUBLE_EQ(shown.back(), to);
            for (std::size_t index = 1; index < shown.size(); ++index) {
                EXPECT_GE(shown[index], std::min(from, to)) << "frame " << index;
                EXPECT_LE(shown[index], std::max(from, to)) << "frame " << index;
                EXPECT_TRUE(from <= to ? shown[index] >= shown[index - 1] : shown[index] <= shown[index - 1]);
            }
            // Entry 2 is the sample at 0.5. Strictly between the ends, it tells a glide from a
            // jump.
            if (moves) {
                EXPECT_GT(shown[2], std::min(from, to));
                EXPECT_LT(shown[2], std::max(from, to));
            }
        }
    }
}

} // namespace
} // namespace kestrove::test
