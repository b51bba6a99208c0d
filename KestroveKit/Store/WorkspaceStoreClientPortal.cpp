/*
 * Loads and changes what the store holds about a company's client portal: company and Project
 * settings, client people, Task shares, timelines and client requests. The WorkspaceStore methods
 * at the end mostly hand shared_from_this() to a free function above, whose coroutine then keeps
 * the store alive while a request is under way. The usual path of a change is to read
 * companyEpoch(), send, compare the epoch again and, only if it is unchanged, write the answer and
 * reload what depends on it. The caller gets the answer either way. Loads go through loadCached
 * with callbacks that write into the store.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Records/TaskClient.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace kestrove {
namespace {

// A load asked to be quiet runs quietly; one not asked keeps the caller's setting.
Task<void> quietWhen(bool quietly, Task<void> load)
{
    // False does not force a load to be loud. In quiet(store->reloadProjectConcourses()) the inner
    // loadProjectConcourse(id, false) calls come through here unchanged and so stay quiet.
    if (!quietly) return load;
    return WorkspaceStore::quietLoads.withValue(true, std::move(load));
}

Task<void> quiet(Task<void> load)
{
    return quietWhen(true, std::move(load));
}

// The company's portal settings.

Task<void> companyConcourseLoad(std::shared_ptr<WorkspaceStore> store)
{
    // This reference into the store is used only until the endpoint is built, before the first
    // suspension, so a later change of company cannot leave it dangling in use.
    const auto& company = store->currentCompany();
    if (!company) co_return;
    // The first callback stores the settings and clears the unavailable flag. The second passes
    // nullopt, which drops held settings and sets the flag.
    co_await store->loadCached(cachedLoadInto(
        *store, API::companyConcourse(company->id), std::nullopt,
        [](WorkspaceStore& held, CompanyConcourse settings) { held.applyCompanyConcourse(std::move(settings)); },
        [](WorkspaceStore& held) { held.applyCompanyConcourse(std::nullopt); }));
}

// Turning the portal or its weekly e-mail on or off changes what every Project's settings say.
Task<void> applyUpdatedCompanyConcourse(std::shared_ptr<WorkspaceStore> store, CompanyConcourse settings,
                                        ConcourseBrandChange change)
{
    // Replaces the settings alone. The unavailable flag, which applyCompanyConcourse would write
    // as well, stays as it was.
    store->setCompanyConcourse(std::move(settings));
    // A change that carries neither switch leaves the held Project settings valid, so their reload
    // is skipped.
    if (!change.on && !change.weeklyOn) co_return;
    co_await quiet(store->reloadProjectConcourses());
}

Task<CompanyConcourse> updateCompanyConcourseIn(std::shared_ptr<WorkspaceStore> store, ConcourseBrandChange change)
{
    // requireCompany() throws when no company is chosen, so the call ends before anything is sent.
    // The id and the epoch are read with no suspension between them and therefore belong to the
    // same choice of company.
    auto endpoint = API::updateCompanyConcourse(store->requireCompany().id, change);
    const auto epoch = store->companyEpoch();
    auto settings = (co_await store->send(std::move(endpoint))).value;
    // The settings are copied into the store because they are also returned. If the epoch moved,
    // the store is left alone and the caller still gets the answer.
    if (store->companyEpoch() == epoch) co_await applyUpdatedCompanyConcourse(store, settings, std::move(change));
    co_return settings;
}

// The answer goes straight to the caller. Nothing is written to the store here, so no epoch is
// compared.
Task<ConcourseSample> sendConcourseSampleIn(std::shared_ptr<WorkspaceStore> store)
{
    auto endpoint = API::sendConcourseSample(store->requireCompany().id);
    co_return (co_await store->send(std::move(endpoint))).value;
}

Task<CompanyConcourse> uploadConcourseLogoIn(std::shared_ptr<WorkspaceStore> store, std::string filename,
                                             std::string bytes)
{
    const auto companyId = store->requireCompany().id;
    // The size must be read before the bytes are moved into the endpoint below. A refusal is
    // thrown as an API error, so callers handle it like one from the server, and no request is
    // made.
    if (auto refusal = ConcourseLogo::refusal(bytes.size())) throw WorkspaceError::api(std::move(*refusal));
    auto endpoint = API::uploadConcourseLogo(companyId, filename, std::move(bytes));
    const auto epoch = store->companyEpoch();
    auto settings = (co_await store->send(std::move(endpoint))).value;
    if (store->companyEpoch() == epoch) {
        // An upload whose answer equals the held settings still raises the version, for example
        // from 3 to 4. After a company change neither the settings nor the version is touched.
        store->setCompanyConcourse(settings);
        // Raised for every stored upload: the logo may change behind an unchanged address.
        store->setConcourseLogoVersion(store->concourseLogoVersion() + 1);
    }
    co_return settings;
}

// Shared by the two logo fetches and the request files. The bytes are returned without being kept
// in the store, so there is no epoch check.
Task<std::string> fetchBytes(std::shared_ptr<WorkspaceStore> store, Endpoint<std::string> endpoint)
{
    co_return (co_await store->send(std::move(endpoint))).value;
}

Task<std::string> concourseLogoIn(std::shared_ptr<WorkspaceStore> store)
{
    auto endpoint = API::companyConcourseLogo(store->requireCompany().id);
    co_return co_await fetchBytes(store, std::move(endpoint));
}

Task<void> projectConcoursesReload(std::shared_ptr<WorkspaceStore> store)
{
    const auto epoch = store->companyEpoch();
    // The ids are copied out first because each load below may insert into or erase from this very
    // table, which must not happen while it is being iterated.
    std::vector<std::int64_t> ids;
    for (const auto& [id, settings] : store->projectConcourse()) ids.push_back(id);
    // Makes the order of the requests independent of the table's own order: held ids 7, 3 and 5
    // are loaded as 3, 5, 7.
    std::sort(ids.begin(), ids.end());
    for (const auto id : ids) {
        // Checked before each load, since the company can change during the previous one. With
        // three ids and a change during the second load, the third is not requested.
        if (store->companyEpoch() != epoch) co_return;
        // False keeps the caller's setting, so the reload is quiet when it was started through
        // quiet().
        co_await store->loadProjectConcourse(id, false);
    }
}

// A Project's portal settings.

Task<void> projectConcourseLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // This is a plain function that returns before the load ends, so both callbacks must capture
    // projectId by value; a reference would dangle.
    return store->loadCached(cachedLoadInto(
        *store, API::projectConcourse(projectId), std::nullopt,
        [projectId](WorkspaceStore& held, ProjectConcourse settings) {
            held.applyProjectConcourse(std::move(settings), projectId);
        },
        [projectId](WorkspaceStore& held) { held.markProjectConcourseUnavailable(projectId); }));
}

// The company's settings count each Project's client people, and the requests name its reader:
// both are reloaded when held.
Task<void> applyUpdatedProjectConcourse(std::shared_ptr<WorkspaceStore> store, ProjectConcourse settings,
                                        std::int64_t projectId)
{
    // Applied before the first wait, so the new settings are visible while the dependent reloads
    // are still running. This also clears an unavailable mark for the Project.
    store->applyProjectConcourse(std::move(settings), projectId);
    // Only data already held is loaded again; a company pane or request list that was never opened
    // causes no request here.
    if (store->companyConcourse()) co_await store->loadCompanyConcourse(true);
    if (store->concourseRequests().contains(projectId)) co_await store->loadConcourseRequests(projectId, true);
}

Task<ProjectConcourse> updateProjectConcourseIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                                ProjectConcourseChange change)
{
    auto endpoint = API::updateProjectConcourse(projectId, change);
    const auto epoch = store->companyEpoch();
    auto settings = (co_await store->send(std::move(endpoint))).value;
    // A change of one Project goes through the helper above rather than a bare store write,
    // because company settings and requests may depend on it.
    if (store->companyEpoch() == epoch) co_await applyUpdatedProjectConcourse(store, settings, projectId);
    co_return settings;
}

// Client people.

Task<ClientPerson> addClientPersonIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::string name,
                                     std::string emailAddress)
{
    const auto epoch = store->companyEpoch();
    auto person = (co_await store->send(API::addClientPerson(projectId, name, emailAddress))).value;
    // The new person is not inserted by hand. The reload brings the Project's settings with the
    // person in them, and the company's settings too if they are held.
    if (store->companyEpoch() == epoch) co_await quiet(store->reloadClientPortal(projectId));
    co_return person;
}

Task<void> removeClientPersonIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::int64_t personId)
{
    const auto epoch = store->companyEpoch();
    co_await store->send(API::removeClientPerson(projectId, personId));
    // The removal has no answer to store, so the reload is what takes the person out of the held
    // settings.
    if (store->companyEpoch() == epoch) co_await quiet(store->reloadClientPortal(projectId));
}

Task<void> clientPortalReload(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // Both loads pass false so that the caller decides: adding or removing a person wraps this in
    // quiet(), while a direct call to reloadClientPortal keeps the setting it runs under.
    co_await store->loadProjectConcourse(projectId, false);
    if (store->companyConcourse()) co_await store->loadCompanyConcourse(false);
}

bool stoppedByClient(const WorkspaceError& error)
{
    // apiError() gives null for a failure that is not an API error, so the pointer is tested
    // before its code is read.
    const auto* refusal = error.apiError();
    return refusal && refusal->code() == "weekly_stopped_by_client";
}

// The settings are reloaded after the client's own stop as well, so the pane shows it.
Task<ClientPerson> setClientWeeklyEmailIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                          std::int64_t personId, bool on)
{
    const auto epoch = store->companyEpoch();
    std::optional<ClientPerson> person;
    // C++ does not allow co_await inside a catch handler. The failure is therefore kept here and
    // the reload it may need runs after the try block.
    std::exception_ptr failure;
    try {
        person.emplace((co_await store->send(API::setClientWeeklyEmail(projectId, personId, on))).value);
    } catch (...) {
        failure = std::current_exception();
    }
    // Exactly one of person and failure is set at this point, so an empty person means that
    // failure holds an exception.
    if (person) {
        if (store->companyEpoch() == epoch) co_await quiet(store->loadProjectConcourse(projectId, false));
        co_return std::move(*person);
    }
    // Only the refusal that reports the client's own stop triggers a reload; other failures go
    // straight to the rethrow.
    if (stoppedByClient(WorkspaceError::from(failure))) co_await quiet(store->loadProjectConcourse(projectId, false));
    // The original exception is passed on even after the reload, so the caller still learns that
    // the switch was refused.
    std::rethrow_exception(failure);
}

// Previews and Task shares.

Task<ConcoursePreviewLink> concoursePreviewLinkIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                                  std::optional<std::int64_t> taskId)
{
    co_return (co_await store->send(API::concoursePreview(projectId, taskId))).value;
}

Task<ConcourseShare> draftConcourseShareIn(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    const auto epoch = store->companyEpoch();
    auto share = (co_await store->send(API::draftConcourseShare(taskId))).value;
    // A draft is only stored under its Task. Unlike an update, it does not refresh the timeline.
    if (store->companyEpoch() == epoch) store->storeConcourseShare(share, taskId);
    co_return share;
}

Task<ConcourseShare> updateConcourseShareIn(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                            std::int64_t projectId, ConcourseShareChange change)
{
    const auto epoch = store->companyEpoch();
    auto share = (co_await store->send(API::updateConcourseShare(taskId, change))).value;
    // projectId is not part of the request. It only selects which timeline is refreshed, so the
    // caller must pass the Project the Task belongs to.
    if (store->companyEpoch() == epoch) co_await store->applyConcourseShare(share, taskId, projectId);
    co_return share;
}

Task<void> stopSharingIn(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t projectId)
{
    // Only shared is set; the other fields keep their defaults. Going through updateConcourseShare
    // gives stopping the same epoch check and timeline refresh as any other change.
    ConcourseShareChange change;
    change.shared = false;
    co_await store->updateConcourseShare(taskId, projectId, std::move(change));
}

// Timeline entries carry each Task's share state.
Task<void> applyConcourseShareIn(std::shared_ptr<WorkspaceStore> store, ConcourseShare share, std::int64_t taskId,
                                 std::int64_t projectId)
{
    // Stored before the wait, so the share is current even if the timeline refresh takes long or
    // brings nothing.
    store->storeConcourseShare(std::move(share), taskId);
    // timelineRefresh gives up when no timeline is held, but only after fetching a page. Testing
    // here saves that request.
    if (store->timelines().contains(projectId)) co_await quiet(store->refreshTimeline(projectId));
}

std::optional<std::int64_t> visitsOf(const WorkspaceStore& store, std::int64_t projectId)
{
    const auto& visits = store.timelineVisits();
    // A Project without a recorded visit gives nullopt. Two such results compare equal, while
    // nullopt and a later 1 differ, so a first visit also counts as a change.
    if (auto found = visits.find(projectId); found != visits.end()) return found->second;
    return std::nullopt;
}

// One timeline page through the cached loader; none when it failed or the company changed.
Task<std::optional<ProjectTimeline>> timelinePage(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                                  std::optional<std::string> before)
{
    // Filled while this frame waits for the load.
    std::optional<ProjectTimeline> page;
    // No second callback is given, so a load that delivers nothing leaves page empty. Capturing
    // page by reference works only because this coroutine awaits the load in the same statement.
    co_await store->loadCached(cachedLoadInto(*store, API::projectTimeline(projectId, before), std::nullopt,
                                              [&page](WorkspaceStore&, ProjectTimeline loaded) { page = std::move(loaded); }));
    co_return std::move(page);
}

// A held entry in review may have moved on: the older pages are fetched again until the fresh
// copy reaches as far back as the held one did.
Task<void> timelineRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // Remembered before the first wait and compared after the waits below. A different value means
    // a newer visit owns the timeline and this refresh must not write over it.
    const auto visits = visitsOf(*store, projectId);
    auto fresh = co_await timelinePage(store, projectId, std::nullopt);
    if (!fresh) co_return;
    // A visit that began meanwhile loaded the timeline afresh itself.
    if (visitsOf(*store, projectId) != visits) co_return;
    // The iterator is used only up to the merge below, with no suspension in between. After the
    // waits in the loop it could be invalid, so the table is looked up again there.
    const auto stored = store->timelines().find(projectId);
    if (stored == store->timelines().end()) co_return;
    const auto target = stored->second.entries.size();
    const auto merged = stored->second.merging(*fresh);
    // The merged list starts with the fresh entries, and what follows them was kept from the held
    // copy. With 20 fresh entries the search starts at index 20 and looks only at entries the new
    // page did not cover.
    const bool keptInReview = std::any_of(merged.entries.begin() + static_cast<std::ptrdiff_t>(fresh->entries.size()),
                                          merged.entries.end(),
                                          [](const TimelineEntry& entry) { return entry.isInReview(); });
    if (keptInReview) {
        // With 50 held entries and pages that each add 20, fresh grows from 20 to 40 to 60 and the
        // loop stops, having passed the target of 50. It stops earlier when nextBefore is empty,
        // as there is no older page.
        while (fresh->entries.size() < target && fresh->nextBefore) {
            auto older = co_await timelinePage(store, projectId, fresh->nextBefore);
            // A missing older page abandons the whole refresh. Nothing has been written yet, so
            // the held timeline stays as it was.
            if (!older) co_return;
            fresh = fresh->appending(*older);
        }
    }
    // Repeated because the loop may have waited. The contains test also guards the at() below,
    // which needs an existing entry.
    if (visitsOf(*store, projectId) != visits || !store->timelines().contains(projectId)) co_return;
    store->editTimelines([&](IdTable<ProjectTimeline>& timelines) {
        auto& held = timelines.at(projectId);
        // Merged anew from the table instead of reusing merged, which was computed before fresh
        // gained its older pages.
        held = held.merging(*fresh);
    });
}

// Client requests.

// Accept, join, ask and decline alike: the answered request is stored under its own id and the
// Project refreshed quietly (an accept's new Task reaches the board that way).
Task<ConcourseRequest> decideConcourseRequest(std::shared_ptr<WorkspaceStore> store,
                                              Endpoint<ConcourseRequest> endpoint, std::int64_t projectId)
{
    const auto epoch = store->companyEpoch();
    auto request = (co_await store->send(std::move(endpoint))).value;
    if (store->companyEpoch() == epoch) {
        // The answer is stored before the refresh, so the decision shows without waiting for the
        // Project. Its own id is the key because this function is not given the request's id.
        store->storeConcourseRequestDetail(request, request.id);
        co_await quiet(store->refreshAfterClientRequest(projectId));
    }
    co_return request;
}

// A Task's visibility: the Task's detail carries its client facts, so the catch-up reloads it.
Task<TaskClient> setConcourseVisibilityIn(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                          std::int64_t projectId, bool shown, std::optional<std::string> title)
{
    auto endpoint = API::setConcourseVisibility(taskId, shown, title);
    const auto epoch = store->companyEpoch();
    auto client = (co_await store->send(std::move(endpoint))).value;
    if (store->companyEpoch() == epoch) {
        // The set limits the catch-up to the one Task that changed. The answered client facts are
        // returned but not written to the store here.
        IdSet task;
        task.insert(taskId);
        co_await quiet(store->catchUp(projectId, std::move(task), false));
    }
    co_return client;
}

} // namespace

Task<void> WorkspaceStore::loadCompanyConcourse(bool quietly)
{
    // shared_from_this() requires the store to be owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr. The same holds for the other forwarding methods below.
    return quietWhen(quietly, companyConcourseLoad(shared_from_this()));
}

void WorkspaceStore::applyCompanyConcourse(std::optional<CompanyConcourse> settings)
{
    // Read before the move, so the flag does not depend on a moved-from value. Settings and flag
    // change together here: a value clears the flag, nullopt sets it.
    const bool unavailable = !settings;
    setCompanyConcourse(std::move(settings));
    setCompanyConcourseUnavailable(unavailable);
}

Task<CompanyConcourse> WorkspaceStore::updateCompanyConcourse(ConcourseBrandChange change)
{
    return updateCompanyConcourseIn(shared_from_this(), std::move(change));
}

Task<ConcourseSample> WorkspaceStore::sendConcourseSample()
{
    return sendConcourseSampleIn(shared_from_this());
}

Task<CompanyConcourse> WorkspaceStore::uploadConcourseLogo(std::string filename, std::string bytes)
{
    return uploadConcourseLogoIn(shared_from_this(), std::move(filename), std::move(bytes));
}

Task<std::string> WorkspaceStore::concourseLogo()
{
    return concourseLogoIn(shared_from_this());
}

Task<void> WorkspaceStore::reloadProjectConcourses()
{
    return projectConcoursesReload(shared_from_this());
}

Task<void> WorkspaceStore::loadProjectConcourse(std::int64_t projectId, bool quietly)
{
    return quietWhen(quietly, projectConcourseLoad(shared_from_this(), projectId));
}

// Both writes notify, also when nothing changed: a view waiting for the load is told it ended.
void WorkspaceStore::applyProjectConcourse(std::optional<ProjectConcourse> settings, std::int64_t projectId)
{
    // Taken before the lambda moves the settings out. With nullopt the entry is erased but the
    // unavailable mark is left alone; only real settings clear the mark.
    const bool present = settings.has_value();
    editProjectConcourse([&](IdTable<ProjectConcourse>& table) {
        if (settings)
            table.insert_or_assign(projectId, std::move(*settings));
        else
            table.erase(projectId);
    });
    if (present) editProjectConcourseUnavailable([projectId](IdSet& unavailable) { unavailable.erase(projectId); });
}

void WorkspaceStore::markProjectConcourseUnavailable(std::int64_t projectId)
{
    // Erasing and marking go together, so a Project marked unavailable has no stale settings
    // beside the mark.
    editProjectConcourse([projectId](IdTable<ProjectConcourse>& table) { table.erase(projectId); });
    editProjectConcourseUnavailable([projectId](IdSet& unavailable) { unavailable.insert(projectId); });
}

Task<ProjectConcourse> WorkspaceStore::updateProjectConcourse(std::int64_t projectId, ProjectConcourseChange change)
{
    return updateProjectConcourseIn(shared_from_this(), projectId, std::move(change));
}

Task<std::string> WorkspaceStore::projectConcourseLogo(std::int64_t projectId)
{
    return fetchBytes(shared_from_this(), API::projectConcourseLogo(projectId));
}

Task<ClientPerson> WorkspaceStore::addClientPerson(std::int64_t projectId, std::string name, std::string emailAddress)
{
    return addClientPersonIn(shared_from_this(), projectId, std::move(name), std::move(emailAddress));
}

Task<void> WorkspaceStore::removeClientPerson(std::int64_t projectId, std::int64_t personId)
{
    return removeClientPersonIn(shared_from_this(), projectId, personId);
}

Task<ClientPerson> WorkspaceStore::setClientWeeklyEmail(std::int64_t projectId, std::int64_t personId, bool on)
{
    return setClientWeeklyEmailIn(shared_from_this(), projectId, personId, on);
}

Task<void> WorkspaceStore::reloadClientPortal(std::int64_t projectId)
{
    return clientPortalReload(shared_from_this(), projectId);
}

Task<ConcoursePreviewLink> WorkspaceStore::concoursePreviewLink(std::int64_t projectId,
                                                                std::optional<std::int64_t> taskId)
{
    return concoursePreviewLinkIn(shared_from_this(), projectId, taskId);
}

Task<ConcourseShare> WorkspaceStore::draftConcourseShare(std::int64_t taskId)
{
    return draftConcourseShareIn(shared_from_this(), taskId);
}

Task<ConcourseShare> WorkspaceStore::updateConcourseShare(std::int64_t taskId, std::int64_t projectId,
                                                          ConcourseShareChange change)
{
    return updateConcourseShareIn(shared_from_this(), taskId, projectId, std::move(change));
}

Task<void> WorkspaceStore::stopSharing(std::int64_t taskId, std::int64_t projectId)
{
    return stopSharingIn(shared_from_this(), taskId, projectId);
}

Task<void> WorkspaceStore::refreshTimeline(std::int64_t projectId)
{
    return timelineRefresh(shared_from_this(), projectId);
}

void WorkspaceStore::storeConcourseShare(ConcourseShare share, std::int64_t taskId)
{
    // One share is kept per Task: a second one for the same taskId replaces the first.
    editConcourseShares([&](IdTable<ConcourseShare>& shares) { shares.insert_or_assign(taskId, std::move(share)); });
}

Task<void> WorkspaceStore::applyConcourseShare(ConcourseShare share, std::int64_t taskId, std::int64_t projectId)
{
    return applyConcourseShareIn(shared_from_this(), std::move(share), taskId, projectId);
}

Task<ConcourseRequest> WorkspaceStore::acceptConcourseRequest(std::int64_t requestId, std::int64_t projectId)
{
    // Only requestId goes into the endpoint. projectId tells decideConcourseRequest which Project
    // to refresh, here and in the three methods below, so it must be the request's own Project.
    return decideConcourseRequest(shared_from_this(), API::acceptConcourseRequest(requestId), projectId);
}

Task<ConcourseRequest> WorkspaceStore::joinConcourseRequest(std::int64_t requestId, std::int64_t projectId,
                                                            std::int64_t taskId, std::string clientTitle)
{
    return decideConcourseRequest(shared_from_this(), API::joinConcourseRequest(requestId, taskId, clientTitle),
                                  projectId);
}

Task<ConcourseRequest> WorkspaceStore::askAboutConcourseRequest(std::int64_t requestId, std::int64_t projectId,
                                                                std::string question)
{
    return decideConcourseRequest(shared_from_this(), API::askConcourseQuestion(requestId, question), projectId);
}

Task<ConcourseRequest> WorkspaceStore::declineConcourseRequest(std::int64_t requestId, std::int64_t projectId,
                                                               std::string reason)
{
    return decideConcourseRequest(shared_from_this(), API::declineConcourseRequest(requestId, reason), projectId);
}

Task<std::string> WorkspaceStore::concourseRequestFile(std::int64_t requestId, std::int64_t fileId)
{
    return fetchBytes(shared_from_this(), API::concourseRequestFile(requestId, fileId));
}

Task<TaskClient> WorkspaceStore::setConcourseVisibility(std::int64_t taskId, std::int64_t projectId, bool shown,
                                                        std::optional<std::string> title)
{
    // The Task and the title go into the request; projectId is used only for the catch-up that
    // follows.
    return setConcourseVisibilityIn(shared_from_this(), taskId, projectId, shown, std::move(title));
}

} // namespace kestrove
