#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <set>
#include <utility>

namespace kestrove {
namespace {

constexpr Attention everyAttention[] = {Attention::overview, Attention::inbox, Attention::callTranscripts};

// One pass per round of what is pending; whatever is scheduled while a round's reloads are on
// their way waits for the next round, so nothing is lost and nothing is reloaded twice in one.
Task<void> followUpPasses(std::shared_ptr<WorkspaceStore> store)
{
    while (true) {
        if (store->followUps().empty()) {
            store->followUpTask().reset();
            co_return;
        }
        const FollowUps taken = std::exchange(store->followUps(), FollowUps{});

        AttentionSet leaveOut;
        for (const auto kind : everyAttention)
            if (!taken.attention.contains(kind)) leaveOut.insert(kind);
        std::vector<Task<void>> loads;
        loads.push_back(store->reloadAttention(std::move(leaveOut)));
        for (const auto taskId : std::set<std::int64_t>(taken.taskHistories.begin(), taken.taskHistories.end()))
            if (store->histories().contains(HistoryScope::task(taskId)))
                loads.push_back(store->loadHistory(HistoryScope::task(taskId), false));
        for (const auto projectId : std::set<std::int64_t>(taken.taskLists.begin(), taken.taskLists.end()))
            if (store->taskLists().contains(projectId)) loads.push_back(store->loadTasks(projectId));

        // A background reload never puts its failure in front of the user.
        co_await WorkspaceStore::quietLoads.withValue(true, store->runTogether(std::move(loads)));
    }
}

Task<void> followUpsDone(std::shared_ptr<WorkspaceStore> store)
{
    while (const auto running = store->followUpTask()) co_await running->handle;
}

Task<void> attentionReload(std::shared_ptr<WorkspaceStore> store, AttentionSet leaveOut)
{
    std::vector<Task<void>> loads;
    if (!leaveOut.contains(Attention::overview)) loads.push_back(store->loadOverview());
    if (!leaveOut.contains(Attention::inbox)) loads.push_back(store->loadInbox());
    // The transcripts are kept current only once someone has asked for them.
    if (!leaveOut.contains(Attention::callTranscripts) && store->callTranscripts())
        loads.push_back(store->loadCallTranscripts());
    co_await store->runTogether(std::move(loads));
}

} // namespace

void WorkspaceStore::scheduleFollowUps(AttentionSet leaveOut, std::optional<std::int64_t> historyOf,
                                       std::optional<std::int64_t> listOf)
{
    auto& pending = followUps();
    for (const auto kind : everyAttention)
        if (!leaveOut.contains(kind)) pending.attention.insert(kind);
    if (historyOf) pending.taskHistories.insert(*historyOf);
    if (listOf) pending.taskLists.insert(*listOf);
    if (followUpTask()) return;
    // Its first step is posted, so every change made in this stretch of work joins its first round.
    followUpTask() = JobHandle::of(spawn(executor(), followUpPasses(shared_from_this())));
}

Task<void> WorkspaceStore::waitForFollowUps()
{
    return followUpsDone(shared_from_this());
}

Task<void> WorkspaceStore::reloadAttention(AttentionSet leaveOut)
{
    return attentionReload(shared_from_this(), std::move(leaveOut));
}

Task<void> WorkspaceStore::loadCallTranscripts()
{
    using Transcripts = std::optional<std::vector<CallTranscript>>;
    const auto& list = API::callTranscripts();
    CachedLoad<Transcripts> load;
    load.endpoint = Endpoint<Transcripts>(list.method, list.path,
                                          [decode = list.decode](std::string_view body) -> Transcripts {
                                              return decode(body);
                                          });
    // A server without transcripts answers 404: nothing to show, not an error.
    load.notFoundValue.emplace(std::nullopt);
    std::weak_ptr<WorkspaceStore> weak = weak_from_this();
    load.apply = [weak](Transcripts value) {
        if (auto store = weak.lock()) store->setCallTranscripts(std::move(value));
    };
    return loadCached(std::move(load));
}

} // namespace kestrove
