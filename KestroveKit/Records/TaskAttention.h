#pragma once

#include "KestroveKit/Records/TaskSummary.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kestrove {

// Why a Task waits on somebody; worked out in the app, never sent. A smaller raw value is more
// urgent, and values compare by it.
enum class TaskAttention : int { blocked = 0, unconfirmed = 1, review = 2, readiness = 3, agent = 4 };

inline constexpr std::array<TaskAttention, 5> allTaskAttentions{TaskAttention::blocked, TaskAttention::unconfirmed,
                                                                TaskAttention::review, TaskAttention::readiness,
                                                                TaskAttention::agent};

constexpr int attentionRawValue(TaskAttention attention) noexcept { return static_cast<int>(attention); }

// None for a value outside 0-4.
constexpr std::optional<TaskAttention> attentionFromRawValue(int raw) noexcept
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<TaskAttention>(raw);
}

// The urgency order of Tasks that need attention: the more urgent attention first, then the
// smaller Task `number`.
template <class Task>
bool urgencyBefore(const std::pair<Task, TaskAttention>& a, const std::pair<Task, TaskAttention>& b)
{
    if (a.second != b.second)
        return a.second < b.second;
    return a.first.number < b.first.number;
}

// Stable: pairs equal in both keys keep their given order.
template <class Task>
void sortByUrgency(std::vector<std::pair<Task, TaskAttention>>& pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), urgencyBefore<Task>);
}

// The attention a Task asks for, by the first rule that holds: none once complete; blocked (open
// Blockers), unconfirmed, in review, waiting for Readiness Approval, carried out by an agent.
std::optional<TaskAttention> attentionOf(const TaskSummary& task) noexcept;

// The head of a Project's attention queue and how many pairs were cut off behind it.
struct AttentionQueue {
    std::vector<std::pair<TaskSummary, TaskAttention>> pairs;
    std::size_t leftOut = 0;
};

// Every Task that asks for attention, in urgency order, cut off after `limit` pairs.
AttentionQueue attentionQueue(const std::vector<TaskSummary>& tasks, std::size_t limit);

} // namespace kestrove
