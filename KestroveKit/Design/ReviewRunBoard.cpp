/*
 * Turns three counts into rows of equal-length character cells and picks the tile size at which
 * they fit a given width. The constructor settles the number width over all counts before it
 * builds a row, so the columns line up. The width calculation relies on that and measures the
 * first row for the whole board.
 */
#include "KestroveKit/Design/ReviewRunBoard.h"

#include "KestroveKit/Design/FlapPlan.h"
#include "KestroveKit/Design/ValueHash.h"

#include <algorithm>
#include <array>

namespace kestrove {

std::vector<Character> ReviewRunBoard::Row::cells() const
{
    std::vector<Character> all = word;
    all.insert(all.end(), number.begin(), number.end());
    return all;
}

ReviewRunBoard::ReviewRunBoard(std::int64_t approved, std::int64_t sentBack, std::int64_t stillWaits)
{
    const std::array<const char*, 3> labels{"Approved", "Sent back", "Still waits"};
    // Clamping comes first, so no minus sign takes up a cell.
    const std::array<std::int64_t, 3> counts{std::max<std::int64_t>(approved, 0),
                                             std::max<std::int64_t>(sentBack, 0),
                                             std::max<std::int64_t>(stillWaits, 0)};
    std::size_t numberWidth = minNumberWidth;
    for (const std::int64_t count : counts)
        numberWidth = std::max(numberWidth, std::to_string(count).size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Row row;
        row.label = labels[i];
        row.count = counts[i];
        row.word = FlapSequence::cells(row.label, wordWidth);
        const std::string digits = std::to_string(counts[i]);
        // Counts 5, 120 and 0 give a width of 3, so 5 becomes two blanks and a 5. The width is at
        // least that of the longest text, so the subtraction can't wrap.
        row.number = characters(std::string(numberWidth - digits.size(), ' ') + digits);
        rows.push_back(std::move(row));
    }
}

double ReviewRunBoard::width(const TileSize& size) const noexcept
{
    const auto w = static_cast<double>(rows.empty() ? wordWidth : rows.front().word.size());
    const auto n = static_cast<double>(rows.empty() ? minNumberWidth : rows.front().number.size());
    const double t = size.width;
    const double g = size.gap;
    // With 11 and 2 cells, tiles 10 wide, gap 2, spacing 8 and inset 5 this is 10 + 8 + 130 + 22 =
    // 170.
    return (size.inset + size.inset)
        + ((size.countSpacing + (w * t + std::max(w - 1, 0.0) * g)) + (n * t + std::max(n - 1, 0.0) * g));
}

// Takes the first fit, not the widest, so the caller's order decides: sizes listed largest first
// give the largest that fits.
std::size_t ReviewRunBoard::tileSize(const std::vector<TileSize>& sizes, double available) const noexcept
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (width(sizes[i]) <= available)
            return i;
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace kestrove

using kestrove::ReviewRunBoard;
using kestrove::design::hashValues;

std::size_t std::hash<ReviewRunBoard::Row>::operator()(const ReviewRunBoard::Row& row) const noexcept
{
    return hashValues(row.label, row.count, row.word, row.number);
}

std::size_t std::hash<ReviewRunBoard::TileSize>::operator()(const ReviewRunBoard::TileSize& size) const noexcept
{
    return hashValues(size.width, size.gap, size.countSpacing, size.inset);
}

std::size_t std::hash<ReviewRunBoard>::operator()(const ReviewRunBoard& board) const noexcept
{
    return hashValues(board.rows);
}
