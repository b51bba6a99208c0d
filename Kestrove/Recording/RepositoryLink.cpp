/*
 * Links a Project to a repository folder step by step: the server's record, the list of linked
 * repositories, the project file in the folder, the remembered folder, and last the recording of
 * the folder. linkRepositoryFolder stops at the first failure it reports and leaves the steps
 * already done in place. The two smaller operations send just the server change, one answering
 * with failure text and the other letting errors through.
 */
#include "Kestrove/Recording/RepositoryLink.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Paths.h"

namespace kestrove::app {
namespace {

// Clears a GitHub repository recorded earlier when the folder has none.
ProjectChanges linkChange(const RepositoryFolder& folder, std::string remote)
{
    ProjectChanges changes;
    changes.githubRepository = folder.githubRepository.value_or("");
    changes.repositoryRemote = std::move(remote);
    return changes;
}

// Holds the store and the folder by value, so the request does not depend on the model living
// through the wait.
Task<std::optional<std::string>> saveLink(std::shared_ptr<WorkspaceStore> store, RepositoryFolder folder,
                                          std::int64_t projectId)
{
    if (!store || !folder.remote) co_return std::nullopt;
    try {
        co_await store->updateProject(projectId, linkChange(folder, *folder.remote));
    } catch (const Cancelled&) {
        // Cancellation is passed on to the awaiting task instead of being worded as a failure.
        throw;
    } catch (const WorkspaceError& error) {
        co_return error.message();
    } catch (const std::exception& error) {
        co_return std::string(error.what());
    }
    co_return std::nullopt;
}

Task<void> saveRemote(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, RepositoryFolder folder,
                      std::string remote)
{
    if (!store) co_return;
    co_await store->updateProject(projectId, linkChange(folder, std::move(remote)));
}

} // namespace

Task<std::optional<std::string>> saveRepositoryLink(QPointer<AppModel> model, RepositoryFolder folder,
                                                    std::int64_t projectId)
{
    // The model is read here, before anything waits, and just its store is handed on. A model
    // already gone gives a null store, which saveLink answers with none.
    return saveLink(model ? model->store() : nullptr, std::move(folder), projectId);
}

Task<void> saveRepositoryRemote(QPointer<AppModel> model, std::int64_t projectId, RepositoryFolder folder,
                                std::string remote)
{
    return saveRemote(model ? model->store() : nullptr, projectId, std::move(folder), std::move(remote));
}

Task<std::optional<std::string>> linkRepositoryFolder(QPointer<AppModel> model, ProjectDetail project,
                                                      RepositoryFolder folder)
{
    if (!model) co_return std::nullopt;
    // Checked here because saveRepositoryLink answers none for a missing remote, which would pass
    // for success.
    if (!folder.remote) co_return std::string(Copy::WorkPlace::noRemote);
    if (auto message = co_await saveRepositoryLink(model, folder, project.id)) co_return message;
    // The model may have gone during the request, and the steps below need its store and defaults.
    // No wait comes between here and the last line, so it is not checked again.
    if (!model) co_return std::nullopt;
    const auto& store = model->store();
    if (folder.githubRepository) {
        std::optional<std::string> company;
        if (const auto& current = store->currentCompany()) company = current->name;
        try {
            LinkedRepositories::add(*folder.githubRepository, project.key, company, platform::homeFolder());
        } catch (const std::exception&) {
            // The list only helps agents find the Project; linking goes on without it.
        }
    }
    try {
        folder.writeProjectFile(project.key);
    } catch (const std::exception&) {
        // The server's record and the list entry stay; the folder is neither remembered nor
        // recorded.
        co_return std::string(Copy::Setup::FirstProject::projectFileNotAdded);
    }
    LinkedFolders{model->defaults()}.link(folder.root, project.id);

    // Recording needs a summary: the loaded details are tried first, then the project list. A
    // Project found in neither ends here without a failure, linked but not recorded.
    std::optional<ProjectSummary> listed;
    const auto& details = store->projectDetails();
    if (const auto found = details.find(project.id); found != details.end()) {
        listed = found->second.summary();
    } else {
        for (const auto& summary : store->projects())
            if (summary.id == project.id) {
                listed = summary;
                break;
            }
    }
    if (!listed) co_return std::nullopt;
    co_return co_await model->recordProjectFolder(std::move(*listed), folder.root.string());
}

} // namespace kestrove::app
