#pragma once

// The app model's operations that link a Project to a repository folder. Each holds the model
// weakly across its waits and never throws unless it says so.

#include "KestroveKit/Async/Task.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrove {
class WorkspaceStore;
struct ProjectChanges;
struct ProjectDetail;
struct RepositoryFolder;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

// Links the folder to the Project on this computer: the GitHub repository in the home folder's
// list (a failure there is ignored), the marker file, then the folder in the linked folders. False
// when the marker could not be written; the folder is then not remembered.
bool linkFolderHere(AppModel& model, const RepositoryFolder& folder, const std::string& projectKey,
                    std::int64_t projectId);

// One Project change through the store, its answer left to the store.
Task<void> sendProjectChange(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, ProjectChanges changes);
// The change through AppModel.perform, without a success message; true when it went through.
Task<bool> performProjectChange(QPointer<AppModel> model, std::int64_t projectId, ProjectChanges changes);

// Records the folder's repository on the Project: none when there is nothing to say (also for a
// folder without a remote, which sends nothing), else the failure's text.
Task<std::optional<std::string>> saveRepositoryLink(QPointer<AppModel> model, RepositoryFolder folder,
                                                    std::int64_t projectId);
// The same change with the remote the caller gives; throws the store's error.
Task<void> saveRepositoryRemote(QPointer<AppModel> model, std::int64_t projectId, RepositoryFolder folder,
                                std::string remote);
// Links the Project to the folder at the server and on this computer, then records the folder's
// pushes; the first failure's text, or none. Shows nothing.
Task<std::optional<std::string>> linkRepositoryFolder(QPointer<AppModel> model, ProjectDetail project,
                                                      RepositoryFolder folder);

} // namespace kestrove::app
