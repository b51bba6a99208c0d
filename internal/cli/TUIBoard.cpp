// The Board screen: a column per stage, cards in priority order, and the Task actions it shares
// with the Task screen.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/TUIModel.h"
#include "internal/cli/Tasks.h"

#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

using ui::Append;
using ui::Block;
using ui::Line;

// Sorts the Tasks into one list per stage, so out[i] always belongs to project->stages[i]. Within
// a column the cards keep the order of tasks. The pointers lead into tasks and are no longer valid
// once that list changes, so callers build the columns anew for each use. Without a project there
// are no columns at all.
std::vector<std::vector<const api::TaskSummary*>> tui::columns() const
{
    std::vector<std::vector<const api::TaskSummary*>> out;
    if (!project) return out;
    out.resize(project->stages.size());
    for (const auto& summary : tasks) {
        if (mine) {
            const bool owns = (summary.primaryOwner && summary.primaryOwner->id == me) ||
                              (summary.executionOwner && summary.executionOwner->id == me);
            if (!owns) continue;
        }
        // A Task whose stage isn't among the project's stages matches nothing and appears in no
        // column.
        for (std::size_t i = 0; i < project->stages.size(); ++i) {
            if (project->stages[i].id == summary.stage.id) {
                out[i].push_back(&summary);
                break;
            }
        }
    }
    return out;
}

// Brings col, rows and selected back into step after the cards change. The selected id leads: if
// card 42 went from column 1 to the top of column 2, the cursor follows it there. If it can't be
// found, the cursor keeps its place as nearly as it can and selects the card now under it.
void tui::placeCursor()
{
    const auto cols = columns();
    if (selected != 0) {
        for (std::size_t c = 0; c < cols.size(); ++c)
            for (std::size_t r = 0; r < cols[c].size(); ++r)
                if (cols[c][r]->id == selected) col = static_cast<int>(c), rows[static_cast<int>(c)] = static_cast<int>(r);
    }
    col = clamp(col, static_cast<int>(cols.size()));
    // Each column remembers its own row, and any of them may have become shorter, so all are
    // clamped. A column without an entry gets one here, starting at 0.
    for (std::size_t c = 0; c < cols.size(); ++c)
        rows[static_cast<int>(c)] = clamp(rows[static_cast<int>(c)], static_cast<int>(cols[c].size()));
    const auto* now = selectedTask();
    // 0 stands for no selection, as when the chosen column is empty.
    selected = now ? now->id : 0;
}

// Gives the card under the cursor, or null if the column is empty or doesn't exist. It searches
// rows with find because operator[] would add an entry, which a const method can't do; a missing
// entry counts as row 0.
const api::TaskSummary* tui::selectedTask() const
{
    const auto cols = columns();
    if (col < 0 || col >= static_cast<int>(cols.size())) return nullptr;
    auto found = rows.find(col);
    const int row = found == rows.end() ? 0 : found->second;
    const auto& column = cols[static_cast<std::size_t>(col)];
    if (row < 0 || row >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<std::size_t>(row)];
}

// Handles movement, the filter and "n" first, as these work without a card. Keys below the chosen
// check need one under the cursor, and what the board doesn't know itself goes on to taskAction.
Cmd tui::boardKey(const std::string& name)
{
    if (!project) return {};
    const auto cols = columns();
    const int count = static_cast<int>(cols.size());
    // Each move must record the new card's id. Otherwise the next placeCursor would find the old
    // id and pull the cursor back.
    auto afterMove = [&] {
        const auto* now = selectedTask();
        selected = now ? now->id : 0;
    };
    if (name == "h" || name == "left") {
        col = clamp(col - 1, count);
        afterMove();
        return {};
    }
    if (name == "l" || name == "right") {
        col = clamp(col + 1, count);
        afterMove();
        return {};
    }
    if (name == "k" || name == "up" || name == "j" || name == "down") {
        if (count == 0) return {};
        const int length = static_cast<int>(cols[static_cast<std::size_t>(clamp(col, count))].size());
        // Only this column's row changes, so going left or right and back returns to the row where
        // the cursor was.
        rows[col] = clamp(rows[col] + (name == "k" || name == "up" ? -1 : 1), length);
        afterMove();
        return {};
    }
    if (name == "f") {
        mine = !mine;
        // The filter adds or removes cards, so the row numbers no longer fit; placeCursor finds
        // the selected card again or settles on another.
        placeCursor();
        return {};
    }
    if (name == "n") return newTask();
    const api::TaskSummary* chosen = selectedTask();
    if (!chosen) return {};
    const auto& column = cols[static_cast<std::size_t>(col)];
    const int row = rows[col];
    // The neighbour is the next card up as shown. With A, B and C in a column and the cursor on C,
    // "K" asks for C to go before B. With the filter on, that is the nearest of my cards, and
    // Tasks hidden between them don't count.
    if (name == "K") {
        if (row == 0) return {};
        return rank(*chosen, *column[static_cast<std::size_t>(row - 1)], "before_task_id", "above");
    }
    if (name == "J") {
        if (row + 1 >= static_cast<int>(column.size())) return {};
        return rank(*chosen, *column[static_cast<std::size_t>(row + 1)], "after_task_id", "below");
    }
    if (name == "enter") return openTask(chosen->identifier);
    return taskAction(name, *chosen, &*project);
}

