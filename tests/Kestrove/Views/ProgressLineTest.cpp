#include "Kestrove/Views/ProgressLine.h"

#include "KestroveKit/Design/Tokens.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kestrove::test
