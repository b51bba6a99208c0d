/*
 * Gives a Task at most one attention and builds a capped queue from the Tasks that have one. The
 * rules run in the order of the enum's values, so a Task that meets several gets the most urgent.
 */
#include "KestroveKit/Records/TaskAttention.h"

namespace kestrove {

std::optional<TaskAttention> attentionOf(const TaskSummary& task) noexcept
{
    const StageCategory category = task.stage.category;
    if (category == StageCategory::complete)
        return std::nullopt;
    if (task.openBlockerCount > 0)
        return TaskAttention::blocked;
    if (task.confidence.level == ConfidenceLevel::unconfirmed)
        return TaskAttention::unconfirmed;
    if (category == StageCategory::review)
        return TaskAttention::review;
    if (task.readinessStatus == ReadinessStatus::notApproved
        || task.readinessStatus == ReadinessStatus::reassessmentNeeded)
        return TaskAttention::readiness;
    if (task.executionAgent)
        return TaskAttention::agent;
    return std::nullopt;
}

AttentionQueue attentionQueue(const std::vector<TaskSummary>& tasks, std::size_t limit)
{
    AttentionQueue queue;
    for (const TaskSummary& task : tasks)
        if (const auto attention = attentionOf(task))
            queue.pairs.emplace_back(task, *attention);
    // Sorting has to come before the cut, so that the pairs dropped are the least urgent.
    sortByUrgency(queue.pairs);
    if (queue.pairs.size() > limit) {
        // Read before the erase shrinks the list: five pairs with limit 3 give 2.
        queue.leftOut = queue.pairs.size() - limit;
        queue.pairs.erase(queue.pairs.begin() + static_cast<std::ptrdiff_t>(limit), queue.pairs.end());
    }
    return queue;
}

} // namespace kestrove