// The name in field becomes the JSON key, so one function serves both directions:
// {"before_task_id": 12} or {"after_task_id": 12}. The work holds copies of the names and the id,
// since subject and neighbour lead into tasks and may be gone when it runs.
Cmd tui::rank(const api::TaskSummary& subject, const api::TaskSummary& neighbour, std::string field, std::string word)
{
    api::Client api = client;
    const std::string identifier = subject.identifier;
    const std::string other = neighbour.identifier;
    const std::int64_t otherID = neighbour.id;
    return act([api, identifier, other, otherID, field, word](const api::Context& run) {
        api.Patch(run, taskPath(identifier) + "/priority", nlohmann::json{{field, otherID}});
        return ui::Sprintf("%s moved %s %s in priority.", identifier, word, other);
    });
}

Cmd tui::newTask()
{
    if (!project) return {};
    // If several labels are marked as the default for people, the last one wins. With none,
    // label_id is left out of the request.
    std::optional<std::int64_t> labelID;
    for (const auto& label : project->labels)
        if (label.defaultForPeople) labelID = label.id;
    const std::string key = project->key;
    tui* self = this;
    ask("New Task in " + key, false, [self, key, labelID](const std::string& title) {
        // Two closures share this id: the request writes it and the step after it reads it. A
        // plain local would be gone by then, so a shared pointer keeps it alive.
        auto created = std::make_shared<std::int64_t>(0);
        api::Client api = self->client;
        return self->act(
            [api, key, labelID, title, created](const api::Context& run) {
                nlohmann::json fields{{"title", title}};
                if (labelID) fields["label_id"] = *labelID;
                TaskEnvelope answer;
                api.Post(run, "projects/" + api::PathEscape(key) + "/tasks", nlohmann::json{{"task", fields}})
                    .Decode(answer);
                *created = answer.task.id;
                return ui::Sprintf("Captured %s in %s.", answer.task.identifier, answer.task.stage.name);
            },
            [created](tui& m) -> Cmd {
                // Selecting by id works even before the new card is in tasks; placeCursor moves to
                // it if it is there when it next runs.
                m.selected = *created;
                return {};
            });
    });
    return {};
}

