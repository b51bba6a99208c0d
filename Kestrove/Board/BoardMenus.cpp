/*
 * Builds the board's menus as plain lists of entries, each carrying the command to run when it is
 * chosen; nothing is carried out here. The card menu and the accessibility actions both ask
 * placeFor about the same column, so they agree on which priority moves are possible. The column
 * menu takes its hiding rules from a HiddenColumns record built anew on each call. No state is
 * kept between calls, so a menu is only as current as the task, project and hidden ids passed in.
 */
#include "Kestrove/Board/BoardMenus.h"

#include "KestroveKit/Copy/CopyBoardMenus.h"
#include "KestroveKit/Copy/CopyCommandBar.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>

namespace kestrove::app {
namespace {

// The kind stays at its default, action, and `checked` stays empty; callers set `checked`, `help`
// or `destructive` on the result before adding it.
BoardMenuEntry boardAction(std::string title, BoardCommand command, bool enabled = true)
{
    BoardMenuEntry entry;
    entry.title = std::move(title);
    entry.command = std::move(command);
    entry.enabled = enabled;
    return entry;
}

// The command stays None, the variant's first alternative, so only the nested entries do anything.
BoardMenuEntry boardSubmenu(std::string title, std::vector<BoardMenuEntry> entries)
{
    BoardMenuEntry entry;
    entry.kind = BoardMenuEntry::Kind::submenu;
    entry.title = std::move(title);
    entry.entries = std::move(entries);
    return entry;
}

HiddenColumns boardHidden(const std::vector<std::int64_t>& hiddenIds)
{
    HiddenColumns hidden;
    hidden.stageIds.insert(hiddenIds.begin(), hiddenIds.end());
    return hidden;
}

} // namespace

std::vector<BoardMenuEntry> cardMenu(const TaskSummary& task, const ProjectDetail& project,
                                     const std::vector<TaskSummary>& column, bool isSample)
{
    std::vector<BoardMenuEntry> menu;
    menu.push_back(boardAction(Copy::BoardMenus::openTask(task.identifier), {BoardCommand::OpenTask{task.id}}));
    menu.push_back(BoardMenuEntry::divider());
    // Everything in this block changes the task. It ends with its own divider, so a guest's menu
    // is just open, divider, copy, with no doubled divider.
    if (!project.isGuest()) {
        const auto labels = project.sortedLabels();
        // Without labels the submenu is left out rather than shown empty.
        if (!labels.empty()) {
            std::vector<BoardMenuEntry> choices;
            for (const TaskLabel& label : labels) {
                auto choice = boardAction(label.name, {BoardCommand::SetLabel{label.id, label.name, label.colour}});
                // Testing `task.label` first guards the access. An unlabelled task gives each
                // choice an explicit false, not an empty value, so the entries still count as
                // toggles.
                choice.checked = task.label && task.label->id == label.id;
                choices.push_back(std::move(choice));
            }
            menu.push_back(boardSubmenu(std::string(Copy::Labels::label), std::move(choices)));
        }
        // The card's own stage stays listed but disabled: for a card in the second of three
        // stages, the first and third can be chosen.
        std::vector<BoardMenuEntry> stages;
        for (const Stage& stage : project.sortedStages())
            stages.push_back(boardAction(stage.name, {BoardCommand::MoveTo{stage}}, stage.id != task.stage.id));
        menu.push_back(boardSubmenu(std::string(Copy::BoardMenus::moveTo), std::move(stages)));
        for (const PriorityMove move : PriorityMoves::allCases) {
            // A move without a place keeps its entry, disabled and with a None command, because an
            // empty `place` must not be dereferenced.
            const auto place = placeFor(move, task.id, column);
            menu.push_back(boardAction(Copy::Priority::moveTitle(move),
                                       place ? BoardCommand{BoardCommand::Place{*place}} : BoardCommand{},
                                       place.has_value()));
        }
        menu.push_back(BoardMenuEntry::divider());
    }
    menu.push_back(boardAction(std::string(Copy::CommandBar::copyIdentifier), {BoardCommand::CopyIdentifier{}}));
    if (project.isTeamMember() && !isSample) {
        menu.push_back(BoardMenuEntry::divider());
        auto remove = boardAction(std::string(Copy::TaskPage::deleteTask), {BoardCommand::DeleteTask{}});
        remove.destructive = true;
        menu.push_back(std::move(remove));
    }
    return menu;
}

std::vector<BoardMenuEntry> columnMenu(const Stage& stage, const ProjectDetail& project,
                                       const std::vector<std::int64_t>& hiddenIds)
{
    const auto stages = project.sortedStages();
    const HiddenColumns hidden = boardHidden(hiddenIds);
    std::vector<BoardMenuEntry> menu;
    const bool canHide = hidden.canHide(stage.id, stages);
    auto hide = boardAction(Copy::ProjectBoard::hideColumn(stage.name), {BoardCommand::HideStage{stage}}, canHide);
    if (!canHide) hide.help = std::string(Copy::ProjectBoard::oneColumnStays);
    menu.push_back(std::move(hide));

    std::vector<BoardMenuEntry> toggles;
    for (const Stage& each : stages) {
        // The command carries the opposite of the present state: a shown stage gets false, a
        // hidden one true. Bringing a stage back is always enabled; canHide is consulted only for
        // one that is shown.
        const bool shown = !hidden.isHidden(each, stages);
        auto toggle = boardAction(each.name, {BoardCommand::ShowStage{each, !shown}}, !shown || hidden.canHide(each.id, stages));
        toggle.checked = shown;
        toggles.push_back(std::move(toggle));
    }
    toggles.push_back(BoardMenuEntry::divider());
    toggles.push_back(boardAction(std::string(Copy::ProjectBoard::showAllColumns), {BoardCommand::ShowAllColumns{}},
                                  !hidden.hiddenStages(stages).empty()));
    menu.push_back(boardSubmenu(std::string(Copy::ProjectBoard::columns), std::move(toggles)));

    // NewTask names no stage, so whatever runs the command must know which column the menu belongs
    // to.
    if (stage.category == StageCategory::backlog) {
        menu.push_back(BoardMenuEntry::divider());
        menu.push_back(boardAction(Copy::ProjectBoard::newTaskIn(stage.name), {BoardCommand::NewTask{}}));
    }
    menu.push_back(BoardMenuEntry::divider());
    BoardMenuEntry note;
    note.kind = BoardMenuEntry::Kind::text;
    note.title = std::string(Copy::ProjectBoard::hidingIsPersonal);
    note.enabled = false;
    menu.push_back(std::move(note));
    return menu;
}

// Unlike cardMenu, this leaves out moves that have no place instead of listing them disabled.
std::vector<BoardMenuEntry> cardAccessibilityActions(const TaskSummary& task, const ProjectDetail& project,
                                                     const std::vector<TaskSummary>& column)
{
    std::vector<BoardMenuEntry> actions;
    if (project.isGuest()) return actions;
    for (const PriorityMove move : PriorityMoves::allCases)
        if (const auto place = placeFor(move, task.id, column))
            actions.push_back(boardAction(Copy::Priority::moveTitle(move), {BoardCommand::Place{*place}}));
    return actions;
}

} // namespace kestrove::app
