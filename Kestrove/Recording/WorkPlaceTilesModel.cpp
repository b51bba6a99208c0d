/*
 * Works out what the picker displays: a face for each tile, the one warning under the folder, and
 * the folder's title. The functions hold no state and touch no widget; WorkPlaceTiles calls them
 * again whenever its fields change.
 */
#include "Kestrove/Recording/WorkPlaceTilesModel.h"

#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"

namespace kestrove::app {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;
using Tile = WorkPlaceChoice::Tile;

std::vector<WorkPlaceTileFace> workPlaceTileFaces(const WorkPlaceChoice& choice)
{
    struct Named {
        Tile tile;
        std::string_view symbol, title, subtitle;
    };
    // The order of this table is the order of the tiles on screen.
    static constexpr Named named[] = {
        {Tile::code, "chevron.left.forwardslash.chevron.right", WP::code, WP::gitRepository},
        {Tile::design, "rectangle.split.2x1", WP::design, WP::designApps},
        {Tile::nothing, "circle.dashed", WP::nothingToRecordChoice, WP::plansOpsMarketing},
    };
    std::vector<WorkPlaceTileFace> faces;
    for (const auto& tile : named) {
        const bool on = choice.isOn(tile.tile);
        CardLook look;
        // Being on is tested first, so a chosen `nothing` tile looks like any other chosen one;
        // only when off does it go without a fill.
        if (on) look = {RCol::accentWash, RCol::accent, 0.7, false, 4, 3, 8};
        else if (tile.tile == Tile::nothing) look = {std::nullopt, RCol::rule, 1, true, 4, 3, 8};
        else look = {RCol::wash, RCol::rule, 1, false, 4, 3, 8};
        faces.push_back({tile.tile, std::string(tile.symbol), std::string(tile.title), std::string(tile.subtitle), on,
                         on ? RCol::accentInk : RCol::secondary, look});
    }
    return faces;
}

std::optional<std::string> workPlaceTilesWarning(const std::optional<std::string>& note,
                                                 const std::optional<std::string>& notARepository,
                                                 const std::optional<RepositoryFolder>& folder)
{
    // The first reason found wins: with a note set and a folder that has no remote, only the note
    // is shown.
    if (note) return note;
    if (notARepository)
        return Copy::Setup::FirstProject::folderLabel(*notARepository) +
               std::string(Copy::Setup::FirstProject::notAGitRepository);
    if (folder && !folder->remote) return std::string(WP::noRemote);
    return std::nullopt;
}

std::string repositoryTitle(const RepositoryFolder& folder)
{
    // Without a GitHub repository, a root of /work/shop gives the title "shop".
    return folder.githubRepository.value_or(folder.root.filename().string());
}

} // namespace kestrove::app
