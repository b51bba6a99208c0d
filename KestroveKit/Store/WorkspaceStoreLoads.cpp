#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <set>
#include <string>

namespace kestrove {
namespace {

std::string ref(std::int64_t id)
{
    return std::to_string(id);
}

// "complete" leads the query; the filter's own items follow in their order.
Endpoint<TaskPage> taskRequest(std::int64_t projectId, const TaskFilter& filter, bool onlyRecentComplete)
{
    auto endpoint = API::tasks(ref(projectId), filter, false);
    std::vector<QueryItem> query;
    if (onlyRecentComplete) query.push_back({"complete", "recent"});
    for (auto& item : endpoint.query) query.push_back(item);
    endpoint.query = std::move(query);
    return endpoint;
}

Task<void> companyData(std::shared_ptr<WorkspaceStore> store)
{
    std::vector<Task<void>> loads;
    loads.push_back(store->loadAgentConnections());
    loads.push_back(store->loadCompanyLists());
    loads.push_back(store->catchUpLoadedProjects());
    co_await store->runTogether(std::move(loads));
}

Task<void> companyLists(std::shared_ptr<WorkspaceStore> store)
{
    std::vector<Task<void>> loads;
    loads.push_back(store->loadOverview());
    loads.push_back(store->loadInbox());
    loads.push_back(store->loadProjects());
    loads.push_back(store->loadCategories());
    loads.push_back(store->loadPeople());
    co_await store->runTogether(std::move(loads));
}

Task<void> projectDetailLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    CachedLoad<ProjectDetail> detail;
    detail.endpoint = API::project(ref(projectId));
    detail.cacheKey = SnapshotKey::project(projectId);
    detail.showCached = !store->projectDetails().contains(projectId);
    std::weak_ptr<WorkspaceStore> weak = store;
    detail.apply = [weak](ProjectDetail value) {
        if (auto held = weak.lock()) held->storeProjectDetail(std::move(value));
    };
    return store->loadCached(std::move(detail));
}

Task<void> projectLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    std::vector<Task<void>> loads;
    loads.push_back(projectDetailLoad(store, projectId));
    loads.push_back(store->loadTasks(projectId));
    co_await store->runTogether(std::move(loads));
}

Task<void> knowledgeLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    std::vector<Task<void>> loads;
    loads.push_back(store->loadKnowledgeSources(projectId));
    loads.push_back(store->loadKnowledgeItems(projectId));
    co_await store->runTogether(std::move(loads));
}

Task<void> taskLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    const auto epoch = store->companyEpoch();
    const auto endpoint = API::task(ref(taskId));
    if (!store->taskDetails().contains(taskId) && store->cache()) {
        if (auto snapshot = store->cache()->load(SnapshotKey::task(taskId), endpoint))
            store->editTaskDetails(
                [&](IdTable<TaskDetail>& details) { details.insert_or_assign(taskId, std::move(snapshot->value)); });
    }
    CachedLoad<TaskDetail> load;
    load.endpoint = endpoint;
    load.cacheKey = SnapshotKey::task(taskId);
    std::weak_ptr<WorkspaceStore> weak = store;
    load.apply = [weak](TaskDetail detail) {
        if (auto held = weak.lock()) held->storeServerTask(std::move(detail));
    };
    load.onNotFound = [weak, taskId] {
        if (auto held = weak.lock()) held->removeTask(taskId, false);
    };
    co_await store->loadCached(std::move(load));

    if (store->companyEpoch() != epoch) co_return;
    auto shown = store->taskDetails().find(taskId);
    if (shown == store->taskDetails().end()) co_return;
    const auto projectId = shown->second.projectId;
    if (store->projectDetails().contains(projectId)) co_return;
    co_await projectDetailLoad(store, projectId);
}

Task<void> concourseRequestReload(std::shared_ptr<WorkspaceStore> store, std::int64_t requestId)
{
    const auto epoch = store->companyEpoch();
    const auto generation = store->sessionGeneration();
    std::optional<Answered<ConcourseRequest>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(API::concourseRequest(requestId)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        if (store->companyEpoch() != epoch) co_return;
        store->storeConcourseRequestDetail(std::move(answer->value), requestId);
        store->markOnline();
        co_return;
    }
    store->handleLoadFailure(WorkspaceError::from(failure), epoch, generation, nullptr, nullptr);
}

Task<void> quietConcourseRequestReload(std::shared_ptr<WorkspaceStore> store, std::int64_t requestId)
{
    co_await WorkspaceStore::quietLoads.withValue(true, concourseRequestReload(store, requestId));
}

