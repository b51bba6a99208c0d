#pragma once

// The where-work-happens sheet's decisions, as plain functions of its state.

#include "Kestrove/Recording/RepositoryFolderPick.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct MacRecording;
struct ProjectAgentApp;
} // namespace kestrove

namespace kestrove::app {

// The picked folder, only when it has a remote.
std::optional<RepositoryFolder> chosenFolder(const RepositoryPick& pick);
bool canStartRecording(bool running, const RepositoryPick& pick, bool design);
// This computer records the Project from that very folder, and recording was not refused.
bool recordedHere(const MacRecording& memory, std::int64_t projectId, const RepositoryFolder& folder);

enum class RemoteStep { link, saveThenLink, remoteChanged };
// Whether the folder's repository goes to the Project first, or the remembered folder moved on.
RemoteStep remoteStep(const std::optional<std::string>& folderRemote, const std::optional<std::string>& projectRemote,
                      bool chosenHere);

// What the link section is told: the sheet's note, else the no-remote text for such a folder.
std::optional<std::string> linkSectionNote(const std::optional<std::string>& note, const RepositoryPick& pick);
bool markerNamesProject(const RepositoryPick& pick, const std::string& projectKey);
// The remote under "Code": the picked folder's, or the Project's while no folder is picked.
std::optional<std::string> shownRemote(const RepositoryPick& pick, const std::optional<std::string>& projectRemote);
bool showsReadyMark(const RepositoryPick& pick, const std::optional<std::string>& note);
// Every agent app switched alike, only when the switch moved and there are apps.
std::optional<std::map<std::string, bool>> agentAppsChange(bool design, bool designAtStart,
                                                           const std::vector<ProjectAgentApp>& apps);

} // namespace kestrove::app
