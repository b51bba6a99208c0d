#pragma once

// What the work-place tiles show, as plain functions of the choice and the chosen folder.

#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Records/ProjectWork.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

struct WorkPlaceTileFace {
    WorkPlaceChoice::Tile tile = WorkPlaceChoice::Tile::code;
    std::string symbol;
    std::string title;
    std::string subtitle;
    bool on = false;
    ThemedColor symbolColour;
    CardLook look;
    friend bool operator==(const WorkPlaceTileFace&, const WorkPlaceTileFace&) = default;
};

std::vector<WorkPlaceTileFace> workPlaceTileFaces(const WorkPlaceChoice& choice);

// The panel's warning; the owner's note first.
std::optional<std::string> workPlaceTilesWarning(const std::optional<std::string>& note,
                                                 const std::optional<std::string>& notARepository,
                                                 const std::optional<RepositoryFolder>& folder);

// The chosen folder's name: its GitHub repository, else its top folder's name.
std::string repositoryTitle(const RepositoryFolder& folder);

} // namespace kestrove::app
