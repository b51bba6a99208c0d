// Drawing the full-screen interface: the screen's frame, header, footer, overlays and styles.
#include "internal/cli/App.h"
#include "internal/cli/TUIModel.h"

#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace kestrove::cli {

using ui::Adaptive;
using ui::Append;
using ui::Block;
using ui::Hex;
using ui::Line;
using ui::Style;

// The set is built on the first call by the lambda and kept in a function-local static, so later
// calls cost nothing and the returned reference stays valid until the program ends. The views hold
// it as a const reference and derive variants from it, such as selection.Caret(), without changing
// the shared set.
const tuiStyles& styles()
{
    static const tuiStyles set = [] {
        tuiStyles s;
        const auto ink = Hex("#141414");
        // The bar styles paint their own ink background, so one fixed text colour reads well on
        // it. The text styles further down set no background and give Adaptive a pair of colours
        // instead.
        s.bar = Style{}.Bg(ink).Fg(Hex("#FFFFFF"));
        s.barGrey = Style{}.Bg(ink).Fg(Hex("#A7A9AC"));
        s.mark = Style{}.Bg(Hex("#F2C43A")).Fg(ink).Bold();
        s.barAccent = Style{}.Bg(ink).Fg(Hex("#F2C43A")).Bold();
        s.liveDot = Style{}.Bg(ink).Fg(Hex("#4FB477"));
        s.dim = Style{}.Fg(Adaptive("#6B6C70", "#8E9096"));
        s.bold = Style{}.Bold();
        s.accent = Style{}.Bold().Fg(Adaptive("#7A5A00", "#F2C43A"));
        s.green = Style{}.Fg(Adaptive("#1E8A4C", "#4FB477"));
        s.orange = Style{}.Fg(Adaptive("#B4541A", "#F0A05A"));
        s.red = Style{}.Fg(Adaptive("#C0392F", "#EC6B62"));
        s.selection = Style{}.Bg(Adaptive("#F6E7A8", "#4A4120"));
        s.rule = Style{}.Fg(Adaptive("#D5D5D2", "#3A3B40"));
        s.key = Style{}.Bold();
        // This copies rule, so it has to come after rule is assigned. Placed earlier it would copy
        // an empty style and the boxes would lose their colour.
        s.box = s.rule;
        return s;
    }();
    return set;
}

// Maps a colour name to its hex text. The names are matched exactly, in lower case, and
// routeColour relies on "grey" being present as its fallback.
const std::map<std::string, std::string>& routeColourHex()
{
    static const std::map<std::string, std::string> table = {
        {"red", "#D9483F"},  {"orange", "#E8692E"}, {"yellow", "#F2C43A"}, {"lime", "#72B054"},
        {"green", "#1E8A4C"}, {"blue", "#2D66B8"},  {"purple", "#A2479C"}, {"brown", "#8F6A45"},
        {"grey", "#A7A9AC"}, {"shuttle", "#808183"},
    };
    return table;
}

ui::Colour routeColour(std::string_view name)
{
    // An unknown name falls back to grey. Were "grey" taken out of the table, at() would throw for
    // such names while a frame is being drawn. The name is copied into a std::string because the
    // map's default ordering can't look up a string_view.
    const auto& table = routeColourHex();
    auto found = table.find(std::string(name));
    return Hex(found == table.end() ? table.at("grey") : found->second);
}

Line routeBullet(std::string_view label, std::string_view colourName)
{
    // Yellow, lime and grey are the light backgrounds, so they take dark text and the others take
    // white. A new light colour in the table has to be named here too.
    const bool darkText = colourName == "yellow" || colourName == "lime" || colourName == "grey";
    Style style = Style{}.Bold().Bg(routeColour(colourName)).Fg(Hex(darkText ? "#141414" : "#FFFFFF"));
    return ui::Text(" " + std::string(label) + " ", style);
}

Line keyHints(const std::vector<std::string>& pairs)
{
    const auto& s = styles();
    Line line;
    // Reads the list two at a time, a key and then its meaning, so {"enter", "confirm", "esc",
    // "cancel"} becomes "enter confirm  ·  esc cancel". Testing i + 1 rather than subtracting from
    // size() keeps an empty list from wrapping round, and drops a last key that has no meaning
    // beside it.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (i) Append(line, "  ·  ", s.dim);
        Append(line, pairs[i], s.key);
        Append(line, " ");
        Append(line, pairs[i + 1], s.dim);
    }
    return line;
}

