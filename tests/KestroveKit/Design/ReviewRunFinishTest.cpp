/*
 * Checks the end-of-run animation in three layers. A board turns three counts into rows of
 * character tiles; the finish computes from that board, as a pure function of seconds, when each
 * tile riffles and lands and how far the board, statement and way on have come; the finish run
 * holds the state that decides whether a playing starts, how long it has lasted and when it stops.
 * The expected times are literal seconds, so a changed delay or tile order shows up as a numeric
 * difference.
 */
#include "KestroveKit/Design/ReviewRunBoard.h"
#include "KestroveKit/Design/ReviewRunFinish.h"
#include "KestroveKit/Design/ReviewRunFinishRun.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ReviewRun.h"
#include "Platform/Calendar.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestrove {
namespace {

// Joins the word tiles and number tiles of each row with a bar, so padding on either side of the
// boundary is visible in the expected text.
std::vector<std::string> rowTexts(const ReviewRunBoard& board)
{
    std::vector<std::string> texts;
    for (const auto& row : board.rows)
        texts.push_back(joined(row.word) + "|" + joined(row.number));
    return texts;
}

TEST(ReviewRunBoardTest, RowsOfWordsAndRightAlignedNumbers)
{
    struct Case {
        std::int64_t approved, sentBack, stillWaits;
        std::vector<std::string> rows;
    };
    // Words are padded on the right to 11 tiles, the length of STILL WAITS. Numbers are padded on
    // the left to the widest count in the board, with a minimum of two tiles, so 1234 makes the 0
    // below it three blanks and a digit. Negative counts become 0.
    const Case cases[] = {
        {3, 0, 12, {"APPROVED   | 3", "SENT BACK  | 0", "STILL WAITS|12"}},
        {1234, 0, 5, {"APPROVED   |1234", "SENT BACK  |   0", "STILL WAITS|   5"}},
        {-2, -7, 0, {"APPROVED   | 0", "SENT BACK  | 0", "STILL WAITS| 0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowTexts(ReviewRunBoard(c.approved, c.sentBack, c.stillWaits)), c.rows);

    const ReviewRunBoard board(-2, 4, 0);
    EXPECT_EQ(board.rows[0].label, "Approved");
    EXPECT_EQ(board.rows[0].count, 0);
    EXPECT_EQ(board.rows[2].label, "Still waits");
    EXPECT_EQ(joined(board.rows[1].cells()), "SENT BACK   4");
}

TEST(ReviewRunBoardTest, WidthAndTileSize)
{
    const ReviewRunBoard two(3, 0, 12);
    const ReviewRunBoard four(1234, 0, 5);
    const ReviewRunBoard::TileSize size{20, 2, 16, 24};
    // Insets, spacing, 11 word tiles with 10 gaps, then the number's tiles and gaps.
    EXPECT_EQ(two.width(size), 48 + 16 + (11 * 20 + 10 * 2) + (2 * 20 + 2));
    // With four digits the sum is 48 + 16 + 240 + 86 = 390, against 346 for two digits. The 48 is
    // the 24 inset on both sides.
    EXPECT_EQ(four.width(size), 48 + 16 + 240 + (4 * 20 + 3 * 2));
    // A default board is as wide as one with two digits, because the number column has a minimum
    // of two tiles.
    EXPECT_EQ(ReviewRunBoard().width(size), two.width(size));

    // Sizes run from large to small and the result is the index of the first that fits. A width
    // equal to the board's counts as fitting, so 346 takes index 1 for two digits, while four
    // digits need 390 and move on to index 2. When nothing fits the last index is returned, and an
    // empty list gives 0.
    const std::vector<ReviewRunBoard::TileSize> sizes{{40, 4, 24, 32}, size, {10, 1, 8, 8}};
    EXPECT_EQ(two.tileSize(sizes, 1000), 0u);
    EXPECT_EQ(two.tileSize(sizes, two.width(size)), 1u);
    EXPECT_EQ(four.tileSize(sizes, two.width(size)), 2u);
    EXPECT_EQ(four.tileSize(sizes, 10), 2u);
    EXPECT_EQ(four.tileSize({}, 10), 0u);
}

class ReviewRunFinishTest : public ::testing::Test {
protected:
    // The board has 13 columns, 11 for the word and 2 for the number. The second argument is the
    // number of words in the statement, which sets how long the closing part lasts.
    const ReviewRunFinish finish{ReviewRunBoard(3, 0, 12), 3};
};

TEST_F(ReviewRunFinishTest, CellsStartRowByRowSkippingBlanks)
{
    struct Case {
        std::size_t row, column;
        std::optional<double> start;
        std::string riffle;
    };
    // Rows start 0.08 apart from 0.42, and each tile that isn't blank starts 0.024 after the one
    // before it in its row. Blanks take no slot: the 1 in row 2, column 11 follows ten letters, so
    // it starts at 0.58 + 10 × 0.024 = 0.82. A word tile's riffle is the run of letters that ends
    // just before its own.
    const Case cases[] = {
        {0, 0, 0.42, "YZ"},     // A: the two letters before it
        {0, 1, 0.444, "LMNO"},  // P, four letters before it
        {0, 7, 0.588, "ZABC"},  // D, wrapping round the alphabet
        {0, 8, std::nullopt, ""},
        {0, 11, std::nullopt, ""},
        {0, 12, 0.612, "RU"},   // the digit 3, after eight letters of the word
        {1, 0, 0.5, "OPQR"},    // S
        {1, 5, 0.596, "ZA"},    // B, after the blank that took no time
        {2, 0, 0.58, "PQR"},
        {2, 11, 0.82, "ADGK"},  // the digit 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        const auto start = finish.cellStart(c.row, c.column);
        ASSERT_EQ(start.has_value(), c.start.has_value());
        EXPECT_EQ(joined(finish.cellRiffle(c.row, c.column)), c.riffle);
        if (start) {
            EXPECT_NEAR(*start, *c.start, tolerance);
            // Each riffle letter holds for 0.1, so the end is where the tile first shows its own
            // character, before the landing movement.
            EXPECT_NEAR(*finish.cellEnd(c.row, c.column), *start + 0.1 * static_cast<double>(c.riffle.size()), tolerance);
        } else {
            EXPECT_EQ(finish.cellEnd(c.row, c.column), std::nullopt);
        }
    }
    // The blank that pads the 3 still counts as a number cell, since the test goes by column.
    // Columns 11 and 12 belong to the number, and positions past the last column or row give
    // false.
    EXPECT_TRUE(finish.isNumberCell(0, 11));
    EXPECT_TRUE(finish.isNumberCell(2, 12));
    EXPECT_FALSE(finish.isNumberCell(2, 10));
    EXPECT_FALSE(finish.isNumberCell(2, 13));
    EXPECT_FALSE(finish.isNumberCell(3, 0));
}

TEST_F(ReviewRunFinishTest, NumberCellsNeverRiffleThroughDigits)
{
    // Seven digits widen the number column to columns 11 through 17, which the loop covers.
    // Padding blanks in the shorter rows have an empty riffle and add no checks.
    const ReviewRunFinish wide(ReviewRunBoard(9876543, 120, 7), 1);
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 11; column < 18; ++column)
            for (const Character& letter : wide.cellRiffle(row, column))
                EXPECT_FALSE(letter.isNumber()) << row << "," << column;
}

TEST_F(ReviewRunFinishTest, CascadeEndsWithTheLastLanding)
{
    // The last cell to finish its riffle is the 1 of 12 in the third row: 0.82 + 4 × 0.1.
    EXPECT_NEAR(finish.cascadeEnds(), 1.22 + 0.24, tolerance);
    // The last of three words starts 2 × 0.045 = 0.09 after the cascade and takes 0.22 to arrive.
    EXPECT_NEAR(finish.end(), 0.09 + 1.46 + 0.22, tolerance);
    // Without tiles there is still the first start plus a landing, 0.42 + 0.24. The tolerance is
    // smaller than the gap between neighbouring doubles here, so the sum has to match to the last
    // bit.
    EXPECT_NEAR(ReviewRunFinish().cascadeEnds(), 0.6599999999999999, 1e-16);

    // A statement of 0 words is treated as one word, which keeps the offset of the last word from
    // going negative.
    const ReviewRunFinish oneWord(ReviewRunBoard(3, 0, 12), 0);
    EXPECT_EQ(oneWord.statementWords(), 1);
    EXPECT_NEAR(oneWord.end(), oneWord.cascadeEnds() + 0.22, tolerance);
}

TEST_F(ReviewRunFinishTest, ACellShowsBlankThenItsRiffleThenItself)
{
    struct Case {
        double time;
        const char* shown;
        bool passing;
    };
    // Intervals include their start and exclude their end. For the A, Y holds from 0.42, Z from
    // 0.52, and the letter itself from 0.62, when passing turns false although the landing is
    // still under way.
    const Case cases[] = {
        {0, " ", false}, {0.4199, " ", false}, {0.42, "Y", true}, {0.5199, "Y", true},
        {0.52, "Z", true}, {0.62, "A", false}, {1.0, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(finish.cell(0, 0, c.time), Character(c.shown));
        EXPECT_EQ(finish.isPassing(0, 0, c.time), c.passing);
        // The frame must agree with the single-cell queries at the same time, since both describe
        // the same tile.
        const auto frame = finish.frame(c.time);
        EXPECT_EQ(frame.cells[0][0], Character(c.shown));
        EXPECT_EQ(frame.passing[0][0], c.passing);
        EXPECT_EQ(frame.cells[0][9], Character(" "));
        EXPECT_FALSE(frame.passing[0][9]);
    }
}

TEST_F(ReviewRunFinishTest, BoardUnfoldsInTwoSteps)
{
    const auto& gentle = Tokens::Motion::easeOutGentle;
    struct Case {
        double time;
        double board;
    };
    // Each half takes 0.12 and eases on its own, from 0.18 to 0.3 and from 0.3 to 0.42. At 0.24
    // the first half is midway, giving about 0.5 × 0.934 = 0.467. The board is fully open just as
    // the first tile starts.
    const Case cases[] = {
        {0, 0}, {0.18, 0}, {0.24, 0.5 * gentle.value(0.5)}, {0.3, 0.5},
        {0.36, 0.5 + 0.5 * gentle.value(0.5)}, {0.42, 1}, {1.2, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(finish.frame(c.time).board, c.board, tolerance) << c.time;
}

TEST_F(ReviewRunFinishTest, StatementAndWayOnCloseTheFinish)
{
    const double cascade = finish.cascadeEnds();
    const auto atCascade = finish.frame(cascade);
    EXPECT_EQ(atCascade.statement, 0);
    EXPECT_EQ(atCascade.wayOn, 0);
    EXPECT_NEAR(finish.frame(cascade + 0.11).statement, Tokens::Motion::easeOutStrong.value(0.5), tolerance);

    EXPECT_NEAR(finish.wordStart(2), cascade + 0.09, tolerance);
    // A negative word index is treated as the first word.
    EXPECT_EQ(finish.wordStart(-3), cascade);
    EXPECT_EQ(finish.wordProgress(1, cascade + 0.045), 0);
    EXPECT_NEAR(finish.wordProgress(1, cascade + 0.045 + 0.11), Tokens::Motion::easeOutStrong.value(0.5), tolerance);

    // Just before the end the values must already be close to 1, so the exact 1 at the end causes
    // no visible jump.
    const auto nearly = finish.frame(finish.end() - 1e-6);
    EXPECT_GT(nearly.wayOn, 0.99);
    EXPECT_GT(nearly.statement, 0.99);

    const auto last = finish.frame(finish.end());
    EXPECT_EQ(last.board, 1);
    EXPECT_EQ(last.statement, 1);
    EXPECT_EQ(last.wayOn, 1);
    // Index 7 lies past the three words, and unclamped it would start 0.315 after the cascade,
    // later than the end at 0.31. It must still read 1 once the finish is over.
    EXPECT_EQ(finish.wordProgress(7, finish.end()), 1);
    ASSERT_EQ(last.cells.size(), 3u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(last.cells[row], finish.board().rows[row].cells());
        EXPECT_EQ(last.passing[row], std::vector<bool>(13, false));
    }
    EXPECT_EQ(finish.frame(finish.end() + 4), last);
}

TEST_F(ReviewRunFinishTest, WordCellsOutsideTheAlphabetShowAtTheirStart)
{
    ReviewRunBoard board(1, 2, 3);
    // Neither character has letters before it to run through, so the riffle is empty and the tile
    // changes from blank to its character at its start. It still takes its slot, so the next tile
    // starts 0.024 later.
    board.rows[0].word[0] = "\u00C9";
    board.rows[0].word[1] = "?";
    const ReviewRunFinish odd(board, 1);
    EXPECT_TRUE(odd.cellRiffle(0, 0).empty());
    EXPECT_NEAR(*odd.cellStart(0, 0), 0.42, tolerance);
    EXPECT_EQ(odd.cell(0, 0, 0.41), Character(" "));
    EXPECT_EQ(odd.cell(0, 0, 0.42), Character("\u00C9"));
    EXPECT_FALSE(odd.isPassing(0, 0, 0.42));
    EXPECT_NEAR(*odd.cellStart(0, 1), 0.444, tolerance);
}

TEST(ReviewRunFinishStatementTest, LargestSizeAtWhichEveryTextFits)
{
    // Makes width a plain product, so the limits can be worked out by hand: the 15 characters of
    // the longer text need 390 at size 52 and 300 at size 40. One unit less moves to the next
    // size. The smallest, 30, is used even when it doesn't fit, and no texts at all give the
    // largest.
    const auto measure = [](std::string_view text, double size) { return static_cast<double>(text.size()) * size * 0.5; };
    const std::vector<std::string> texts{"Done for today.", "Nice work"};
    EXPECT_EQ(ReviewRunFinish::statementSize(texts, measure, 390), 52);
    EXPECT_EQ(ReviewRunFinish::statementSize(texts, measure, 389), 40);
    EXPECT_EQ(ReviewRunFinish::statementSize(texts, measure, 300), 40);
    EXPECT_EQ(ReviewRunFinish::statementSize(texts, measure, 299), 30);
    EXPECT_EQ(ReviewRunFinish::statementSize(texts, measure, 5), 30);
    EXPECT_EQ(ReviewRunFinish::statementSize({}, measure, 0), 52);
}

class ReviewRunFinishRunTest : public ::testing::Test {
protected:
    static ReviewRun runOf(std::size_t count)
    {
        std::vector<ReviewRun::Item> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back({"review-" + std::to_string(i), InboxKind::review});
        return ReviewRun(items);
    }

    // One approval and one skip reach the end of the run with a decision made, the least that lets
    // the finish play.
    static ReviewRun finishedRun()
    {
        ReviewRun run = runOf(2);
        run.decide(ReviewRun::Verdict::approved);
        run.skip();
        return run;
    }

    const platform::Instant now = platform::Calendar::utc().instant(2026, 3, 2, 17);
    ReviewRunFinishRun finish;
};

TEST_F(ReviewRunFinishRunTest, PlaysOnlyOnceARunEndsWithADecision)
{
    ReviewRun skippedOnly = runOf(2);
    skippedOnly.skip();
    skippedOnly.skip();
    ReviewRun unfinished = runOf(2);
    unfinished.decide(ReviewRun::Verdict::sentBack);

    EXPECT_FALSE(finish.start(skippedOnly, now, true, 4));
    EXPECT_FALSE(finish.start(unfinished, now, true, 4));
    EXPECT_FALSE(finish.start(ReviewRun(), now, true, 4));
    // A refused start leaves no trace, so the same object can still play for a later run.
    EXPECT_EQ(finish, ReviewRunFinishRun());

    EXPECT_TRUE(finish.start(finishedRun(), now, true, 4));
    EXPECT_TRUE(finish.isPlaying());
    EXPECT_TRUE(finish.hasPlayed());
    EXPECT_EQ(finish.startedAt(), now);
    EXPECT_EQ(finish.stillWaits(), 4);

    // A second start is refused and must not overwrite the instant or count of the first.
    EXPECT_FALSE(finish.start(finishedRun(), now + std::chrono::seconds(5), true, 1));
    EXPECT_EQ(finish.startedAt(), now);
    EXPECT_EQ(finish.stillWaits(), 4);
}

TEST_F(ReviewRunFinishRunTest, WithoutMotionItCountsAsPlayed)
{
    // With motion off nothing plays, but the run is marked as played, so a later start with motion
    // on is refused as well until reset.
    EXPECT_FALSE(finish.start(finishedRun(), now, false, 4));
    EXPECT_TRUE(finish.hasPlayed());
    EXPECT_FALSE(finish.isPlaying());
    EXPECT_EQ(finish.stillWaits(), std::nullopt);
    EXPECT_FALSE(finish.start(finishedRun(), now, true, 4));

    finish.reset();
    EXPECT_TRUE(finish.start(finishedRun(), now, true, 2));
}

TEST_F(ReviewRunFinishRunTest, ElapsedNeverRunsBackwards)
{
    EXPECT_EQ(finish.elapsed(now), std::nullopt);
    finish.start(finishedRun(), now, true, 0);
    // An instant before the start gives 0 instead of a negative time.
    EXPECT_EQ(finish.elapsed(now - std::chrono::seconds(1)), 0);
    EXPECT_NEAR(*finish.elapsed(now + std::chrono::milliseconds(1500)), 1.5, tolerance);
}

TEST_F(ReviewRunFinishRunTest, StoppingEndsOnlyTheRightPlaying)
{
    EXPECT_FALSE(finish.stop());
    finish.start(finishedRun(), now, true, 3);

    // A stop that names an instant works only if it equals the start of the current playing, so a
    // late stop meant for an earlier playing can't end a newer one. An explicit nullopt matches
    // nothing, unlike a call without an argument, which ends whatever is playing.
    EXPECT_FALSE(finish.stop(now - std::chrono::seconds(2)));
    EXPECT_FALSE(finish.stop(std::nullopt));
    EXPECT_TRUE(finish.isPlaying());
    EXPECT_TRUE(finish.stop(now));
    EXPECT_FALSE(finish.isPlaying());
    EXPECT_TRUE(finish.hasPlayed());

    finish.reset();
    finish.start(finishedRun(), now, true, 3);
    EXPECT_TRUE(finish.stop());
    EXPECT_FALSE(finish.stop());

    finish.reset();
    finish.start(finishedRun(), now, true, 3);
    // Clearing ends the playing but keeps the played mark, while reset returns to the default
    // state and allows another start.
    finish.clear();
    EXPECT_FALSE(finish.isPlaying());
    EXPECT_TRUE(finish.hasPlayed());
    finish.reset();
    EXPECT_EQ(finish, ReviewRunFinishRun());
}

} // namespace
} // namespace kestrove
