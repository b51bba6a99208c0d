// The Waiting on you screen: the inbox grouped by kind, the entry's detail and its actions.
#include "internal/cli/App.h"
#include "internal/cli/Inbox.h"
#include "internal/cli/TUIModel.h"

#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::cli {

using ui::Append;
using ui::Block;
using ui::Line;

namespace {

// The title is also the grouping key: inboxView starts a new heading where it changes from one
// entry to the next. An entry without an item is read as a transcript with no further check, here
// and in the helpers below, so an entry holding neither must never reach them.
std::string groupTitle(const waiting& entry)
{
    return entry.item ? kindTitle(entry.item->kind) : std::string("Call transcripts to place");
}

std::string referenceOf(const waiting& entry)
{
    return entry.item ? itemReference(*entry.item) : std::to_string(entry.transcript->id);
}

// Wraps before styling, so every resulting line carries the style, and appends below whatever the
// block already holds.
void addWrapped(Block& block, std::string_view text, int width, const ui::Style& style = {})
{
    for (auto& line : ui::Lines(ui::Wrap(text, width), style)) block.push_back(std::move(line));
}

std::string firstUpper(std::string text)
{
    if (text.empty()) return text;
    // Only the byte length of the first character is wanted. Cutting there uppercases a multi-byte
    // letter as a whole instead of splitting it after its first byte.
    auto [c, size] = platform::decodeCharacter(text, 0);
    (void)c;
    return platform::uppercased(text.substr(0, size)) + text.substr(size);
}

} // namespace

// Points into inbox, so the result holds only until that vector changes. It is null when the inbox
// is empty or the cursor lies outside it; waitingDetail and inboxKey both accept that.
const waiting* tui::currentWaiting() const
{
    if (inboxCursor < 0 || inboxCursor >= static_cast<int>(inbox.size())) return nullptr;
    return &inbox[static_cast<std::size_t>(inboxCursor)];
}

std::vector<inboxAction> tui::waitingActions(const waiting& entry) const
{
    if (entry.item) return app.inboxActions(*entry.item);
    return app.transcriptActions(*entry.transcript);
}

Block tui::inboxView(int bodyHeight) const
{
    const auto& s = styles();
    if (inbox.empty()) {
        return {{}, indented("  ", "WAITING ON YOU", s.dim), indented("  ", "Nothing waits on you.", s.bold)};
    }
    // The list takes 45% of the width, held between 30 and 64 cells, and the 3 cells taken off the
    // detail are the divider. A width of 100 gives 45 and 52; a width of 160 would give 72, so it
    // is held to 64 and leaves 93.
    const int listWidth = std::clamp(width * 45 / 100, 30, 64);
    const int detailWidth = width - listWidth - 3;
    // One line less than the body, because the result opens with a blank line.
    const int shownLines = bodyHeight - 1;

    Block list;
    int selectedLine = 0;
    std::optional<std::string> previous;
    for (std::size_t i = 0; i < inbox.size(); ++i) {
        const auto& entry = inbox[i];
        const std::string title = groupTitle(entry);
        // Entries are not sorted here, so those of one kind share a heading only if they already
        // stand together in inbox. previous starts without a value, which gives the first entry
        // its heading with no blank line above.
        if (!previous || *previous != title) {
            if (previous && !previous->empty()) list.push_back({});
            list.push_back(ui::Text(" " + platform::uppercased(title), s.dim));
        }
        previous = title;
        const std::string& entryTitle = entry.item ? entry.item->title : entry.transcript->title;
        std::string row = ui::Truncate(ui::Sprintf(" %-6s %s", referenceOf(entry), entryTitle), listWidth - 1);
        if (static_cast<int>(i) == inboxCursor) {
            // Counts lines of the list, headings and blanks included, because scrolling below
            // works on lines and not on entries. It must be read before the row is pushed.
            selectedLine = static_cast<int>(list.size());
            list.push_back(ui::PadLine(ui::Text(row, s.selection.Caret()), listWidth, s.selection));
        } else {
            list.push_back(ui::Text(row));
        }
    }
    int first = selectedLine < bodyHeight - 2 ? 0 : selectedLine - bodyHeight + 3;
    // Keeps the iterator below inside the list on a very low screen. With a body height of 1 and a
    // single entry, selectedLine is 1 and first would be 3, though the list has only two lines; it
    // becomes 1.
    first = std::clamp(first, 0, std::max(0, static_cast<int>(list.size()) - 1));
    Block shown(list.begin() + first, list.end());

    Block rule;
    for (int i = 0; i < shownLines; ++i) rule.push_back(ui::Text(" │ ", s.rule));
    Block body{{}};
    for (auto& line : ui::JoinColumns({fit(shown, listWidth, shownLines), rule,
                                       fit(waitingDetail(currentWaiting(), detailWidth), detailWidth, shownLines)}))
        body.push_back(std::move(line));
    return body;
}

