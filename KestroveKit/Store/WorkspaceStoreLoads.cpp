/*
 * Fetches the company's lists, Projects, Tasks, knowledge and board changes and writes them into
 * the store's tables. The public methods that need several steps hand shared_from_this() to a
 * coroutine in the unnamed namespace, so its frame holds the store while it waits. Most loads pair
 * an endpoint with an optional snapshot key and a storing callback, then go through loadCached;
 * groups of loads go through runTogether. Task lists pass from applyTaskPage to storeServerList,
 * which gives way to local edits. Board changes skip loadCached and are checked against the
 * company epoch and the board's revision before they are stored.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <string>

namespace kestrove {
namespace {

// Takes the shared_ptr by value, as the other coroutines here do: the frame then owns a reference,
// and the store can't be destroyed while a load is suspended. A reference parameter could dangle
// after the first co_await. loadCompanyLists is itself a group of five loads, so the groups nest.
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

// Shared by loadProjectDetail, projectLoad and taskLoad. The detail is stored under the id it
// carries, by storeProjectDetail, not under the projectId asked for. A detail already held turns
// the snapshot off, so an older copy doesn't replace it.
Task<void> projectDetailLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    auto detail = cachedLoadInto(*store, API::project(idRef(projectId)), SnapshotKey::project(projectId),
                                 [](WorkspaceStore& held, ProjectDetail value) {
                                     held.storeProjectDetail(std::move(value));
                                 });
    // Decided as the load starts, not when it is made: a load of the same Project made beside
    // it may have shown the snapshot by then.
    detail.showCached = !store->projectDetails().contains(projectId);
    // Names the property that the storing callback above writes. Keep the two in step if the
    // callback comes to write another table.
    detail.fills = [] { return std::vector{StoreProperty::projectDetails}; };
    co_await store->loadCached(std::move(detail));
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

// Works in three steps: show the snapshot if no detail is held, load the Task from the server,
// then load the detail of its Project if that isn't held. The last step has to wait, because the
// Project's id is known only from the Task's detail.
Task<void> taskLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    // Read before the first suspension, so that the check after the load can tell whether the
    // company was changed in between.
    const auto epoch = store->companyEpoch();
    const auto endpoint = API::task(idRef(taskId));
    // The snapshot goes straight into the details table, while the server's answer goes through
    // storeServerTask. A detail already held is left alone, and without a cache this step is
    // skipped.
    if (!store->taskDetails().contains(taskId) && store->cache()) {
        if (auto snapshot = detail::companySnapshots(*store)->load(SnapshotKey::task(taskId), endpoint))
            store->editTaskDetails(
                [&](IdTable<TaskDetail>& details) { details.insert_or_assign(taskId, std::move(snapshot->value)); });
    }
    auto load = cachedLoadInto(*store, endpoint, SnapshotKey::task(taskId),
                               [](WorkspaceStore& held, TaskDetail detail) { held.storeServerTask(std::move(detail)); });
    // Holds the store weakly, so the callback doesn't keep it alive; if the store is gone, there
    // is nothing to remove the Task from.
    load.onNotFound = [weak = std::weak_ptr<WorkspaceStore>(store), taskId] {
        if (auto held = weak.lock()) held->removeTask(taskId, false);
    };
    co_await store->loadCached(std::move(load));

    // The table may now belong to another company, so neither the Task found there nor its
    // projectId may be used for a further request.
    if (store->companyEpoch() != epoch) co_return;
    // Looked up afresh, as the load may have ended without a detail or removed the Task. In both
    // cases there is no Project to go on to.
    auto shown = store->taskDetails().find(taskId);
    if (shown == store->taskDetails().end()) co_return;
    const auto projectId = shown->second.projectId;
    if (store->projectDetails().contains(projectId)) co_return;
    co_await projectDetailLoad(store, projectId);
}

// Passes no snapshot key. The answer is filed under the requestId that was asked for, whatever id
// the answer itself carries.
Task<void> concourseRequestReload(std::shared_ptr<WorkspaceStore> store, std::int64_t requestId)
{
    co_await store->loadCached(cachedLoadInto(*store, API::concourseRequest(requestId), std::nullopt,
                                              [requestId](WorkspaceStore& held, ConcourseRequest request) {
                                                  held.storeConcourseRequestDetail(std::move(request), requestId);
                                              }));
}

// The same load as loadConcourseRequest, but run with quietLoads set to true around it. A change
// to how the request is loaded therefore belongs in concourseRequestReload, where both callers get
// it.
Task<void> quietConcourseRequestReload(std::shared_ptr<WorkspaceStore> store, std::int64_t requestId)
{
    co_await WorkspaceStore::quietLoads.withValue(true, concourseRequestReload(store, requestId));
}

// Only a load with the default filter has a snapshot key and may show a snapshot. A filtered page
// holds just some of the Tasks, so saving it under the Project's key would later show it as the
// whole list.
Task<void> tasksLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, TaskFilter filter)
{
    const bool unfiltered = filter == TaskFilter{};
    std::optional<SnapshotKey> key;
    if (unfiltered) key = SnapshotKey::tasks(projectId);
    // The server is asked for recent complete Tasks only, unless the Project is in
    // allCompleteWanted. The set is read here, at the start of each load, so allComplete must
    // change it before it calls loadTasks.
    const bool onlyRecentComplete = !store->allCompleteWanted().contains(projectId);
    auto load = cachedLoadInto(*store, API::tasks(idRef(projectId), filter, onlyRecentComplete), std::move(key),
                               [projectId](WorkspaceStore& held, TaskPage page) {
                                   held.applyTaskPage(std::move(page), projectId);
                               });
    load.showCached = unfiltered && !store->taskLists().contains(projectId);
    // A local edit makes the list a replay over the confirmed one, which nothing counts.
    load.fills = [weak = std::weak_ptr<WorkspaceStore>(store), projectId] {
        // Worked out when fills is called, not when the load is made, since a local edit may begin
        // in between. With the store gone or an edit pending the answer is an empty list;
        // otherwise it names the two tables that applyTaskPage writes.
        const auto held = weak.lock();
        if (!held || held->hasLocalEdit(projectId)) return std::vector<StoreProperty>{};
        return std::vector{StoreProperty::taskLists, StoreProperty::completeCounts};
    };
    co_await store->loadCached(std::move(load));
}

Task<void> allComplete(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool wanted)
{
    auto& wantedSet = store->allCompleteWanted();
    // Asking for the state already held does nothing. With the Project absent from the set and
    // wanted false, contains gives false, the two are equal, and no request is sent.
    if (wantedSet.contains(projectId) == wanted) co_return;
    if (wanted)
        wantedSet.insert(projectId);
    else
        wantedSet.erase(projectId);
    // Comes after the change to the set, because tasksLoad reads that set to build its endpoint.
    // Loading first would fetch the list in its former extent.
    co_await store->loadTasks(projectId);
}

// Looks the revision up with find, so that asking doesn't add an entry. A board without a revision
// gives nullopt, which equals only another nullopt.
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
    // For example, a load starts while the board has no revision, and a mark then raises one. When
    // the load's answer arrives, nullopt no longer matches that number, and the feed from before
    // the mark is dropped.
    if (store.companyEpoch() != epoch || revisionOf(store, projectId) != revision) return;
    const auto& held = store.boardChanges();
    // An equal feed is not written again, so no edit of the table is made for it.
    if (auto found = held.find(projectId); found != held.end() && found->second == changes) return;
    store.editBoardChanges([&](IdTable<BoardChanges>& table) { table.insert_or_assign(projectId, std::move(changes)); });
}

// Board changes are stored only for the company, session and board revision they were asked for.
// A seen mark raises the revision first, so that loads and marks started before it are dropped.
Task<void> boardChangesRequest(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                               Endpoint<BoardChanges> endpoint, bool raisesRevision)
{
    const auto epoch = store->companyEpoch();
    // A mark takes the number it has just raised, a load the number as it stands. Two marks on one
    // board thus hold different revisions, and only the later one's answer can still be stored.
    const auto revision =
        raisesRevision ? std::optional(++store->boardRevisions()[projectId]) : revisionOf(*store, projectId);
    // Kept from before the request, so that a failure arriving late is tied to the session that
    // sent it and not to one begun since.
    const auto generation = store->sessionGeneration();
    std::optional<Answered<BoardChanges>> answer;
    std::exception_ptr failure;
    // Only the request is inside the try. An exception thrown while storing the answer leaves the
    // coroutine and isn't taken for a failed request.
    try {
        answer.emplace(co_await store->request(std::move(endpoint)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        storeBoardChangesIfCurrent(*store, projectId, epoch, revision, std::move(answer->value));
        co_return;
    }
    auto error = WorkspaceError::from(failure);
    // A 404 for a company left behind says nothing of the chosen one's boards.
    if (store->companyEpoch() != epoch && error.kind() != WorkspaceError::Case::sessionEnded) co_return;
    store->handleBoardChangesFailure(error, projectId, generation);
}

Task<void> boardChangesLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // The set is filled by handleBoardChangesFailure after a 404, so a board that has no changes
    // on the server isn't asked again on every load.
    if (store->boardsWithoutChanges().contains(projectId)) co_return;
    co_await boardChangesRequest(std::move(store), projectId, API::boardChanges(idRef(projectId)), false);
}

// Chooses between loading the feed and marking the moved Tasks as seen. The mark is answered with
// BoardChanges too, so one request both marks and refreshes.
Task<void> boardChangesRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                               std::vector<TaskSummary> listBefore, bool watched)
{
    // Stays empty when the board isn't watched, which leads to the plain load below. When it is
    // watched, the list from before the refresh is compared with the one held now; a Project
    // without a list counts as an empty one.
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
    co_await boardChangesRequest(std::move(store), projectId,
                                 API::markWatchedBoardChangesSeen(idRef(projectId), std::move(moved)), false);
}

// Reloads what is held of the Project first and its board changes after that. The order matters:
// boardChangesRefresh compares listBefore with the current list, which must already be the
// reloaded one.
Task<void> boardRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t epoch,
                        std::optional<std::vector<TaskSummary>> listBefore, bool fromChanges)
{
    // loadProject loads the Tasks as well, so the list is loaded by itself only when there is no
    // detail. With neither held, nothing is reloaded here.
    if (store->projectDetails().contains(projectId))
        co_await store->loadProject(projectId);
    else if (store->taskLists().contains(projectId))
        co_await store->loadTasks(projectId);
    // A feed that was never loaded isn't fetched by a refresh; only a board whose changes are
    // already held is brought up to date.
    if (!store->boardChanges().contains(projectId)) co_return;
    if (store->companyEpoch() != epoch) co_return;
    // The callback may be unset, so it is tested before it is called. It is asked after the
    // reload, and so tells whether the board is being watched now, not when the refresh began.
    const auto& watching = store->isWatchingBoard();
    const bool watched = fromChanges && watching && watching(projectId);
    co_await store->refreshBoardChanges(projectId, listBefore.value_or(std::vector<TaskSummary>{}), watched);
}

} // namespace

Task<void> WorkspaceStore::loadKnowledge(std::int64_t projectId)
{
    return knowledgeLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadKnowledgeSources(std::int64_t projectId)
{
    return loadCached(cachedLoadInto(*this, API::knowledgeSources(idRef(projectId), false),
                                     SnapshotKey::knowledgeSources(projectId),
                                     [projectId](WorkspaceStore& store, KnowledgeSourceList list) {
                                         store.storeKnowledgeSources(std::move(list), projectId);
                                     }));
}

Task<void> WorkspaceStore::loadKnowledgeItems(std::int64_t projectId)
{
    return loadCached(cachedLoadInto(*this, API::knowledgeItems(idRef(projectId), KnowledgeItemFilter{}),
                                     SnapshotKey::knowledgeItems(projectId),
                                     [projectId](WorkspaceStore& store, std::vector<KnowledgeItem> items) {
                                         store.editKnowledgeItems([&](IdTable<std::vector<KnowledgeItem>>& table) {
                                             table.insert_or_assign(projectId, std::move(items));
                                         });
                                     }));
}

// Splits one answer into two tables under the same projectId: the sources and the count of those
// excluded. Only list.sources is moved from, so list.excludedFromAi can still be read afterwards.
void WorkspaceStore::storeKnowledgeSources(KnowledgeSourceList list, std::int64_t projectId)
{
    editKnowledgeSources([&](IdTable<std::vector<KnowledgeSource>>& table) {
        table.insert_or_assign(projectId, std::move(list.sources));
    });
    editExcludedSourceCounts(
        [&](IdTable<std::int64_t>& counts) { counts.insert_or_assign(projectId, list.excludedFromAi); });
}

Task<void> WorkspaceStore::loadTask(std::int64_t taskId)
{
    return taskLoad(shared_from_this(), taskId);
}

Task<void> WorkspaceStore::reloadConcourseRequest(std::int64_t requestId)
{
    return quietConcourseRequestReload(shared_from_this(), requestId);
}

Task<void> WorkspaceStore::loadConcourseRequest(std::int64_t requestId)
{
    return concourseRequestReload(shared_from_this(), requestId);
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
    return loadCached(cachedLoadInto(*this, API::agentConnections(), std::nullopt,
                                     [](WorkspaceStore& store, AgentConnectionList list) {
                                         store.setAgentConnections(std::move(list.agentConnections));
                                         store.setDisconnectedAgents(std::move(list.disconnected));
                                         store.setExpectedPluginVersion(std::move(list.pluginVersion));
                                         // Set last, so that when this flag turns true the
                                         // connections, the disconnected agents and the plugin
                                         // version are already in place.
                                         store.setAgentConnectionsLoaded(true);
                                     }));
}

Task<void> WorkspaceStore::loadOverview()
{
    auto load = cachedLoadInto(*this, API::overview(), SnapshotKey::overview(),
                               [](WorkspaceStore& store, Overview value) { store.setOverview(std::move(value)); });
    load.fills = [] { return std::vector{StoreProperty::overview}; };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadProjects()
{
    auto load = cachedLoadInto(*this, API::projects(false), SnapshotKey::projects(),
                               [](WorkspaceStore& store, std::vector<ProjectSummary> value) {
                                   store.setProjects(std::move(value));
                               });
    load.fills = [] { return std::vector{StoreProperty::projects}; };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadCategories()
{
    auto load = cachedLoadInto(*this, API::projectCategories(), SnapshotKey::projectCategories(),
                               [](WorkspaceStore& store, std::vector<ProjectCategory> value) {
                                   store.setCategories(std::move(value));
                               });
    // Gives an empty list as the value for a not-found answer, so that such an answer stands for
    // no categories.
    load.notFoundValue = std::vector<ProjectCategory>{};
    load.fills = [] { return std::vector{StoreProperty::categories}; };
    return loadCached(std::move(load));
}

Task<void> WorkspaceStore::loadPeople()
{
    return loadCached(cachedLoadInto(*this, API::people(), std::nullopt,
                                     [](WorkspaceStore& store, std::vector<Person> value) {
                                         store.setPeople(std::move(value));
                                     }));
}

Task<void> WorkspaceStore::loadProject(std::int64_t projectId)
{
    return projectLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadProjectDetail(std::int64_t projectId)
{
    return projectDetailLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadTasks(std::int64_t projectId, TaskFilter filter)
{
    return tasksLoad(shared_from_this(), projectId, std::move(filter));
}

// Passes a default TaskFilter, which tasksLoad compares equal to its own and so treats as
// unfiltered. This is the overload whose result has a snapshot.
Task<void> WorkspaceStore::loadTasks(std::int64_t projectId)
{
    return tasksLoad(shared_from_this(), projectId, TaskFilter{});
}

// The list is stored first and the count second, as two edits. The tasks are moved out of the
// page, but completeCount is a separate member and stays readable.
void WorkspaceStore::applyTaskPage(TaskPage page, std::int64_t projectId)
{
    storeServerList(std::move(page.tasks), projectId);
    // A page read again (the cache while offline, an unchanged answer) changes nothing, and every
    // view that shows a count would otherwise work again for it.
    const auto& counts = completeCounts();
    const auto held = counts.find(projectId);
    // A page without a count means that no entry should be held. With 12 held, a page saying 12
    // changes nothing, one saying 13 overwrites it, and one without a count erases it.
    const bool unchanged = page.completeCount ? held != counts.end() && held->second == *page.completeCount
                                              : held == counts.end();
    if (unchanged) return;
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
    // Done before the branch below, so both the confirmed list and the shown list are free of
    // forgotten Tasks. A page that still names one can't bring it back.
    std::erase_if(tasks, [&](const TaskSummary& task) { return forgotten.contains(task.id); });
    // While an edit is pending the server's list becomes the new base and the edits are replayed
    // over it. Writing it straight to taskLists would make the user's change vanish until the
    // server has it.
    if (hasLocalEdit(projectId)) {
        confirmedLists().insert_or_assign(projectId, std::move(tasks));
        replayLocalEdits(std::nullopt, projectId);
        return;
    }
    const auto& lists = taskLists();
    if (const auto held = lists.find(projectId); held != lists.end() && held->second == tasks) return;
    editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) { lists.insert_or_assign(projectId, std::move(tasks)); });
}

void WorkspaceStore::storeProjectDetail(ProjectDetail detail)
{
    // Copied out first, because the detail is moved into the table in the same call that needs its
    // id as the key.
    const auto id = detail.id;
    // A detail read again (the cache while offline, an unchanged answer) changes nothing, and every
    // view of the Project would otherwise work again for it.
    const auto& details = projectDetails();
    if (const auto held = details.find(id); held != details.end() && held->second == detail) return;
    editProjectDetails([&](IdTable<ProjectDetail>& details) { details.insert_or_assign(id, std::move(detail)); });
}

Task<void> WorkspaceStore::showAllComplete(std::int64_t projectId, bool wanted)
{
    return allComplete(shared_from_this(), projectId, wanted);
}

// Gives how many complete Tasks the server counts beyond those in the held list. With a count of
// 12 and 5 complete Tasks listed the result is 7; with no list held it is the full 12, and with no
// count it is 0.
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
    // The count and the list are stored by separate edits and can disagree for a while. A count of
    // 3 beside 5 listed Tasks would give -2, so the result is held at 0.
    return std::max<std::int64_t>(count->second - listed, 0);
}

// Gives the hidden count only when the caller shows as many Tasks as the held list has. With 10
// held and 8 shown the result is 0, since the 2 missing rows aren't ones the server left out.
// Without a held list the sizes aren't compared.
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

Task<void> WorkspaceStore::sendBoardSeen(Endpoint<BoardChanges> endpoint, std::int64_t projectId)
{
    return boardChangesRequest(shared_from_this(), projectId, std::move(endpoint), true);
}

// Handles two failures and passes over the others, which leave the held feed as it is and set no
// error.
void WorkspaceStore::handleBoardChangesFailure(const WorkspaceError& error, std::int64_t projectId,
                                               std::int64_t generation)
{
    if (error.kind() == WorkspaceError::Case::sessionEnded) {
        // The error is shown only if the session that sent the request is the one that ended. A
        // late answer from an earlier session, told apart by its generation, is dropped.
        if (endSessionIfCurrent(generation)) setLastError(error);
        return;
    }
    if (const auto* refusal = error.apiError(); refusal && refusal->status() == 404) {
        // Remembers the board so that boardChangesLoad asks no more, and takes out the feed, after
        // which boardRefresh passes the board over as well.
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

} // namespace kestrove
