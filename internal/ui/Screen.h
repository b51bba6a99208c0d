#pragma once

#include "internal/ui/Runs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::ui {

// One cell of the terminal: the characters drawn in it (a base character and any combining
// marks) and their style. The second cell of a wide character is a continuation with no text.
struct Cell {
    std::string text = " ";
    Style style;
    bool continuation = false;

    bool operator==(const Cell&) const = default;
};

// A grid of cells as the terminal will show it; drawing a block writes its lines from the top
// left, cutting what does not fit.
class Screen {
public:
    Screen(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Cell& At(int x, int y) const;
    void Draw(const Block& block);
    // The first cell, row by row, drawn in a caret style (column, row).
    std::optional<std::pair<int, int>> Caret() const;
    // The grid as text, rows joined by line breaks.
    std::string Text() const;

private:
    int width_;
    int height_;
    std::vector<Cell> cells_;
};

} // namespace kestrove::ui
