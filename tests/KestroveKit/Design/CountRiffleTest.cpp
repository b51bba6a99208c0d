/*
 * Checks the animation in which the digits of a row of counts run through letters before they
 * settle. A count becomes digit groups and then tiles, flips turns the tiles into a time-ordered
 * list of character changes, and frame replays that list up to a given time. The timing has no
 * random part, so exact letters and times can be written down. Width and tile size are layout sums
 * over the same tiles.
 */
#include "KestroveKit/Design/CountRiffle.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

using CountRiffle::Count;
using CountRiffle::Flip;


std::vector<std::string> groupTexts(std::int64_t value)
{
    std::vector<std::string> texts;
    for (const auto& group : CountRiffle::groups(value))
        texts.push_back(joined(group));
    return texts;
}

// Keeps the order of the input, which is sorted by time, so the last entry for a digit tile is the
// one that lands.
std::vector<Flip> flipsOf(const std::vector<Flip>& flips, std::size_t count, std::size_t tile)
{
    std::vector<Flip> found;
    for (const Flip& flip : flips)
        if (flip.count == count && flip.tile == tile)
            found.push_back(flip);
    return found;
}

TEST(CountRiffleTest, DigitGroupsAndTiles)
{
    EXPECT_EQ(groupTexts(0), (std::vector<std::string>{"0"}));
    // A negative value is shown as 0, not as its absolute value.
    EXPECT_EQ(groupTexts(-45), (std::vector<std::string>{"0"}));
    EXPECT_EQ(groupTexts(999), (std::vector<std::string>{"999"}));
    EXPECT_EQ(groupTexts(1000), (std::vector<std::string>{"1", "000"}));
    EXPECT_EQ(groupTexts(1234567), (std::vector<std::string>{"1", "234", "567"}));
    EXPECT_EQ(joined(CountRiffle::tiles({"+", 1234})), "+1234");
    // The sign is a text of its own, so it stays in front even though -3 itself is shown as 0.
    EXPECT_EQ(joined(CountRiffle::tiles({"\u2212", -3})), "\u22120");
    EXPECT_EQ(joined(CountRiffle::tiles({std::nullopt, 70})), "70");
}

TEST(CountRiffleTest, DigitTilesRiffleThroughPositionLetters)
{
    const std::vector<Count> row{{std::nullopt, 12}, {"+", 5}};
    const std::vector<Flip> flips = CountRiffle::flips(row, 2);

    struct Case {
        std::size_t count, tile;
        double start;
        std::string letters;
        std::string lands;
    };
    const Case cases[] = {
        {0, 0, 2, "ADG", "1"},         // j = 0
        {0, 1, 2.024, "FJM", "2"},     // j = 5
        {1, 1, 2.104, "NRU", "5"},     // j = 7 + 5 = 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const auto tile = flipsOf(flips, c.count, c.tile);
        ASSERT_EQ(tile.size(), 4u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(tile[k].at, c.start + 0.1 * static_cast<double>(k), tolerance);
            EXPECT_EQ(tile[k].character, Character(c.letters.substr(k, 1)));
            EXPECT_FALSE(tile[k].lands);
        }
        // The digit lands three steps of 0.1 after the start; the long literal is what 3 × 0.1
        // gives in double arithmetic.
        EXPECT_NEAR(tile[3].at, c.start + 0.30000000000000004, tolerance);
        EXPECT_EQ(tile[3].character, Character(c.lands));
        EXPECT_TRUE(tile[3].lands);
    }

    // The sign lands at its start without a riffle.
    const auto sign = flipsOf(flips, 1, 0);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0], (Flip{2.08, 1, 0, "+", true}));

    // Sorted by time, then count, then tile; the same row always riffles the same way.
    for (std::size_t i = 1; i < flips.size(); ++i)
        EXPECT_LE(flips[i - 1].at, flips[i].at);
    EXPECT_EQ(flips, CountRiffle::flips(row, 2));
}

