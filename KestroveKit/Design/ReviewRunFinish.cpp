/*
 * Works out when each filled cell of the board starts turning and which letters it passes through,
 * then answers for a given time what the end page shows. The constructor does the scheduling once;
 * the later calls only read it, so they can come in any order. What follows the cells hangs on
 * cascadeEnds_: the statement's words start there one after another, and the way on is timed
 * backwards from the end.
 */
#include "KestroveKit/Design/ReviewRunFinish.h"

#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Design/ValueHash.h"

#include <algorithm>
#include <cmath>

namespace kestrove {

const std::vector<Character>& ReviewRunFinish::wordAlphabet()
{
    static const std::vector<Character> letters = characters("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return letters;
}

const std::vector<Character>& ReviewRunFinish::numberAlphabet()
{
    // The riffle moves through these 23 letters in steps of 3, at most three times, so no letter
    // repeats within a cell.
    static const std::vector<Character> letters = characters("ABCDEFGHJKLMNPRSTUVWXYZ");
    return letters;
}

ReviewRunFinish::ReviewRunFinish(ReviewRunBoard board, std::int64_t statementWords)
    : board_(std::move(board)), statementWords_(std::max<std::int64_t>(statementWords, 1))
{
    // The parameter has been moved from, so the body reads board_.
    const std::vector<Character>& words = wordAlphabet();
    const std::vector<Character>& numbers = numberAlphabet();
    std::optional<double> lastEnd;
    for (std::size_t r = 0; r < board_.rows.size(); ++r) {
        const std::vector<Character> cells = board_.rows[r].cells();
        // Blank cells stay empty here, so column indexes match the board's.
        std::vector<std::optional<Tile>> row(cells.size());
        std::size_t turning = 0;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (cells[column].isBlank())
                continue;
            Tile tile;
            // Only filled cells count in the stagger, so blanks cause no pause. The third filled
            // cell of row 1 turns at 0.08 + 0.42 + 2 * 0.024 = 0.548.
            tile.turns = (static_cast<double>(r) * rowStagger + cascadeStart) + static_cast<double>(turning) * cellStagger;
            ++turning;
            const std::size_t length = (2 * r + 5 * column) % 3 + shortestRiffle;
            if (isNumberCell(r, column)) {
                // At row 0, column 12, g is 60 and the length 2, so the cell shows indexes 60 % 23
                // = 14 and 63 % 23 = 17, R then U, before its own character.
                const std::size_t g = 5 * column + 7 * r;
                for (std::size_t k = 0; k < length; ++k)
                    tile.riffle.push_back(numbers[(g + 3 * k) % numbers.size()]);
            } else if (const auto at = std::ranges::find(words, cells[column]); at != words.end()) {
                // The letters just before the cell's own, wrapping, so the last is its neighbour.
                const auto p = static_cast<std::size_t>(at - words.begin());
                // Adding the alphabet's size before subtracting keeps the unsigned index from
                // wrapping. For A, p is 0 and a length of 2 gives 24 and 25, Y then Z.
                for (std::size_t k = 0; k < length; ++k)
                    tile.riffle.push_back(words[(p + words.size() - length + k) % words.size()]);
            }
            // Uses the riffle's size, not the length: a word character outside the alphabet has no
            // riffle and shows itself as soon as it turns.
            const double ends = tile.turns + static_cast<double>(tile.riffle.size()) * riffleStep;
            // A later cell can end earlier, since neighbours start 0.024 s apart but riffle
            // lengths differ by whole steps of 0.1 s.
            lastEnd = lastEnd ? std::max(*lastEnd, ends) : ends;
            row[column] = std::move(tile);
        }
        tiles_.push_back(std::move(row));
    }
    cascadeEnds_ = lastEnd.value_or(cascadeStart) + flipDuration;
}

// With 5 words the last starts 4 * 0.045 = 0.18 s after the cascade and takes 0.22 s, so the end
// is 0.4 s after it.
double ReviewRunFinish::end() const noexcept
{
    return wordStagger * static_cast<double>(statementWords_ - 1) + cascadeEnds_ + wordDuration;
}

double ReviewRunFinish::wordStart(std::int64_t word) const noexcept
{
    return cascadeEnds_ + wordStagger * static_cast<double>(std::max<std::int64_t>(word, 0));
}

double ReviewRunFinish::wordProgress(std::int64_t word, double time) const noexcept
{
    if (time >= end())
        return 1;
    return Tokens::Motion::easeOutStrong.value((time - wordStart(word)) / wordDuration);
}

// The pointer leads into tiles_, so it holds only while this object lives unchanged.
const ReviewRunFinish::Tile* ReviewRunFinish::tile(std::size_t row, std::size_t column) const noexcept
{
    if (row >= tiles_.size() || column >= tiles_[row].size() || !tiles_[row][column])
        return nullptr;
    return &*tiles_[row][column];
}

Character ReviewRunFinish::ownCharacter(std::size_t row, std::size_t column) const
{
    if (row >= board_.rows.size())
        return Character(" ");
    const ReviewRunBoard::Row& line = board_.rows[row];
    if (column < line.word.size())
        return line.word[column];
    if (column - line.word.size() < line.number.size())
        return line.number[column - line.word.size()];
    return Character(" ");
}

std::optional<std::size_t> ReviewRunFinish::riffleIndex(const Tile& tile, double time) noexcept
{
    if (time < tile.turns)
        return std::nullopt;
    // The small addend lifts quotients that fall just under a whole number: 0.3 / 0.1 is slightly
    // below 3 in doubles and would give 2. The index has no upper limit; once it reaches the
    // riffle's size, the cell shows its own character.
    return static_cast<std::size_t>(std::floor((time - tile.turns) / riffleStep + 0.000000001));
}

std::optional<double> ReviewRunFinish::cellStart(std::size_t row, std::size_t column) const noexcept
{
    const Tile* found = tile(row, column);
    return found ? std::optional<double>(found->turns) : std::nullopt;
}

std::optional<double> ReviewRunFinish::cellEnd(std::size_t row, std::size_t column) const noexcept
{
    const Tile* found = tile(row, column);
    if (!found)
        return std::nullopt;
    return found->turns + static_cast<double>(found->riffle.size()) * riffleStep;
}

std::vector<Character> ReviewRunFinish::cellRiffle(std::size_t row, std::size_t column) const
{
    const Tile* found = tile(row, column);
    return found ? found->riffle : std::vector<Character>{};
}

Character ReviewRunFinish::cell(std::size_t row, std::size_t column, double time) const
{
    const Tile* found = tile(row, column);
    if (!found)
        return Character(" ");
    const auto index = riffleIndex(*found, time);
    if (!index)
        return Character(" ");
    return *index < found->riffle.size() ? found->riffle[*index] : ownCharacter(row, column);
}

bool ReviewRunFinish::isPassing(std::size_t row, std::size_t column, double time) const noexcept
{
    const Tile* found = tile(row, column);
    if (!found)
        return false;
    const auto index = riffleIndex(*found, time);
    return index && *index < found->riffle.size();
}

bool ReviewRunFinish::isNumberCell(std::size_t row, std::size_t column) const noexcept
{
    if (row >= board_.rows.size())
        return false;
    const ReviewRunBoard::Row& line = board_.rows[row];
    return column >= line.word.size() && column < line.word.size() + line.number.size();
}

ReviewRunFinish::Frame ReviewRunFinish::frame(double time) const
{
    Frame result;
    // From the end on, the curves are skipped, so progress is exactly 1 and no cell is passing.
    const bool over = time >= end();
    for (std::size_t r = 0; r < board_.rows.size(); ++r) {
        const std::size_t width = board_.rows[r].word.size() + board_.rows[r].number.size();
        std::vector<Character> cells;
        std::vector<bool> passing;
        for (std::size_t column = 0; column < width; ++column) {
            cells.push_back(over ? ownCharacter(r, column) : cell(r, column, time));
            passing.push_back(!over && isPassing(r, column, time));
        }
        result.cells.push_back(std::move(cells));
        result.passing.push_back(std::move(passing));
    }
    if (over) {
        result.board = 1;
        result.statement = 1;
        result.wayOn = 1;
        return result;
    }
    const Tokens::Motion::Curve& gentle = Tokens::Motion::easeOutGentle;
    // Each step covers half of the unfolding in 0.12 s: from 0.18 to 0.3, then from 0.3 to 0.42,
    // when the first cell may turn.
    result.board = time < boardHalf ? 0.5 * gentle.value((time - boardStart) / boardStep)
                                    : 0.5 + 0.5 * gentle.value((time - boardHalf) / boardStep);
    result.statement = Tokens::Motion::easeOutStrong.value((time - cascadeEnds_) / wordDuration);
    // Starts 0.11 s before the end, so it finishes together with the last word.
    result.wayOn = gentle.value((time - (end() - wayOnDuration)) / wayOnDuration);
    return result;
}

double ReviewRunFinish::statementSize(const std::vector<std::string>& texts, const Measure& measure, double available)
{
    // An empty list counts as fitting at 52. The smallest size is returned unmeasured, so a text
    // may still exceed the width.
    for (const double size : {statementSizes[0], statementSizes[1]})
        if (std::ranges::all_of(texts, [&](const std::string& text) { return measure(text, size) <= available; }))
            return size;
    return statementSizes[2];
}

} // namespace kestrove

using kestrove::ReviewRunFinish;
using kestrove::design::hashValues;

std::size_t std::hash<ReviewRunFinish::Frame>::operator()(const ReviewRunFinish::Frame& frame) const noexcept
{
    return hashValues(frame.board, frame.cells, frame.passing, frame.statement, frame.wayOn);
}

std::size_t std::hash<ReviewRunFinish>::operator()(const ReviewRunFinish& finish) const noexcept
{
    // The tiles follow from the board, so the board stands for them.
    return hashValues(finish.board_, finish.statementWords_, finish.cascadeEnds_);
}
