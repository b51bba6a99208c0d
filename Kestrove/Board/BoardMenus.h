#pragma once

// The entries of a card's and a column's context menus and a card's accessibility actions, as
// plain values: their titles, order, enabled states and what each one does. The widget turns
// them into a QMenu and runs the chosen command.

#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

// What choosing an entry does.
struct BoardCommand {
    struct None {
        friend bool operator==(None, None) = default;
    };
    struct OpenTask {
        std::int64_t taskId = 0;
        friend bool operator==(OpenTask, OpenTask) = default;
    };
    struct MoveTo {
        Stage stage;
        friend bool operator==(const MoveTo&, const MoveTo&) = default;
    };
    struct Place {
        TaskPlace place;
        friend bool operator==(Place, Place) = default;
    };
    struct SetLabel {
        std::int64_t labelId = 0;
        std::string labelName;
        // The colour of the item's dot.
        RouteColour colour = RouteColour::unknown;
        friend bool operator==(const SetLabel&, const SetLabel&) = default;
    };
    struct CopyIdentifier {
        friend bool operator==(CopyIdentifier, CopyIdentifier) = default;
    };
    struct DeleteTask {
        friend bool operator==(DeleteTask, DeleteTask) = default;
    };
    struct HideStage {
        Stage stage;
        friend bool operator==(const HideStage&, const HideStage&) = default;
    };
    struct ShowStage {
        Stage stage;
        bool shown = false;
        friend bool operator==(const ShowStage&, const ShowStage&) = default;
    };
    struct ShowAllColumns {
        friend bool operator==(ShowAllColumns, ShowAllColumns) = default;
    };
    struct NewTask {
        friend bool operator==(NewTask, NewTask) = default;
    };

    std::variant<None, OpenTask, MoveTo, Place, SetLabel, CopyIdentifier, DeleteTask, HideStage, ShowStage,
                 ShowAllColumns, NewTask>
        value;

    friend bool operator==(const BoardCommand&, const BoardCommand&) = default;
};

// One entry: an action, a divider, a submenu (with `entries`) or a line of text.
struct BoardMenuEntry {
    enum class Kind { action, divider, submenu, text };

    Kind kind = Kind::action;
    std::string title;
    bool enabled = true;
    bool destructive = false;
    // A toggle's state; none for a plain action.
    std::optional<bool> checked;
    std::string help;
    BoardCommand command;
    std::vector<BoardMenuEntry> entries;

    static BoardMenuEntry divider()
    {
        BoardMenuEntry entry;
        entry.kind = Kind::divider;
        return entry;
    }

    friend bool operator==(const BoardMenuEntry&, const BoardMenuEntry&) = default;
};

// A card's menu. `column` is the card's column as the board shows it.
std::vector<BoardMenuEntry> cardMenu(const TaskSummary& task, const ProjectDetail& project,
                                     const std::vector<TaskSummary>& column, bool isSample);

// A column's menu; `hiddenIds` are the stages the person hides.
std::vector<BoardMenuEntry> columnMenu(const Stage& stage, const ProjectDetail& project,
                                       const std::vector<std::int64_t>& hiddenIds);

// A card's named accessibility actions: the priority moves that have a place (none for a guest).
std::vector<BoardMenuEntry> cardAccessibilityActions(const TaskSummary& task, const ProjectDetail& project,
                                                     const std::vector<TaskSummary>& column);

} // namespace kestrove::app