// The indent is a run of its own without style, so a background or underline in the given style
// starts at the text and not at the margin.
Line indented(std::string indent, std::string text, const Style& style)
{
    Line line = ui::Text(std::move(indent));
    return Append(line, std::move(text), style);
}

Block fit(const Block& text, int width, int lines)
{
    return ui::Fit(text, width, lines);
}

// Puts a whole frame together from the current state: one header line, the body, then two footer
// lines. It is const and changes nothing in the model, so the same state draws the same frame.
Block tui::View() const
{
    // This check comes before any arithmetic on the size. Past it the body has at least 10 - 3 = 7
    // lines, so the views below never get a zero or negative height.
    if (width < 40 || height < 10) return {ui::Text("Kestrove needs a little more room. Make the window larger.")};
    // The 3 is the header's single line plus the footer's two. If either grows, this number has to
    // follow or the frame becomes taller than the window.
    const int bodyHeight = height - 3;
    Block body;
    // An overlay takes the place of the screen's body, it isn't drawn over it. If more than one is
    // open, help wins over the menu and the menu over the palette.
    if (help) body = ui::Place(helpView(), width, bodyHeight);
    else if (menu) body = ui::Place(menuView(), width, bodyHeight);
    else if (palette) body = ui::Place(paletteView(), width, bodyHeight);
    else {
        switch (current) {
        case overviewScreen: body = overviewView(bodyHeight); break;
        case inboxScreen: body = inboxView(bodyHeight); break;
        case boardScreen: body = boardView(bodyHeight); break;
        case taskScreen: body = taskScreenView(bodyHeight); break;
        }
    }
    // While a prompt is open typing goes to it, so the selection behind it gives up the cursor.
    if (prompt)
        for (auto& line : body)
            for (auto& run : line) run.style.caret = false;
    // The carets were cleared in the body alone, so the one the footer draws in the prompt's input
    // remains.
    Block screenLines{header()};
    for (auto& line : fit(body, width, bodyHeight)) screenLines.push_back(std::move(line));
    for (auto& line : footer()) screenLines.push_back(std::move(line));
    return screenLines;
}

// Lays out the brand and tabs on the left and the live state on the right, and fills what lies
// between with bar-coloured blanks so the bar reaches the edge.
Line tui::header() const
{
    const auto& s = styles();
    auto brand = [&](bool full) {
        Line line = ui::Text(" K ", s.mark);
        if (!full) return Append(line, " ", s.bar), line;
        Append(line, " KESTROVE  ", s.bar);
        Append(line, (company ? company->name : std::string()) + "   ", s.barGrey);
        return line;
    };
    auto tabStyle = [&](screen tab) {
        // A Task's screen has no tab of its own, so the tab it was opened from, kept in from,
        // stays lit while the Task is shown.
        return current == tab || (current == taskScreen && from == tab) ? s.barAccent : s.barGrey;
    };
    Line tabs;
    Append(tabs, " 1 Overview ", tabStyle(overviewScreen));
    Append(tabs, " 2 Waiting on you" + (inbox.empty() ? std::string() : " " + std::to_string(inbox.size())) + " ",
           tabStyle(inboxScreen));
    Append(tabs, " 3 Board" + (projectKey.empty() ? std::string() : " " + projectKey) + " ", tabStyle(boardScreen));
    Line state;
    // Reading outranks the live state: while busy is above zero the header says so even if live is
    // set.
    if (busy > 0) Append(state, "◌ Reading ", s.barGrey);
    else if (live) Append(Append(state, "● ", s.liveDot), "Live ", s.bar);
    else Append(state, "○ Not live ", s.barGrey);

    Line left = brand(true);
    // Widths are measured in cells by LineWidth, not in bytes, because the state's marks are
    // multi-byte characters. With width 100, a brand of 30, tabs of 45 and a state of 7, the gap
    // is 18.
    int gap = width - ui::LineWidth(left) - ui::LineWidth(tabs) - ui::LineWidth(state);
    if (gap < 0) {
        left = brand(false);
        // The short brand is 4 cells. With width 60 and the same tabs and state, the first gap is
        // 60 - 30 - 45 - 7 = -22 and the second 60 - 4 - 45 - 7 = 4. The floor of 0 matters
        // because a negative gap cast to size_t below would ask for an enormous string.
        gap = std::max(0, width - ui::LineWidth(left) - ui::LineWidth(tabs) - ui::LineWidth(state));
    }
    Line line = ui::Concat({left, tabs});
    Append(line, std::string(static_cast<std::size_t>(gap), ' '), s.bar);
    for (auto& run : state) line.push_back(run);
    // If even the short brand is too wide, fit brings the line back to the window's width. Taking
    // front() needs fit to give back at least one line.
    return fit({line}, width, 1).front();
}