// Runs the one-letter actions on a Task. Longer key names, unknown letters and a missing project
// all give an empty Cmd.
Cmd tui::taskAction(const std::string& name, const api::TaskSummary& subject, const api::Project* inProject)
{
    if (!inProject || name.size() != 1) return {};
    const auto& stages = inProject->stages;
    const std::string identifier = subject.identifier;
    const std::string path = taskPath(identifier);
    api::Client api = client;
    const std::int64_t myID = me;
    // Stays -1 if the Task's stage isn't in this project, and then neither step to a neighbouring
    // stage is possible.
    int at = -1;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].id == subject.stage.id) at = static_cast<int>(i);

    if (name == "<" || name == ",") {
        if (at <= 0) return {};
        return moveTask(identifier, stages[static_cast<std::size_t>(at - 1)]);
    }
    if (name == ">" || name == ".") {
        if (at < 0 || at + 1 >= static_cast<int>(stages.size())) return {};
        return moveTask(identifier, stages[static_cast<std::size_t>(at + 1)]);
    }
    if (name == "m") {
        cli::menu opened;
        opened.title = "Move " + identifier + " to";
        for (const auto& stage : stages) opened.options.push_back(stage.name);
        // Opens on the current stage, or on the first if that is unknown.
        opened.cursor = std::max(at, 0);
        tui* self = this;
        // The menu keeps its own copy of the stages, so the index it hands back still fits the
        // options listed. It goes through moveTask, so choosing a complete stage here asks for
        // confirmation too.
        opened.choose = [self, identifier, stages](int i) -> Cmd {
            if (i < 0 || i >= static_cast<int>(stages.size())) return {};
            return self->moveTask(identifier, stages[static_cast<std::size_t>(i)]);
        };
        menu = std::move(opened);
        return {};
    }
    if (name == "a") {
        tui* self = this;
        confirm("Approve readiness for " + identifier + ", recorded under your name?", [self, api, path, identifier] {
            return self->act([api, path, identifier](const api::Context& run) {
                api.Post(run, path + "/readiness_approval", nlohmann::json::object());
                return "Readiness approved for " + identifier + ". No work has started.";
            });
        });
        return {};
    }
    if (name == "s") {
        const api::Stage* target = nullptr;
        try {
            // Without an in-progress stage findStage throws, and the key then does nothing.
            target = &findStage(*inProject, "in_progress");
        } catch (...) {
            return {};
        }
        const api::Stage stage = *target;
        // Starting work makes me the owner only if the Task has none, so an existing one isn't
        // replaced. The "t" key below sets me as owner in either case.
        const bool setOwner = !subject.executionOwner;
        return act([api, path, identifier, stage, setOwner, myID](const api::Context& run) {
            // Two requests in a fixed order: if the stage change throws, the ownership request
            // isn't sent.
            api.Put(run, path + "/stage", nlohmann::json{{"stage_id", stage.id}});
            if (!setOwner) return identifier + " moved to " + stage.name + ".";
            api.Patch(run, path, nlohmann::json{{"task", {{"execution_owner_id", myID}}}});
            return identifier + " moved to " + stage.name + ", with you as Execution Owner.";
        });
    }
    if (name == "t") {
        return act([api, path, identifier, myID](const api::Context& run) {
            api.Patch(run, path, nlohmann::json{{"task", {{"execution_owner_id", myID}}}});
            return "You are the Execution Owner of " + identifier + ".";
        });
    }
    return {};
}

// Every stage change by step or menu passes through here, so the question before completion is
// asked in one place. The parameters are copies, which lets send wait for the answer.
Cmd tui::moveTask(std::string identifier, api::Stage stage)
{
    api::Client api = client;
    tui* self = this;
    auto send = [self, api, identifier, stage] {
        return self->act([api, identifier, stage](const api::Context& run) {
            api.Put(run, taskPath(identifier) + "/stage", nlohmann::json{{"stage_id", stage.id}});
            return identifier + " moved to " + stage.name + ".";
        });
    };
    if (stage.category == "complete") {
        confirm("Confirm completion of " + identifier + ", recorded under your name?", send);
        return {};
    }
    return send();
}

