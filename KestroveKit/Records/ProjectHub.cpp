/*
 * Converts a Project's hub and its parts to and from JSON, and supplies their equality, hashing
 * and display text. A hub is decoded into a plain wire struct first and then passed through the
 * ProjectHub constructor, which removes lines of unknown kind. Encoding copies the hub back into
 * the same wire struct, so both directions share one set of keys. The feedHash functions serve the
 * std::hash specialisations at the end.
 */
#include "KestroveKit/Records/ProjectHub.h"

#include "Platform/Text.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace kestrove {
namespace {

// The hub as it travels: decoded by the coder, then built so that unknown lines drop out.
struct ProjectHubWire {
    Instant generatedAt;
    Instant since;
    std::int64_t movedCount = 0;
    bool latest = false;
    std::vector<HubLine> lines;
    HubBlocked blocked;
    std::optional<HubRecorded> recorded;
    std::optional<HubClient> client;
};
KESTROVE_RECORD(ProjectHubWire, (generatedAt, since, movedCount, latest, lines, blocked, recorded, client));
// `generatedAt` and `since` have no rule here, so the allowance for an absent key does not extend
// to them.
KESTROVE_FIELD_RULES(ProjectHubWire, {.field = "movedCount", .absentAsDefault = true},
                     {.field = "latest", .absentAsDefault = true},
                     {.field = "lines", .absentAsDefault = true, .skipUndecodableElements = true},
                     {.field = "blocked", .absentAsDefault = true});

// Shortest text that reads back to the same double, always with a fraction: "12.5", "3.0".
std::string secondsText(Instant instant)
{
    // Whole seconds and the fraction apart, so the whole part is not rounded with the fraction.
    const auto sinceEpoch = instant.time_since_epoch();
    // floor rounds towards the past, so the fraction is never negative: 0.25 seconds before the
    // epoch splits into -1 and 0.75.
    const auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const double seconds = static_cast<double>(whole.count())
        + std::chrono::duration<double>(sinceEpoch - whole).count();
    char buffer[64];
    // Fixed notation: the shortest form overall would write a whole 1700000000 as "1.7e+09".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // A whole value is written without a point, so 1700000000 becomes "1700000000.0". Looking for
    // `n` as well leaves "inf" and "nan" without a suffix.
    if (text.find_first_of(".n") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

// The name is required and its absence throws. `agent` is lenient: a missing value, or one that
// does not read as a boolean, becomes false.
HubActor JSONCoding<HubActor>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    HubActor actor;
    const JSONValue* name = object.findPresent("name");
    if (!name)
        coding::throwKeyNotFound(path, "name");
    const CodingPath namePath(path, "name");
    actor.name = coding::decodeString(*name, namePath);
    if (const JSONValue* agent = object.find("agent"))
        actor.agent = agent->asBool().value_or(false);
    return actor;
}

JSONValue JSONCoding<HubActor>::encode(const HubActor& actor)
{
    return JSONValue::object({{"name", actor.name}, {"agent", actor.agent}});
}

void JSONCoding<HubActor>::feedHash(Hasher& hasher, const HubActor& actor)
{
    coding::feedValue(hasher, actor.name);
    coding::feedValue(hasher, actor.agent);
}

// Each key is optional, and a missing one leaves the field at its default. The extended path lets
// a decoding error point at the key concerned.
HubBlocked JSONCoding<HubBlocked>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    HubBlocked blocked;
    if (const JSONValue* count = object.findPresent("count")) {
        const CodingPath keyPath(path, "count");
        blocked.count = coding::decodeValue<std::int64_t>(*count, keyPath);
    }
    if (const JSONValue* at = object.findPresent("oldestAt")) {
        const CodingPath keyPath(path, "oldestAt");
        blocked.oldestAt = coding::decodeValue<Instant>(*at, keyPath);
    }
    if (const JSONValue* stage = object.findPresent("oldestStage")) {
        const CodingPath keyPath(path, "oldestStage");
        const auto category = fromRawValue<StageCategory>(coding::decodeString(*stage, keyPath));
        // An unrecognised stage is left out instead of stored, so encoding the result later omits
        // `oldestStage` altogether.
        if (category != StageCategory::unknown)
            blocked.oldestStage = category;
    }
    return blocked;
}

// `count` is written even when it is 0, while the optional fields are omitted, not written as
// null, when empty.
JSONValue JSONCoding<HubBlocked>::encode(const HubBlocked& blocked)
{
    std::vector<JSONObject::Member> members{{"count", blocked.count}};
    if (blocked.oldestAt)
        members.emplace_back("oldestAt", jsonTimestamp(*blocked.oldestAt));
    if (blocked.oldestStage)
        members.emplace_back("oldestStage", rawValue(*blocked.oldestStage));
    return JSONValue::object(std::move(members));
}

void JSONCoding<HubBlocked>::feedHash(Hasher& hasher, const HubBlocked& blocked)
{
    coding::feedValue(hasher, blocked.count);
    coding::feedValue(hasher, blocked.oldestAt);
    coding::feedValue(hasher, blocked.oldestStage);
}

// Joins kind, subject and time. For task 42 at 1700000000.5 the text after the kind is
// "-t42-1700000000.5". The letters keep task 7 and request 7 apart, and a line with neither has an
// empty subject.
std::string HubLine::id() const
{
    std::string subject;
    if (task)
        subject = "t" + std::to_string(task->id);
    else if (request)
        subject = "r" + std::to_string(request->id);
    return std::string(rawValue(kind)) + "-" + subject + "-" + secondsText(occurredAt);
}

// A question shows its own text, untrimmed, unless that is blank. Other lines, and blank
// questions, use the task's title, then the request's, then an empty string.
std::string HubLine::headline() const
{
    if (kind == HubLineKind::question && text && !platform::trimmed(*text).empty())
        return *text;
    if (task)
        return task->title;
    if (request)
        return request->title;
    return {};
}

ProjectHub::ProjectHub(Instant generatedAt, Instant since, std::int64_t movedCount, bool latest,
                       std::vector<HubLine> lines, HubBlocked blocked, std::optional<HubRecorded> recorded,
                       std::optional<HubClient> client)
    : generatedAt(generatedAt), since(since), movedCount(movedCount), latest(latest), lines(std::move(lines)),
      blocked(std::move(blocked)), recorded(std::move(recorded)), client(std::move(client))
{
    // `this->` matters: the plain name `lines` is the parameter, which has already been moved
    // from.
    std::erase_if(this->lines, [](const HubLine& line) { return line.kind == HubLineKind::unknown; });
}

// Builds a new hub and leaves this one unchanged. `since` moves up to `generatedAt` and the moved
// count drops to 0, while the blocked, recorded and client parts carry over.
ProjectHub ProjectHub::markedSeen() const
{
    // Capped by the list's size so that the range below stays inside it: five lines keep the first
    // three, two lines keep both.
    const auto count = static_cast<std::ptrdiff_t>(std::min<std::size_t>(lines.size(), 3));
    std::vector<HubLine> kept(lines.begin(), lines.begin() + count);
    return ProjectHub(generatedAt, generatedAt, 0, true, std::move(kept), blocked, recorded, client);
}

// Covers the same eight fields as feedHash below. Keep the two in step, because equal hubs must
// produce equal hashes.
bool operator==(const ProjectHub& a, const ProjectHub& b)
{
    return a.generatedAt == b.generatedAt && a.since == b.since && a.movedCount == b.movedCount
        && a.latest == b.latest && coding::valueEquals(a.lines, b.lines) && a.blocked == b.blocked
        && coding::valueEquals(a.recorded, b.recorded) && coding::valueEquals(a.client, b.client);
}

ProjectHub JSONCoding<ProjectHub>::decode(const JSONValue& value, const CodingPath& path)
{
    ProjectHubWire wire = coding::decodeValue<ProjectHubWire>(value, path);
    return ProjectHub(wire.generatedAt, wire.since, wire.movedCount, wire.latest, std::move(wire.lines),
                      std::move(wire.blocked), std::move(wire.recorded), std::move(wire.client));
}

JSONValue JSONCoding<ProjectHub>::encode(const ProjectHub& hub)
{
    // Filled by position, so the order must match the fields of ProjectHubWire. Lines removed at
    // construction are not written back.
    return encodeRecord(ProjectHubWire{hub.generatedAt, hub.since, hub.movedCount, hub.latest, hub.lines, hub.blocked,
                                       hub.recorded, hub.client});
}

void JSONCoding<ProjectHub>::feedHash(Hasher& hasher, const ProjectHub& hub)
{
    coding::feedValue(hasher, hub.generatedAt);
    coding::feedValue(hasher, hub.since);
    coding::feedValue(hasher, hub.movedCount);
    coding::feedValue(hasher, hub.latest);
    coding::feedValue(hasher, hub.lines);
    coding::feedValue(hasher, hub.blocked);
    coding::feedValue(hasher, hub.recorded);
    coding::feedValue(hasher, hub.client);
}

} // namespace kestrove

namespace {

// Works for types whose JSONCoding has a feedHash, so a value hashed alone and one nested in a hub
// can share the same field list.
template <class T>
std::size_t hashOf(const T& value)
{
    kestrove::Hasher hasher;
    kestrove::JSONCoding<T>::feedHash(hasher, value);
    return static_cast<std::size_t>(hasher.result());
}

} // namespace

std::size_t std::hash<kestrove::HubActor>::operator()(const kestrove::HubActor& actor) const { return hashOf(actor); }
std::size_t std::hash<kestrove::HubBlocked>::operator()(const kestrove::HubBlocked& blocked) const
{
    return hashOf(blocked);
}
std::size_t std::hash<kestrove::ProjectHub>::operator()(const kestrove::ProjectHub& hub) const { return hashOf(hub); }
