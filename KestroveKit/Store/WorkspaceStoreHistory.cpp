/*
 * Loads work history page by page for a task or a project, and loads a project's hub. Each load
 * notes the company epoch before its request and drops an answer that arrives after the company
 * has changed. History pages are either appended to or replace the feed, or are merged in as a
 * catch-up of the newest entries. Hub loads also carry a revision, so that only the latest one
 * started for a project may store its answer.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <unordered_set>

namespace kestrove {
namespace {

// With no `before` the request carries no cursor, as for a first load or a catch-up; paging
// further back passes the feed's nextBefore.
Endpoint<HistoryPage> historyRequest(const HistoryScope& scope, std::optional<std::int64_t> before)
{
    const auto ref = std::to_string(scope.id);
    return scope.kind == HistoryScope::Kind::task ? API::taskHistory(ref, before, std::nullopt)
                                                  : API::projectHistory(ref, before, std::nullopt);
}

std::unordered_set<std::int64_t> idsOf(const std::vector<WorkHistoryEntry>& entries)
{
    std::unordered_set<std::int64_t> ids;
    for (const auto& entry : entries) ids.insert(entry.id);
    return ids;
}

void writeFeed(WorkspaceStore& store, const HistoryScope& scope, HistoryFeed feed)
{
    store.editHistories([&](HistoryTable& table) { table.insert_or_assign(scope, std::move(feed)); });
}

// One history request; `newest` folds the page in as a catch-up, otherwise as a load of `more`.
Task<void> historyLoad(std::shared_ptr<WorkspaceStore> store, HistoryScope scope, bool more, bool newest)
{
    // Entries and cursor are copied out because the table may change during the await, which could
    // leave an iterator into it dangling.
    std::optional<std::vector<WorkHistoryEntry>> held;
    std::optional<std::int64_t> cursor;
    if (auto feed = store->histories().find(scope); feed != store->histories().end()) {
        held = feed->second.entries;
        if (more) cursor = feed->second.nextBefore;
    }
    // Without a cursor there is nothing further to ask for: either no feed is held yet or its
    // paging has ended.
    if (more && !cursor) co_return;

    // Both must be read before the await. Read afterwards, they would match the new company or
    // session and could no longer expose a late answer.
    const auto epoch = store->companyEpoch();
    const auto generation = store->sessionGeneration();
    std::optional<Answered<HistoryPage>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(historyRequest(scope, cursor)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        if (store->companyEpoch() != epoch) co_return;
        if (newest)
            store->mergeNewestHistoryPage(std::move(answer->value), scope);
        else
            store->storeHistoryPage(std::move(answer->value), more, std::move(held), scope);
        store->markOnline();
        co_return;
    }
    store->handleLoadFailure(WorkspaceError::from(failure), epoch, generation, nullptr, nullptr);
}

Task<void> hubLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // Guests of the company or of the project, and projects already known to have no hub, end here
    // without a request and without raising the revision.
    if (const auto& company = store->currentCompany(); company && company->role == CompanyRole::guest) co_return;
    if (auto detail = store->projectDetails().find(projectId);
        detail != store->projectDetails().end() && detail->second.role == ProjectRole::guest)
        co_return;
    if (store->projectsWithoutHub().contains(projectId)) co_return;
    const auto epoch = store->companyEpoch();
    // Marks this load as the latest for the project. If one load takes revision 4 and a second
    // takes 5, the answer to the first finds 5 and is dropped, whichever arrives first.
    const auto revision = store->raiseHubRevision(projectId);
    const auto generation = store->sessionGeneration();
    std::optional<Answered<ProjectHub>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(API::projectHub(projectId)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        const auto& revisions = store->hubRevisions();
        auto current = revisions.find(projectId);
        // A missing revision entry counts as outdated too.
        if (store->companyEpoch() != epoch || current == revisions.end() || current->second != revision) co_return;
        store->editProjectHubs(
            [&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(projectId, std::move(answer->value)); });
        co_return;
    }
    auto error = WorkspaceError::from(failure);
    // A 404 for a company left behind says nothing of the chosen one's Projects.
    if (store->companyEpoch() != epoch && error.kind() != WorkspaceError::Case::sessionEnded) co_return;
    store->handleHubFailure(error, projectId, generation);
}

} // namespace

// With `more` false the first page replaces the held feed; with `more` true older entries are
// added to its end.
Task<void> WorkspaceStore::loadHistory(HistoryScope scope, bool more)
{
    return historyLoad(shared_from_this(), scope, more, false);
}

Task<void> WorkspaceStore::reloadProjectHistory(std::int64_t projectId)
{
    return historyLoad(shared_from_this(), HistoryScope::project(projectId), false, true);
}

Task<void> WorkspaceStore::reloadTaskHistory(std::int64_t taskId)
{
    return historyLoad(shared_from_this(), HistoryScope::task(taskId), false, true);
}

// Pages may overlap what is held: entries 9, 8, 7 followed by a page of 7, 6 become 9, 8, 7, 6.
// Held entries keep their place and their content.
void WorkspaceStore::storeHistoryPage(HistoryPage page, bool more,
                                      std::optional<std::vector<WorkHistoryEntry>> heldEntries, HistoryScope scope)
{
    HistoryFeed feed;
    if (more && heldEntries) {
        const auto held = idsOf(*heldEntries);
        feed.entries = std::move(*heldEntries);
        bool fresh = false;
        for (auto& entry : page.entries) {
            if (held.contains(entry.id)) continue;
            feed.entries.push_back(std::move(entry));
            fresh = true;
        }
        // A page that adds nothing ends the paging.
        if (fresh) feed.nextBefore = page.nextBefore;
    } else {
        feed.entries = std::move(page.entries);
        feed.nextBefore = page.nextBefore;
    }
    writeFeed(*this, scope, std::move(feed));
}

// An entry shared by the page and the feed proves that they join up. Held 5, 4, 3 and a page of 7,
// 6, 5 give 7, 6, 5, 4, 3, with the page's version of 5 kept.
void WorkspaceStore::mergeNewestHistoryPage(HistoryPage page, HistoryScope scope)
{
    std::vector<WorkHistoryEntry> held;
    std::optional<std::int64_t> heldCursor;
    if (auto feed = histories().find(scope); feed != histories().end()) {
        held = feed->second.entries;
        heldCursor = feed->second.nextBefore;
    }
    // Collected before the page's entries are moved into the feed.
    const auto pageIds = idsOf(page.entries);
    std::vector<WorkHistoryEntry> kept;
    for (auto& entry : held)
        if (!pageIds.contains(entry.id)) kept.push_back(entry);
    HistoryFeed feed;
    // Fewer kept than held means at least one overlap. An empty feed gives 0 < 0, so the page is
    // simply taken as it is.
    if (kept.size() < held.size()) {
        // The cursor must belong to the oldest entry in the feed. That is the held cursor while
        // older entries remain, and the page's when the page covers everything held.
        feed.nextBefore = kept.empty() ? page.nextBefore : heldCursor;
        feed.entries = std::move(page.entries);
        feed.entries.insert(feed.entries.end(), kept.begin(), kept.end());
    } else {
        // Nothing ties older pages to this one: they are dropped.
        feed.entries = std::move(page.entries);
        // Taking the page's cursor lets paging continue from this page, so entries between it and
        // the dropped ones can be fetched again.
        feed.nextBefore = page.nextBefore;
    }
    writeFeed(*this, scope, std::move(feed));
}

Task<void> WorkspaceStore::loadHub(std::int64_t projectId)
{
    return hubLoad(shared_from_this(), projectId);
}

std::int64_t WorkspaceStore::raiseHubRevision(std::int64_t projectId)
{
    return ++hubRevisions()[projectId];
}

// Acts on two failures only: an ended session, and a 404. After another error the stored hub stays
// as it is and no error is set here.
void WorkspaceStore::handleHubFailure(const WorkspaceError& error, std::int64_t projectId, std::int64_t generation)
{
    if (error.kind() == WorkspaceError::Case::sessionEnded) {
        // The error is shown only if the session that made the request was still the current one
        // and was ended by this call.
        if (endSessionIfCurrent(generation)) setLastError(error);
        return;
    }
    if (const auto* refusal = error.apiError(); refusal && refusal->status() == 404) {
        // From now on hubLoad returns early for this project while the id stays in the set.
        editProjectsWithoutHub([&](IdSet& projects) { projects.insert(projectId); });
        if (projectHubs().contains(projectId)) editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.erase(projectId); });
    }
}

} // namespace kestrove
