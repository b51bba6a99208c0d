/*
 * Loads, searches and changes a project's knowledge: its sources, its items and the context packs
 * of tasks. Changes send their request first and touch the store only if the company is still the
 * one that asked, but the caller gets the server's answer either way. Source changes store the
 * returned detail and reload the project's knowledge, while item decisions reload knowledge and
 * inbox together. The public methods hand a shared pointer to the coroutines above them, which
 * keeps the store alive until the work ends, so the store must be owned by a shared_ptr.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

#include <string>
#include <utility>

namespace kestrove {
namespace {

// A failed search gives the same empty list as one without hits, so callers cannot tell them
// apart. Exceptions other than WorkspaceError still reach the caller.
Task<std::vector<KnowledgePassage>> search(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                           std::string query, std::optional<std::int64_t> limit)
{
    const auto trimmed = platform::trimmed(query);
    // A query of nothing but blanks is answered at once, with no request.
    if (trimmed.empty()) co_return std::vector<KnowledgePassage>{};
    try {
        auto answer = co_await store->send(API::searchKnowledge(idRef(projectId), trimmed, limit, false));
        co_return std::move(answer.value.results);
    } catch (const WorkspaceError&) {
        // The send has already marked the store offline or ended the session.
    }
    co_return std::vector<KnowledgePassage>{};
}

// The answer is stored and the Project's knowledge reloaded only for the company that asked.
Task<KnowledgeSourceDetail> changeSource(std::shared_ptr<WorkspaceStore> store,
                                         Endpoint<KnowledgeSourceDetail> endpoint,
                                         std::optional<std::int64_t> projectId)
{
    // Taken before the request, so that a change of company during the await shows up as a
    // difference. A failed send throws from here on, leaving the store's knowledge untouched by
    // this function.
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    if (store->companyEpoch() != epoch) co_return std::move(answer.value);
    // Passed as an lvalue and therefore copied, because the same value is still read for its
    // project id and then returned.
    store->storeSourceDetail(answer.value);
    // Adding a source passes its project; revising and updating know only the source id, so the
    // project comes from the answer. The caller resumes only after this reload.
    co_await store->loadKnowledge(projectId.value_or(answer.value.projectId));
    co_return std::move(answer.value);
}

// Unlike a source change, this does not write the answer into the store itself; it only reloads
// the project's knowledge.
Task<KnowledgeItem> newItem(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, NewKnowledgeItem item)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::addKnowledgeItem(idRef(projectId), item));
    if (store->companyEpoch() == epoch) co_await store->loadKnowledge(projectId);
    co_return std::move(answer.value);
}

Task<KnowledgeItem> decideItem(std::shared_ptr<WorkspaceStore> store, Endpoint<KnowledgeItem> endpoint)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    // Leaves before the follow-ups are scheduled as well, since they would reload data for a
    // company in which nothing was decided.
    if (store->companyEpoch() != epoch) co_return std::move(answer.value);
    // The inbox is reloaded here at once; the overview and the transcripts follow later.
    store->scheduleFollowUps({Attention::inbox}, std::nullopt, std::nullopt);
    std::vector<Task<void>> loads;
    // The decision endpoints are built from an item id alone, so the project to reload is known
    // only from the answer.
    loads.push_back(store->loadKnowledge(answer.value.projectId));
    loads.push_back(store->loadInbox());
    co_await store->runTogether(std::move(loads));
    co_return std::move(answer.value);
}

} // namespace

// Gives no snapshot key, in contrast to a context pack loaded without a budget.
Task<void> WorkspaceStore::loadSourceDetail(std::int64_t sourceId)
{
    return loadCached(cachedLoadInto(*this, API::knowledgeSource(sourceId), std::nullopt,
                                     [](WorkspaceStore& store, KnowledgeSourceDetail detail) {
                                         store.storeSourceDetail(std::move(detail));
                                     }));
}

void WorkspaceStore::storeSourceDetail(KnowledgeSourceDetail detail)
{
    // Read before the lambda moves the detail into the table, where it replaces an earlier detail
    // of the same source.
    const auto id = detail.id;
    editSourceDetails([&](IdTable<KnowledgeSourceDetail>& table) { table.insert_or_assign(id, std::move(detail)); });
}

// `stillWanted` lets a caller give up on a pack while it is being loaded; an empty function means
// the pack is always stored.
Task<void> WorkspaceStore::loadContextPack(std::int64_t taskId, std::optional<std::int64_t> budget,
                                           std::function<bool()> stillWanted)
{
    // The key names only the task, not the budget. Packs for two different budgets would share one
    // key, so a load with a budget goes without.
    auto key = budget ? std::nullopt : std::optional(SnapshotKey::context(taskId));
    return loadCached(cachedLoadInto(*this, API::contextPack(idRef(taskId), budget), std::move(key),
                                     [taskId, stillWanted = std::move(stillWanted)](WorkspaceStore& store,
                                                                                    ContextPack pack) {
                                         // Asked when a pack arrives, not when the load starts, so
                                         // a choice made in the meantime counts.
                                         if (stillWanted && !stillWanted()) return;
                                         store.storeContextPack(std::move(pack), taskId);
                                     }));
}

// Holds one pack per task: a later one replaces the earlier, whatever budget either was loaded
// with.
void WorkspaceStore::storeContextPack(ContextPack pack, std::int64_t taskId)
{
    editContextPacks([&](IdTable<ContextPack>& table) { table.insert_or_assign(taskId, std::move(pack)); });
}

// The query is moved into the coroutine, which owns it across the await, so the caller need not
// keep it.
Task<std::vector<KnowledgePassage>> WorkspaceStore::searchKnowledge(std::int64_t projectId, std::string query,
                                                                    std::optional<std::int64_t> limit)
{
    return search(shared_from_this(), projectId, std::move(query), limit);
}

Task<KnowledgeSourceDetail> WorkspaceStore::addKnowledgeSource(std::int64_t projectId, NewSource source)
{
    return changeSource(shared_from_this(), API::addKnowledgeSource(idRef(projectId), source), projectId);
}

Task<KnowledgeSourceDetail> WorkspaceStore::reviseKnowledgeSource(std::int64_t sourceId, std::string content,
                                                                  std::optional<SourceFormat> format,
                                                                  std::optional<std::string> note)
{
    return changeSource(shared_from_this(),
                        API::reviseKnowledgeSource(sourceId, content, format, platform::trimmedOrNone(note)), std::nullopt);
}

Task<KnowledgeSourceDetail> WorkspaceStore::updateKnowledgeSource(std::int64_t sourceId, SourceChanges changes)
{
    // clock() returns a callable and the second call reads the time, which happens when the update
    // is requested rather than when it is sent.
    return changeSource(shared_from_this(), API::updateKnowledgeSource(sourceId, changes, clock()()), std::nullopt);
}

Task<KnowledgeItem> WorkspaceStore::addKnowledgeItem(std::int64_t projectId, NewKnowledgeItem item)
{
    return newItem(shared_from_this(), projectId, std::move(item));
}

// This and the other item decisions differ only in their endpoint. A new kind of decision should
// take the same route to get the company check and the reloads.
Task<KnowledgeItem> WorkspaceStore::acceptKnowledgeItem(std::int64_t itemId, std::optional<std::string> note)
{
    return sendKnowledgeItemDecision(API::acceptKnowledgeItem(itemId, platform::trimmedOrNone(note)));
}

Task<KnowledgeItem> WorkspaceStore::rejectKnowledgeItem(std::int64_t itemId, std::optional<std::string> note)
{
    return sendKnowledgeItemDecision(API::rejectKnowledgeItem(itemId, platform::trimmedOrNone(note)));
}

Task<KnowledgeItem> WorkspaceStore::reopenKnowledgeItem(std::int64_t itemId)
{
    return sendKnowledgeItemDecision(API::reopenKnowledgeItem(itemId));
}

Task<KnowledgeItem> WorkspaceStore::resolveKnowledgeItem(std::int64_t itemId, std::string answer)
{
    return sendKnowledgeItemDecision(API::resolveKnowledgeItem(itemId, answer));
}

Task<KnowledgeItem> WorkspaceStore::supersedeKnowledgeItem(std::int64_t itemId, std::string statement,
                                                           std::optional<std::string> rationale)
{
    return sendKnowledgeItemDecision(API::supersedeKnowledgeItem(itemId, statement, platform::trimmedOrNone(rationale)));
}

// The single way from the decision methods to decideItem, which resumes the caller only after
// knowledge and inbox have been reloaded, unless the company has changed.
Task<KnowledgeItem> WorkspaceStore::sendKnowledgeItemDecision(Endpoint<KnowledgeItem> endpoint)
{
    return decideItem(shared_from_this(), std::move(endpoint));
}

} // namespace kestrove
