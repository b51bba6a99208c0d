/*
 * Answers the sheet's questions from the values passed in, keeping no state and starting no work,
 * so the caller acts on each result. A folder without a remote counts as picked but not as chosen:
 * it can explain itself in a note, yet cannot by itself allow a start or earn the ready mark.
 */
#include "Kestrove/Recording/WhereWorkHappensSheetModel.h"

#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectAgentApp.h"
#include "Platform/Text.h"

namespace kestrove::app {

std::optional<RepositoryFolder> chosenFolder(const RepositoryPick& pick)
{
    const auto* folder = pick.folder();
    if (!folder || !folder->remote) return std::nullopt;
    return *folder;
}

bool canStartRecording(bool running, const RepositoryPick& pick, bool design)
{
    return !running && (chosenFolder(pick).has_value() || design);
}

bool recordedHere(const MacRecording& memory, std::int64_t projectId, const RepositoryFolder& folder)
{
    if (memory.refused) return false;
    const auto found = memory.folders.find(projectId);
    // Both paths are standardized, so two spellings that standardize alike still match.
    return found != memory.folders.end() && standardizedPath(found->second.path) == standardizedPath(folder.root);
}

RemoteStep remoteStep(const std::optional<std::string>& folderRemote, const std::optional<std::string>& projectRemote,
                      bool chosenHere)
{
    const auto folder = RepositoryFolder::normalizedRemote(folderRemote);
    const auto project = RepositoryFolder::normalizedRemote(projectRemote);
    // Two absent remotes also compare equal and give link.
    if (folder == project) return RemoteStep::link;
    if (folder && !project) return RemoteStep::saveThenLink;
    // Left here are two different remotes, or a Project remote with none on the folder. Picking
    // the folder in this sheet lets its remote replace the Project's; a remembered folder reports
    // remoteChanged instead.
    return chosenHere ? RemoteStep::saveThenLink : RemoteStep::remoteChanged;
}

std::optional<std::string> linkSectionNote(const std::optional<std::string>& note, const RepositoryPick& pick)
{
    if (note) return note;
    if (const auto* folder = pick.folder(); folder && !folder->remote) return std::string(Copy::WorkPlace::noRemote);
    return std::nullopt;
}

bool markerNamesProject(const RepositoryPick& pick, const std::string& projectKey)
{
    const auto* folder = pick.folder();
    // Only projectKey is uppercased, so a linkedKey holding lowercase letters never matches.
    return folder && folder->linkedKey && *folder->linkedKey == platform::uppercased(projectKey);
}

std::optional<std::string> shownRemote(const RepositoryPick& pick, const std::optional<std::string>& projectRemote)
{
    // A picked folder without a remote yields nullopt, not the Project's remote.
    if (const auto* folder = pick.folder()) return folder->remote;
    return projectRemote;
}

bool showsReadyMark(const RepositoryPick& pick, const std::optional<std::string>& note)
{
    return chosenFolder(pick).has_value() && !note;
}

std::optional<std::map<std::string, bool>> agentAppsChange(bool design, bool designAtStart,
                                                           const std::vector<ProjectAgentApp>& apps)
{
    // Switching on and back off before starting yields no change.
    if (design == designAtStart || apps.empty()) return std::nullopt;
    std::map<std::string, bool> change;
    for (const auto& app : apps) change[app.key] = design;
    return change;
}

} // namespace kestrove::app
