#pragma once

#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/JSONValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrove {

// Where a Task goes in its Project's priority order: directly before or after a neighbour Task.
struct TaskPlace {
    enum class Side { above, below };

    Side side = Side::above;
    std::int64_t neighbourId = 0;

    static TaskPlace above(std::int64_t taskId) noexcept { return {Side::above, taskId}; }
    static TaskPlace below(std::int64_t taskId) noexcept { return {Side::below, taskId}; }

    // The Tasks `movingIds` (distinct, in the order they are to stand) placed here within `tasks`,
    // every position renumbered 0, 1, 2, ... in column order; none when the place changes
    // nothing, names a moving Task as neighbour, or a Task is not in the list.
    std::optional<std::vector<TaskSummary>> applied(std::span<const std::int64_t> movingIds,
                                                    std::vector<TaskSummary> tasks) const;
    std::optional<std::vector<TaskSummary>> applied(std::int64_t movingId, std::vector<TaskSummary> tasks) const;

    // The place a drop at `dropY` stands for among `columnTasks` (as shown), given the vertical
    // middles of their cards; none when the drop changes nothing.
    static std::optional<TaskPlace> forDrop(std::span<const std::int64_t> draggedIds,
                                            const std::map<std::int64_t, double>& middles,
                                            std::span<const TaskSummary> columnTasks, double dropY);
    static std::optional<TaskPlace> forDrop(std::int64_t draggedId, const std::map<std::int64_t, double>& middles,
                                            std::span<const TaskSummary> columnTasks, double dropY);

    // {"before_task_id": id} or {"after_task_id": id}.
    std::map<std::string, JSONValue> bodyFields() const;

    friend bool operator==(const TaskPlace&, const TaskPlace&) = default;
};

// The four moves of a Task's menu, offered in this order.
enum class PriorityMove { top, up, down, bottom };

namespace PriorityMoves {
inline constexpr std::array<PriorityMove, 4> allCases{PriorityMove::top, PriorityMove::up, PriorityMove::down,
                                                      PriorityMove::bottom};
} // namespace PriorityMoves

// The place the move gives the Task within its column (in column order); none when the move is
// not possible there.
std::optional<TaskPlace> placeFor(PriorityMove move, std::int64_t taskId, std::span<const TaskSummary> column);

} // namespace kestrove

template <>
struct std::hash<kestrove::TaskPlace> {
    std::size_t operator()(const kestrove::TaskPlace& place) const noexcept;
};
