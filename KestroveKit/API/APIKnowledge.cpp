// Builders of a Project's knowledge: sources, search, items, and a Task's context for agents.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/KnowledgeSource.h"

namespace kestrove {

using namespace API::detail;

namespace {

// For what is reached through a Project: its sources, its search and its items. A single source or
// item is addressed by its own id and needs no projectRef.
std::string knowledgePath(std::string_view projectRef, std::string_view rest)
{
    return sub(sub(projectPath(projectRef), "knowledge"), rest);
}

// Stands apart from any Project: 7 gives "knowledge/sources/7". Revising adds its word to this
// path.
std::string sourcePath(std::int64_t sourceId) { return "knowledge/sources/" + std::to_string(sourceId); }

// Adding, updating and revising hand back the same KnowledgeSourceDetail as a read, taken out of
// its envelope.
Endpoint<KnowledgeSourceDetail> answeringSource(HTTPMethod method, std::string path)
{
    return Endpoint<KnowledgeSourceDetail>(method, std::move(path), decodeInEnvelope<KnowledgeSourceEnvelope>());
}

// Has no method parameter because adding an item and each decision on one are posts.
Endpoint<KnowledgeItem> answeringItem(std::string path)
{
    return Endpoint<KnowledgeItem>(HTTPMethod::post, std::move(path), decodeInEnvelope<KnowledgeItemEnvelope>());
}

// The decisions on one item: POST to its action's word.
Endpoint<KnowledgeItem> decideItem(std::int64_t itemId, std::string_view action, JSONValue body)
{
    return answeringItem(sub("knowledge/items/" + std::to_string(itemId), action)).withBody(std::move(body));
}

} // namespace

Endpoint<KnowledgeSourceList> API::knowledgeSources(std::string_view projectRef, bool includeArchived)
{
    std::vector<QueryItem> query;
    // Sent only when true. With false the query stays empty, so the choice is left out and not
    // sent as "false".
    if (includeArchived) query.push_back({"include_archived", "true"});
    return Endpoint<KnowledgeSourceList>(HTTPMethod::get, knowledgePath(projectRef, "sources"),
                                         decodeWholeBody<KnowledgeSourceList>())
        .withQuery(std::move(query));
}

Endpoint<KnowledgeSourceDetail> API::knowledgeSource(std::int64_t sourceId)
{
    return answeringSource(HTTPMethod::get, sourcePath(sourceId));
}

Endpoint<KnowledgeSourceDetail> API::addKnowledgeSource(std::string_view projectRef, const NewSource& source)
{
    return answeringSource(HTTPMethod::post, knowledgePath(projectRef, "sources")).withBody(source.body());
}

Endpoint<KnowledgeSourceDetail> API::updateKnowledgeSource(std::int64_t sourceId, const SourceChanges& changes,
                                                           Instant now)
{
    // The moment comes from the caller and is passed on to body(); no clock is read here, so the
    // same arguments can be replayed with a fixed time.
    return answeringSource(HTTPMethod::patch, sourcePath(sourceId)).withBody(changes.body(now));
}

Endpoint<KnowledgeSourceDetail> API::reviseKnowledgeSource(std::int64_t sourceId, std::string_view content,
                                                           std::optional<SourceFormat> format,
                                                           const std::optional<std::string>& note)
{
    JSONObject body;
    body.set("content", JSONValue(content));
    // The "note" key is set even when there is no note, while "format" below is left out when none
    // is given. Keep the two apart: one optional is always stated, the other only when chosen.
    body.set("note", JSONValue(note));
    if (format) body.set("format", JSONValue(rawValue(*format)));
    return answeringSource(HTTPMethod::post, sub(sourcePath(sourceId), "revise")).withBody(JSONValue(std::move(body)));
}

Endpoint<KnowledgeSearchResults> API::searchKnowledge(std::string_view projectRef, std::string_view query,
                                                      std::optional<std::int64_t> limit, bool matchAll)
{
    // "q" is always present, even for empty text. The others join only when asked for: a limit of
    // 20 with matchAll gives q, limit=20 and match=all.
    std::vector<QueryItem> items{{"q", std::string(query)}};
    // Tests whether a limit was given, not its value, so 0 is sent as "0".
    if (limit) items.push_back({"limit", std::to_string(*limit)});
    if (matchAll) items.push_back({"match", "all"});
    return Endpoint<KnowledgeSearchResults>(HTTPMethod::get, knowledgePath(projectRef, "search"),
                                            decodeWholeBody<KnowledgeSearchResults>())
        .withQuery(std::move(items));
}

Endpoint<ContextPack> API::contextPack(std::string_view taskRef, std::optional<std::int64_t> budget)
{
    std::vector<QueryItem> query;
    // With no budget the parameter is missing altogether, and the number is otherwise passed on as
    // decimal text without a range check.
    if (budget) query.push_back({"budget", std::to_string(*budget)});
    return Endpoint<ContextPack>(HTTPMethod::get, sub(taskPath(taskRef), "context"), decodeWholeBody<ContextPack>())
        .withQuery(std::move(query));
}

// Callers get a plain vector out of an envelope, unlike the sources, whose list type is the whole
// body. The filter alone decides the query.
Endpoint<std::vector<KnowledgeItem>> API::knowledgeItems(std::string_view projectRef, const KnowledgeItemFilter& filter)
{
    return Endpoint<std::vector<KnowledgeItem>>(HTTPMethod::get, knowledgePath(projectRef, "items"),
                                                decodeInEnvelope<KnowledgeItemsEnvelope>())
        .withQuery(filter.query());
}

Endpoint<KnowledgeItem> API::addKnowledgeItem(std::string_view projectRef, const NewKnowledgeItem& item)
{
    // Adding posts to the same path that lists the items, and gets back the one KnowledgeItem.
    return answeringItem(knowledgePath(projectRef, "items")).withBody(item.body());
}

Endpoint<KnowledgeItem> API::acceptKnowledgeItem(std::int64_t itemId, const std::optional<std::string>& note)
{
    // The key "note" is in the body with or without a note, just as in a rejection, so the two
    // decisions differ only in their word.
    return decideItem(itemId, "accept", JSONValue::object({{"note", JSONValue(note)}}));
}

Endpoint<KnowledgeItem> API::rejectKnowledgeItem(std::int64_t itemId, const std::optional<std::string>& note)
{
    return decideItem(itemId, "reject", JSONValue::object({{"note", JSONValue(note)}}));
}

Endpoint<KnowledgeItem> API::reopenKnowledgeItem(std::int64_t itemId)
{
    // Nothing has to be said when reopening, but decideItem always sets a body, so an empty object
    // is sent.
    return decideItem(itemId, "reopen", JSONValue::object());
}

Endpoint<KnowledgeItem> API::resolveKnowledgeItem(std::int64_t itemId, std::string_view answer)
{
    // The answer is a plain string_view and not an optional: resolving always sends a text.
    return decideItem(itemId, "resolve", JSONValue::object({{"answer", answer}}));
}

Endpoint<KnowledgeItem> API::supersedeKnowledgeItem(std::int64_t itemId, std::string_view statement,
                                                    const std::optional<std::string>& rationale)
{
    // itemId names the item being superseded; the new wording goes in the body. "rationale" is
    // present even when none was given.
    return decideItem(itemId, "supersede",
                      JSONValue::object({{"statement", statement}, {"rationale", JSONValue(rationale)}}));
}

} // namespace kestrove