Block tui::waitingDetail(const waiting* entry, int detailWidth) const
{
    const auto& s = styles();
    Block lines;
    if (!entry) return lines;
    if (entry->transcript) {
        const auto& transcript = *entry->transcript;
        lines.push_back(ui::Text("CALL TRANSCRIPT TO PLACE", s.dim));
        addWrapped(lines, transcript.title, detailWidth, s.bold);
        lines.push_back({});
        if (!transcript.detail.empty()) {
            addWrapped(lines, transcript.detail, detailWidth);
            lines.push_back({});
        }
    } else {
        const auto& item = *entry->item;
        std::string heading = kindTitle(item.kind);
        if (item.project) heading += "  ·  " + item.project->key + " " + item.project->name;
        lines.push_back(ui::Text(platform::uppercased(heading), s.dim));
        // Trimming removes the two separating spaces when the reference is empty.
        addWrapped(lines, platform::trimmed(itemReference(item) + "  " + item.title), detailWidth, s.bold);
        lines.push_back({});
        if (!item.detail.empty()) addWrapped(lines, item.detail, detailWidth);
        if (item.knowledgeItem) {
            if (!item.knowledgeItem->rationale.empty()) {
                lines.push_back({});
                lines.push_back(ui::Text("Rationale", s.dim));
                addWrapped(lines, item.knowledgeItem->rationale, detailWidth);
            }
            for (const auto& citation : item.knowledgeItem->citations) {
                std::string text = "Cites " + citation.reference + " " + citation.sourceTitle;
                if (!citation.quote.empty()) text += ": “" + citation.quote + "”";
                addWrapped(lines, text, detailWidth, s.dim);
            }
        }
        if (item.question) {
            for (const auto& answer : item.question->answers) {
                lines.push_back({});
                lines.push_back(ui::Text("↳ " + (answer.answeredBy ? answer.answeredBy->name : std::string("Someone")),
                                         s.dim));
                addWrapped(lines, answer.body, detailWidth);
            }
        }
        if (!item.alsoWaitingOn.empty()) {
            std::vector<std::string> names;
            for (const auto& person : item.alsoWaitingOn) names.push_back(person.name);
            lines.push_back({});
            addWrapped(lines,
                       "Also waiting on " + ui::List(names) + ". Whoever settles it first clears it for everyone.",
                       detailWidth, s.dim);
        }
        lines.push_back({});
    }
    // Uses the same source as inboxKey, so the hints shown match the keys that work.
    const auto actions = waitingActions(*entry);
    if (actions.empty()) {
        lines.push_back(ui::Text("Settle this one in the Kestrove app or with a command.", s.dim));
    } else {
        std::vector<std::string> pairs;
        // keyHints takes one flat list in which each key is followed by its label.
        for (const auto& action : actions) pairs.push_back(action.key), pairs.push_back(action.label);
        lines.push_back(keyHints(pairs));
    }
    return lines;
}

Cmd tui::inboxKey(const std::string& name)
{
    // Movement comes before the null check below, so a cursor left past the end of a shortened
    // list is pulled back by the next j or k.
    const int count = static_cast<int>(inbox.size());
    if (name == "j" || name == "down") {
        inboxCursor = clamp(inboxCursor + 1, count);
        return {};
    }
    if (name == "k" || name == "up") {
        inboxCursor = clamp(inboxCursor - 1, count);
        return {};
    }
    const waiting* entry = currentWaiting();
    if (!entry) return {};
    // Comes before the actions, so on an item with a task, enter opens the task even if an action
    // is bound to that key.
    if (name == "enter" && entry->item && entry->item->task) return openTask(entry->item->task->identifier);
    for (const auto& action : waitingActions(*entry))
        if (action.key == name) return runAction(*entry, action);
    return {};
}

Cmd tui::runAction(const waiting& entry, const inboxAction& action)
{
    if (action.view) {
        if (entry.item && entry.item->task) return openTask(entry.item->task->identifier);
        return {};
    }
    // The callbacks below can run after this call has returned, when action, an element of a
    // temporary list in inboxKey, is gone. They therefore hold a copy of the step and a pointer to
    // the model, never a reference to entry or action.
    tui* self = this;
    auto step = action.run;
    if (!action.prompt.empty()) {
        ask(action.prompt + (action.optional ? " (optional)" : ""), action.optional,
            [self, step](const std::string& text) {
                return self->act([step, text](const api::Context& run) { return step(run, text); });
            });
        return {};
    }
    // A transcript has no item reference to name, so its question reads "for this?".
    const std::string reference = entry.item ? itemReference(*entry.item) : std::string("this");
    confirm(firstUpper(action.label) + " for " + reference + "?", [self, step] {
        // An action without a prompt has no text to pass on, so its step receives an empty string.
        return self->act([step](const api::Context& run) { return step(run, std::string()); });
    });
    return {};
}

} // namespace kestrove::cli
