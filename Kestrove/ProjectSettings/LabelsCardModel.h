#pragma once

// The labels card's decisions as plain functions: the add button, the colour a new label gets,
// what a typed name does, the row menu, the delete confirmation's message and the new-label row's
// motion.

#include "KestroveKit/Records/TaskLabel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct Animation;

struct LabelsAddFace {
    bool shown = false;
    bool enabled = false;
    std::string tooltip;
    friend bool operator==(const LabelsAddFace&, const LabelsAddFace&) = default;
};
LabelsAddFace labelsAddFace(bool canEdit, std::size_t labelCount, bool adding);

// The first colour of the fixed order that no label has; grey when all are taken.
RouteColour nextLabelColour(const std::vector<TaskLabel>& labels);

// What committing a typed name does. `trimmed` is what is sent for `send`.
enum class NameCommitStep { nothing, restore, duplicate, send };
struct NameCommit {
    NameCommitStep step = NameCommitStep::nothing;
    std::string trimmed;
    friend bool operator==(const NameCommit&, const NameCommit&) = default;
};
// `stored` is absent for a new name (adding); `nameIsFree` tells whether the trimmed name is free.
NameCommit nameCommit(std::string_view typed, const std::optional<std::string>& stored, bool nameIsFree);
// A label's name as typed into a field: cut to its first 24 characters.
std::string cutLabelName(std::string_view typed);

struct LabelRowMenuFace {
    bool moveUp = false;
    bool moveDown = false;
    bool useForNewTasks = false;
    bool useForAgents = false;
    bool deleteItem = false;
    std::string tooltip;
    std::string accessibleName;
    friend bool operator==(const LabelRowMenuFace&, const LabelRowMenuFace&) = default;
};
LabelRowMenuFace labelRowMenuFace(const TaskLabel& label, std::size_t index, std::size_t labelCount);
// "Colour: Blue"; a colour the app does not know reads as grey.
std::string labelColourAccessibleName(RouteColour colour);

// The confirmation's message for deleting `label` from the sorted `labels`.
std::string labelDeleteMessage(const TaskLabel& label, const std::vector<TaskLabel>& labels,
                               const std::map<std::int64_t, std::int64_t>& counts);

// ---- Motion ------------------------------------------------------------------------------------

// What the new-label row's opening and closing animate with; under Reduce Motion the short
// ease-in-out.
const Animation& labelsNewRowAnimation(bool reduceMotion);

} // namespace kestrove::app
