#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove {

// Records what waits to be reloaded; the follow-up runner takes the sets from here.
void WorkspaceStore::scheduleFollowUps(const std::unordered_set<Attention>& skip, std::optional<std::int64_t> taskId,
                                       std::optional<std::int64_t> projectId)
{
    auto& pending = followUps();
    for (auto kind : {Attention::overview, Attention::inbox, Attention::callTranscripts})
        if (!skip.contains(kind)) pending.attention.insert(kind);
    if (taskId) pending.taskHistories.insert(*taskId);
    if (projectId) pending.taskLists.insert(*projectId);
}

} // namespace kestrove
