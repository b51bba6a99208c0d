/*
 * Turns a repository pick into plain values for the link section to draw: the card's face, and the
 * details below it. The pick has three cases, a repository folder, a folder that is no repository,
 * and nothing chosen, and both face functions test for the folder first. The functions keep no
 * state, so equal arguments give equal faces, which a caller can compare with the one it last
 * showed.
 */
#include "Kestrove/Recording/RepositoryLinkSectionModel.h"

#include "KestroveKit/Copy/CopySetupFirstProject.h"

namespace kestrove::app {

namespace RCol = RecordingColor;
namespace First = Copy::Setup::FirstProject;

RepositoryCardFace repositoryCardFace(const RepositoryPick& pick, std::string_view projectName,
                                      std::string_view homePath)
{
    const CardLook filled{RCol::surface, RCol::rule, 1, false, 4, 3, 10};
    // The title falls back to the folder's own name: a root ending in "/tools" with no GitHub
    // repository gives "tools". Name and path are both marked as code, and the words part stays
    // empty.
    if (const auto* folder = pick.folder()) {
        return {"folder.badge.checkmark", toneColor(Tone::positive), toneFill(Tone::positive),
                folder->githubRepository.value_or(folder->root.filename().string()), "",
                folder->displayPath(homePath), RCol::muted, true, std::string(First::change), LinkButtonLook::ghost,
                filled};
    }
    if (const auto* problem = std::get_if<RepositoryPick::NotARepository>(&pick.value)) {
        return {"folder.badge.questionmark", toneColor(Tone::attention), toneFill(Tone::attention),
                First::folderLabel(problem->folderName), std::string(First::notAGitRepository),
                std::string(First::chooseCodeFolder), RCol::secondary, false, std::string(First::chooseAnother),
                LinkButtonLook::secondary, filled};
    }
    // Reached when neither case above matched, so nothing is chosen. This card alone has no fill
    // and a dashed edge.
    return {"folder", RCol::muted, RCol::wash, "", First::whereDoesCodeLive(projectName),
            std::string(First::chooseClonedFolder), RCol::muted, false, std::string(First::chooseFolder),
            LinkButtonLook::secondary, CardLook{std::nullopt, RCol::rule, 1, true, 4, 3, 10}};
}

RepositoryDetailsFace repositoryDetailsFace(const RepositoryPick& pick, bool fileWritten,
                                            std::string_view fileWillBeAdded, const std::optional<std::string>& note)
{
    RepositoryDetailsFace face;
    const auto* folder = pick.folder();
    if (!folder) {
        // Without a folder there are no status lines, just the instructions. A none pick is
        // explained and indented; a not-a-repository pick is neither.
        face.instructions = true;
        face.explains = std::holds_alternative<RepositoryPick::None>(pick.value);
        face.indented = face.explains;
        return face;
    }
    const std::string file(First::projectFileName);
    // A note replaces both status lines below, since it returns before they are added, and brings
    // the instructions with it.
    if (note) {
        face.lines.push_back({false, *note, std::nullopt, ""});
        face.instructions = true;
        return face;
    }
    // Two lines follow, one for GitHub and one for the marker file. A folder with no GitHub
    // repository whose file is written gets a line that is not good, then a good one.
    if (folder->githubRepository) face.lines.push_back({true, std::string(First::willLand), std::nullopt, ""});
    else face.lines.push_back({false, std::string(First::noGitHubRepository), std::nullopt, ""});
    if (fileWritten) face.lines.push_back({true, std::string(First::added), file, std::string(First::createAddsEnd)});
    else face.lines.push_back({true, std::string(fileWillBeAdded), file, std::string(First::addedEnd)});
    return face;
}

std::string projectFileText(std::string_view key)
{
    return First::projectFileContent(key.empty() ? std::string_view("KEY") : key);
}

} // namespace kestrove::app