// Gives two lines: the prompt or the notice, then the keys that apply. An open prompt hides both
// the notice and the usual keys, since typing goes to it.
Block tui::footer() const
{
    const auto& s = styles();
    Line first;
    Line second;
    if (prompt) {
        Append(first, prompt->label + ": ", s.accent);
        for (auto& run : prompt->input.View({}, s.dim, s.selection.Caret())) first.push_back(run);
        second = keyHints({"enter", "confirm", "esc", "cancel"});
    } else {
        if (!notice.empty()) {
            // Each tone here has its own mark besides its colour, so it can still be told apart
            // with colour off. An unknown tone is drawn dim and without a mark.
            if (noticeTone == "error") first = ui::Text("× " + notice, s.red);
            else if (noticeTone == "positive") first = ui::Text("✓ " + notice, s.green);
            else if (noticeTone == "attention") first = ui::Text("! " + notice, s.orange);
            else first = ui::Text(notice, s.dim);
        }
        // Overlays are tested before the screens, as in View, so the hints belong to what is
        // drawn. These hints are plain text, so a changed key binding has to be changed here as
        // well.
        if (help || menu || palette) second = keyHints({"↑↓", "choose", "enter", "open", "esc", "close"});
        else if (current == overviewScreen)
            second = keyHints({"↑↓", "Project", "enter", "board", "/", "jump to", "tab", "next screen", "?", "keys", "q",
                               "quit"});
        else if (current == inboxScreen)
            second = keyHints({"↑↓", "item", "/", "jump to", "tab", "next screen", "?", "keys", "q", "quit"});
        else if (current == boardScreen)
            second = keyHints({"←↓↑→", "move", "enter", "open", "n", "new", "m", "move to", "< >", "stage", "J K",
                               "priority", "f", "mine", "?", "keys"});
        else
            second = keyHints({"↑↓", "scroll", "m", "move", "s", "start", "a", "approve readiness", "u", "update", "Q",
                               "ask", "A", "answer", "esc", "back"});
    }
    // Both lines are fitted even when empty, which keeps the footer two lines high when there is
    // no notice and the body from jumping.
    return ui::Concat(std::vector<Block>{fit({first}, width, 1), fit({second}, width, 1)});
}

// Reads menu without checking it, so it may be called only while a menu is open, as View does.
Block tui::menuView() const
{
    const auto& s = styles();
    Block lines{ui::Text(menu->title, s.bold), {}};
    for (std::size_t i = 0; i < menu->options.size(); ++i) {
        // Options are numbered from 1 for the reader while the cursor counts from 0, so cursor 0
        // highlights the row marked 1.
        const std::string text = " " + std::to_string(i + 1) + "  " + menu->options[i] + " ";
        lines.push_back(ui::Text(text, static_cast<int>(i) == menu->cursor ? s.selection.Caret() : Style{}));
    }
    return ui::Boxed(lines, s.box, 1, 2);
}

Block tui::paletteView() const
{
    const auto& s = styles();
    const auto found = palette->matches();
    Line first = ui::Text("Jump to  ", s.accent);
    for (auto& run : palette->input.View({}, s.dim, s.selection)) first.push_back(run);
    Block lines{first, {}};
    // The box's content keeps 12 columns free for its border and surroundings, within 30 to 70. A
    // window 80 wide gives 68.
    const int w = std::clamp(width - 12, 30, 70);
    // Rows for matches, from 3 to 12. A height of 24 gives 21 - 8 = 13, cut to 12, and a height of
    // 10 gives 7 - 8 = -1, raised to 3.
    const int r = std::clamp(std::max(3, height - 3) - 8, 3, 12);
    const int total = static_cast<int>(found.size());
    // Scrolls just far enough to keep the cursor on the last visible row. With 12 rows, cursor 11
    // starts at 0 and cursor 12 starts at 1, showing matches 1 to 12.
    const int start = palette->cursor < r ? 0 : palette->cursor - r + 1;
    for (int i = start; i < total && i < start + r; ++i) {
        const auto& entry = found[static_cast<std::size_t>(i)];
        const int hintWidth = ui::TextWidth(entry.hint);
        // The label gives way before the hint does. Holding back 3 cells beyond the hint leaves a
        // visible gap between a shortened label and its hint.
        const std::string label = ui::Truncate(entry.label, w - hintWidth - 3);
        const int blanks = std::max(1, w - ui::TextWidth(label) - hintWidth);
        const std::string gap(static_cast<std::size_t>(blanks), ' ');
        if (i == palette->cursor) {
            // The chosen row is a single run, so the highlight covers label, gap and hint without
            // a break. The other rows need separate runs to dim the hint.
            lines.push_back(ui::Text(label + gap + entry.hint, s.selection.Caret()));
        } else {
            Line row = ui::Text(label);
            Append(row, gap);
            Append(row, entry.hint, s.dim);
            lines.push_back(row);
        }
    }
    if (found.empty()) lines.push_back(ui::Text("Nothing matches.", s.dim));
    else if (total > r) lines.push_back(ui::Text(ui::Sprintf("%d more. Keep typing to narrow it.", total - r), s.dim));
    return ui::Boxed(lines, s.box, 1, 2);
}

