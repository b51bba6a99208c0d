#pragma once

// The app model's operations that link a Project to a repository folder. Each holds the model
// weakly across its waits and never throws unless it says so.

#include "KestroveKit/Async/Task.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {
struct ProjectDetail;
struct RepositoryFolder;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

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
