/*
 * Turns edits, new records and list filters into the JSON objects and query items of requests. The
 * body functions fill a JSONObject, mostly through the addIfPresent overloads, which pick the wire
 * form from the member's type and leave out the key of an empty optional. A missing key and a null
 * therefore differ: Assignment and DateChange exist so that a caller can send null on purpose. The
 * hashes at the end use the same members that the types' equality compares, so equal values hash
 * alike.
 */
#include "KestroveKit/API/RequestBodies.h"

#include "KestroveKit/Wire/Hasher.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdio>

namespace kestrove {

namespace {

// Tests for presence, not truth: a set false, 0 or empty string is still sent. An ongoing that
// holds false gives "ongoing": false, and an empty one gives no key.
template <class T>
void addIfPresent(JSONObject& object, const char* key, const std::optional<T>& value)
{
    if (value) object.set(key, JSONValue(*value));
}

// There are two layers of absence here. An empty optional adds no key, Assignment::none() adds
// null and Assignment::id(7) adds 7. Being no template, this overload wins over the generic one
// for the same type.
void addIfPresent(JSONObject& object, const char* key, const std::optional<Assignment>& value)
{
    if (value) object.set(key, value->jsonValue());
}

// Works in the same two layers for days: DateChange::clear() is sent as null, while an empty
// optional sends nothing.
void addIfPresent(JSONObject& object, const char* key, const std::optional<DateChange>& value)
{
    if (value) object.set(key, value->jsonValue());
}

// A plain day can be sent or left out, but not cleared; clearing takes a DateChange.
void addIfPresent(JSONObject& object, const char* key, const std::optional<CalendarDate>& value)
{
    if (value) object.set(key, JSONValue(requestDayText(*value)));
}

void addIfPresent(JSONObject& object, const char* key, const std::optional<Instant>& value)
{
    if (value) object.set(key, JSONValue(jsonTimestamp(*value)));
}

// The StringEnum constraint makes this overload win over the generic template, so that an enum
// travels as its text.
template <StringEnum E>
void addIfPresent(JSONObject& object, const char* key, const std::optional<E>& value)
{
    if (value) object.set(key, JSONValue(rawValue(*value)));
}

// The cases' texts joined with "," and no blanks, repeats kept.
template <class E>
std::string joinedTexts(const std::vector<E>& values)
{
    std::string joined;
    for (const auto& value : values) {
        // The comma goes before every text but the first, so "a" and "b" give "a,b" with none at
        // the end.
        if (!joined.empty()) joined += ',';
        joined += rawValue(value);
    }
    return joined;
}

// Feeds the fields into one Hasher in the order given. Pass only members that the type's equality
// compares, or two equal objects could get different hashes and be missed in an unordered
// container.
template <class... Fields>
std::size_t hashOf(const Fields&... fields)
{
    Hasher hasher;
    (coding::feedValue(hasher, fields), ...);
    return static_cast<std::size_t>(hasher.result());
}

} // namespace

JSONValue Assignment::jsonValue() const { return target ? JSONValue(*target) : JSONValue(); }

JSONValue DateChange::jsonValue() const { return day ? JSONValue(requestDayText(*day)) : JSONValue(); }

std::string requestDayText(const CalendarDate& day)
{
    // Three 32-bit numbers take at most 11 characters each, which with two hyphens and the end
    // mark makes 36, so 40 is enough.
    char text[40];
    // The widths are minimums that pad with zeros: year 7, month 3, day 5 gives "0007-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

JSONValue detail::fieldValuesObject(const std::map<std::int64_t, TaskFieldChange>& values)
{
    JSONObject fields;
    // JSON keys are text, so the numeric id 12 becomes "12"; the change itself decides what value
    // is sent for it.
    for (const auto& [id, change] : values) fields.set(std::to_string(id), change.jsonValue());
    return JSONValue(std::move(fields));
}

// The deliverable, parent and execution owner are Assignments and both days are DateChanges, so
// these can be cleared with null. The primary owner and label are plain ids and can only be
// replaced. With nothing set the result is an empty object.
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
    // The map has no optional around it, so an empty one stands for no change and the key is left
    // out.
    if (!fieldValues.empty()) object.set("fields", detail::fieldValuesObject(fieldValues));
    return JSONValue(std::move(object));
}

// The title is sent even when empty. Ids and days are plain optionals here, since a new task has
// no earlier value to clear.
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
        // The ids keep the order of the vector, repeats included.
        for (const auto& id : images) ids.emplace_back(id);
        object.set("images", JSONValue(std::move(ids)));
    }
    addIfPresent(object, "starts_on", startsOn);
    addIfPresent(object, "due_on", dueOn);
    if (!fieldValues.empty()) object.set("fields", detail::fieldValuesObject(fieldValues));
    return JSONValue(std::move(object));
}