// Draws the heading and as many columns as fit, each cut to the height left. Nothing is changed
// here: which columns and cards are in view follows afresh from col and rows on each call.
Block tui::boardView(int bodyHeight) const
{
    const auto& s = styles();
    if (!project) {
        return {{},
                indented("  ",
                         projectKey.empty() ? std::string("No Project to show. Start one with: kestrove project create "
                                                          "NAME --key KEY")
                                            : "Reading the board of " + projectKey + ".",
                         s.dim)};
    }
    const auto cols = columns();
    const int n = static_cast<int>(cols.size());
    // Counts the cards in the columns, so with the filter on the heading tells how many are mine,
    // not how many the project has.
    int total = 0;
    for (const auto& column : cols) total += static_cast<int>(column.size());
    const ui::Colour route = routeColour(project->routeColour);

    // Each column has a gap of 2. If all of them would be narrower than 26, fewer are shown, one
    // for each 28 of width. At width 120 with 5 stages, v is 22, so 4 columns of 28 are drawn; at
    // 200, v is 38 and all 5 fit.
    int v = (width - 2 * n) / std::max(n, 1);
    int shownCount = n;
    int columnWidth = v;
    if (v < 26) {
        shownCount = std::max(1, width / 28);
        columnWidth = (width - 2 * shownCount) / shownCount;
    }
    // Cards stop growing at 46, however wide the screen is.
    const int content = std::min(columnWidth, 46);
    // Slides the window just far enough to keep the chosen column in view. With 4 shown and col 4,
    // first is 1 and last is 5, which the heading tells as "stages 2 to 5 of 5".
    const int first = col < shownCount ? 0 : col - shownCount + 1;
    const int last = std::min(n, first + shownCount);

    Line heading = ui::Text(" ");
    for (auto& run : routeBullet(project->key, project->routeColour)) heading.push_back(run);
    Append(heading, " ");
    Append(heading, project->name, s.bold);
    Append(heading, "  ");
    Append(heading, ui::Count(total, "Task", "Tasks"), s.dim);
    if (mine) Append(Append(heading, "  "), "Mine", s.accent);
    if (last - first < n && n > 0) {
        Append(heading, "  ");
        Append(heading, ui::Sprintf("stages %d to %d of %d", first + 1, last, n), s.dim);
    }

    // A card takes three lines: title, note and a blank. The 6 lines held back are three around
    // the heading, two for the stage name and its rule, and one for the "more" line. A height of
    // 30 gives 8 cards.
    const int cards = std::max(1, (bodyHeight - 6) / 3);
    std::vector<Block> drawn;
    for (int c = first; c < last; ++c) {
        const auto& stage = project->stages[static_cast<std::size_t>(c)];
        const auto& column = cols[static_cast<std::size_t>(c)];
        const bool chosenColumn = c == col;
        Block lines;
        Line head = ui::Text("●", ui::Style{}.Fg(route));
        Append(head, " ");
        Append(head, platform::uppercased(stage.name), chosenColumn ? s.bold : ui::Style{});
        Append(head, " ");
        Append(head, std::to_string(column.size()), s.dim);
        lines.push_back(head);
        std::string rule;
        for (int i = 0; i < content; ++i) rule += chosenColumn ? "━" : "─";
        lines.push_back(ui::Text(rule, chosenColumn ? ui::Style{}.Fg(route) : s.rule));

        auto found = rows.find(c);
        const int row = found == rows.end() ? 0 : found->second;
        // Scrolls like the columns do: with room for 8 cards and the cursor on row 9, cards 2 to 9
        // are drawn.
        const int start = row < cards ? 0 : row - cards + 1;
        const int length = static_cast<int>(column.size());
        for (int i = start; i < length && i < start + cards; ++i) {
            const auto& card = *column[static_cast<std::size_t>(i)];
            const std::string title = ui::Truncate(card.identifier + " " + card.title, content);
            std::vector<std::string> parts;
            if (card.label) parts.push_back(card.label->name);
            if (card.executionOwner) {
                std::string owner = card.executionOwner->name;
                if (card.executionAgent && !card.executionAgent->name.empty()) owner += " via " + card.executionAgent->name;
                parts.push_back(owner);
            }
            const std::string notes = app.taskNotes(card);
            if (!notes.empty()) parts.push_back(notes);
            std::string note;
            for (std::size_t p = 0; p < parts.size(); ++p) note += (p ? " · " : "") + parts[p];
            note = ui::Truncate(note, content);
            // Every column remembers a row, so both conditions are needed to light up just one
            // card. Its lines are padded so the highlight covers the full width.
            if (chosenColumn && i == row) {
                lines.push_back(ui::PadLine(ui::Text(title, s.selection.Bold().Caret()), content, s.selection.Bold()));
                lines.push_back(ui::PadLine(ui::Text(note, s.selection), content, s.selection));
            } else if (stage.category == "complete") {
                lines.push_back(ui::Text(title, s.dim));
                lines.push_back(ui::Text(note, s.dim));
            } else {
                Line top = ui::Text(card.identifier, s.bold);
                // The title text was cut with the identifier in it, so the rest starts after the
                // identifier's length. If the cut left nothing beyond that, substr could be out of
                // range, hence the check.
                Append(top, title.size() > card.identifier.size() ? title.substr(card.identifier.size()) : std::string());
                lines.push_back(top);
                lines.push_back(ui::Text(note, s.dim));
            }
            lines.push_back({});
        }
        // Counts only the cards below the window: of 12 cards with start 2 and room for 8, it says
        // "+2 more".
        if (length == 0) lines.push_back(ui::Text("Nothing here.", s.dim));
        else if (length - start - cards > 0) lines.push_back(ui::Text(ui::Sprintf("+%d more", length - start - cards), s.dim));
        // The heading and the blank lines around it take 3 lines, so each column gets the rest.
        drawn.push_back(fit(lines, content, bodyHeight - 3));
    }
    Block body{{}, heading, {}};
    // Each joined line moves right by one space to line up with the heading, which starts with one
    // too.
    for (auto& line : ui::JoinColumns(drawn, 2)) {
        Line shifted = ui::Text(" ");
        for (auto& run : line) shifted.push_back(std::move(run));
        body.push_back(std::move(shifted));
    }
    return body;
}

} // namespace kestrove::cli
