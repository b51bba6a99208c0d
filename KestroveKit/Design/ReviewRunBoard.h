#pragma once

#include "KestroveKit/Design/Character.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrove {

// The departure board of a review run's end page: approved, sent back and still waiting, each a
// word of 11 cells and a right-aligned number.
struct ReviewRunBoard {
    struct Row {
        // "Approved", "Sent back" or "Still waits".
        std::string label;
        // Never negative.
        std::int64_t count = 0;
        // The label in capitals, exactly 11 cells.
        std::vector<Character> word;
        // The count right-aligned with blanks to the board's number width.
        std::vector<Character> number;

        std::vector<Character> cells() const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    struct TileSize {
        double width = 0;
        double gap = 0;
        // Between the word and the number.
        double countSpacing = 0;
        // On each side of the board.
        double inset = 0;

        friend bool operator==(const TileSize&, const TileSize&) = default;
    };

    static constexpr std::size_t wordWidth = 11;
    static constexpr std::size_t minNumberWidth = 2;

    std::vector<Row> rows;

    ReviewRunBoard() = default;
    ReviewRunBoard(std::int64_t approved, std::int64_t sentBack, std::int64_t stillWaits);

    double width(const TileSize& size) const noexcept;
    // The first size whose board fits; the last when none does (0 for no sizes).
    std::size_t tileSize(const std::vector<TileSize>& sizes, double available) const noexcept;

    friend bool operator==(const ReviewRunBoard&, const ReviewRunBoard&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ReviewRunBoard::Row> {
    std::size_t operator()(const kestrove::ReviewRunBoard::Row& row) const noexcept;
};
template <>
struct std::hash<kestrove::ReviewRunBoard::TileSize> {
    std::size_t operator()(const kestrove::ReviewRunBoard::TileSize& size) const noexcept;
};
template <>
struct std::hash<kestrove::ReviewRunBoard> {
    std::size_t operator()(const kestrove::ReviewRunBoard& board) const noexcept;
};
