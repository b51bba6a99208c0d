/*
 * Each builder derives a record's text from the id or key it is given, so a test can tell from a
 * drawn string which record it came from. The item builders take their references from
 * briefProject and briefTask, and briefBatch makes its rows through briefInboxItem. Nothing is
 * shared between calls: each record is returned by value and a test may change it freely.
 */
#pragma once

// Small brief records for the tests of the brief's lists.

#include "KestroveKit/Records/DailyBrief.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

inline ProjectReference briefProject(std::int64_t id = 1, const std::string& name = "Arrivals")
{
    ProjectReference project;
    project.id = id;
    project.name = name;
    project.key = "APP";
    project.routeColour = RouteColour::blue;
    return project;
}

inline TaskReference briefTask(std::int64_t id, const std::string& title = "A Task")
{
    // Id 7 gives the key "APP-7", with the same prefix as the key briefProject sets.
    return TaskReference{id, "APP-" + std::to_string(id), title};
}

inline InboxItem briefInboxItem(const std::string& key, InboxKind kind, std::optional<std::int64_t> taskId,
                                Instant occurredAt = {})
{
    InboxItem item;
    item.key = key;
    item.kind = kind;
    item.title = "Title of " + key;
    item.detail = "Detail of " + key;
    item.actionLabel = "Open";
    item.project = briefProject();
    if (taskId) item.task = briefTask(*taskId);
    item.occurredAt = occurredAt;
    return item;
}

// The count is taken as given and not compared with the tasks, so a batch may count more items
// than it lists. Item keys are numbered from 0 in the order of the tasks, and an empty optional
// gives an item without a task.
inline BriefBatch briefBatch(InboxKind kind, std::int64_t count, const std::vector<std::optional<std::int64_t>>& tasks)
{
    BriefBatch batch;
    batch.kind = kind;
    batch.count = count;
    int index = 0;
    for (const auto& task : tasks)
        batch.items.push_back(briefInboxItem(std::string(rawValue(kind)) + "-" + std::to_string(index++), kind, task));
    return batch;
}

// The third field is the first char of the name, "A" for "Ana"; an empty name gives an empty
// string there.
inline Person briefPerson(std::int64_t id, const std::string& name)
{
    return Person{id, name, name.substr(0, 1), ActorKind::human};
}

inline BriefDueItem briefDue(std::int64_t taskId, bool pastDue, CalendarDate dueOn = CalendarDate{2026, 3, 5})
{
    BriefDueItem item;
    item.project = briefProject();
    item.task = briefTask(taskId);
    item.dueOn = dueOn;
    item.pastDue = pastDue;
    return item;
}

inline BriefStuckItem briefStuck(const std::string& key, BriefStuckKind kind, std::optional<std::int64_t> taskId,
                                 Instant since)
{
    BriefStuckItem item;
    item.key = key;
    item.kind = kind;
    item.title = "Stuck " + key;
    item.detail = "Why " + key;
    // Stuck items stand in project 4, where the other items here stand in the default project 1.
    item.project = briefProject(4, "Harbour");
    if (taskId) item.task = briefTask(*taskId);
    item.since = since;
    return item;
}

inline BriefNextItem briefNext(std::int64_t taskId, std::optional<Person> owner, std::optional<std::string> agent)
{
    BriefNextItem item;
    item.project = briefProject();
    item.task = briefTask(taskId);
    item.executionOwner = std::move(owner);
    if (agent) item.executionAgent = ExecutionAgent{*agent};
    return item;
}

} // namespace kestrove::test
