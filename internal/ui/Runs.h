#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Styled text for the full-screen interface: lines of runs, each run a text in one style. Layout
// (fitting, joining side by side, centring, boxes) works on runs, so it is tested without a
// terminal; the terminal layer draws the result cell by cell.
namespace kestrove::ui {

// A colour as "#RRGGBB" for a light and for a dark background; empty for the terminal's own.
struct Colour {
    std::string light;
    std::string dark;

    bool empty() const { return light.empty() && dark.empty(); }
    bool operator==(const Colour&) const = default;
};

// One hex value for both backgrounds.
Colour Hex(std::string hex);
Colour Adaptive(std::string light, std::string dark);

struct Style {
    Colour fg;
    Colour bg;
    bool bold = false;
    bool faint = false;
    // The terminal's cursor rests on the first cell so drawn: terminal screen readers follow the
    // cursor, so the highlighted row of a list carries it.
    bool caret = false;

    bool operator==(const Style&) const = default;
    Style Bold() const;
    Style Caret() const;
    Style Fg(Colour colour) const;
    Style Bg(Colour colour) const;
};

// `top` over `base`: colours that `top` sets win, attributes add up.
Style Overlay(const Style& base, const Style& top);

struct Run {
    std::string text;
    Style style;

    bool operator==(const Run&) const = default;
};

using Line = std::vector<Run>;
using Block = std::vector<Line>;

// Cells a character takes: 0 for combining marks and control characters, 2 for wide ones.
int CellWidth(char32_t c);
// Cells of a text (no line breaks expected).
int TextWidth(std::string_view text);
int LineWidth(const Line& line);
int BlockWidth(const Block& block);

// A line of one run; an empty text gives an empty line.
Line Text(std::string text, Style style = {});
// Lines of one style split at line breaks; "" gives one empty line.
Block Lines(std::string_view text, Style style = {});
// Appends in place and returns the line for chaining.
Line& Append(Line& line, std::string text, Style style = {});
Line Concat(std::vector<Line> parts);

// The whole line in one style laid over each run's own.
Line Restyled(const Line& line, const Style& style);
// Blanks added to reach `width` cells (in `style`); a wider line is unchanged.
Line PadLine(Line line, int width, const Style& style = {});
// Cut to `width` cells, the last cell "…" when anything was cut; then padded to `width`.
Line FitLine(const Line& line, int width);
// Exactly `lines` lines of exactly `width` cells; empty when either is 0 or less.
Block Fit(const Block& block, int width, int lines);
// Blocks side by side, aligned at the top, `gap` blank cells apart; each block keeps its widest
// line's width.
Block JoinColumns(const std::vector<Block>& blocks, int gap = 0);
// The block in the middle of an area `width` × `height`, centred both ways.
Block Place(const Block& block, int width, int height);
// Rounded border of "╭─╮│╰╯" in `border`, with the padding inside.
Block Boxed(const Block& block, const Style& border, int padLines, int padColumns);
Block Concat(std::vector<Block> parts);
// The visible text, lines joined by line breaks.
std::string Plain(const Block& block);
std::string Plain(const Line& line);

// What the escape codes of captured command-line output turn into.
struct EscapeStyles {
    Style bold, faint, red, green, yellow, blue;
};
// Text with SGR escape codes (bold 1, faint 2, red 31, green 32, yellow 33, blue 34, reset 0)
// as styled lines. Any other finished escape sequence is dropped, an unfinished one loses only its
// ESC, other control characters are dropped and a tab is a blank: nothing read can cut a line short.
Block FromEscaped(std::string_view text, const EscapeStyles& styles);

} // namespace kestrove::ui
