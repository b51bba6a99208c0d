#include "KestroveKit/API/API.h"
#include "KestroveKit/API/LiveChannel.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <map>
#include <set>

// Time here is the executor's clock: settle, echo window, retries and polling never read the
// wall clock.

namespace kestrove {
namespace {

// What one run of the live job carries from attempt to attempt.
struct LiveRun {
    std::int64_t generation = 0;
    // Failed attempts since the last confirmed subscription.
    std::size_t attempt = 0;
    bool connectedBefore = false;
};

bool isCurrent(const WorkspaceStore& store, const LiveRun& run)
{
    return store.liveGeneration() == run.generation;
}

// Runs a reload to its end on its own: when the job that awaits it is cancelled, the job stops
// waiting at once, and the reload's requests are not cut short into a false loss of connection.
Task<void> reloadOnItsOwn(std::shared_ptr<Executor> executor, Task<void> reload)
{
    auto running = spawn(executor, std::move(reload));
    co_await running;
}

Task<void> confirmSubscription(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<LiveRun> run)
{
    run->attempt = 0;
    if (isCurrent(*store, *run)) {
        store->setIsLive(true);
        store->setLiveUnavailable(false);
    }
    // Back after an interruption: what was announced meanwhile is lost, so everything is reloaded.
    if (run->connectedBefore) co_await reloadOnItsOwn(store->executor(), store->loadWorkspace());
    run->connectedBefore = true;
}

// One connection, followed until it fails; the socket is closed on every way out.
Task<void> followOnce(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<WebSocketTransport> transport,
                      std::int64_t companyId, std::shared_ptr<LiveRun> run)
{
    HTTPRequest request = store->client().liveChannelRequest();
    std::shared_ptr<WebSocket> socket = co_await transport->open(std::move(request));
    std::function<Task<void>()> onLive = [store, run] { return confirmSubscription(store, run); };
    std::function<void(WorkspaceChange)> onChange = [store, run](WorkspaceChange change) {
        if (isCurrent(*store, *run)) store->announceChange(std::move(change));
    };
    const Duration staleAfter = store->liveTimings().staleAfter;
    std::exception_ptr failure;
    try {
        co_await LiveChannel::run(socket, companyId, staleAfter, std::move(onLive), std::move(onChange));
    } catch (...) {
        failure = std::current_exception();
    }
    socket->close();
    if (failure) std::rethrow_exception(failure);
}

Task<void> liveChannel(std::shared_ptr<WorkspaceStore> store, std::shared_ptr<WebSocketTransport> transport,
                       CompanyRef company, std::int64_t generation)
{
    auto run = std::make_shared<LiveRun>();
    run->generation = generation;
    for (;;) {
        if (isCancelled() || !isCurrent(*store, *run)) co_return;
        bool refused = false;
        try {
            co_await followOnce(store, transport, company.id, run);
        } catch (const LiveChannel::Refused&) {
            refused = true;
        } catch (...) {
            // Any other end, a normal one included, is retried.
        }
        if (refused) {
            // A replaced run leaves the flags to its successor, but still reloads: the reload acts
            // on the session and company the store holds now.
            if (isCurrent(*store, *run)) store->setIsLive(false);
            co_await reloadOnItsOwn(store->executor(), store->loadWorkspace());
            co_return;
        }
        if (isCurrent(*store, *run)) {
            store->setIsLive(false);
            if (run->attempt > 0) store->setLiveUnavailable(true);
        }
        const auto delays = store->liveTimings().retryDelays;
        const Duration delay = delays.empty() ? Duration{} : delays[std::min(run->attempt, delays.size() - 1)];
        try {
            co_await sleepFor(delay);
        } catch (const Cancelled&) {
        }
        ++run->attempt;
    }
}

// Refers to the store weakly: a store let go stops its own polling at the next wake.
Task<void> pollWhileDown(std::weak_ptr<WorkspaceStore> weak)
{
    for (;;) {
        Duration interval{};
        {
            auto store = weak.lock();
            if (isCancelled() || !store) co_return;
            interval = store->liveTimings().pollWhileDown;
        }
        try {
            co_await sleepFor(interval);
        } catch (const Cancelled&) {
        }
        auto store = weak.lock();
        if (isCancelled() || !store) co_return;
        if (store->wantsLiveUpdates() && !store->isLive() && !store->connection().isSignedOut() &&
            store->currentCompany())
            co_await reloadOnItsOwn(store->executor(), store->pollRefresh());
    }
}

// A fixed pause at the start of each cycle, so a burst becomes one batch; changes announced
// while a batch applies wait for the next cycle.
Task<void> settleAnnouncedChanges(std::shared_ptr<WorkspaceStore> store)
{
    while (!store->announcedChanges().empty()) {
        const Duration settle = store->liveTimings().settle;
        try {
            co_await sleepFor(settle);
        } catch (const Cancelled&) {
        }
        std::vector<WorkspaceChange> batch = store->announcedChanges();
        store->setAnnouncedChanges({});
        co_await store->applyChanges(std::move(batch));
    }
    store->setCatchingUp(false);
}

// Categories first, then the list whose entries name them.
Task<void> reloadProjectLists(std::shared_ptr<WorkspaceStore> store)
{
    const auto epoch = store->companyEpoch();
    co_await store->loadCategories();
    if (store->companyEpoch() != epoch) co_return;
    co_await store->loadProjects();
}

Task<void> applyBatch(std::shared_ptr<WorkspaceStore> store, std::vector<WorkspaceChange> changes)
{
    // Before the echo test, so that this very batch already trusts request ids.
    const auto carriesId = [](const WorkspaceChange& change) { return change.requestId.has_value(); };
    if (std::any_of(changes.begin(), changes.end(), carriesId)) store->serverEchoesRequestIds() = true;
    std::vector<WorkspaceChange> kept;
    for (auto& change : changes)
        if (!store->isOwnEcho(change)) kept.push_back(std::move(change));

    // After the test, which must still see entries that aged out since the last batch.
    const auto now = store->executor()->now();
    const auto window = store->liveTimings().echoWindow;
    std::erase_if(store->ownChanges(), [&](const auto& entry) { return now - entry.second >= window; });
    if (kept.empty()) co_return;

    std::map<std::int64_t, IdSet> projects;
    for (const auto& change : kept) {
        if (!change.projectId) continue;
        auto& tasks = projects[*change.projectId];
        if (change.taskId) tasks.insert(*change.taskId);
    }
    // runTogether skips every load once the company has changed, the Project catch-ups included.
    std::vector<Task<void>> loads;
    loads.push_back(reloadProjectLists(store));
    loads.push_back(store->reloadAttention({}));
    for (auto& [projectId, taskIds] : projects) loads.push_back(store->catchUp(projectId, std::move(taskIds), true));
    co_await store->runTogether(std::move(loads));
}

} // namespace

void WorkspaceStore::restartLiveUpdates()
{
    setLiveGeneration(liveGeneration() + 1);
    if (const auto running = liveTask()) {
        running->cancel();
        setLiveTask(std::nullopt);
    }
    setLiveCompanyId(std::nullopt);
    setIsLive(false);
    const auto& company = currentCompany();
    if (!wantsLiveUpdates() || !liveTransport() || !client().token || !company) return;
    setLiveCompanyId(company->id);
    setLiveTask(JobHandle::of(spawn(executor(), runLiveChannel(liveTransport(), *company, liveGeneration()))));
}

void WorkspaceStore::startLiveUpdates()
{
    setWantsLiveUpdates(true);
    restartLiveUpdates();
    startPolling();
}

void WorkspaceStore::stopLiveUpdates()
{
    setWantsLiveUpdates(false);
    setLiveUnavailable(false);
    if (const auto polling = pollTask()) {
        polling->cancel();
        setPollTask(std::nullopt);
    }
    restartLiveUpdates();
}

void WorkspaceStore::startPolling()
{
    if (pollTask() || !liveTransport()) return;
    setPollTask(JobHandle::of(spawn(executor(), pollWhileDown(weak_from_this()))));
}

Task<void> WorkspaceStore::runLiveChannel(std::shared_ptr<WebSocketTransport> transport, CompanyRef company,
                                          std::int64_t generation)
{
    return liveChannel(shared_from_this(), std::move(transport), std::move(company), generation);
}

void WorkspaceStore::announceChange(WorkspaceChange change)
{
    editAnnouncedChanges([&change](std::vector<WorkspaceChange>& changes) { changes.push_back(std::move(change)); });
    if (catchingUp()) return;
    setCatchingUp(true);
    spawn(executor(), settleAnnouncedChanges(shared_from_this()));
}

Task<void> WorkspaceStore::applyChanges(std::vector<WorkspaceChange> changes)
{
    return applyBatch(shared_from_this(), std::move(changes));
}

bool WorkspaceStore::isOwnEcho(const WorkspaceChange& change) const
{
    const auto& own = ownChanges();
    const auto entry = change.taskId ? own.find(*change.taskId) : own.end();
    if (change.requestId) {
        // The set's own lock guards the test: clients on other threads add to it.
        if (!client().sentRequestIds()->contains(*change.requestId)) return false;
        return entry != own.end();
    }
    if (serverEchoesRequestIds() || entry == own.end()) return false;
    return executor()->now() - entry->second < liveTimings().echoWindow;
}

Task<void> WorkspaceStore::pollRefresh()
{
    std::vector<WorkspaceChange> batch(1);
    std::set<std::int64_t> held;
    for (const auto& [id, detail] : projectDetails()) held.insert(id);
    for (const auto& [id, list] : taskLists()) held.insert(id);
    for (auto id : held) batch.push_back(WorkspaceChange{id, std::nullopt, std::nullopt});
    if (const auto& shown = shownTask()) {
        if (const auto taskId = shown()) {
            const auto& details = taskDetails();
            if (const auto found = details.find(*taskId); found != details.end())
                batch.push_back(WorkspaceChange{found->second.projectId, *taskId, std::nullopt});
        }
    }
    return applyChanges(std::move(batch));
}

} // namespace kestrove
