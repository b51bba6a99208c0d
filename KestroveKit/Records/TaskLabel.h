#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

struct TaskSummary;

// One of a Project's Task labels. Label order: `position`, then `id`, both ascending.
struct TaskLabel {
    std::int64_t id = 0;
    std::string name;
    RouteColour colour = RouteColour::unknown;
    std::int64_t position = 0;
    // Preselected when a person captures a Task.
    bool defaultForPeople = false;
    // Given to Tasks that agents, imports and the API create without a label.
    bool defaultForAgents = false;

    static constexpr std::size_t maxCount = 10;
    static constexpr std::size_t maxNameLength = 24;
    // Every colour but `unknown`, in the order they are offered.
    static constexpr std::array<RouteColour, 10> colours{
        RouteColour::red,  RouteColour::orange, RouteColour::yellow, RouteColour::lime,  RouteColour::green,
        RouteColour::blue, RouteColour::purple, RouteColour::brown,  RouteColour::grey,  RouteColour::shuttle};

    static bool orderBefore(const TaskLabel& a, const TaskLabel& b) noexcept;
    static void sortList(std::vector<TaskLabel>& labels);
    static std::vector<TaskLabel> inOrder(std::vector<TaskLabel> labels);

    // The first label marked as the default, in the given order; else the first in label order.
    static std::optional<TaskLabel> peopleDefault(const std::vector<TaskLabel>& labels);
    static std::optional<TaskLabel> agentsDefault(const std::vector<TaskLabel>& labels);
    // The label that carries a deleted label's Tasks: none below two labels; else the agents'
    // default unless that is the deleted label itself, then its neighbour.
    static std::optional<TaskLabel> heir(const TaskLabel& deleted, const std::vector<TaskLabel>& labels);
    // In label order the next label, or the one before for the last; matched by id.
    static std::optional<TaskLabel> neighbour(const TaskLabel& label, const std::vector<TaskLabel>& labels);
    // Label id to the number of Tasks carrying it; labels no Task carries have no entry.
    static std::map<std::int64_t, std::int64_t> taskCounts(const std::vector<TaskSummary>& tasks);
    // The field-name rule applied to labels: trimmed and lower-cased, against every other label.
    static bool nameIsFree(std::string_view candidate, std::optional<std::int64_t> leaveOutId,
                           const std::vector<TaskLabel>& labels);

    // Other names the settings screens use for the rules above.
    static std::optional<TaskLabel> agentsLabel(const std::vector<TaskLabel>& labels) { return agentsDefault(labels); }
    static std::optional<TaskLabel> replacement(const TaskLabel& deleted, const std::vector<TaskLabel>& labels)
    {
        return heir(deleted, labels);
    }
};
KESTROVE_RECORD(TaskLabel, (id, name, colour, position, defaultForPeople, defaultForAgents));

// The body of a label's creation or change. A body can make a label a default but never takes
// a default away: false flags are left out like unset fields.
struct TaskLabelChanges {
    std::optional<std::string> name;
    std::optional<RouteColour> colour;
    std::optional<std::int64_t> position;
    bool makeDefaultForPeople = false;
    bool makeDefaultForAgents = false;

    JSONValue body() const;
};
KESTROVE_RECORD(TaskLabelChanges, (name, colour, position, makeDefaultForPeople, makeDefaultForAgents));

// The answer of the label requests; `label` is absent after a deletion.
struct TaskLabelList {
    std::optional<TaskLabel> label;
    std::vector<TaskLabel> labels;
};
KESTROVE_RECORD(TaskLabelList, (label, labels));

} // namespace kestrove