Task<void> tasksLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, TaskFilter filter)
{
    CachedLoad<TaskPage> load;
    const bool unfiltered = filter == TaskFilter{};
    load.endpoint = taskRequest(projectId, filter, !store->allCompleteWanted().contains(projectId));
    if (unfiltered) load.cacheKey = SnapshotKey::tasks(projectId);
    load.showCached = unfiltered && !store->taskLists().contains(projectId);
    std::weak_ptr<WorkspaceStore> weak = store;
    load.apply = [weak, projectId](TaskPage page) {
        if (auto held = weak.lock()) held->applyTaskPage(std::move(page), projectId);
    };
    co_await store->loadCached(std::move(load));
}

Task<void> allComplete(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool wanted)
{
    auto& wantedSet = store->allCompleteWanted();
    if (wantedSet.contains(projectId) == wanted) co_return;
    if (wanted)
        wantedSet.insert(projectId);
    else
        wantedSet.erase(projectId);
    co_await store->loadTasks(projectId);
}

std::optional<std::int64_t> revisionOf(const WorkspaceStore& store, std::int64_t projectId)
{
    const auto& revisions = store.boardRevisions();
    auto found = revisions.find(projectId);
    if (found == revisions.end()) return std::nullopt;
    return found->second;
}

void storeBoardChangesIfCurrent(WorkspaceStore& store, std::int64_t projectId, std::int64_t epoch,
                                std::optional<std::int64_t> revision, BoardChanges changes)
{
    if (store.companyEpoch() != epoch || revisionOf(store, projectId) != revision) return;
    store.editBoardChanges([&](IdTable<BoardChanges>& table) { table.insert_or_assign(projectId, std::move(changes)); });
}

Task<void> boardChangesLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (store->boardsWithoutChanges().contains(projectId)) co_return;
    const auto epoch = store->companyEpoch();
    const auto revision = revisionOf(*store, projectId);
    const auto generation = store->sessionGeneration();
    std::optional<Answered<BoardChanges>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(API::boardChanges(ref(projectId))));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        storeBoardChangesIfCurrent(*store, projectId, epoch, revision, std::move(answer->value));
        co_return;
    }
    store->handleBoardChangesFailure(WorkspaceError::from(failure), projectId, generation);
}

Task<void> boardChangesRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                               std::vector<TaskSummary> listBefore, bool watched)
{
    std::unordered_set<std::int64_t> moved;
    if (watched) {
        const auto& lists = store->taskLists();
        auto current = lists.find(projectId);
        moved = BoardChanges::movedTaskIds(listBefore,
                                           current == lists.end() ? std::vector<TaskSummary>{} : current->second);
    }
    if (moved.empty()) {
        co_await store->loadBoardChanges(projectId);
        co_return;
    }
    const auto epoch = store->companyEpoch();
    const auto revision = revisionOf(*store, projectId);
    const auto generation = store->sessionGeneration();
    std::optional<Answered<BoardChanges>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(API::markWatchedBoardChangesSeen(ref(projectId), moved)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        storeBoardChangesIfCurrent(*store, projectId, epoch, revision, std::move(answer->value));
        co_return;
    }
    store->handleBoardChangesFailure(WorkspaceError::from(failure), projectId, generation);
}

Task<void> boardRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t epoch,
                        std::optional<std::vector<TaskSummary>> listBefore, bool fromChanges)
{
    if (store->projectDetails().contains(projectId))
        co_await store->loadProject(projectId);
    else if (store->taskLists().contains(projectId))
        co_await store->loadTasks(projectId);
    if (!store->boardChanges().contains(projectId)) co_return;
    if (store->companyEpoch() != epoch) co_return;
    const auto& watching = store->isWatchingBoard();
    const bool watched = fromChanges && watching && watching(projectId);
    co_await store->refreshBoardChanges(projectId, listBefore.value_or(std::vector<TaskSummary>{}), watched);
}

Task<void> projectCatchUp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, IdSet taskIds,
                          bool fromChanges)
{
    const auto epoch = store->companyEpoch();
    std::optional<std::vector<TaskSummary>> listBefore;
    if (auto found = store->taskLists().find(projectId); found != store->taskLists().end())
        listBefore = found->second;
    std::vector<Task<void>> loads;
    loads.push_back(store->refreshBoard(projectId, epoch, std::move(listBefore), fromChanges));
    if (store->histories().contains(HistoryScope::project(projectId)))
        loads.push_back(store->reloadProjectHistory(projectId));
    if (store->projectHubs().contains(projectId)) loads.push_back(store->loadHub(projectId));
    if (store->knowledgeItems().contains(projectId)) loads.push_back(store->loadKnowledge(projectId));
    std::vector<std::int64_t> tasks(taskIds.begin(), taskIds.end());
    std::sort(tasks.begin(), tasks.end());
    for (auto taskId : tasks) {
        if (store->taskDetails().contains(taskId)) loads.push_back(store->loadTask(taskId));
        if (store->histories().contains(HistoryScope::task(taskId))) loads.push_back(store->reloadTaskHistory(taskId));
    }
    std::set<std::int64_t> requests;
    for (const auto& [requestId, request] : store->concourseRequestDetails())
        if (request.projectId == projectId) requests.insert(requestId);
    for (auto requestId : requests) loads.push_back(store->reloadConcourseRequest(requestId));
    co_await store->runTogether(std::move(loads));
}

