/*
 * Works out which board columns show, and feeds changes of that set to the server one at a time.
 * The questions about hidden or hideable columns all start from visibleStages, so its rule that a
 * board is never blank holds for them too. The outbox is a small state machine: begin starts or
 * queues a send, and finish must follow each set that either of them returned.
 */
#include "KestroveKit/Records/HiddenColumns.h"

#include <algorithm>

namespace kestrove {

std::vector<Stage> HiddenColumns::visibleStages(const std::vector<Stage>& stages) const
{
    std::vector<Stage> visible;
    std::copy_if(stages.begin(), stages.end(), std::back_inserter(visible),
                 [&](const Stage& stage) { return !stageIds.contains(stage.id); });
    // With stages 1 and 2 and both ids in the set, nothing is left, so both stages show.
    return visible.empty() ? stages : visible;
}

std::vector<Stage> HiddenColumns::hiddenStages(const std::vector<Stage>& stages) const
{
    // Taken from what shows, not from stageIds, so a set that covers the whole board gives an
    // empty list here.
    const std::vector<Stage> visible = visibleStages(stages);
    std::vector<Stage> hidden;
    std::copy_if(stages.begin(), stages.end(), std::back_inserter(hidden), [&](const Stage& stage) {
        return std::none_of(visible.begin(), visible.end(), [&](const Stage& shown) { return shown.id == stage.id; });
    });
    return hidden;
}

bool HiddenColumns::isHidden(const Stage& stage, const std::vector<Stage>& stages) const
{
    const std::vector<Stage> hidden = hiddenStages(stages);
    return std::any_of(hidden.begin(), hidden.end(), [&](const Stage& each) { return each.id == stage.id; });
}

bool HiddenColumns::canHide(std::int64_t stageId, const std::vector<Stage>& stages) const
{
    const std::vector<Stage> visible = visibleStages(stages);
    // Requiring two visible columns keeps the last one from being hidden; a column already hidden
    // gives false as well.
    return visible.size() > 1
           && std::any_of(visible.begin(), visible.end(), [&](const Stage& stage) { return stage.id == stageId; });
}

void HiddenColumns::hide(const Stage& stage, const std::vector<Stage>& stages)
{
    if (canHide(stage.id, stages))
        stageIds.insert(stage.id);
}

HiddenColumns HiddenColumns::pruned(const std::vector<Stage>& stages) const
{
    HiddenColumns kept;
    for (const Stage& stage : stages)
        if (stageIds.contains(stage.id))
            kept.stageIds.insert(stage.id);
    return kept;
}

HiddenColumns HiddenColumns::resolve(const std::optional<HiddenColumns>& showing,
                                     const std::optional<std::vector<std::int64_t>>& serverList, bool useServer,
                                     const std::optional<HiddenColumns>& local)
{
    // Presence decides, not content: an empty pending set still wins and shows all columns. The
    // same goes for an empty server list over the local set.
    if (showing)
        return *showing;
    if (useServer && serverList)
        return HiddenColumns{{serverList->begin(), serverList->end()}};
    if (local)
        return *local;
    return {};
}

bool HiddenColumns::shouldMigrate(bool serverKeepsList, const std::optional<Instant>& boardSavedAt,
                                  const std::optional<HiddenColumns>& local)
{
    // An empty local set hides nothing, so there is nothing to send.
    return serverKeepsList && !boardSavedAt && local && !local->stageIds.empty();
}

std::int64_t HiddenColumns::countInStage(std::int64_t stageId, const std::vector<TaskSummary>& tasks,
                                         const std::unordered_set<std::int64_t>& ids)
{
    return std::count_if(tasks.begin(), tasks.end(),
                         [&](const TaskSummary& task) { return task.stage.id == stageId && ids.contains(task.id); });
}

std::optional<HiddenColumns> HiddenColumnsOutbox::begin(HiddenColumns set)
{
    showing = set;
    if (sending) {
        // Overwrites an earlier waiting set. If A is in flight and B then C arrive, finish returns
        // C and B is never sent.
        waiting = std::move(set);
        return std::nullopt;
    }
    sending = true;
    return set;
}

std::optional<HiddenColumns> HiddenColumnsOutbox::finish()
{
    if (waiting) {
        std::optional<HiddenColumns> next = std::move(waiting);
        // A moved-from optional still counts as filled; without the reset the next finish would
        // return a set again. sending stays true because the caller sends this one now.
        waiting.reset();
        return next;
    }
    sending = false;
    // Once idle, the pending set stops overriding the server's list or the local set in resolve.
    showing.reset();
    return std::nullopt;
}

} // namespace kestrove
