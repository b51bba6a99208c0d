/*
 * Collects rows first and prints them later, because a column's width depends on all its cells.
 * Row cleans the texts as they arrive; Print measures them, narrows the flexible column if needed,
 * and writes lines to the IO's output. Widths are counted in characters.
 */
#include "internal/ui/Table.h"

#include "Platform/Text.h"
#include "internal/ui/IO.h"
#include "internal/ui/Text.h"

#include <algorithm>
#include <ostream>

namespace kestrove::ui {

namespace {

constexpr int narrowestFlexColumn = 20;

} // namespace

Table::Table(IO& io, int flexColumn) : io_(&io), flex_(flexColumn) {}

void Table::Style(std::size_t column, StyleFunction style)
{
    // Columns skipped over get empty functions, which Print leaves unstyled.
    if (styles_.size() <= column) styles_.resize(column + 1);
    styles_[column] = std::move(style);
}

void Table::Row(std::vector<std::string> cells)
{
    // Cells are mostly the server's texts.
    for (std::string& cell : cells) cell = oneLine(io_->Shown(cell));
    rows_.push_back(std::move(cells));
}

std::size_t Table::Len() const
{
    return rows_.size();
}

void Table::Print(std::string_view indent) const
{
    if (rows_.empty()) return;
    std::size_t columns = 0;
    for (const auto& row : rows_) columns = std::max(columns, row.size());
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows_) {
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], platform::characterCount(row[c]));
    }

    bool narrowFlex = false;
    int width = io_->Width();
    // A negative flexible column, or one past the last, turns narrowing off.
    if (width > 0 && flex_ >= 0 && static_cast<std::size_t>(flex_) < columns) {
        auto flex = static_cast<std::size_t>(flex_);
        // At width 80 with an indent of 2 and other columns of 10 and 8, each followed by two
        // blanks, 80 - 2 - 12 - 10 leaves 56.
        long room = width - static_cast<long>(platform::characterCount(indent));
        for (std::size_t c = 0; c < columns; ++c) {
            if (c != flex) room -= static_cast<long>(widths[c]) + 2;
        }
        room = std::max<long>(room, narrowestFlexColumn);
        if (static_cast<long>(widths[flex]) > room) {
            widths[flex] = static_cast<std::size_t>(room);
            narrowFlex = true;
        }
    }

    std::ostream& out = *io_->Out;
    for (const auto& row : rows_) {
        std::string line(indent);
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cell = row[c];
            if (narrowFlex && static_cast<int>(c) == flex_) cell = Truncate(cell, static_cast<int>(widths[c]));
            // Measured after truncation but before styling, so characters added by the style
            // function do not upset the padding.
            std::size_t length = platform::characterCount(cell);
            if (c < styles_.size() && styles_[c]) cell = styles_[c](cell);
            line += cell;
            if (c + 1 < row.size()) {
                // The sizes are unsigned, so the min keeps the subtraction from wrapping below
                // zero.
                line.append(widths[c] - std::min(widths[c], length), ' ');
                line += "  ";
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
}

} // namespace kestrove::ui
