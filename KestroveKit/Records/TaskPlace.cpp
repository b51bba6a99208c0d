/*
 * Turns a drop or a menu move into a place beside a neighbour Task, and works out the column that
 * results. forDrop and placeFor choose the neighbour; applied carries out the move on a copy of
 * the list, and forDrop also uses it to find out whether a drop changes anything. bodyFields gives
 * the place as request fields. An empty result means there is no move to make.
 */
#include "KestroveKit/Records/TaskPlace.h"

#include <algorithm>
#include <limits>

namespace kestrove {

namespace {

bool contains(std::span<const std::int64_t> ids, std::int64_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::optional<std::vector<TaskSummary>> TaskPlace::applied(std::span<const std::int64_t> movingIds,
                                                           std::vector<TaskSummary> tasks) const
{
    const std::vector<TaskSummary> sorted = TaskSummary::inColumnOrder(std::move(tasks));

    std::vector<TaskSummary> moving;
    // Collected in the order of movingIds, not in column order, because that is how the Tasks are
    // to stand.
    for (std::int64_t id : movingIds) {
        const auto found =
            std::find_if(sorted.begin(), sorted.end(), [&](const TaskSummary& t) { return t.id == id; });
        if (found != sorted.end())
            moving.push_back(*found);
    }
    if (contains(movingIds, neighbourId))
        return std::nullopt;
    // A shorter list means some id was not found; the move is then refused whole rather than done
    // in part.
    if (moving.empty() || moving.size() < movingIds.size())
        return std::nullopt;

    std::vector<TaskSummary> rest;
    for (const TaskSummary& task : sorted)
        if (!contains(movingIds, task.id))
            rest.push_back(task);
    const auto neighbour =
        std::find_if(rest.begin(), rest.end(), [&](const TaskSummary& t) { return t.id == neighbourId; });
    if (neighbour == rest.end())
        return std::nullopt;
    // The index counts within `rest`, with the moving Tasks already taken out. Moving 4 above 2 in
    // 1, 2, 3, 4 leaves 1, 2, 3, so insertAt is 1 and the result is 1, 4, 2, 3; below 2 it would
    // be 2, giving 1, 2, 4, 3.
    auto insertAt = neighbour - rest.begin() + (side == Side::below ? 1 : 0);
    rest.insert(rest.begin() + insertAt, moving.begin(), moving.end());

    // Only the order of ids counts, so gaps in the old positions alone are no reason to renumber.
    const bool unchanged = std::equal(rest.begin(), rest.end(), sorted.begin(), sorted.end(),
                                      [](const TaskSummary& a, const TaskSummary& b) { return a.id == b.id; });
    if (unchanged)
        return std::nullopt;
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i].position = static_cast<std::int64_t>(i);
    return rest;
}

std::optional<std::vector<TaskSummary>> TaskPlace::applied(std::int64_t movingId, std::vector<TaskSummary> tasks) const
{
    const std::array<std::int64_t, 1> ids{movingId};
    return applied(ids, std::move(tasks));
}

std::optional<TaskPlace> TaskPlace::forDrop(std::span<const std::int64_t> draggedIds,
                                            const std::map<std::int64_t, double>& middles,
                                            std::span<const TaskSummary> columnTasks, double dropY)
{
    std::vector<const TaskSummary*> staying;
    for (const TaskSummary& task : columnTasks)
        if (!contains(draggedIds, task.id))
            staying.push_back(&task);
    // With no card left to stand beside, no place can be named; this also holds for a drop into an
    // empty column.
    if (staying.empty())
        return std::nullopt;

    std::optional<TaskPlace> place;
    for (const TaskSummary* task : staying) {
        const auto middle = middles.find(task->id);
        // A card without a known middle counts as lying below any finite drop, so the drop goes
        // above the first such card it reaches.
        const double y = middle == middles.end() ? std::numeric_limits<double>::infinity() : middle->second;
        // Y grows downwards. With middles 50, 150 and 250, a drop at 120 goes above the second
        // card, one at exactly 150 above the third, and one at 300 below the last.
        if (y > dropY) {
            place = above(task->id);
            break;
        }
    }
    if (!place)
        place = below(staying.back()->id);

    // applied gives none when a Task is missing from the list, which would look like an unchanged
    // order. A drag that brings in any Task from elsewhere therefore skips that check.
    const bool fromAnotherColumn = std::any_of(draggedIds.begin(), draggedIds.end(), [&](std::int64_t id) {
        return std::none_of(columnTasks.begin(), columnTasks.end(), [&](const TaskSummary& t) { return t.id == id; });
    });
    if (fromAnotherColumn)
        return place;
    if (!place->applied(draggedIds, std::vector<TaskSummary>(columnTasks.begin(), columnTasks.end())))
        return std::nullopt;
    return place;
}

std::optional<TaskPlace> TaskPlace::forDrop(std::int64_t draggedId, const std::map<std::int64_t, double>& middles,
                                            std::span<const TaskSummary> columnTasks, double dropY)
{
    const std::array<std::int64_t, 1> ids{draggedId};
    return forDrop(ids, middles, columnTasks, dropY);
}

std::map<std::string, JSONValue> TaskPlace::bodyFields() const
{
    return {{side == Side::above ? "before_task_id" : "after_task_id", JSONValue(neighbourId)}};
}

std::optional<TaskPlace> placeFor(PriorityMove move, std::int64_t taskId, std::span<const TaskSummary> column)
{
    if (column.empty())
        return std::nullopt;
    const auto found = std::find_if(column.begin(), column.end(), [&](const TaskSummary& t) { return t.id == taskId; });
    if (found == column.end())
        return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(found - column.begin());
    // Needs the empty check above, as the unsigned subtraction would wrap round.
    const std::size_t last = column.size() - 1;
    // Each case first rules out the end where the move has no effect, which also keeps i - 1 and i
    // + 1 inside the column.
    switch (move) {
    case PriorityMove::top: return i == 0 ? std::nullopt : std::optional(TaskPlace::above(column[0].id));
    case PriorityMove::up: return i == 0 ? std::nullopt : std::optional(TaskPlace::above(column[i - 1].id));
    case PriorityMove::down: return i == last ? std::nullopt : std::optional(TaskPlace::below(column[i + 1].id));
    case PriorityMove::bottom: return i == last ? std::nullopt : std::optional(TaskPlace::below(column[last].id));
    }
    return std::nullopt;
}

} // namespace kestrove

std::size_t std::hash<kestrove::TaskPlace>::operator()(const kestrove::TaskPlace& place) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feedBool(place.side == kestrove::TaskPlace::Side::below);
    hasher.feed(static_cast<std::uint64_t>(place.neighbourId));
    return static_cast<std::size_t>(hasher.result());
}
