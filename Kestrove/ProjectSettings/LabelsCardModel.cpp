/*
 * Turns the labels, counts and rights it is handed into values ready to show or send, keeping no
 * state between calls. No function here calls another, so the card may ask for them in any order.
 * Limits, neighbours and replacements come from TaskLabel and most of the wording from
 * Copy::Labels.
 */
#include "Kestrove/ProjectSettings/LabelsCardModel.h"

#include "Kestrove/Controls/Motion.h"

#include "KestroveKit/Copy/CopyLabels.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrove::app {

LabelsAddFace labelsAddFace(bool canEdit, std::size_t labelCount, bool adding)
{
    LabelsAddFace face;
    face.shown = canEdit;
    // Reaching the maximum already counts as full. The full tooltip wins over the plain one even
    // while a label is being added.
    const bool full = labelCount >= TaskLabel::maxCount;
    face.enabled = canEdit && !adding && !full;
    face.tooltip = std::string(full ? Copy::Labels::limitReached : Copy::Labels::addLabel);
    return face;
}

RouteColour nextLabelColour(const std::vector<TaskLabel>& labels)
{
    // The order is the rule: with blue and green taken, the next label gets purple, and a colour
    // freed by a deletion is offered again.
    static constexpr std::array<RouteColour, 10> labelsCardOrder{
        RouteColour::blue,    RouteColour::purple, RouteColour::green, RouteColour::lime,   RouteColour::brown,
        RouteColour::shuttle, RouteColour::orange, RouteColour::red,   RouteColour::yellow, RouteColour::grey};
    for (const RouteColour colour : labelsCardOrder) {
        const bool taken =
            std::any_of(labels.begin(), labels.end(), [colour](const TaskLabel& label) { return label.colour == colour; });
        if (!taken) return colour;
    }
    return RouteColour::grey;
}

NameCommit nameCommit(std::string_view typed, const std::optional<std::string>& stored, bool nameIsFree)
{
    std::string trimmed = platform::trimmed(typed, platform::WhiteSpace::unicode);
    // This test comes first so that a label's own name is never reported as a duplicate: with
    // "Bug" stored, typing " Bug " ends here whatever nameIsFree says.
    if (stored && trimmed == *stored) return {NameCommitStep::nothing, std::move(trimmed)};
    // A blank name puts the stored one back, while for a new label there is nothing to put back.
    if (trimmed.empty()) return {stored ? NameCommitStep::restore : NameCommitStep::nothing, {}};
    if (!nameIsFree) return {NameCommitStep::duplicate, std::move(trimmed)};
    return {NameCommitStep::send, std::move(trimmed)};
}

std::string cutLabelName(std::string_view typed)
{
    // The length is counted in characters, not bytes, and a name exactly at the limit passes
    // uncut.
    if (platform::characterCount(typed) <= TaskLabel::maxNameLength) return std::string(typed);
    return platform::prefixCharacters(typed, TaskLabel::maxNameLength);
}

LabelRowMenuFace labelRowMenuFace(const TaskLabel& label, std::size_t index, std::size_t labelCount)
{
    LabelRowMenuFace face;
    const bool isOnly = labelCount == 1;
    face.moveUp = index > 0;
    // Adding to the index avoids subtracting from an unsigned count, which would wrap at 0. For
    // index 2 of 3, 3 < 3 is false, so the last row cannot move down.
    face.moveDown = index + 1 < labelCount;
    face.useForNewTasks = !label.defaultForPeople;
    face.useForAgents = !label.defaultForAgents;
    face.deleteItem = !isOnly;
    face.accessibleName = "More for " + label.name;
    face.tooltip = isOnly ? std::string(Copy::Labels::keepOne) : face.accessibleName;
    return face;
}

std::string labelColourAccessibleName(RouteColour colour)
{
    return std::string(Copy::Labels::colour) + ": " + std::string(Copy::Labels::colourName(colour));
}

std::string labelDeleteMessage(const TaskLabel& label, const std::vector<TaskLabel>& labels,
                               const std::map<std::int64_t, std::int64_t>& counts)
{
    const auto count = counts.find(label.id);
    const int tasks = count == counts.end() ? 0 : static_cast<int>(count->second);
    const auto replacement = TaskLabel::replacement(label, labels);
    const auto heir = TaskLabel::neighbour(label, labels);
    // A label that is the default for both gives two entries, new Tasks first; one that is no
    // default gives an empty list.
    std::vector<std::string> defaults;
    if (label.defaultForPeople) defaults.emplace_back("new Tasks");
    if (label.defaultForAgents) defaults.emplace_back("agents' Tasks");
    return Copy::Labels::deleteBody(tasks, replacement ? replacement->name : std::string(), defaults,
                                    heir ? heir->name : std::string());
}

const Animation& labelsNewRowAnimation(bool reduceMotion)
{
    return motion(Animation::standard(), reduceMotion);
}

} // namespace kestrove::app
