#pragma once

#include "KestroveKit/Design/Character.h"
#include "KestroveKit/Design/ReviewRunBoard.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// The cascade of a review run's end page: the board unfolds in two steps, its cells riffle row by
// row and land, then the statement appears word by word and the way on fades in. Times are
// seconds since the finish started.
class ReviewRunFinish {
public:
    struct Frame {
        // How far the board has unfolded, 0 to 1.
        double board = 0;
        // Per row, its word cells then its number cells.
        std::vector<std::vector<Character>> cells;
        // True for a cell riffling at this moment.
        std::vector<std::vector<bool>> passing;
        // Progress of the statement's first word.
        double statement = 0;
        double wayOn = 0;

        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // Measures a text's width at a font size.
    using Measure = std::function<double(std::string_view text, double fontSize)>;

    static constexpr double boardStart = 0.18;
    static constexpr double boardHalf = 0.3;
    static constexpr double boardStep = 0.12;
    static constexpr double cascadeStart = 0.42;
    static constexpr double rowStagger = 0.08;
    static constexpr double cellStagger = 0.024;
    static constexpr double riffleStep = 0.1;
    static constexpr std::size_t shortestRiffle = 2;
    static constexpr std::size_t longestRiffle = 4;
    static constexpr double flipDuration = 0.24;
    static constexpr double wordStagger = 0.045;
    static constexpr double wordDuration = 0.22;
    static constexpr double wayOnDuration = 0.11;
    // Largest first.
    static constexpr double statementSizes[3] = {52, 40, 30};

    // "ABCDEFGHIJKLMNOPQRSTUVWXYZ", the riffle of word cells.
    static const std::vector<Character>& wordAlphabet();
    // "ABCDEFGHJKLMNPRSTUVWXYZ", the riffle of number cells (no I, O, Q).
    static const std::vector<Character>& numberAlphabet();

    ReviewRunFinish() : ReviewRunFinish(ReviewRunBoard(), 1) {}
    // A statement of fewer than one word counts as one.
    ReviewRunFinish(ReviewRunBoard board, std::int64_t statementWords);

    const ReviewRunBoard& board() const noexcept { return board_; }
    std::int64_t statementWords() const noexcept { return statementWords_; }
    // When the last cell has landed.
    double cascadeEnds() const noexcept { return cascadeEnds_; }

    Frame frame(double time) const;
    double end() const noexcept;
    double wordStart(std::int64_t word) const noexcept;
    double wordProgress(std::int64_t word, double time) const noexcept;

    // None for a blank cell, which never turns.
    std::optional<double> cellStart(std::size_t row, std::size_t column) const noexcept;
    // When its last riffle character ends.
    std::optional<double> cellEnd(std::size_t row, std::size_t column) const noexcept;
    std::vector<Character> cellRiffle(std::size_t row, std::size_t column) const;
    Character cell(std::size_t row, std::size_t column, double time) const;
    bool isPassing(std::size_t row, std::size_t column, double time) const noexcept;
    bool isNumberCell(std::size_t row, std::size_t column) const noexcept;

    // 52 when every text fits the width at 52, else 40 when every text fits at 40, else 30.
    static double statementSize(const std::vector<std::string>& texts, const Measure& measure, double available);

    friend bool operator==(const ReviewRunFinish&, const ReviewRunFinish&) = default;

private:
    friend struct std::hash<ReviewRunFinish>;

    struct Tile {
        // When the cell starts to riffle.
        double turns = 0;
        // What it shows before its own character, in order.
        std::vector<Character> riffle;

        friend bool operator==(const Tile&, const Tile&) = default;
    };

    const Tile* tile(std::size_t row, std::size_t column) const noexcept;
    Character ownCharacter(std::size_t row, std::size_t column) const;
    // The riffle index shown at `time`, or none before the tile starts.
    static std::optional<std::size_t> riffleIndex(const Tile& tile, double time) noexcept;

    ReviewRunBoard board_;
    std::int64_t statementWords_ = 1;
    double cascadeEnds_ = 0;
    std::vector<std::vector<std::optional<Tile>>> tiles_;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ReviewRunFinish::Frame> {
    std::size_t operator()(const kestrove::ReviewRunFinish::Frame& frame) const noexcept;
};
template <>
struct std::hash<kestrove::ReviewRunFinish> {
    std::size_t operator()(const kestrove::ReviewRunFinish& finish) const noexcept;
};
