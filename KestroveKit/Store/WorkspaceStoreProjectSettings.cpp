/*
 * Changes what surrounds a project's Tasks: names, stages, deliverables, categories, members and
 * guest invitations, as well as Task import and export. Most public methods hand an endpoint or a
 * change record to a coroutine that notes companyEpoch(), sends, and reloads what was touched only
 * if the epoch still matches. A failed send skips that reload, except in moveCategoryTo, which
 * needs it to undo the order it showed early. Import previews and exports leave the store's
 * records alone and just return the answer.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/Membership.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskImportResult.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace kestrove {
namespace {

// The project lists count as one load here: within it categories come before projects, while the
// overview is a load of its own.
Task<void> listsAndOverview(std::shared_ptr<WorkspaceStore> store)
{
    std::vector<Task<void>> loads;
    loads.push_back(store->reloadProjectLists());
    loads.push_back(store->loadOverview());
    co_await store->runTogether(std::move(loads));
}

Task<void> projectLists(std::shared_ptr<WorkspaceStore> store)
{
    // In sequence: the projects are requested only once the categories are back, and not at all if
    // that load throws.
    co_await store->loadCategories();
    co_await store->loadProjects();
}

// Only a detail already held takes the answer: a Project never opened stays out of the table.
Task<void> changeProject(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, ProjectChanges changes)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::updateProject(idRef(projectId), changes));
    if (store->companyEpoch() != epoch) co_return;
    // Copied out because answer.value is moved into the table below while the id still serves as
    // its key.
    const auto id = answer.value.id;
    // Checked outside the edit, since an in-place edit notifies observers even when it changes
    // nothing.
    if (store->projectDetails().contains(id))
        store->editProjectDetails(
            [&](IdTable<ProjectDetail>& details) { details.insert_or_assign(id, std::move(answer.value)); });
    co_await listsAndOverview(store);
}

// The answer itself is not put into the store; the new deliverable gets there through the reload
// of its project.
Task<Deliverable> newDeliverable(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                 DeliverableChanges changes)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::createDeliverable(idRef(projectId), changes));
    if (store->companyEpoch() == epoch) co_await store->loadProject(projectId);
    co_return std::move(answer.value);
}

// Shared by stage, label and field changes, whose answers do not include the Tasks; the catch-up
// brings those up to date.
template <class T>
Task<T> sendThenCatchUp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, Endpoint<T> endpoint)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    if (store->companyEpoch() == epoch) {
        // Collected after the answer, so Tasks opened while the request ran are included. With
        // details of Tasks 1 and 2 in project 10 and Task 3 in project 11, a change to project 10
        // gives 1 and 2.
        IdSet loaded;
        for (const auto& [id, detail] : store->taskDetails())
            if (detail.projectId == projectId) loaded.insert(id);
        co_await store->catchUp(projectId, std::move(loaded), false);
    }
    co_return std::move(answer.value);
}

Task<ProjectCategory> newCategory(std::shared_ptr<WorkspaceStore> store, std::string name)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::createCategory(name));
    if (store->companyEpoch() == epoch) co_await store->loadCategories();
    co_return std::move(answer.value);
}

// The answered category is ignored; the reload brings the whole list, which covers renaming.
Task<void> changeCategory(std::shared_ptr<WorkspaceStore> store, Endpoint<ProjectCategory> endpoint)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(std::move(endpoint));
    if (store->companyEpoch() == epoch) co_await store->loadCategories();
}

// Reorders the list on screen before the server has been asked. An id that is not in the list
// changes nothing.
void showCategoryAt(WorkspaceStore& store, std::int64_t categoryId, std::int64_t targetIndex)
{
    // Worked on as a copy, so observers never see the list with the category taken out and not yet
    // put back.
    auto categories = store.categories();
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const ProjectCategory& category) { return category.id == categoryId; });
    if (found == categories.end()) return;
    // Copied before the erase, which invalidates found.
    const auto moving = *found;
    categories.erase(found);
    // The index counts in the list without the moving category. For A, B, C, D, moving A to 2
    // gives B, C, A, D; an index of 9 is clamped to 3, the end, and a negative one to 0.
    const auto index = std::clamp<std::int64_t>(targetIndex, 0, static_cast<std::int64_t>(categories.size()));
    categories.insert(categories.begin() + index, moving);
    store.setCategories(std::move(categories));
}

// Shows the new order first, then sends it, so the list does not wait for the request.
Task<void> moveCategoryTo(std::shared_ptr<WorkspaceStore> store, std::int64_t categoryId, std::int64_t targetIndex)
{
    const auto epoch = store->companyEpoch();
    showCategoryAt(*store, categoryId, targetIndex);
    std::exception_ptr failure;
    try {
        co_await store->send(API::updateCategory(categoryId, std::nullopt, targetIndex));
    } catch (...) {
        // Held until the reload is done, as a catch handler cannot await.
        failure = std::current_exception();
    }
    // The server's order replaces the one shown, whatever the outcome.
    if (store->companyEpoch() == epoch) co_await store->loadCategories();
    // Rethrown last, so the caller learns of the failure after the shown order has been replaced.
    // After a company switch the reload is skipped but the failure is still reported.
    if (failure) std::rethrow_exception(failure);
}

Task<void> removeCategory(std::shared_ptr<WorkspaceStore> store, std::int64_t categoryId)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(API::deleteCategory(categoryId));
    // Projects refer to categories, so they and the overview are reloaded too, not just the
    // category list as after a rename.
    if (store->companyEpoch() == epoch) co_await listsAndOverview(store);
}

Task<void> addMember(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t userId,
                     ProjectRole role)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(API::addProjectMember(idRef(projectId), userId, role));
    if (store->companyEpoch() != epoch) co_return;
    // Takes the new member out of the list of people who can still be added, without a request for
    // it. If no such list is held for the project, there is nothing to take out.
    store->editPeopleToAdd([&](IdTable<std::vector<Person>>& table) {
        if (auto list = table.find(projectId); list != table.end())
            std::erase_if(list->second, [&](const Person& person) { return person.id == userId; });
    });
    co_await store->loadProjectDetail(projectId);
}

// Takes the id of the membership, not of the user. The person is not put back into the held list
// of people to add; loadPeopleToAdd fetches that anew.
Task<void> removeProjectMemberFrom(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t membershipId)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(API::removeProjectMember(idRef(projectId), membershipId));
    if (store->companyEpoch() == epoch) co_await store->loadProjectDetail(projectId);
}

Task<Invitation> inviteGuestTo(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                          std::optional<std::string> emailAddress)
{
    const auto epoch = store->companyEpoch();
    // Trimmed before the request is built, so the server gets the address without outer blanks. A
    // missing address stays missing.
    if (emailAddress) emailAddress = platform::trimmed(*emailAddress);
    auto answer = co_await store->send(API::createGuestInvitation(idRef(projectId), emailAddress));
    if (store->companyEpoch() == epoch) co_await store->loadGuestInvitations(projectId);
    co_return std::move(answer.value);
}

Task<void> revokeInvitation(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t invitationId)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(API::cancelGuestInvitation(idRef(projectId), invitationId));
    if (store->companyEpoch() == epoch) co_await store->loadGuestInvitations(projectId);
}

Task<TaskImportResult> runImport(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, TaskImportFile file)
{
    // The last argument tells the two uses of this endpoint apart: false imports, true, as in
    // previewTaskImport, only previews.
    auto endpoint = API::importTasks(idRef(projectId), file, false);
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    if (store->companyEpoch() == epoch) {
        store->scheduleFollowUps({}, std::nullopt, std::nullopt);
        // Passes no Task ids, unlike sendThenCatchUp, which names the loaded Tasks of the project.
        co_await store->catchUp(projectId, {}, false);
    }
    co_return std::move(answer.value);
}

} // namespace

Task<Deliverable> WorkspaceStore::createDeliverable(std::int64_t projectId, DeliverableChanges changes)
{
    return newDeliverable(shared_from_this(), projectId, std::move(changes));
}

Task<Stage> WorkspaceStore::renameStage(std::int64_t projectId, std::int64_t stageId, std::string name)
{
    // The empty last argument means that only the name is given for change.
    return sendStageThenCatchUp(projectId, API::updateStage(idRef(projectId), stageId, name, std::nullopt));
}

Task<void> WorkspaceStore::renameProject(std::int64_t projectId, std::string name)
{
    ProjectChanges changes;
    changes.name = std::move(name);
    return changeProject(shared_from_this(), projectId, std::move(changes));
}

// categoryId comes before projectId, the reverse of most methods here; two plain integers given in
// the wrong order would still compile.
Task<void> WorkspaceStore::setProjectCategory(std::optional<std::int64_t> categoryId, std::int64_t projectId)
{
    ProjectChanges changes;
    // Set even without a categoryId: taking the category away must differ from not mentioning it,
    // which is what renameProject does by leaving the field alone.
    changes.category = categoryId ? Assignment::id(*categoryId) : Assignment::none();
    return changeProject(shared_from_this(), projectId, std::move(changes));
}

// The template above is local to this source file, so this member and the two after it are how
// other source files reach it.
Task<Stage> WorkspaceStore::sendStageThenCatchUp(std::int64_t projectId, Endpoint<Stage> endpoint)
{
    return sendThenCatchUp<Stage>(shared_from_this(), projectId, std::move(endpoint));
}

Task<TaskLabelList> WorkspaceStore::sendTaskLabelListThenCatchUp(std::int64_t projectId,
                                                                 Endpoint<TaskLabelList> endpoint)
{
    return sendThenCatchUp<TaskLabelList>(shared_from_this(), projectId, std::move(endpoint));
}

Task<TaskFieldList> WorkspaceStore::sendTaskFieldListThenCatchUp(std::int64_t projectId,
                                                                 Endpoint<TaskFieldList> endpoint)
{
    return sendThenCatchUp<TaskFieldList>(shared_from_this(), projectId, std::move(endpoint));
}

Task<void> WorkspaceStore::reloadProjectLists()
{
    return projectLists(shared_from_this());
}

Task<ProjectCategory> WorkspaceStore::createCategory(std::string name)
{
    return newCategory(shared_from_this(), std::move(name));
}

Task<void> WorkspaceStore::renameCategory(std::int64_t categoryId, std::string name)
{
    // Names no index, so the position is left out of the change; moveCategoryTo does the reverse
    // and leaves out the name.
    return changeCategory(shared_from_this(), API::updateCategory(categoryId, std::move(name), std::nullopt));
}

Task<void> WorkspaceStore::moveCategory(std::int64_t categoryId, std::int64_t targetIndex)
{
    return moveCategoryTo(shared_from_this(), categoryId, targetIndex);
}

Task<void> WorkspaceStore::deleteCategory(std::int64_t categoryId)
{
    return removeCategory(shared_from_this(), categoryId);
}

Task<void> WorkspaceStore::loadPeopleToAdd(std::int64_t projectId)
{
    // Dropped before the load, so a list from an earlier visit is not shown meanwhile and does not
    // linger if the load fails.
    editPeopleToAdd([projectId](IdTable<std::vector<Person>>& table) { table.erase(projectId); });
    auto load = cachedLoadInto(*this, API::peopleToAdd(idRef(projectId)), std::nullopt,
                               [projectId](WorkspaceStore& store, std::vector<Person> people) {
                                   store.editPeopleToAdd([&](IdTable<std::vector<Person>>& table) {
                                       // An empty answer is stored as well, so an entry without
                                       // people means loaded, and no entry means not loaded.
                                       table.insert_or_assign(projectId, std::move(people));
                                   });
                               });
    // An older server without the list: noted once for the store, not shown as an error.
    load.onNotFound = [weak = weak_from_this()] {
        // Held weakly, so a waiting load does not keep the store alive through this callback. The
        // flag covers the whole store although the request was for one project.
        if (auto store = weak.lock()) store->setPeopleToAddUnsupported(true);
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::addProjectMember(std::int64_t projectId, std::int64_t userId, ProjectRole role)
{
    return addMember(shared_from_this(), projectId, userId, role);
}

Task<void> WorkspaceStore::removeProjectMember(std::int64_t projectId, std::int64_t membershipId)
{
    return removeProjectMemberFrom(shared_from_this(), projectId, membershipId);
}

Task<void> WorkspaceStore::loadGuestInvitations(std::int64_t projectId)
{
    return loadCached(cachedLoadInto(*this, API::guestInvitations(idRef(projectId)), std::nullopt,
                                     [projectId](WorkspaceStore& store, std::vector<Invitation> invitations) {
                                         store.editGuestInvitations([&](IdTable<std::vector<Invitation>>& table) {
                                             // Replaces the list of this project alone; the lists
                                             // of other projects stay in the table.
                                             table.insert_or_assign(projectId, std::move(invitations));
                                         });
                                     }));
}

Task<Invitation> WorkspaceStore::inviteGuest(std::int64_t projectId, std::optional<std::string> emailAddress)
{
    return inviteGuestTo(shared_from_this(), projectId, std::move(emailAddress));
}

Task<void> WorkspaceStore::revokeGuestInvitation(std::int64_t projectId, std::int64_t invitationId)
{
    return revokeInvitation(shared_from_this(), projectId, invitationId);
}

// Uses the same endpoint as the import but starts no catch-up, since a preview changes no Tasks.
Task<TaskImportResult> WorkspaceStore::previewTaskImport(std::int64_t projectId, TaskImportFile file)
{
    return detail::sentAnswer(shared_from_this(), API::importTasks(idRef(projectId), file, true));
}

Task<TaskImportResult> WorkspaceStore::importTasks(std::int64_t projectId, TaskImportFile file)
{
    return runImport(shared_from_this(), projectId, std::move(file));
}

Task<std::string> WorkspaceStore::exportTasks(std::int64_t projectId, TaskExportFormat format)
{
    return detail::sentAnswer(shared_from_this(), API::exportTasks(idRef(projectId), format));
}

} // namespace kestrove
