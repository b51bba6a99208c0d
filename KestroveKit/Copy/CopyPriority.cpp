/*
 * Turns priority moves, placements and stage moves into the English text the app shows. The
 * functions share no state and don't call one another. Each builds its string from its arguments
 * alone and inserts stage names and identifiers exactly as given.
 */
#include "KestroveKit/Copy/CopyPriority.h"

#include "KestroveKit/Records/TaskPlace.h"

namespace kestrove {

std::string Copy::Priority::moveTitle(PriorityMove move)
{
    switch (move) {
    case PriorityMove::top: return "Move to Top";
    case PriorityMove::up: return "Move Up";
    case PriorityMove::down: return "Move Down";
    case PriorityMove::bottom: return "Move to Bottom";
    }
    // Reached only by a value outside the four cases, so the function still returns a title.
    return "Move to Bottom";
}

std::string Copy::Priority::placementName(NewTaskPlacement placement)
{
    return placement == NewTaskPlacement::top ? "Top of Backlog" : "Bottom of Backlog";
}

std::string Copy::Moves::movedSentence(std::int64_t movedCount, std::string_view stageName,
                                       const std::vector<std::string>& heldIdentifiers)
{
    const auto held = static_cast<std::int64_t>(heldIdentifiers.size());
    const std::int64_t total = movedCount + held;
    std::string out;
    // Tested before movedCount, so nothing moved and nothing held reads "0 Tasks moved to Review."
    if (held == 0) {
        out = std::to_string(movedCount) + (movedCount == 1 ? " Task" : " Tasks") + " moved to ";
        out += stageName;
        return out + ".";
    }
    if (movedCount == 0) {
        out = "None of the " + std::to_string(total) + " Tasks moved to ";
        out += stageName;
        return out + ".";
    }
    out = std::to_string(movedCount) + " of " + std::to_string(total) + " Tasks moved to ";
    out += stageName;
    out += ". ";
    // Held Tasks are named only up to two; beyond that they are counted: 5 moved and 3 held gives
    // "5 of 8 Tasks moved to Review. 3 stay where they are."
    if (held == 1) return out + heldIdentifiers[0] + " stays where it is.";
    if (held == 2) return out + heldIdentifiers[0] + " and " + heldIdentifiers[1] + " stay where they are.";
    return out + std::to_string(held) + " stay where they are.";
}

std::string Copy::Moves::movedTo(std::string_view identifier, std::string_view stageName)
{
    return std::string(identifier) + " moved to " + std::string(stageName) + ".";
}

} // namespace kestrove
