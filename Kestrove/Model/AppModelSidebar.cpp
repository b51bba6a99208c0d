/*
 * Decides what the user may do with categories and Projects from the sidebar, and carries out the
 * renames, moves and creations. Category names are typed into a draft held in the state, and a
 * commit counts only for the draft that is still open. Changes go to the store as operations
 * wrapped in perform: commits and drops are spawned without waiting, while the two move methods
 * return a task to the caller. Input that would change nothing is filtered out before an operation
 * is made.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace {

bool leadsProject(std::optional<ProjectRole> role)
{
    // A missing role equals neither value, so it does not count as leading.
    return role == ProjectRole::lead || role == ProjectRole::admin;
}

// Names are trimmed of white space and line breaks at both ends.
std::string typedName(std::string_view name)
{
    return platform::trimmed(name, platform::WhiteSpace::unicode);
}

// The category the sidebar files the Project under: its own list entry first, then the overview's.
std::optional<std::int64_t> currentCategory(const WorkspaceStore& store, std::int64_t projectId)
{
    const auto& projects = store.projects();
    const auto listed = std::find_if(projects.begin(), projects.end(),
                                     [projectId](const ProjectSummary& project) { return project.id == projectId; });
    // A listed Project without a category does not end the search; the overview's entry is asked
    // next.
    if (listed != projects.end() && listed->categoryId) return listed->categoryId;
    const auto& overview = store.overview();
    if (!overview) return std::nullopt;
    for (const auto& project : overview->projects)
        if (project.id == projectId) return project.categoryId;
    return std::nullopt;
}

// A failed creation moves nothing; a failed move leaves the category created.
Task<void> createCategoryWith(std::shared_ptr<WorkspaceStore> store, std::string name,
                              std::optional<std::int64_t> movingProject)
{
    // The store and the name are taken by value because the coroutine outlives the caller's locals
    // while it is suspended. The move has to wait for this result, which supplies the new
    // category's id.
    const auto category = co_await store->createCategory(std::move(name));
    if (movingProject) co_await store->setProjectCategory(category.id, *movingProject);
}

} // namespace

bool AppModel::canEditCategories() const
{
    const State& s = *state_;
    if (s.phase != AppPhase::workspace || s.isSample) return false;
    const auto& company = s.store->currentCompany();
    return company && company->role == CompanyRole::admin;
}

// Unlike category editing, this is open to the sample and to members who are not admins; guests
// are excluded.
bool AppModel::canCreateProjects() const
{
    const State& s = *state_;
    const auto& company = s.store->currentCompany();
    return s.phase == AppPhase::workspace && company && !company->isGuest();
}

bool AppModel::canManageProject(std::optional<ProjectRole> role) const
{
    return state_->phase == AppPhase::workspace && !state_->isSample && leadsProject(role);
}

bool AppModel::canAddPeople(std::optional<ProjectRole> role, std::optional<bool> addsPeople) const
{
    if (state_->phase != AppPhase::workspace || state_->isSample) return false;
    // An explicit answer overrides the role in both directions: a lead with false may not add
    // people, and someone without a leading role may with true.
    return addsPeople ? *addsPeople : leadsProject(role);
}

// Navigation unfolds the category of a Project it shows.
void AppModel::revealProject(std::int64_t projectId)
{
    const auto category = currentCategory(*state_->store, projectId);
    if (!category) return;
    auto folded = foldedCategories();
    // The erase count is 0 when the category was already unfolded, which avoids a needless write
    // of the preferences.
    if (folded.erase(*category) > 0) setFoldedCategories(std::move(folded));
}

void AppModel::startCategoryDraft(CategoryDraft draft)
{
    // Without the right to edit categories the request is dropped silently and an open draft stays
    // as it was.
    if (canEditCategories()) setCategoryDraft(std::move(draft));
}

void AppModel::startNewCategory(std::optional<std::int64_t> movingProject)
{
    startCategoryDraft(CategoryDraft{CategoryDraft::New{movingProject}});
}

void AppModel::cancelCategoryDraft(const CategoryDraft& draft)
{
    // A late cancel from a field that has been replaced must not close the newer draft, so the two
    // are compared first.
    if (state_->categoryDraft == draft) setCategoryDraft(std::nullopt);
}

void AppModel::commitCategoryDraft(std::string name, CategoryDraft draft)
{
    // The first commit clears the draft, so a second one for the same draft stops here and cannot
    // create the category twice.
    if (state_->categoryDraft != draft) return;
    // The field closes whatever follows.
    setCategoryDraft(std::nullopt);
    auto trimmedName = typedName(name);
    if (trimmedName.empty()) return;

    auto store = state_->store;
    Operation operation;
    if (const auto* rename = std::get_if<CategoryDraft::Rename>(&draft.value)) {
        const auto& categories = store->categories();
        const auto category = std::find_if(categories.begin(), categories.end(),
                                           [rename](const ProjectCategory& c) { return c.id == rename->categoryId; });
        // An unchanged name needs no request. A category that is not in the store's list is still
        // sent on.
        if (category != categories.end() && category->name == trimmedName) return;
        // The operation can run after this method has returned, so it captures copies of the id
        // and name and shares ownership of the store.
        operation = [store, id = rename->categoryId, trimmedName] { return store->renameCategory(id, trimmedName); };
    } else {
        const auto moving = std::get<CategoryDraft::New>(draft.value).movingProject;
        operation = [store, trimmedName, moving] { return createCategoryWith(store, trimmedName, moving); };
    }
    spawn(executor(), perform(std::nullopt, std::move(operation)));
}

void AppModel::cancelProjectRename(std::int64_t projectId)
{
    if (state_->renamingProject == projectId) setRenamingProject(std::nullopt);
}

void AppModel::commitProjectRename(std::string name, std::int64_t projectId, std::string currentName)
{
    // The user may have moved on to another Project's name already: that field stays open, and
    // this rename goes on all the same.
    if (state_->renamingProject == projectId) setRenamingProject(std::nullopt);
    auto trimmedName = typedName(name);
    // The comparison follows the trimming: " Plan " typed over "Plan" sends nothing.
    if (trimmedName.empty() || trimmedName == currentName) return;
    auto store = state_->store;
    spawn(executor(), perform(std::nullopt, [store, projectId, trimmedName] {
              return store->renameProject(projectId, trimmedName);
          }));
}

// Moves a category by a number of places relative to its position at the time of the call. In a
// list of four, index 2 with offset 1 goes to index 3; offset 2 would give 4, which is past the
// end, so nothing is done.
Task<void> AppModel::moveCategory(std::int64_t categoryId, std::int64_t offset)
{
    auto store = state_->store;
    const auto& categories = store->categories();
    const auto category = std::find_if(categories.begin(), categories.end(),
                                       [categoryId](const ProjectCategory& c) { return c.id == categoryId; });
    if (category == categories.end()) return nothingToDo();
    const auto target = (category - categories.begin()) + offset;
    if (target < 0 || target >= static_cast<std::int64_t>(categories.size())) return nothingToDo();
    return finished(perform(std::nullopt, [store, categoryId, target] { return store->moveCategory(categoryId, target); }));
}

void AppModel::dropCategory(std::int64_t categoryId, std::int64_t insertionIndex)
{
    auto store = state_->store;
    // An insertion index names a gap between rows, whereas the store's move takes a final index.
    // When the conversion gives no target, the drop is ignored.
    const auto target = ProjectCategory::destinationIndex(categoryId, insertionIndex, store->categories());
    if (!target) return;
    spawn(executor(), perform(std::nullopt, [store, categoryId, target = *target] {
              return store->moveCategory(categoryId, target);
          }));
}

Task<void> AppModel::moveProjectToCategory(std::int64_t projectId, std::optional<std::int64_t> categoryId)
{
    auto store = state_->store;
    // Comparing optionals also covers the case without a category: a Project found in none and
    // moved to none makes no request.
    if (currentCategory(*store, projectId) == categoryId) return nothingToDo();
    return finished(perform(std::nullopt, [store, projectId, categoryId] {
        return store->setProjectCategory(categoryId, projectId);
    }));
}

} // namespace kestrove::app
