/*
 * Builds, measures and arranges styled text as plain values, with no state kept between calls.
 * Widths come from CellWidth, summed over decoded characters by TextWidth and then over runs and
 * lines, so padding, cutting, columns and boxes agree on where a cell lies. Most layout steps end
 * in PadLine, which fills a line with blanks up to a width. FromEscaped is the way in for text
 * with escape codes: it walks the bytes once and starts a new run where the style may change.
 */
#include "internal/ui/Runs.h"

#include "internal/ui/Runes.h"
#include "internal/ui/Text.h"

#include <algorithm>
#include <utility>

namespace kestrove::ui {

Colour Hex(std::string hex)
{
    return Colour{hex, hex};
}

Colour Adaptive(std::string light, std::string dark)
{
    return Colour{std::move(light), std::move(dark)};
}

Style Style::Bold() const
{
    Style copy = *this;
    copy.bold = true;
    return copy;
}

Style Style::Caret() const
{
    Style copy = *this;
    copy.caret = true;
    return copy;
}

Style Style::Fg(Colour colour) const
{
    Style copy = *this;
    copy.fg = std::move(colour);
    return copy;
}

Style Style::Bg(Colour colour) const
{
    Style copy = *this;
    copy.bg = std::move(colour);
    return copy;
}

// A colour in top counts as set when either of its halves is, and then replaces both halves of the
// base's. Attributes can be added but not taken away: a bold base stays bold under any top.
Style Overlay(const Style& base, const Style& top)
{
    Style out = base;
    if (!top.fg.empty()) out.fg = top.fg;
    if (!top.bg.empty()) out.bg = top.bg;
    out.bold = base.bold || top.bold;
    out.faint = base.faint || top.faint;
    out.caret = base.caret || top.caret;
    return out;
}

int CellWidth(char32_t c)
{
    // Newline, tab, ESC and DEL count as no cells, which matches Screen::Draw dropping them.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return 0;
    struct Range {
        char32_t from, to;
    };
    static constexpr Range zero[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
        {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
        {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
        {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
    };
    static constexpr Range wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},  {0x23F0, 0x23F0},
        {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},  {0x267F, 0x267F},
        {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},  {0x26C4, 0x26C5},
        {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},  {0x26F5, 0x26F5},
        {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},  {0x2728, 0x2728},
        {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},  {0x2795, 0x2797},
        {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},  {0x2B55, 0x2B55},
        {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},  {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},  {0xFE30, 0xFE6F},
        {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
        {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
        {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x3FFFD},
    };
    // Both ends of a range are included, so a single character is written with the same value
    // twice.
    auto in = [c](const auto& ranges) {
        return std::any_of(std::begin(ranges), std::end(ranges),
                           [c](const Range& r) { return c >= r.from && c <= r.to; });
    };
    if (in(zero)) return 0;
    if (in(wide)) return 2;
    return 1;
}

// Counts cells, not bytes: "aé中" is 6 bytes but 1 + 1 + 2 = 4 cells. A byte that is not UTF-8
// decodes as U+FFFD with size 1, so it takes one cell and the loop moves on.
int TextWidth(std::string_view text)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto [c, size] = detail::decodeRune(text, i);
        width += CellWidth(c);
        i += size;
    }
    return width;
}

int LineWidth(const Line& line)
{
    int width = 0;
    for (const auto& run : line) width += TextWidth(run.text);
    return width;
}

int BlockWidth(const Block& block)
{
    int width = 0;
    for (const auto& line : block) width = std::max(width, LineWidth(line));
    return width;
}

Line Text(std::string text, Style style)
{
    Line line;
    if (!text.empty()) line.push_back(Run{std::move(text), std::move(style)});
    return line;
}

// A break at the end opens one more line: "a\n" gives "a" and an empty line.
Block Lines(std::string_view text, Style style)
{
    Block block;
    std::size_t start = 0;
    while (true) {
        std::size_t stop = text.find('\n', start);
        // When no break is left, npos as the length takes the rest of the text.
        block.push_back(Text(std::string(text.substr(start, stop == std::string_view::npos ? stop : stop - start)), style));
        if (stop == std::string_view::npos) return block;
        start = stop + 1;
    }
}

Line& Append(Line& line, std::string text, Style style)
{
    if (!text.empty()) line.push_back(Run{std::move(text), std::move(style)});
    return line;
}

// The parts are taken by value so that their runs can be moved out; neighbouring runs of equal
// style stay separate.
Line Concat(std::vector<Line> parts)
{
    Line out;
    for (auto& part : parts)
        for (auto& run : part) out.push_back(std::move(run));
    return out;
}

Block Concat(std::vector<Block> parts)
{
    Block out;
    for (auto& part : parts)
        for (auto& line : part) out.push_back(std::move(line));
    return out;
}

// The given style is the upper layer, so its colours replace those of the runs while their bold
// and faint remain.
Line Restyled(const Line& line, const Style& style)
{
    Line out;
    for (const auto& run : line) out.push_back(Run{run.text, Overlay(run.style, style)});
    return out;
}

// A line of 3 cells padded to 5 gains one run of two blanks. A zero or negative width never
// reaches the cast, since a line has at least 0 cells.
Line PadLine(Line line, int width, const Style& style)
{
    const int have = LineWidth(line);
    if (have < width) line.push_back(Run{std::string(static_cast<std::size_t>(width - have), ' '), style});
    return line;
}

// "abcdefg" at width 5 becomes "abcd…". Three wide characters at width 4 may use 3 cells: the
// first takes 2, the second would reach 4, so the result is one character, "…" and one blank. At
// width 1 only "…" is left.
Line FitLine(const Line& line, int width)
{
    if (width <= 0) return {};
    if (LineWidth(line) <= width) return PadLine(line, width);
    // Keep width-1 cells, then "…" in the style of the last run kept.
    Line out;
    int used = 0;
    Style last = line.empty() ? Style{} : line.front().style;
    for (const auto& run : line) {
        std::string kept;
        for (std::size_t i = 0; i < run.text.size();) {
            auto [c, size] = detail::decodeRune(run.text, i);
            const int w = CellWidth(c);
            // The test lets a zero-width mark through when the cells are used up, so a combining
            // mark stays with the last character kept.
            if (used + w > width - 1) break;
            kept.append(run.text, i, size);
            used += w;
            i += size;
        }
        const bool whole = kept.size() == run.text.size();
        if (!kept.empty()) out.push_back(Run{std::move(kept), run.style});
        last = run.style;
        // Ends the outer loop once the cells are full or a run was cut. Going on could let a
        // narrower character from a later run slip in after the cut, or give "…" the style of a
        // run beyond it.
        if (used >= width - 1 || !whole) break;
    }
    out.push_back(Run{"…", last});
    return PadLine(std::move(out), width);
}

// Lines past the count are dropped and missing ones become blank, so the result can fill a fixed
// area.
Block Fit(const Block& block, int width, int lines)
{
    Block out;
    if (width <= 0 || lines <= 0) return out;
    for (int i = 0; i < lines; ++i)
        out.push_back(i < static_cast<int>(block.size()) ? FitLine(block[static_cast<std::size_t>(i)], width)
                                                         : PadLine({}, width));
    return out;
}

// With blocks 3 and 4 cells wide and a gap of 2, the second starts at column 5. The last block is
// not padded, so its right edge stays ragged.
Block JoinColumns(const std::vector<Block>& blocks, int gap)
{
    std::size_t height = 0;
    for (const auto& block : blocks) height = std::max(height, block.size());
    Block out(height);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const int width = BlockWidth(blocks[b]);
        for (std::size_t i = 0; i < height; ++i) {
            // A block that has run out of lines still yields an empty one, padded below; without
            // it, later columns would slide left on that row.
            Line part = i < blocks[b].size() ? blocks[b][i] : Line{};
            if (b + 1 < blocks.size()) part = PadLine(std::move(part), width + gap);
            for (auto& run : part) out[i].push_back(std::move(run));
        }
    }
    return out;
}

// A block of 4 cells by 2 lines in an area of 10 by 5 gets 3 blanks on the left and 1 line above;
// the odd line left over goes below. A block larger than the area is not cut, so the result can
// exceed it.
Block Place(const Block& block, int width, int height)
{
    const int w = BlockWidth(block);
    const int h = static_cast<int>(block.size());
    const int left = std::max(0, (width - w) / 2);
    const int top = std::max(0, (height - h) / 2);
    Block out;
    for (int i = 0; i < top; ++i) out.push_back(PadLine({}, width));
    for (const auto& line : block) {
        // Each line gets the same left margin, worked out from the widest, so the lines keep their
        // alignment to each other.
        Line placed = Text(std::string(static_cast<std::size_t>(left), ' '));
        for (const auto& run : line) placed.push_back(run);
        out.push_back(PadLine(std::move(placed), width));
    }
    while (static_cast<int>(out.size()) < height) out.push_back(PadLine({}, width));
    return out;
}

// The inner width is the widest line plus both paddings, and the border adds 2 cells: a block 6
// wide with padColumns 2 gives 10 inside and 12 in all.
Block Boxed(const Block& block, const Style& border, int padLines, int padColumns)
{
    const int inner = BlockWidth(block) + 2 * padColumns;
    // The piece is several bytes long in UTF-8, so it is repeated as a string rather than as a
    // char.
    auto rule = [inner](const char* piece) {
        std::string text;
        for (int i = 0; i < inner; ++i) text += piece;
        return text;
    };
    Block out;
    out.push_back(Text("╭" + rule("─") + "╮", border));
    auto row = [&](const Line& content) {
        Line line = Text("│", border);
        Append(line, std::string(static_cast<std::size_t>(padColumns), ' '));
        // Short lines are filled up to the block's width so that the right border lines up; an
        // empty line becomes a blank row.
        for (const auto& run : PadLine(content, inner - 2 * padColumns)) line.push_back(run);
        Append(line, std::string(static_cast<std::size_t>(padColumns), ' '));
        line.push_back(Run{"│", border});
        out.push_back(std::move(line));
    };
    for (int i = 0; i < padLines; ++i) row({});
    for (const auto& line : block) row(line);
    for (int i = 0; i < padLines; ++i) row({});
    out.push_back(Text("╰" + rule("─") + "╯", border));
    return out;
}

std::string Plain(const Line& line)
{
    std::string text;
    for (const auto& run : line) text += run.text;
    return text;
}

std::string Plain(const Block& block)
{
    std::string text;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (i) text += '\n';
        text += Plain(block[i]);
    }
    return text;
}

