/*
 * Holds the rules for a Project's labels: their order, the defaults, who inherits from a deleted
 * label, and whether a name is taken. Everything that needs an order goes through orderBefore, so
 * the fallback default and the neighbour agree on it. The list functions work on the list passed
 * in and keep nothing between calls.
 */
#include "KestroveKit/Records/TaskLabel.h"

#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove {
namespace {

// The member pointer selects which default flag is tested, so both defaults share one rule. The
// result is a copy, or none for an empty list.
std::optional<TaskLabel> markedOrFirst(const std::vector<TaskLabel>& labels, bool TaskLabel::*flag)
{
    const auto marked = std::find_if(labels.begin(), labels.end(), [&](const TaskLabel& label) { return label.*flag; });
    if (marked != labels.end())
        return *marked;
    if (labels.empty())
        return std::nullopt;
    return *std::min_element(labels.begin(), labels.end(), TaskLabel::orderBefore);
}

} // namespace

bool TaskLabel::orderBefore(const TaskLabel& a, const TaskLabel& b) noexcept
{
    if (a.position != b.position)
        return a.position < b.position;
    // Breaks ties between equal positions, so the order does not depend on how the list arrived.
    return a.id < b.id;
}

void TaskLabel::sortList(std::vector<TaskLabel>& labels) { std::stable_sort(labels.begin(), labels.end(), orderBefore); }

std::vector<TaskLabel> TaskLabel::inOrder(std::vector<TaskLabel> labels)
{
    sortList(labels);
    return labels;
}

std::optional<TaskLabel> TaskLabel::peopleDefault(const std::vector<TaskLabel>& labels)
{
    return markedOrFirst(labels, &TaskLabel::defaultForPeople);
}

std::optional<TaskLabel> TaskLabel::agentsDefault(const std::vector<TaskLabel>& labels)
{
    return markedOrFirst(labels, &TaskLabel::defaultForAgents);
}

std::optional<TaskLabel> TaskLabel::heir(const TaskLabel& deleted, const std::vector<TaskLabel>& labels)
{
    if (labels.size() < 2)
        return std::nullopt;
    // With no label marked, agentsDefault gives the first in label order, so deleting that one
    // also falls through to the neighbour. For labels 5, 6, 7 in order with 5 the agents' default,
    // deleting 7 gives 5, and deleting 5 gives 6.
    if (auto fallback = agentsDefault(labels); fallback && fallback->id != deleted.id)
        return fallback;
    return neighbour(deleted, labels);
}

std::optional<TaskLabel> TaskLabel::neighbour(const TaskLabel& label, const std::vector<TaskLabel>& labels)
{
    const std::vector<TaskLabel> ordered = inOrder(labels);
    const auto found = std::find_if(ordered.begin(), ordered.end(),
                                    [&](const TaskLabel& candidate) { return candidate.id == label.id; });
    if (found == ordered.end() || ordered.size() < 2)
        return std::nullopt;
    if (found + 1 != ordered.end())
        return *(found + 1);
    // `found` is the last of at least two labels here, so there is one before it.
    return *(found - 1);
}

std::map<std::int64_t, std::int64_t> TaskLabel::taskCounts(const std::vector<TaskSummary>& tasks)
{
    std::map<std::int64_t, std::int64_t> counts;
    for (const TaskSummary& task : tasks)
        if (task.label)
            ++counts[task.label->id];
    return counts;
}

bool TaskLabel::nameIsFree(std::string_view candidate, std::optional<std::int64_t> leaveOutId,
                           const std::vector<TaskLabel>& labels)
{
    const std::string wanted = platform::lowercased(platform::trimmed(candidate));
    return std::none_of(labels.begin(), labels.end(), [&](const TaskLabel& label) {
        // An empty leaveOutId differs from every id, so each label is then checked; passing a
        // label's own id lets it keep its name.
        return label.id != leaveOutId && textEquals(platform::lowercased(label.name), wanted);
    });
}

JSONValue TaskLabelChanges::body() const
{
    JSONObject members;
    if (name)
        members.set("name", *name);
    if (colour)
        members.set("colour", rawValue(*colour));
    if (position)
        members.set("position", *position);
    if (makeDefaultForPeople)
        members.set("default_for_people", true);
    if (makeDefaultForAgents)
        members.set("default_for_agents", true);
    return JSONValue(std::move(members));
}

} // namespace kestrove
