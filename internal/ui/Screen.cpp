/*
 * Lays a block of runs onto a fixed grid of cells and reads the grid back as text or as a caret
 * position. Draw decodes runs into characters and gives each its cells by CellWidth; At, Caret and
 * Text work on what it stored. Cells that Draw does not reach keep their earlier content.
 */
#include "internal/ui/Screen.h"

#include "internal/ui/Runes.h"

#include <algorithm>

namespace kestrove::ui {

Screen::Screen(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
{
}

// Rows lie one after another, so x and y must be inside the grid: an x equal to the width would
// land in the next row.
const Cell& Screen::At(int x, int y) const
{
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Screen::Draw(const Block& block)
{
    for (int y = 0; y < height_ && y < static_cast<int>(block.size()); ++y) {
        int x = 0;
        Cell* last = nullptr;
        auto cell = [&](int at) -> Cell& {
            return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(at)];
        };
        for (const auto& run : block[static_cast<std::size_t>(y)]) {
            for (std::size_t i = 0; i < run.text.size();) {
                auto [c, size] = detail::decodeRune(run.text, i);
                const std::string piece = run.text.substr(i, size);
                i += size;
                const int w = CellWidth(c);
                if (w == 0) {
                    // Combining marks join the character before; control characters are dropped.
                    if (last && c >= 0x20 && !(c >= 0x7f && c < 0xa0)) last->text += piece;
                    continue;
                }
                if (x + w > width_) {
                    // Setting x to the width keeps later runs out too; a narrow character could
                    // otherwise take the column that a wide one did not fit.
                    x = width_;
                    break;
                }
                Cell& target = cell(x);
                target = Cell{piece, run.style, false};
                last = &target;
                // The second half has empty text, so Text does not show an extra blank after a
                // wide character.
                if (w == 2) cell(x + 1) = Cell{"", run.style, true};
                x += w;
            }
        }
    }
}

std::optional<std::pair<int, int>> Screen::Caret() const
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y).style.caret) return std::pair{x, y};
    return std::nullopt;
}

std::string Screen::Text() const
{
    std::string text;
    for (int y = 0; y < height_; ++y) {
        if (y) text += '\n';
        for (int x = 0; x < width_; ++x) text += At(x, y).text;
    }
    return text;
}

} // namespace kestrove::ui
