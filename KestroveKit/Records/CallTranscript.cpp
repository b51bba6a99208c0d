/*
 * Tells whether the server is still busy with a call, and builds the body and hash of a call the
 * user adds.
 */
#include "KestroveKit/Records/CallTranscript.h"

#include <algorithm>

namespace kestrove {

bool CallTranscript::isWorking() const noexcept
{
    if (status == CallTranscriptStatus::sorting)
        return true;
    // A placement without a reading state does not count as being read, and no placements at all
    // give false.
    return std::any_of(placements.begin(), placements.end(),
                       [](const Placement& placement) { return placement.reading == SourceReading::reading; });
}

JSONValue NewCallTranscript::body() const
{
    std::vector<JSONObject::Member> members;
    members.emplace_back("content", JSONValue(content));
    // An empty title gives the same body as none, though the two compare as different values.
    if (title && !title->empty())
        members.emplace_back("title", JSONValue(*title));
    if (occurredAt)
        members.emplace_back("occurred_at", JSONValue(jsonTimestamp(*occurredAt)));
    return JSONValue::object(std::move(members));
}

} // namespace kestrove

std::size_t std::hash<kestrove::NewCallTranscript>::operator()(const kestrove::NewCallTranscript& transcript) const
{
    kestrove::Hasher hasher;
    // The hash takes in the same three fields that equality compares.
    kestrove::coding::feedValue(hasher, transcript.title);
    kestrove::coding::feedValue(hasher, transcript.content);
    kestrove::coding::feedValue(hasher, transcript.occurredAt);
    return static_cast<std::size_t>(hasher.result());
}