// No member here can send null; an empty string is the nearest a text can come to being cleared,
// and it is sent as it stands.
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

// The category is the only setting here that can be sent as null, because it is an Assignment.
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
    // Presence counts here, not content: a set but empty map sends "agent_apps": {}, whereas an
    // empty fieldValues map in TaskChanges sends no key.
    if (agentApps) {
        JSONObject apps;
        for (const auto& [appKey, on] : *agentApps) apps.set(appKey, JSONValue(on));
        object.set("agent_apps", JSONValue(std::move(apps)));
    }
    addIfPresent(object, "timeline_in_review", timelineInReview);
    addIfPresent(object, "timeline_completed", timelineCompleted);
    if (peopleAddedBy) object.set("people_added_by", JSONValue(rawValue(*peopleAddedBy)));
    // The presence test must come first, as reading an empty optional is undefined. A set notAsked
    // is then held back too, so it never reaches the server as an answer.
    if (workAnswer && *workAnswer != WorkAnswer::notAsked) object.set("work_answer", JSONValue(rawValue(*workAnswer)));
    if (clientAnswer && *clientAnswer != ClientAnswer::unknown)
        object.set("client_answer", JSONValue(rawValue(*clientAnswer)));
    return JSONValue(std::move(object));
}

// Each set part adds one item, and a false flag adds none rather than "false". A deliverableId of
// 4 with topLevelOnly gives deliverable_id=4 and top_level=true.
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
    // Every kind other than task is written as "deliverable", so a further Kind would need its own
    // case here.
    object.set("subject_type", JSONValue(kind == Kind::task ? "task" : "deliverable"));
    object.set("subject_id", JSONValue(id));
}

// In the initialisers the names mean the parameters, so the default format comes from the kind
// passed in. An explicit format wins over it.
NewSource::NewSource(std::string title, SourceKind kind, SourceAuthority authority, bool aiAccess, bool shareable,
                     std::optional<Instant> occurredAt, std::optional<std::string> summary,
                     std::optional<std::string> origin, std::optional<std::string> originUrl, std::string content,
                     std::optional<SourceFormat> format)
    : title(std::move(title)), kind(kind), authority(authority), aiAccess(aiAccess), shareable(shareable),
      occurredAt(occurredAt), summary(std::move(summary)), origin(std::move(origin)),
      originUrl(std::move(originUrl)), content(std::move(content)), format(format.value_or(defaultFormat(kind)))
{
}

// The content and format sit beside "source", not inside it. Both flags are always sent, so false
// is stated outright.
JSONValue NewSource::body() const
{
    JSONObject source;
    source.set("title", JSONValue(title));
    source.set("kind", JSONValue(rawValue(kind)));
    source.set("authority", JSONValue(rawValue(authority)));
    source.set("ai_access", JSONValue(aiAccess));
    source.set("shareable", JSONValue(shareable));
    addIfPresent(source, "occurred_at", occurredAt);
    addIfPresent(source, "summary", summary);
    addIfPresent(source, "origin", origin);
    addIfPresent(source, "origin_url", originUrl);
    return JSONValue::object(
        {{"source", JSONValue(std::move(source))}, {"content", content}, {"format", rawValue(format)}});
}

