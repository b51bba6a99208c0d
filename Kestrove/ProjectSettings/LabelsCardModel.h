#pragma once

// The labels card's decisions as plain functions: the add button, the colour a new label gets,
// what a typed name does, the row menu, the delete confirmation's message and the card's motion.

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

// How one row shows a change of the label list.
enum class LabelRowMotionKind {
    // A kept row whose place changed glides there from its old place.
    slides,
    // A new label comes in where it now stands.
    fadesIn,
    // A label no longer listed fades out where it stood.
    fadesOut,
};
struct LabelRowMotion {
    std::int64_t id = 0;
    LabelRowMotionKind kind = LabelRowMotionKind::fadesIn;
    // For a slide: its old place less its new one, in rows.
    int shift = 0;
    friend bool operator==(const LabelRowMotion&, const LabelRowMotion&) = default;
};
struct LabelsListMotion {
    // The rows listed now that move or come in, in their new order, then the leaving ones in their
    // old order; a row that keeps its place is not named.
    std::vector<LabelRowMotion> rows;
    // Rows of room the card gives back, closed over the change rather than at once.
    int closingRows = 0;
    friend bool operator==(const LabelsListMotion&, const LabelsListMotion&) = default;
};
// The motion of going from the label ids `before` to `after` (both in the card's order); none when
// the order of ids is the same, as after a rename or a new colour.
std::optional<LabelsListMotion> labelsListMotion(const std::vector<std::int64_t>& before,
                                                 const std::vector<std::int64_t>& after);
// What a change of the label list animates with, and what the new-label row's opening and closing
// do; under Reduce Motion both are the short ease-in-out, rows still going to their places.
const Animation& labelsListAnimation(bool reduceMotion);
const Animation& labelsNewRowAnimation(bool reduceMotion);

} // namespace kestrove::app