TEST(CountRiffleTest, FramesShowTheLatestStartedFlip)
{
    const std::vector<Count> one{{std::nullopt, 7}};
    // The digit lands at 0.3 and its last flip takes 0.24, together 0.54. The second argument does
    // not change the length.
    EXPECT_NEAR(CountRiffle::duration(one, 0), 0.54, tolerance);
    EXPECT_NEAR(CountRiffle::duration(one, 5), 0.54, tolerance);

    struct Case {
        double time;
        std::optional<std::string> shown;
    };
    // A character takes over exactly at its own time: 0.0999 still shows A, and 0.1 shows D. From
    // 0.54 on there is no frame, which tells the caller that the animation is over.
    const Case cases[] = {
        {-0.1, " "},
        {0, "A"},
        {0.0999, "A"},
        {0.1, "D"},
        {0.2, "G"},
        {0.30000000000000004, "7"},
        {0.5399, "7"},
        {0.54, std::nullopt},
        {3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const auto frame = CountRiffle::frame(one, c.time);
        ASSERT_EQ(frame.has_value(), c.shown.has_value());
        if (frame) {
            ASSERT_EQ(frame->size(), 1u);
            EXPECT_EQ(joined((*frame)[0]), *c.shown);
        }
    }

    // A later tile is still blank while the first riffles.
    const auto two = CountRiffle::frame({{"+", 40}}, 0.03);
    ASSERT_TRUE(two);
    // At 0.03 the sign has landed, the second tile has shown F since 0.024, and the third does not
    // start until 0.048.
    EXPECT_EQ(joined((*two)[0]), "+F ");
}

TEST(CountRiffleTest, EmptyRow)
{
    EXPECT_NEAR(CountRiffle::duration({}, 1), 0.24, tolerance);
    // A running animation with no counts gives an empty frame, which is different from the nullopt
    // that marks its end at 0.24.
    EXPECT_EQ(CountRiffle::frame({}, 0.2), std::vector<std::vector<Character>>{});
    EXPECT_EQ(CountRiffle::frame({}, 0.24), std::nullopt);
    EXPECT_EQ(CountRiffle::width({}, 32, 3, 6), 0);
}

TEST(CountRiffleTest, WidthAndTileSize)
{
    const std::vector<Count> plus{{"+", 1234}};
    // Five tiles of 32 make 160, four gaps of 3 make 12, and the break between the groups 1 and
    // 234 adds 6, for 178 in all.
    EXPECT_EQ(CountRiffle::width(plus, 32, 3, 6), 178);

    // +12 (3 tiles, 1 group), −3 (2 tiles), 4 (1 tile), 28 points between counts.
    const std::vector<Count> row{{"+", 12}, {"\u2212", 3}, {std::nullopt, 4}};
    // The counts take 102, 67 and 32 points, and the two spaces between them 56, which makes 257.
    EXPECT_EQ(CountRiffle::width(row, 32, 3, 6), (2 * 3 + 3 * 32) + (1 * 3 + 2 * 32) + 32 + 2 * 28.0);

    const std::vector<CountRiffle::TileSize> sizes(CountRiffle::tileSizes.begin(), CountRiffle::tileSizes.end());
    // The result is an index into the sizes. A row that fits exactly keeps index 0, and a tenth of
    // a point less moves on to the next size. When even the smallest choice is too wide, an index
    // still comes back, and an empty list gives 0, which must not be used to read from that list.
    EXPECT_EQ(CountRiffle::tileSize(plus, sizes, 178), 0u);
    EXPECT_EQ(CountRiffle::tileSize(plus, sizes, 177.9), 1u);
    EXPECT_EQ(CountRiffle::tileSize(plus, sizes, 1), 2u);
    EXPECT_EQ(CountRiffle::tileSize(plus, {}, 1000), 0u);
}

} // namespace
} // namespace kestrove
