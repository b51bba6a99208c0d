#include "KestroveKit/API/RequestBodies.h"

#include <cstdio>

namespace kestrove {

namespace {

template <class T>
void addIfPresent(JSONObject& object, const char* key, const std::optional<T>& value)
{
    if (value) object.set(key, JSONValue(*value));
}

void addIfPresent(JSONObject& object, const char* key, const std::optional<Assignment>& value)
{
    if (value) object.set(key, value->jsonValue());
}

void addIfPresent(JSONObject& object, const char* key, const std::optional<DateChange>& value)
{
    if (value) object.set(key, value->jsonValue());
}

void addIfPresent(JSONObject& object, const char* key, const std::optional<CalendarDate>& value)
{
    if (value) object.set(key, JSONValue(requestDayText(*value)));
}

} // namespace

JSONValue Assignment::jsonValue() const { return target ? JSONValue(*target) : JSONValue(); }

JSONValue DateChange::jsonValue() const { return day ? JSONValue(requestDayText(*day)) : JSONValue(); }

std::string requestDayText(const CalendarDate& day)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

JSONValue detail::fieldValuesObject(const std::map<std::int64_t, TaskFieldChange>& values)
{
    JSONObject fields;
    for (const auto& [id, change] : values) fields.set(std::to_string(id), change.jsonValue());
    return JSONValue(std::move(fields));
}

JSONValue TaskChanges::body() const
{
    JSONObject object;
    addIfPresent(object, "title", title);
    addIfPresent(object, "description", description);
    addIfPresent(object, "acceptance_criteria", acceptanceCriteria);
    addIfPresent(object, "deliverable_id", deliverable);
    addIfPresent(object, "parent_id", parent);
    addIfPresent(object, "primary_owner_id", primaryOwnerId);
    addIfPresent(object, "execution_owner_id", executionOwner);
    addIfPresent(object, "label_id", labelId);
    addIfPresent(object, "starts_on", startsOn);
    addIfPresent(object, "due_on", dueOn);
    if (!fieldValues.empty()) object.set("fields", detail::fieldValuesObject(fieldValues));
    return JSONValue(std::move(object));
}

JSONValue NewTask::body() const
{
    JSONObject object;
    object.set("title", JSONValue(title));
    addIfPresent(object, "description", description);
    addIfPresent(object, "acceptance_criteria", acceptanceCriteria);
    addIfPresent(object, "deliverable_id", deliverableId);
    addIfPresent(object, "parent_id", parentId);
    addIfPresent(object, "primary_owner_id", primaryOwnerId);
    addIfPresent(object, "label_id", labelId);
    if (!images.empty()) {
        JSONValue::Array ids;
        for (const auto& id : images) ids.emplace_back(id);
        object.set("images", JSONValue(std::move(ids)));
    }
    addIfPresent(object, "starts_on", startsOn);
    addIfPresent(object, "due_on", dueOn);
    if (!fieldValues.empty()) object.set("fields", detail::fieldValuesObject(fieldValues));
    return JSONValue(std::move(object));
}

JSONValue DeliverableChanges::body() const
{
    JSONObject object;
    addIfPresent(object, "title", title);
    addIfPresent(object, "letter", letter);
    addIfPresent(object, "description", description);
    addIfPresent(object, "completion_criteria", completionCriteria);
    addIfPresent(object, "primary_owner_id", primaryOwnerId);
    addIfPresent(object, "position", position);
    return JSONValue(std::move(object));
}

JSONValue ProjectChanges::body() const
{
    JSONObject object;
    addIfPresent(object, "name", name);
    addIfPresent(object, "key", key);
    if (routeColour) object.set("route_colour", JSONValue(rawValue(*routeColour)));
    addIfPresent(object, "brief", brief);
    addIfPresent(object, "completion_criteria", completionCriteria);
    addIfPresent(object, "ongoing", ongoing);
    addIfPresent(object, "target_date", targetDate);
    addIfPresent(object, "staleness_days", stalenessDays);
    if (newTaskPlacement) object.set("new_task_placement", JSONValue(rawValue(*newTaskPlacement)));
    addIfPresent(object, "category_id", category);
    addIfPresent(object, "github_repository", githubRepository);
    addIfPresent(object, "repository_remote", repositoryRemote);
    addIfPresent(object, "ai_enabled", aiEnabled);
    if (agentApps) {
        JSONObject apps;
        for (const auto& [appKey, on] : *agentApps) apps.set(appKey, JSONValue(on));
        object.set("agent_apps", JSONValue(std::move(apps)));
    }
    addIfPresent(object, "timeline_in_review", timelineInReview);
    addIfPresent(object, "timeline_completed", timelineCompleted);
    if (peopleAddedBy) object.set("people_added_by", JSONValue(rawValue(*peopleAddedBy)));
    if (workAnswer && *workAnswer != WorkAnswer::notAsked) object.set("work_answer", JSONValue(rawValue(*workAnswer)));
    if (clientAnswer && *clientAnswer != ClientAnswer::unknown)
        object.set("client_answer", JSONValue(rawValue(*clientAnswer)));
    return JSONValue(std::move(object));
}

std::vector<QueryItem> TaskFilter::queryItems() const
{
    std::vector<QueryItem> items;
    if (deliverableId) items.push_back({"deliverable_id", std::to_string(*deliverableId)});
    if (standaloneOnly) items.push_back({"standalone", "true"});
    if (topLevelOnly) items.push_back({"top_level", "true"});
    if (stageId) items.push_back({"stage_id", std::to_string(*stageId)});
    return items;
}

void API::DecisionSubject::addTo(JSONObject& object) const
{
    object.set("subject_type", JSONValue(kind == Kind::task ? "task" : "deliverable"));
    object.set("subject_id", JSONValue(id));
}

} // namespace kestrove
