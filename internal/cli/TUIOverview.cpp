// The Overview screen: the company's counts and each Project as a route of its stage kinds.
#include "internal/cli/App.h"
#include "internal/cli/Status.h"
#include "internal/cli/TUIModel.h"

#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

using ui::Append;
using ui::Block;
using ui::Line;

namespace {

std::string decisionsSentence(std::int64_t decisions)
{
    // Zero and below share one sentence, and 1 gets its own because the verb changes too: "One
    // decision waits", but "decisions wait" from 2 up.
    if (decisions <= 0) return "Nothing waits on you.";
    if (decisions == 1) return "One decision waits on you.";
    return ui::Number(decisions, true) + " decisions wait on you.";
}

} // namespace

Block tui::overviewView(int bodyHeight) const
{
    const auto& s = styles();
    // Until an overview has been loaded there is nothing to count, so this line stands in for the
    // whole screen.
    if (!overview) return {{}, indented("  ", "Reading where work stands.", s.dim)};
    const auto& board = overview->board;
    Block lines;
    lines.push_back({});
    lines.push_back(indented("  ", "WHERE WORK STANDS  ·  read " + app.IO.Clock(overview->generatedAt.Instant()), s.dim));
    Line sentence = ui::Text("  ");
    Append(sentence, decisionsSentence(board.decisions), s.bold);
    Append(sentence, " " + subline(board.blocked, board.unconfirmed));
    lines.push_back(sentence);
    lines.push_back({});

    // Builds a label above its count, both padded to 16 cells so that the joined tiles line up. A
    // count below 1 is dimmed whatever the tone, so colour marks only the tiles that have
    // something in them.
    auto tile = [&](std::string label, std::int64_t count, const ui::Style& tone) {
        Block block{ui::PadLine(ui::Text(std::move(label), s.dim), 16),
                    ui::PadLine(ui::Text(std::to_string(count), count < 1 ? s.dim : ui::Overlay(tone, s.bold)), 16)};
        return block;
    };
    Block tiles = ui::JoinColumns({tile("DECISIONS", board.decisions, s.orange), tile("IN REVIEW", board.inReview, s.bold),
                                   tile("BLOCKED", board.blocked, s.red),
                                   tile("UNCONFIRMED", board.unconfirmed, s.orange),
                                   tile("AGENTS ACTIVE", board.agentsActive, s.green)});
    for (auto& line : tiles) {
        // The joined tiles start at the left edge; a leading run of two spaces brings them under
        // the text above.
        Line shifted = ui::Text("  ");
        for (auto& run : line) shifted.push_back(std::move(run));
        lines.push_back(std::move(shifted));
    }
    lines.push_back({});

    const auto& projects = overview->projects;
    if (projects.empty()) {
        lines.push_back(indented("  ", "No Projects yet. Start one with: kestrove project create NAME --key KEY", s.dim));
        return lines;
    }
    // Measured after the header and tiles are written, so the projects share only what is left.
    // Each project takes four lines: name, stops, note and a blank. With a body height of 30 and 7
    // lines written, 23 / 4 gives 5 projects; a low screen still gets one.
    const int written = static_cast<int>(lines.size());
    const int visible = std::max(1, (bodyHeight - written) / 4);
    // Scrolls just far enough to make the chosen project the last one shown. With 5 visible and
    // the cursor at 6, first is 2 and projects 2 to 6 are drawn.
    const int first = overviewCursor < visible ? 0 : overviewCursor - visible + 1;
    for (int i = first; i < static_cast<int>(projects.size()) && i < first + visible; ++i) {
        const auto& project = projects[static_cast<std::size_t>(i)];
        const bool chosen = i == overviewCursor;
        const ui::Colour route = routeColour(project.routeColour);
        // Marker and blank both take two cells, so names do not shift as the cursor moves.
        Line head = chosen ? ui::Text("› ", s.accent.Caret()) : ui::Text("  ");
        for (auto& run : routeBullet(project.key, project.routeColour)) head.push_back(run);
        Append(head, " ");
        Append(head, project.name, chosen ? s.bold : ui::Style{});
        lines.push_back(head);

        Line stops = ui::Text("    ");
        bool firstStop = true;
        // Walks the fixed list of categories and not the counts, so each route shows the same
        // stops in the same order. A kind missing from the counts is drawn as an empty stop, like
        // a count of 0.
        for (const auto& category : stageCategories) {
            if (!firstStop) Append(stops, " ━━ ", ui::Style{}.Fg(route));
            firstStop = false;
            auto found = project.totals.stageCounts.find(std::string(category.kind));
            const std::int64_t count = found == project.totals.stageCounts.end() ? 0 : found->second;
            if (count != 0) {
                Append(stops, "●", ui::Style{}.Fg(route));
                Append(stops, " " + std::string(category.label) + " ");
                Append(stops, std::to_string(count), s.bold);
            } else {
                Append(stops, "○ " + std::string(category.label), s.dim);
            }
        }
        lines.push_back(stops);

        const auto& next = project.totals.nextAction;
        const std::string nextPart = next && !next->label.empty() ? "Next: " + next->label : std::string();
        std::string attentionPart = attention(project.totals);
        // Tests for the separator at the very start only, and drops it because nothing comes
        // before this text within its own part.
        if (attentionPart.rfind(", ", 0) == 0) attentionPart.erase(0, 2);
        const std::string note =
            attentionPart.empty() ? nextPart : platform::trimmed(nextPart + "  ·  " + attentionPart);
        lines.push_back(indented("    ", note, s.dim));
        lines.push_back({});
    }
    return lines;
}

Cmd tui::overviewKey(const std::string& name)
{
    if (!overview) return {};
    const int count = static_cast<int>(overview->projects.size());
    // Moving the cursor returns no jobs; the loop redraws after each message anyway.
    if (name == "j" || name == "down") overviewCursor = clamp(overviewCursor + 1, count);
    else if (name == "k" || name == "up") overviewCursor = clamp(overviewCursor - 1, count);
    else if (name == "l" || name == "enter" || name == "right") {
        // Clamping an index for an empty list gives 0, which would still be out of range, so the
        // empty case leaves first. The clamp in the next line covers a cursor beyond the end of
        // the list.
        if (count == 0) return {};
        return openBoard(overview->projects[static_cast<std::size_t>(clamp(overviewCursor, count))].key);
    }
    return {};
}

} // namespace kestrove::cli