JSONValue SourceChanges::body(Instant now) const
{
    JSONObject source;
    addIfPresent(source, "title", title);
    addIfPresent(source, "summary", summary);
    addIfPresent(source, "kind", kind);
    addIfPresent(source, "authority", authority);
    addIfPresent(source, "ai_access", aiAccess);
    addIfPresent(source, "shareable", shareable);
    addIfPresent(source, "occurred_at", occurredAt);
    // Three outcomes: an empty optional sends no key, true sends the time passed in as now, and
    // false sends null.
    if (archived) source.set("archived_at", *archived ? JSONValue(jsonTimestamp(now)) : JSONValue());
    return JSONValue::object({{"source", JSONValue(std::move(source))}});
}

// Unlike the images of NewTask, the citations are sent even when there are none, as an empty
// array, and "agreed" is always stated.
JSONValue NewKnowledgeItem::body() const
{
    JSONObject item;
    item.set("kind", JSONValue(rawValue(kind)));
    item.set("statement", JSONValue(statement));
    addIfPresent(item, "rationale", rationale);
    addIfPresent(item, "task_id", taskId);
    addIfPresent(item, "deliverable_id", deliverableId);
    JSONValue::Array cited;
    cited.reserve(citations.size());
    for (const auto& citation : citations) {
        JSONObject object;
        object.set("passage_id", JSONValue(citation.passageId));
        // A citation without a quote carries only its passage id.
        addIfPresent(object, "quote", citation.quote);
        cited.emplace_back(std::move(object));
    }
    return JSONValue::object(
        {{"item", JSONValue(std::move(item))}, {"agreed", agreed}, {"citations", JSONValue(std::move(cited))}});
}

// Each list becomes a single item with its texts joined. The emptiness tests keep out a "status"
// or "kind" with no text.
std::vector<QueryItem> KnowledgeItemFilter::query() const
{
    std::vector<QueryItem> items;
    if (!statuses.empty()) items.push_back({"status", joinedTexts(statuses)});
    if (!kinds.empty()) items.push_back({"kind", joinedTexts(kinds)});
    if (taskId) items.push_back({"task_id", std::to_string(*taskId)});
    return items;
}

} // namespace kestrove

// Covers every member that equality compares; a member added to the struct belongs here too, or
// sources differing only in it will collide.
std::size_t std::hash<kestrove::NewSource>::operator()(const kestrove::NewSource& s) const
{
    return kestrove::hashOf(s.title, s.kind, s.authority, s.aiAccess, s.shareable, s.occurredAt, s.summary, s.origin,
                            s.originUrl, s.content, s.format);
}

std::size_t std::hash<kestrove::SourceChanges>::operator()(const kestrove::SourceChanges& c) const
{
    return kestrove::hashOf(c.title, c.summary, c.kind, c.authority, c.aiAccess, c.shareable, c.occurredAt,
                            c.archived);
}

std::size_t std::hash<kestrove::NewKnowledgeItemCitation>::operator()(const kestrove::NewKnowledgeItemCitation& c) const
{
    return kestrove::hashOf(c.passageId, c.quote);
}

std::size_t std::hash<kestrove::NewKnowledgeItem>::operator()(const kestrove::NewKnowledgeItem& i) const
{
    return kestrove::hashOf(i.kind, i.statement, i.rationale, i.taskId, i.deliverableId, i.agreed, i.citations);
}

// The order within the lists matters to equality, so the same statuses in another order make a
// different filter.
std::size_t std::hash<kestrove::KnowledgeItemFilter>::operator()(const kestrove::KnowledgeItemFilter& f) const
{
    return kestrove::hashOf(f.statuses, f.kinds, f.taskId);
}
