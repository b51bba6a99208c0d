#include "KestroveKit/Design/StepRiffle.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrove {
namespace {

// Marks each riffle with what the tile showed, so tests can tell which pair it was given.
Character lowerOfShown(const Character& shown, const Character&)
{
    return Character(shown.isBlank() ? "_" : "r" + shown.text);
}

TEST(StepRiffleTest, EachLetterRifflesThenLandsLeftToRight)
{
    const StepRiffle riffle(characters("GO"), characters("RUN"), lowerOfShown, 10);
    EXPECT_EQ(joined(riffle.begins), "GO ");
    const double s = 0.02;
    const std::vector<StepRiffle::Flip> expected{
        {10, 0, "rG", false},
        {10 + s, 1, "rO", false},
        {10 + 2 * s, 2, "_", false},
        {10.08, 0, "R", true},
        {10.08 + s, 1, "U", true},
        {10.08 + 2 * s, 2, "N", true},
    };
    ASSERT_EQ(riffle.flips.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(riffle.flips[i].at, expected[i].at, tolerance);
        EXPECT_EQ(riffle.flips[i].index, expected[i].index);
        EXPECT_EQ(riffle.flips[i].character, expected[i].character);
        EXPECT_EQ(riffle.flips[i].lands, expected[i].lands);
    }
    EXPECT_NEAR(riffle.duration(), 10.08 + 2 * s + 0.08, tolerance);
}

TEST(StepRiffleTest, BlanksAndUnchangedTiles)
{
    // Tile 0 keeps its letter but still riffles; tile 1 goes blank in one landing flip;
    // tile 2 is blank over blank and does not move; shown text past the word is dropped.
    const StepRiffle riffle(characters("AB XYZ"), characters("A  "), lowerOfShown, 0);
    EXPECT_EQ(joined(riffle.begins), "AB ");
    ASSERT_EQ(riffle.flips.size(), 3u);
    EXPECT_EQ(riffle.flips[0], (StepRiffle::Flip{0, 0, "rA", false}));
    EXPECT_EQ(riffle.flips[1].index, 1u);
    EXPECT_EQ(riffle.flips[1].character, Character(" "));
    EXPECT_TRUE(riffle.flips[1].lands);
    EXPECT_EQ(riffle.flips[2], (StepRiffle::Flip{0.08, 0, "A", true}));
}

TEST(StepRiffleTest, EmptyAndOneLetterWords)
{
    const StepRiffle empty(characters("ABC"), {}, lowerOfShown, 3);
    EXPECT_TRUE(empty.begins.empty());
    EXPECT_TRUE(empty.flips.empty());
    EXPECT_EQ(empty.duration(), 0);

    const StepRiffle one({}, characters("Z"), lowerOfShown, 2);
    ASSERT_EQ(one.flips.size(), 2u);
    EXPECT_EQ(one.flips[0].at, 2);
    EXPECT_EQ(one.flips[1].at, 2.08);
}

TEST(StepRiffleTest, FlipsAtTheSameTimeComeInTileOrder)
{
    // With five tiles 0.02 apart, tile 0 lands at 0.08 just as tile 4 starts its riffle.
    const StepRiffle riffle({}, characters("ABCDE"), lowerOfShown, 0);
    std::vector<std::size_t> at008;
    for (const StepRiffle::Flip& flip : riffle.flips) {
        if (flip.at == 0.08)
            at008.push_back(flip.index);
    }
    EXPECT_EQ(at008, (std::vector<std::size_t>{0, 4}));
    for (std::size_t i = 1; i < riffle.flips.size(); ++i)
        EXPECT_LE(riffle.flips[i - 1].at, riffle.flips[i].at);
}

TEST(StepRiffleTest, StaggerKeepsTheRiffleInsideTheWindow)
{
    struct Case {
        std::size_t count;
        double stagger;
    };
    const Case cases[] = {{0, 0.02}, {1, 0.02}, {2, 0.02}, {7, 0.02}, {8, 0.12000000000000002 / 7}, {25, 0.12000000000000002 / 24}};
    for (const Case& c : cases)
        EXPECT_NEAR(StepRiffle::stagger(c.count), c.stagger, tolerance) << c.count;

    // However long the word, a riffle started at the latest jitter is over by the window.
    for (const std::size_t n : {1u, 5u, 8u, 30u}) {
        const StepRiffle riffle({}, std::vector<Character>(n, Character("K")), lowerOfShown, StepRiffle::startJitter.upperBound);
        EXPECT_LE(riffle.duration(), StepRiffle::window + tolerance) << n;
    }
}

TEST(StepRiffleTest, PickNeverRepeatsEitherCharacter)
{
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const Character letter = StepRiffle::pick("B", "K");
        EXPECT_NE(letter, Character("B"));
        EXPECT_NE(letter, Character("K"));
        seen.insert(letter.text);
    }
    for (const std::string& letter : seen)
        EXPECT_NE(joined(StepRiffle::alphabet()).find(letter), std::string::npos);
    EXPECT_GT(seen.size(), 10u);

    // The draw chooses among the alphabet less the two characters, in alphabet order.
    std::vector<std::size_t> asked;
    const auto first = [&](std::size_t count) { asked.push_back(count); return std::size_t{0}; };
    const auto last = [&](std::size_t count) { asked.push_back(count); return count - 1; };
    EXPECT_EQ(StepRiffle::pick("A", "B", first), Character("C"));
    EXPECT_EQ(StepRiffle::pick("Y", "W", last), Character("V"));
    EXPECT_EQ(StepRiffle::pick("7", " ", first), Character("A"));
    EXPECT_EQ(asked, (std::vector<std::size_t>{20, 20, 22}));
}

} // namespace
} // namespace kestrove