Task<void> catchUpIfSameEpoch(std::shared_ptr<WorkspaceStore> store, std::int64_t epoch, std::int64_t projectId)
{
    if (store->companyEpoch() != epoch) co_return;
    co_await store->catchUp(projectId, {}, false);
}

Task<void> loadedProjectsCatchUp(std::shared_ptr<WorkspaceStore> store)
{
    const auto epoch = store->companyEpoch();
    std::set<std::int64_t> ids;
    for (auto& [id, detail] : store->projectDetails()) ids.insert(id);
    for (auto& [id, list] : store->taskLists()) ids.insert(id);
    std::vector<Task<void>> loads;
    for (auto id : ids) loads.push_back(catchUpIfSameEpoch(store, epoch, id));
    co_await store->runTogether(std::move(loads));
}

} // namespace

Task<void> WorkspaceStore::loadKnowledge(std::int64_t projectId)
{
    return knowledgeLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadKnowledgeSources(std::int64_t projectId)
{
    CachedLoad<KnowledgeSourceList> load;
    load.endpoint = API::knowledgeSources(ref(projectId), false);
    load.cacheKey = SnapshotKey::knowledgeSources(projectId);
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak, projectId](KnowledgeSourceList list) {
        if (auto store = weak.lock()) store->storeKnowledgeSources(std::move(list), projectId);
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadKnowledgeItems(std::int64_t projectId)
{
    CachedLoad<std::vector<KnowledgeItem>> load;
    load.endpoint = API::knowledgeItems(ref(projectId), KnowledgeItemFilter{});
    load.cacheKey = SnapshotKey::knowledgeItems(projectId);
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak, projectId](std::vector<KnowledgeItem> items) {
        if (auto store = weak.lock())
            store->editKnowledgeItems(
                [&](IdTable<std::vector<KnowledgeItem>>& table) { table.insert_or_assign(projectId, std::move(items)); });
    };
    return loadCached(std::move(load));
}

void WorkspaceStore::storeKnowledgeSources(KnowledgeSourceList list, std::int64_t projectId)
{
    editKnowledgeSources([&](IdTable<std::vector<KnowledgeSource>>& table) {
        table.insert_or_assign(projectId, std::move(list.sources));
    });
    auto counts = excludedSourceCounts();
    counts.insert_or_assign(projectId, list.excludedFromAi);
    setExcludedSourceCounts(std::move(counts));
}

Task<void> WorkspaceStore::loadTask(std::int64_t taskId)
{
    return taskLoad(shared_from_this(), taskId);
}

Task<void> WorkspaceStore::reloadConcourseRequest(std::int64_t requestId)
{
    return quietConcourseRequestReload(shared_from_this(), requestId);
}

void WorkspaceStore::storeConcourseRequestDetail(ConcourseRequest request, std::int64_t requestId)
{
    editConcourseRequestDetails([&](IdTable<ConcourseRequest>& table) { table.insert_or_assign(requestId, std::move(request)); });
}

Task<void> WorkspaceStore::loadCompanyData()
{
    return companyData(shared_from_this());
}

Task<void> WorkspaceStore::loadCompanyLists()
{
    return companyLists(shared_from_this());
}

Task<void> WorkspaceStore::loadAgentConnections()
{
    CachedLoad<AgentConnectionList> load;
    load.endpoint = API::agentConnections();
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](AgentConnectionList list) {
        auto store = weak.lock();
        if (!store) return;
        store->setAgentConnections(std::move(list.agentConnections));
        store->setDisconnectedAgents(std::move(list.disconnected));
        store->setExpectedPluginVersion(std::move(list.pluginVersion));
        store->setAgentConnectionsLoaded(true);
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadOverview()
{
    CachedLoad<Overview> load;
    load.endpoint = API::overview();
    load.cacheKey = SnapshotKey::overview();
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](Overview value) {
        if (auto store = weak.lock()) store->setOverview(std::move(value));
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadProjects()
{
    CachedLoad<std::vector<ProjectSummary>> load;
    load.endpoint = API::projects(false);
    load.cacheKey = SnapshotKey::projects();
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](std::vector<ProjectSummary> value) {
        if (auto store = weak.lock()) store->setProjects(std::move(value));
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadCategories()
{
    CachedLoad<std::vector<ProjectCategory>> load;
    load.endpoint = API::projectCategories();
    load.cacheKey = SnapshotKey::projectCategories();
    load.notFoundValue = std::vector<ProjectCategory>{};
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](std::vector<ProjectCategory> value) {
        if (auto store = weak.lock()) store->setCategories(std::move(value));
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadPeople()
{
    CachedLoad<std::vector<Person>> load;
    load.endpoint = API::people();
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](std::vector<Person> value) {
        if (auto store = weak.lock()) store->setPeople(std::move(value));
    };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadProject(std::int64_t projectId)
{
    return projectLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadTasks(std::int64_t projectId, TaskFilter filter)
{
    return tasksLoad(shared_from_this(), projectId, std::move(filter));
}

Task<void> WorkspaceStore::loadTasks(std::int64_t projectId)
{
    return tasksLoad(shared_from_this(), projectId, TaskFilter{});
}

void WorkspaceStore::applyTaskPage(TaskPage page, std::int64_t projectId)
{
    storeServerList(std::move(page.tasks), projectId);
    editCompleteCounts([&](IdTable<std::int64_t>& counts) {
        if (page.completeCount)
            counts.insert_or_assign(projectId, *page.completeCount);
        else
            counts.erase(projectId);
    });
}

void WorkspaceStore::storeServerList(std::vector<TaskSummary> tasks, std::int64_t projectId)
{
    const auto& forgotten = forgottenTasks();
    std::erase_if(tasks, [&](const TaskSummary& task) { return forgotten.contains(task.id); });
    if (hasLocalEdit(projectId)) {
        confirmedLists().insert_or_assign(projectId, std::move(tasks));
        replayLocalEdits(std::nullopt, projectId);
        return;
    }
    editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) { lists.insert_or_assign(projectId, std::move(tasks)); });
}

void WorkspaceStore::storeProjectDetail(ProjectDetail detail)
{
    const auto id = detail.id;
    editProjectDetails([&](IdTable<ProjectDetail>& details) { details.insert_or_assign(id, std::move(detail)); });
}

Task<void> WorkspaceStore::showAllComplete(std::int64_t projectId, bool wanted)
{
    return allComplete(shared_from_this(), projectId, wanted);
}

std::int64_t WorkspaceStore::hiddenCompleteCount(std::int64_t projectId) const
{
    const auto& counts = completeCounts();
    const auto& lists = taskLists();
    auto count = counts.find(projectId);
    if (count == counts.end()) return 0;
    std::int64_t listed = 0;
    if (auto list = lists.find(projectId); list != lists.end())
        listed = std::count_if(list->second.begin(), list->second.end(), [](const TaskSummary& task) {
            return task.stage.category == StageCategory::complete;
        });
    return std::max<std::int64_t>(count->second - listed, 0);
}

std::int64_t WorkspaceStore::hiddenCompleteCountIfListed(std::int64_t projectId, std::int64_t shownCount) const
{
    const auto& lists = taskLists();
    if (auto list = lists.find(projectId);
        list != lists.end() && static_cast<std::int64_t>(list->second.size()) != shownCount)
        return 0;
    return hiddenCompleteCount(projectId);
}

Task<void> WorkspaceStore::loadBoardChanges(std::int64_t projectId)
{
    return boardChangesLoad(shared_from_this(), projectId);
}

void WorkspaceStore::handleBoardChangesFailure(const WorkspaceError& error, std::int64_t projectId,
                                               std::int64_t generation)
{
    if (error.kind() == WorkspaceError::Case::sessionEnded) {
        if (endSessionIfCurrent(generation)) setLastError(error);
        return;
    }
    if (const auto* refusal = error.apiError(); refusal && refusal->status() == 404) {
        boardsWithoutChanges().insert(projectId);
        editBoardChanges([&](IdTable<BoardChanges>& table) { table.erase(projectId); });
    }
}

Task<void> WorkspaceStore::refreshBoard(std::int64_t projectId, std::int64_t epoch,
                                        std::optional<std::vector<TaskSummary>> listBefore, bool fromChanges)
{
    return boardRefresh(shared_from_this(), projectId, epoch, std::move(listBefore), fromChanges);
}

Task<void> WorkspaceStore::refreshBoardChanges(std::int64_t projectId, std::vector<TaskSummary> listBefore,
                                               bool watched)
{
    return boardChangesRefresh(shared_from_this(), projectId, std::move(listBefore), watched);
}

Task<void> WorkspaceStore::catchUp(std::int64_t projectId, IdSet taskIds, bool fromChanges)
{
    return projectCatchUp(shared_from_this(), projectId, std::move(taskIds), fromChanges);
}

Task<void> WorkspaceStore::catchUpLoadedProjects()
{
    return loadedProjectsCatchUp(shared_from_this());
}

} // namespace kestrove
