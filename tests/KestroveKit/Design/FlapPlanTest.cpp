#include "KestroveKit/Design/FlapPlan.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrove {
namespace {

TEST(FlapCellsTest, LaysTextOutInCells)
{
    struct Case {
        const char* text;
        std::optional<std::size_t> length;
        bool zeroPadding;
        std::string cells;
    };
    const Case cases[] = {
        {"7", 3, true, "007"},
        {"7A", 3, true, "7A "},
        {"7", 3, false, "7  "},
        {"", 2, true, "00"},
        {"", 2, false, "  "},
        {"platforms", 4, false, "PLAT"},
        {"ab", std::nullopt, false, "AB"},
        {"", std::nullopt, true, ""},
        {"straße", std::nullopt, false, "STRASSE"},
        {"٣", 3, true, "00٣"},  // any numeric character counts, not only ASCII digits
        {"½", 2, true, "0½"},
        {"-1", 3, true, "-1 "}, // a sign is not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(joined(FlapSequence::cells(c.text, c.length, c.zeroPadding)), c.cells);
    }
}

TEST(FlapCellsTest, OneCellHoldsOneUserPerceivedCharacter)
{
    // "e" with a combining acute, a flag, and a family emoji: three characters, several code points each.
    const auto cells = FlapSequence::cells("e\u0301\U0001F1EC\U0001F1E7\U0001F468\u200D\U0001F469\u200D\U0001F467", 4);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], Character("\u00C9")); // upper-cased, and canonically equal to the composed É
    EXPECT_EQ(cells[1].text, "\U0001F1EC\U0001F1E7");
    EXPECT_EQ(cells[3], Character(" "));
    EXPECT_EQ(std::hash<Character>{}(cells[0]), std::hash<Character>{}(Character("\u00C9")));
}

TEST(FlapSequenceTest, StaggerAndDurationShareTheWindow)
{
    struct Case {
        std::size_t count;
        double stagger;
        double duration;
    };
    const Case cases[] = {
        {0, 0, 0.288},
        {1, 0, 0.288},
        {2, 0.024, 0.312},
        {7, 0.024, 0.432},
        {8, 0.16000000000000003 / 7, 0.448},
        {40, 0.16000000000000003 / 39, 0.448},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_NEAR(FlapSequence::stagger(c.count), c.stagger, tolerance);
        EXPECT_NEAR(FlapSequence::duration(c.count), c.duration, tolerance);
    }
    EXPECT_NEAR(FlapSequence::stagger(8), 0.02285714285714286, 1e-17);
}

TEST(FlapSequenceTest, AlphabetLeavesOutLettersThatReadAsDigits)
{
    EXPECT_EQ(joined(FlapSequence::alphabet()), "ABCDEFGHJKLMNPRSTUVWXYZ0123456789");
}

TEST(FlapPlanTest, StepsOnlyForChangedCells)
{
    const FlapPlan same("Board", "board");
    EXPECT_TRUE(same.steps.empty());
    EXPECT_EQ(same.duration(), 0);

    const FlapPlan one("AB12", "AB19");
    ASSERT_EQ(one.steps.size(), 1u);
    EXPECT_EQ(one.steps[0], (FlapPlan::Step{3, "2", "9", 0}));
    EXPECT_EQ(one.duration(), 0.288);
    EXPECT_EQ(one.delay(3), 0.0);
    EXPECT_EQ(one.delay(0), std::nullopt);
    EXPECT_EQ(joined(one.cells), "AB19");
}

TEST(FlapPlanTest, StaggerRunsAlongChangedCellsOnly)
{
    // Changed cells 0, 2 and 4; the unchanged ones between them take no time.
    const FlapPlan plan("A1B2C", "X1Y2Z");
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_EQ(plan.steps[1].index, 2u);
    EXPECT_NEAR(plan.steps[1].delay, 0.024, tolerance);
    EXPECT_NEAR(plan.steps[2].delay, 0.048, tolerance);
    EXPECT_NEAR(plan.duration(), 0.048 + 0.288, tolerance);

    // Nine changed cells share what the window leaves after one flip.
    const FlapPlan wide("", "ABCDEFGHJ");
    ASSERT_EQ(wide.steps.size(), 9u);
    EXPECT_NEAR(wide.steps.back().delay, 0.16000000000000003, tolerance);
    EXPECT_NEAR(wide.duration(), 0.448, tolerance);
}

TEST(FlapPlanTest, LengthComesFromTheLongerTextBeforeUpperCasing)
{
    const FlapPlan plan("ab", "xyz");
    EXPECT_EQ(joined(plan.cells), "XYZ");
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_EQ(plan.steps[2].from, Character(" "));

    // "ß" counts as one character, then upper-cases to two and is cut back to the length.
    EXPECT_EQ(joined(FlapPlan("ß", "").cells), " ");
    EXPECT_EQ(FlapPlan("ß", "").steps[0].from, Character("S"));
}

TEST(FlapPlanTest, TimingAndPaddingAreTheCallers)
{
    const FlapPlan padded("5", "12", 4, true);
    EXPECT_EQ(joined(padded.cells), "0012");
    ASSERT_EQ(padded.steps.size(), 2u);
    EXPECT_EQ(padded.steps[0], (FlapPlan::Step{2, "0", "1", 0}));

    // A window shorter than the flip leaves no room for a stagger: every cell starts at once.
    const FlapPlan squeezed("AAA", "BBB", std::nullopt, false, {.flipDuration = 0.5, .largestStagger = 0.1, .window = 0.3});
    EXPECT_EQ(squeezed.flipDuration, 0.5);
    for (const FlapPlan::Step& step : squeezed.steps)
        EXPECT_EQ(step.delay, 0);
    EXPECT_EQ(squeezed.duration(), 0.5);

    const FlapPlan capped("AAA", "BBB", std::nullopt, false, {.flipDuration = 0.1, .largestStagger = 0.05, .window = 1});
    EXPECT_NEAR(capped.steps[2].delay, 0.1, tolerance);
    EXPECT_EQ(capped, FlapPlan("aaa", "bbb", 3, false, {.flipDuration = 0.1, .largestStagger = 0.05, .window = 1}));
}

} // namespace
} // namespace kestrove
