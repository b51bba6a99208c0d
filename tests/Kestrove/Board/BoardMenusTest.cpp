/*
 * Checks the board's menus and its card selection as plain data, without any widget. Menus are
 * compared through a short text form of their entries, which shows order, dividers, submenus and
 * disabled items at once; single entries are then looked up by title to check the command they
 * carry. The selection tests run a series of clicks on one CardSelection, where each result
 * depends on the anchor left by the click before.
 */
#include "Kestrove/Board/BoardMenus.h"
#include "Kestrove/Board/BoardSelection.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::BoardCommand;
using app::BoardMenuEntry;

// "title" per entry, "-" for a divider, "title>" for a submenu, "(title)" when disabled.
std::vector<std::string> boardMenuShape(const std::vector<BoardMenuEntry>& entries)
{
    std::vector<std::string> shape;
    for (const auto& entry : entries) {
        if (entry.kind == BoardMenuEntry::Kind::divider) {
            shape.push_back("-");
            continue;
        }
        std::string title = entry.title + (entry.kind == BoardMenuEntry::Kind::submenu ? ">" : "");
        // The brackets go round the submenu mark as well, so a disabled submenu reads "(title>)".
        shape.push_back(entry.enabled ? title : "(" + title + ")");
    }
    return shape;
}

// Searches only the given level and returns the first entry with the title. The result refers into
// the vector passed in, so that vector must outlive it and stay unchanged; this is why the tests
// keep a menu in a variable first. A missing title throws, which fails the test at that point.
const BoardMenuEntry& boardMenuEntryNamed(const std::vector<BoardMenuEntry>& entries, const std::string& title)
{
    for (const auto& entry : entries)
        if (entry.title == title) return entry;
    throw std::runtime_error("no entry " + title);
}

// The same first card is offered to each role. Being first, it has "Move to Top" and "Move Up"
// disabled but still listed. A guest gets no moves; without a role the moves are there but
// deletion is not, just as for a member on sample data.
TEST(BoardMenus, ACardMenuOffersMovesByRoleAndDeletionOnlyToTheTeamOutsideTheSampleData)
{
    const std::vector<TaskSummary> column{boardCard(1, boardBacklog, 0), boardCard(2, boardBacklog, 1),
                                          boardCard(3, boardBacklog, 2)};
    ProjectDetail project = boardProject();
    const struct {
        const char* name;
        std::optional<ProjectRole> role;
        bool sample;
        std::vector<std::string> shape;
    } cases[] = {
        {"member",
         ProjectRole::member,
         false,
         {"Open KV-1", "-", "Move to>", "(Move to Top)", "(Move Up)", "Move Down", "Move to Bottom", "-",
          "Copy identifier", "-", "Delete Task\u2026"}},
        {"member on sample data",
         ProjectRole::member,
         true,
         {"Open KV-1", "-", "Move to>", "(Move to Top)", "(Move Up)", "Move Down", "Move to Bottom", "-",
          "Copy identifier"}},
        {"guest", ProjectRole::guest, false, {"Open KV-1", "-", "Copy identifier"}},
        {"no role",
         std::nullopt,
         false,
         {"Open KV-1", "-", "Move to>", "(Move to Top)", "(Move Up)", "Move Down", "Move to Bottom", "-",
          "Copy identifier"}},
    };
    for (const auto& c : cases) {
        project.role = c.role;
        EXPECT_EQ(boardMenuShape(app::cardMenu(column.front(), project, column, c.sample)), c.shape) << c.name;
    }

    // The Project's labels come first, the card's own one checked; "Move to" lists every stage in
    // board order with the card's own disabled.
    project.role = ProjectRole::lead;
    TaskLabel client;
    client.id = 9;
    client.name = "Client";
    // Client is put into the Project first but has the higher position, so the expected "Bug",
    // "Client" shows that the menu sorts by position.
    client.position = 2;
    TaskLabel bug;
    bug.id = 8;
    bug.name = "Bug";
    bug.position = 1;
    project.labels = std::vector<TaskLabel>{client, bug};
    // A copy of the middle card, so it has neighbours on both sides: moving up places it above
    // card 1, and moving to the bottom places it below card 3.
    TaskSummary labelled = column[1];
    labelled.label = client;
    const auto menu = app::cardMenu(labelled, project, column, false);
    EXPECT_EQ(boardMenuShape(menu)[2], "Label>");
    const auto& labels = boardMenuEntryNamed(menu, "Label").entries;
    EXPECT_EQ(boardMenuShape(labels), (std::vector<std::string>{"Bug", "Client"}));
    EXPECT_EQ(labels[1].checked, true);
    EXPECT_EQ(labels[1].command, (BoardCommand{BoardCommand::SetLabel{9, "Client"}}));
    EXPECT_EQ(boardMenuShape(boardMenuEntryNamed(menu, "Move to").entries),
              (std::vector<std::string>{"(Backlog)", "Ready", "Doing", "Review", "Done"}));
    EXPECT_EQ(boardMenuEntryNamed(menu, "Move Up").command, (BoardCommand{BoardCommand::Place{TaskPlace::above(1)}}));
    EXPECT_EQ(boardMenuEntryNamed(menu, "Move to Bottom").command, (BoardCommand{BoardCommand::Place{TaskPlace::below(3)}}));
}

