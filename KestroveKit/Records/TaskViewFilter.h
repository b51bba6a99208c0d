#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// Which Tasks the Project screen shows; one filter for the whole app, kept in the user defaults
// under "taskViewFilter". Labels are held by lower-cased name, so one filter serves every Project.
struct TaskViewFilter {
    // Empty means every category.
    std::set<StageCategory> statuses;
    bool onlyMine = false;
    // Lower-cased label names; empty means every label.
    std::set<std::string> labels;

    static constexpr std::string_view defaultsKey = "taskViewFilter";

    // The stored value: UTF-8 JSON of {"statuses": [...], "onlyMine": ..., "labels": [...]}, keys
    // as written. Never fails: no value or one that does not decode gives the default filter.
    static TaskViewFilter fromStoredData(const std::optional<std::string>& data);
    std::string storedData() const;

    void toggleStatus(StageCategory category);
    // Lower-cases the name first.
    void toggleLabel(std::string_view name);

    // The filter's label names that a label of the Project carries, lower-cased.
    std::set<std::string> activeLabels(const std::vector<TaskLabel>& projectLabels) const;
    bool admitsStatus(const TaskSummary& task) const;
    // `personId` is the signed-in person's; a guest of the Project sees only what they captured.
    bool admitsOwner(const TaskSummary& task, std::optional<std::int64_t> personId, bool personIsGuest) const;
    // A Task without a label is never hidden by the label condition.
    bool admitsLabel(const TaskSummary& task, const std::vector<TaskLabel>& projectLabels) const;
    // Tasks per category of their stage; categories without Tasks have no entry.
    static std::map<StageCategory, std::int64_t> categoryCounts(const std::vector<TaskSummary>& tasks);

    // Other names the Project screen uses for the conditions above.
    bool matchesStatus(const TaskSummary& task) const { return admitsStatus(task); }
    bool matchesMine(const TaskSummary& task, std::optional<std::int64_t> personId, bool personIsGuest) const
    {
        return admitsOwner(task, personId, personIsGuest);
    }
    std::set<std::string> effectiveLabels(const std::vector<TaskLabel>& projectLabels) const
    {
        return activeLabels(projectLabels);
    }
    bool matchesLabels(const TaskSummary& task, const std::vector<TaskLabel>& projectLabels) const
    {
        return admitsLabel(task, projectLabels);
    }

    friend bool operator==(const TaskViewFilter&, const TaskViewFilter&) = default;
};

// The stored form as a tree. Reading is lenient: missing or null keys read as empty, stage
// categories the app does not know are dropped; a value of the wrong type fails.
template <>
struct JSONCoding<TaskViewFilter> {
    static TaskViewFilter decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const TaskViewFilter& filter);
    static void feedHash(Hasher& hasher, const TaskViewFilter& filter);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::TaskViewFilter> {
    std::size_t operator()(const kestrove::TaskViewFilter& filter) const
    {
        kestrove::Hasher hasher;
        kestrove::JSONCoding<kestrove::TaskViewFilter>::feedHash(hasher, filter);
        return static_cast<std::size_t>(hasher.result());
    }
};