Block tui::helpView() const
{
    const auto& s = styles();
    auto keyLine = [&](std::string keyText, std::string description) {
        // Pads the key to 11 characters so the descriptions line up. It counts characters, not
        // bytes: "← ↓ ↑ →" is 7 characters and gets 4 blanks, though its 15 bytes of UTF-8 would
        // have given none.
        const int pad = std::max(0, 11 - static_cast<int>(platform::characterCount(keyText)));
        keyText += std::string(static_cast<std::size_t>(pad), ' ');
        Line line = ui::Text(keyText, s.key);
        Append(line, std::move(description));
        return line;
    };
    auto title = [&](std::string text) { return ui::Text(std::move(text), s.dim); };
    Block one{title("EVERYWHERE"),
              keyLine("1 2 3", "Overview, Waiting on you, Board"),
              keyLine("tab", "The next screen"),
              keyLine("/", "Jump to a Task, Project or screen"),
              keyLine("p", "Open another Project's board"),
              keyLine("r", "Read everything again"),
              keyLine("esc", "Back, or close what is open"),
              keyLine("q", "Quit"),
              {},
              title("WAITING ON YOU"),
              keyLine("↑ ↓", "Choose an item"),
              keyLine("enter", "Open its Task"),
              keyLine("a r c …", "The keys shown beside the item")};
    Block two{title("BOARD"),
              keyLine("← ↓ ↑ →", "Move between cards (also h j k l)"),
              keyLine("enter", "Open the Task"),
              keyLine("n", "Capture a Task in the backlog"),
              keyLine("m", "Move the Task to a stage"),
              keyLine("< >", "Move it one stage back or on"),
              keyLine("J K", "Lower or raise its priority"),
              keyLine("f", "Only Tasks you own or are doing"),
              {},
              title("BOARD AND TASK"),
              keyLine("s", "Start it, with you as Execution Owner"),
              keyLine("a", "Approve readiness"),
              keyLine("t", "Become its Execution Owner"),
              {},
              title("TASK"),
              keyLine("u  b", "Add a Human Update, raise a Blocker"),
              keyLine("Q  A", "Ask a question, answer one")};
    // From 100 columns on the two lists stand side by side with 4 columns between them. Below that
    // they are stacked with one blank line in between.
    Block columns = width >= 100 ? ui::JoinColumns({one, two}, 4) : ui::Concat(std::vector<Block>{one, {{}}, two});
    Block lines{ui::Text("Keys", s.bold), {}};
    for (auto& line : columns) lines.push_back(std::move(line));
    lines.push_back({});
    lines.push_back(ui::Text("Decisions recorded under your name ask for a typed y.", s.dim));
    return ui::Boxed(lines, s.box, 1, 2);
}

// Makes a second App that prints into buffer at a fixed width, so command output can be drawn
// inside the interface. The clock and the UTC choice are taken from the running App so that times
// read the same in both.
std::unique_ptr<App> tui::renderer(std::ostream& buffer, int fixedWidth) const
{
    // An empty input, so code that tries to read meets the end at once and doesn't take keys from
    // the interface. It is static because the IO made here refers to it after this method returns.
    static std::istringstream nothing;
    // Errors go to the same buffer as output, as text written straight to the terminal would tear
    // the drawn frame. The caller owns the buffer and has to keep it while the App is in use.
    ui::IO io(nothing, buffer, buffer);
    io.FixedWidth = fixedWidth;
    io.Zulu = app.IO.Zulu;
    io.Now = app.IO.Now;
    io.Colour = !plain;
    auto made = std::make_unique<App>(io);
    made->flags.zulu = app.flags.zulu;
    return made;
}

} // namespace kestrove::cli