namespace {

// An SGR parameter's value; any value past the codes read is as good as another, so it stops
// growing there.
int sgrCode(std::string_view part)
{
    // An empty part gives 0, the reset code, and a part with anything but digits gives -1, which
    // matches no code in select.
    int code = 0;
    for (char d : part) {
        if (d < '0' || d > '9') return -1;
        // The largest result is 9999, from 999 and one more digit, so a long run of digits cannot
        // overflow.
        if (code < 1000) code = code * 10 + (d - '0');
    }
    return code;
}

} // namespace

// Text gathers in pending and becomes a run when the style or the line changes: ESC[1;31mHi
// ESC[0m! gives "Hi " in bold and red, then "!" unstyled. The style in force carries over line
// breaks until a code changes it.
Block FromEscaped(std::string_view text, const EscapeStyles& styles)
{
    // Starting with one line keeps block.back() valid for the flush, and makes empty text one
    // empty line.
    Block block(1);
    bool bold = false, faint = false;
    const Style* colour = nullptr;
    // The colour is laid on last, so its colours win over those the bold and faint styles may set.
    auto current = [&] {
        Style style;
        if (bold) style = Overlay(style, styles.bold);
        if (faint) style = Overlay(style, styles.faint);
        if (colour) style = Overlay(style, *colour);
        return style;
    };
    std::string pending;
    auto flush = [&] {
        Append(block.back(), Printable(pending), current());
        pending.clear();
    };
    // Codes apply from left to right, so "0;1" resets and then turns bold on. Unlisted codes
    // change nothing.
    auto select = [&](std::string_view params) {
        // A sequence without parameters means reset.
        if (params.empty()) params = "0";
        std::size_t start = 0;
        while (true) {
            const std::size_t stop = params.find(';', start);
            const int code = sgrCode(params.substr(start, stop == std::string_view::npos ? stop : stop - start));
            if (code == 0) bold = faint = false, colour = nullptr;
            else if (code == 1) bold = true;
            else if (code == 2) faint = true;
            else if (code == 22) bold = faint = false;
            else if (code == 31) colour = &styles.red;
            else if (code == 32) colour = &styles.green;
            else if (code == 33) colour = &styles.yellow;
            else if (code == 34) colour = &styles.blue;
            else if (code == 39) colour = nullptr;
            if (stop == std::string_view::npos) return;
            start = stop + 1;
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            block.emplace_back();
            ++i;
        } else if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // Parameters, then intermediates, then one final byte; anything else there leaves
            // the sequence unfinished, and an unfinished one loses only its ESC, never the text
            // after it.
            std::size_t end = i + 2;
            while (end < text.size() && text[end] >= 0x30 && text[end] <= 0x3f) ++end;
            const std::size_t paramsEnd = end;
            while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2f) ++end;
            // A byte of 0x80 or more fails this test whether char is signed or not, so a UTF-8
            // character never counts as the final byte.
            if (end >= text.size() || text[end] < 0x40 || text[end] > 0x7e) {
                ++i;
                continue;
            }
            // An "m" after intermediates is not a style code and is skipped like other finished
            // sequences.
            if (text[end] == 'm' && end == paramsEnd) {
                // The flush has to come before select, or the text already read would take the new
                // style.
                flush();
                select(text.substr(i + 2, paramsEnd - i - 2));
            }
            i = end + 1;
        } else {
            // Other control characters (a lone ESC among them) go at the flush; a tab is a blank.
            pending += c == '\t' ? ' ' : c;
            ++i;
        }
    }
    flush();
    return block;
}

} // namespace kestrove::ui