// For a card alone in its column, the menu keeps the four moves as disabled entries, while the
// accessibility actions leave them out and end up empty. The last of two cards can only go up, so
// it gets just "Move to Top" and "Move Up".
TEST(BoardMenus, PriorityActionsLeaveOutMovesWithoutAPlace)
{
    const std::vector<TaskSummary> alone{boardCard(1, boardDoing)};
    const ProjectDetail project = boardProject();
    EXPECT_TRUE(app::cardAccessibilityActions(alone.front(), project, alone).empty());
    EXPECT_EQ(boardMenuShape(app::cardMenu(alone.front(), project, alone, false))[3], "(Move to Top)");
    const std::vector<TaskSummary> two{boardCard(1, boardDoing, 0), boardCard(2, boardDoing, 1)};
    EXPECT_EQ(boardMenuShape(app::cardAccessibilityActions(two.back(), project, two)),
              (std::vector<std::string>{"Move to Top", "Move Up"}));
    EXPECT_TRUE(app::cardAccessibilityActions(two.back(), boardProject(ProjectRole::guest), two).empty());
}

// The fourth argument of the board is its set of hidden stage ids. With none hidden, any column
// can go and "Show all columns" is disabled; with four of five hidden, the last one is locked both
// in its own menu and in the "Columns" list.
TEST(BoardMenus, AColumnMenuKeepsOneColumnInViewAndOffersNewTasksInTheBacklog)
{
    const ProjectDetail project = boardProject();
    auto menu = app::columnMenu(boardBacklog, project, {});
    EXPECT_EQ(boardMenuShape(menu),
              (std::vector<std::string>{"Hide \u201CBacklog\u201D", "Columns>", "-", "New Task in Backlog", "-",
                                        "(Hiding changes only your board. The team sees every column.)"}));
    EXPECT_EQ(menu.front().help, "");
    EXPECT_EQ(boardMenuShape(boardMenuEntryNamed(menu, "Columns").entries),
              (std::vector<std::string>{"Backlog", "Ready", "Doing", "Review", "Done", "-", "(Show all columns)"}));

    // Only Done shows: it cannot be hidden, and says why; hidden stages can always come back.
    menu = app::columnMenu(boardDone, project, {500, 501, 502, 503});
    EXPECT_EQ(boardMenuShape(menu).front(), "(Hide \u201CDone\u201D)");
    EXPECT_EQ(menu.front().help, "One column always stays in view.");
    // Taken only after menu has been assigned again, since a reference into the earlier menu would
    // no longer be valid.
    const auto& columns = boardMenuEntryNamed(menu, "Columns").entries;
    EXPECT_EQ(boardMenuShape(columns),
              (std::vector<std::string>{"Backlog", "Ready", "Doing", "Review", "(Done)", "-", "Show all columns"}));
    EXPECT_EQ(columns[0].checked, false);
    EXPECT_EQ(columns[4].checked, true);
    EXPECT_EQ(columns[0].command, (BoardCommand{BoardCommand::ShowStage{boardBacklog, true}}));
    // Backlog's menu has six entries; without "New Task in Backlog" and its divider, Done's has
    // four.
    EXPECT_EQ(boardMenuShape(menu).size(), 4u);
}

TEST(BoardSelection, ClicksToggleExtendOrOpen)
{
    const std::vector<std::int64_t> column{1, 2, 3, 4};
    const std::vector<std::int64_t> other{7, 8};
    CardSelection selection;
    // The keys are given by position, command first and then shift.
    const app::CardClickKeys shift{false, true};
    const app::CardClickKeys command{true, false};

    // Shift without an anchor adds the card and anchors there; then ranges replace each other.
    EXPECT_EQ(app::clickCard(selection, 2, shift, column), std::nullopt);
    EXPECT_EQ(selection.ids, (std::set<std::int64_t>{2}));
    app::clickCard(selection, 4, shift, column);
    // The anchor stays at 2 through both range clicks. Shift on 4 selects 2 to 4; shift on 1 then
    // selects 1 to 2, and 3 and 4 drop out because the new range replaces the old one.
    EXPECT_EQ(selection.ids, (std::set<std::int64_t>{2, 3, 4}));
    app::clickCard(selection, 1, shift, column);
    EXPECT_EQ(selection.ids, (std::set<std::int64_t>{1, 2}));
    // Another column: only the card, which becomes the anchor.
    app::clickCard(selection, 8, shift, other);
    EXPECT_EQ(selection.ids, (std::set<std::int64_t>{1, 2, 8}));
    EXPECT_EQ(selection.anchor, 8);
    // Command deselects a selected card and anchors there.
    app::clickCard(selection, 1, command, column);
    EXPECT_EQ(selection.ids, (std::set<std::int64_t>{2, 8}));
    // The anchor may be a card that is no longer selected: 1 has just left the set and still
    // becomes the start of a later range.
    EXPECT_EQ(selection.anchor, 1);
    // A plain click clears and opens.
    EXPECT_EQ(app::clickCard(selection, 3, {}, column), 3);
    EXPECT_TRUE(selection.isEmpty());
}

// A drag from card 3, which is among the selected 1, 3 and 5, carries all three. A drag from card
// 4 carries only 4, and the second value turns true to mark that the card was outside the
// selection; an empty selection gives the same result.
TEST(BoardSelection, DragsCarryTheSelectionOnlyFromASelectedCardAndEscapeWaitsForTheCommandBar)
{
    EXPECT_EQ(app::boardDragStart(3, {1, 3, 5}), (app::BoardDragStart{{1, 3, 5}, false}));
    EXPECT_EQ(app::boardDragStart(4, {1, 3, 5}), (app::BoardDragStart{{4}, true}));
    EXPECT_EQ(app::boardDragStart(4, {}), (app::BoardDragStart{{4}, true}));

    CardSelection selection;
    EXPECT_FALSE(app::offersDeselectAll(selection, false));
    selection.toggle(3);
    EXPECT_TRUE(app::offersDeselectAll(selection, false));
    // The second argument alone turns the offer off, even though a card is still selected.
    EXPECT_FALSE(app::offersDeselectAll(selection, true));
}

} // namespace
} // namespace kestrove::test
