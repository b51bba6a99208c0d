/*
 * Answers questions about one listed Task and orders or narrows lists of them. The per-Task
 * queries return values of their own, so a caller holds nothing that points into the record.
 * inColumnOrder and newestFirst share sortedStably and differ only in the comparison they pass;
 * newestFirst and finishedSince both date a Task by finishedAt. These list functions take their
 * vector by value and hand it back, so a caller that moves its list in copies no Task.
 */
#include "KestroveKit/Records/TaskSummary.h"

#include <algorithm>
#include <numeric>

namespace kestrove {

TaskSummary::TaskSummary() = default;
TaskSummary::TaskSummary(const TaskSummary&) = default;
TaskSummary::TaskSummary(TaskSummary&&) noexcept = default;
TaskSummary& TaskSummary::operator=(const TaskSummary&) = default;
TaskSummary& TaskSummary::operator=(TaskSummary&&) noexcept = default;
TaskSummary::~TaskSummary() = default;

std::optional<TaskImage> TaskSummary::coverImage() const
{
    if (designPreview)
        return designPreview;
    if (!images || images->empty())
        return std::nullopt;
    // With a design followed by two plain images the second is chosen; when all are designs the
    // search reaches the end and the first stands in.
    const auto notDesign = std::find_if(images->begin(), images->end(),
                                        [](const TaskImage& image) { return image.design != true; });
    return notDesign != images->end() ? *notDesign : images->front();
}

// The result no longer tells a missing list from an empty one; read `images` itself where that
// matters.
std::vector<TaskImage> TaskSummary::imageList() const { return images.value_or(std::vector<TaskImage>{}); }

std::optional<TaskImage> TaskSummary::firstImage() const
{
    if (!images || images->empty())
        return std::nullopt;
    return images->front();
}

std::vector<TaskFieldValue> TaskSummary::fieldList() const
{
    return fields.value_or(std::vector<TaskFieldValue>{});
}

std::optional<TaskFieldValue> TaskSummary::fieldValue(std::int64_t fieldId) const
{
    if (!fields)
        return std::nullopt;
    const auto found = std::find_if(fields->begin(), fields->end(),
                                    [&](const TaskFieldValue& value) { return value.fieldId == fieldId; });
    return found != fields->end() ? std::optional<TaskFieldValue>(*found) : std::nullopt;
}

// Tasks equal in both keys compare false both ways, as the standard sorts require of a comparison.
bool TaskSummary::columnOrderBefore(const TaskSummary& a, const TaskSummary& b) noexcept
{
    if (a.position != b.position)
        return a.position < b.position;
    return a.number < b.number;
}

namespace {

// A Task is large to move: the order is found over their places, and each is moved once.
template <class Before>
std::vector<TaskSummary> sortedStably(std::vector<TaskSummary> tasks, const Before& before)
{
    // A list already in order goes back without the index vector or a second list being allocated.
    if (std::is_sorted(tasks.begin(), tasks.end(), before))
        return tasks;
    std::vector<std::size_t> order(tasks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The comparison reads the Tasks through their indices, so none may be moved out before this
    // sort ends. Positions 30, 10, 20 give the order 1, 2, 0. Each index occurs once, so the loop
    // below never moves from the same Task twice.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(tasks[a], tasks[b]); });
    std::vector<TaskSummary> sorted;
    sorted.reserve(tasks.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(tasks[index]));
    return sorted;
}

} // namespace

std::vector<TaskSummary> TaskSummary::inColumnOrder(std::vector<TaskSummary> tasks)
{
    return sortedStably(std::move(tasks), columnOrderBefore);
}

} // namespace kestrove

namespace kestrove {

std::optional<AgentStep> TaskSummary::shownAgentStep() const
{
    if (!executionAgent || !agentStep || agentStep->word == AgentStepWord::unknown)
        return std::nullopt;
    return agentStep;
}

std::optional<AgentStep> TaskSummary::freshAgentStep(Instant now) const
{
    auto step = shownAgentStep();
    if (step && !step->isFresh(now))
        return std::nullopt;
    return step;
}

std::optional<ReadinessStatus> TaskSummary::readinessMark() const noexcept
{
    switch (readinessStatus) {
    case ReadinessStatus::notApproved:
        if (stage.category == StageCategory::backlog)
            return std::nullopt;
        return ReadinessStatus::notApproved;
    case ReadinessStatus::reassessmentNeeded: return ReadinessStatus::reassessmentNeeded;
    case ReadinessStatus::approved:
    case ReadinessStatus::unknown: return std::nullopt;
    }
    // Catches a value that matches no case, so control cannot run off the end of the function.
    return std::nullopt;
}

bool TaskSummary::showsTimeInStage() const noexcept
{
    return stageChangedAt
           && (stage.category == StageCategory::inProgress || stage.category == StageCategory::review);
}

Instant TaskSummary::finishedAt() const noexcept { return completedAt.value_or(updatedAt); }

std::optional<TaskSummary> TaskSummary::longestInStage(const std::unordered_set<std::int64_t>& ids,
                                                       const std::vector<TaskSummary>& tasks)
{
    // Points into `tasks` during the scan, so only the winner is copied.
    const TaskSummary* longest = nullptr;
    for (const TaskSummary& task : tasks) {
        if (!ids.contains(task.id))
            continue;
        const Instant key = task.stageChangedAt.value_or(Instant::max());
        // The strict comparison keeps the earlier of equals. When no chosen Task has a stage
        // change time, the null check still lets the first one win.
        if (!longest || key < longest->stageChangedAt.value_or(Instant::max()))
            longest = &task;
    }
    if (!longest)
        return std::nullopt;
    return *longest;
}

std::vector<TaskSummary> TaskSummary::newestFirst(std::vector<TaskSummary> tasks)
{
    return sortedStably(std::move(tasks), [](const TaskSummary& a, const TaskSummary& b) {
        const Instant finishedA = a.finishedAt();
        const Instant finishedB = b.finishedAt();
        return finishedA > finishedB || (finishedA == finishedB && a.number > b.number);
    });
}

// Completion is not tested here: a Task without completedAt is judged by updatedAt, so an
// unfinished one that changed recently stays in the list.
std::vector<TaskSummary> TaskSummary::finishedSince(Instant since, std::vector<TaskSummary> tasks)
{
    std::erase_if(tasks, [&](const TaskSummary& task) { return task.finishedAt() < since; });
    return tasks;
}

} // namespace kestrove
