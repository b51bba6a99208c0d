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
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(app::progressFillWidth(c.done, c.total, c.width), c.fill) << c.done << "/" << c.total;

    app::ProgressLine line({3, 5, Tokens::Palette::accent, "steps"});
    EXPECT_EQ(line.accessibleName(), "3 of 5 steps done");
    EXPECT_EQ(line.height(), app::ProgressLine::barHeight);
    line.apply({4, 5, Tokens::Palette::accent, "steps"});
    EXPECT_EQ(line.accessibleName(), "4 of 5 steps done");
    EXPECT_EQ(line.input().done, 4);
}

TEST(ProgressLine, TheFillGlidesOnTheListCurveAndReduceMotionLeavesTheGlideOut)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        app::ProgressLine line({1, 4, Tokens::Palette::accent, "steps"});
        line.apply({3, 4, Tokens::Palette::accent, "steps"});
        EXPECT_EQ(test::runningDurations(line), reduce ? std::vector<int>{} : std::vector<int>{260});
        test::stepMotions(line, 0.5);
        if (!reduce) {
            EXPECT_GT(line.shownDone(), 1);
            EXPECT_LT(line.shownDone(), 3);
        }
        test::stepMotions(line, 1);
        EXPECT_EQ(line.shownDone(), 3);
    }
}

} // namespace
} // namespace kestrove::test
