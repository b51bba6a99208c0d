#pragma once

#include "KestroveKit/Records/SharedEnums.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

enum class PriorityMove;

namespace Copy::Priority {

inline constexpr std::string_view projectSettings = "Project Settings";
inline constexpr std::string_view projectPlacementLabel = "Tasks from agents, calls and guests start at";
inline constexpr std::string_view leadsChangeThis = "Project leads change this.";
inline constexpr std::string_view myPlacementLabel = "Tasks I add start at";
inline constexpr std::string_view myPlacementDetail =
    "On every Project you\u2019re a member of, whatever the Project\u2019s own setting. Subtasks stay in the order "
    "you add them. Anyone on the Project can move a Task afterwards by dragging.";

// "Move to Top", "Move Up", "Move Down", "Move to Bottom".
std::string moveTitle(PriorityMove move);
// "Top of Backlog" for top; anything else, an unknown value included, "Bottom of Backlog".
std::string placementName(NewTaskPlacement placement);

} // namespace Copy::Priority

namespace Copy::Moves {

// After a bulk move to one stage: "3 Tasks moved to Review.", "None of the 5 Tasks moved to
// Review.", "2 of 4 Tasks moved to Review. KV-1 and KV-2 stay where they are."
std::string movedSentence(std::int64_t movedCount, std::string_view stageName,
                          const std::vector<std::string>& heldIdentifiers);
// After one Task's stage move: "KV-4 moved to Review."
std::string movedTo(std::string_view identifier, std::string_view stageName);

} // namespace Copy::Moves
} // namespace kestrove
