#pragma once

#include "KestroveKit/Wire/JSONDecodingError.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "Platform/Time.h"

#include <optional>
#include <string>
#include <string_view>

// The app's JSON conventions. Reading converts every object key from snake_case; writing keeps
// keys as given, sorts members by key, adds no whitespace and writes instants with jsonTimestamp.
// Records go through decodeJSON / encodeJSON in RecordCoder.h, which build on these.
namespace kestrove {

using Instant = platform::Instant;

// Bytes to a tree, every object key converted by convertKey. Numbers become doubles.
// Throws JSONDecodingError (kind invalidJSON) with a short position hint, never the body.
JSONValue readJSON(std::string_view bytes);
// The same through the event parser alone: every tree readJSON gives, and every error it words.
JSONValue readJSONByEvents(std::string_view bytes);

// A tree to bytes. Throws JSONEncodingError for a number that is not finite.
std::string writeJSON(const JSONValue& value);
void writeJSON(const JSONValue& value, std::string& out);

// snake_case to camelCase: "task_id" is "taskId", "line_2_count" is "line2Count",
// "Pull_Request_URL" is "pullRequestUrl", "_private_key_" is "_privateKey_"; a key without
// an inner underscore ("companyAI", "__meta") stays as it is.
std::string convertKey(std::string_view wireKey);

// ISO 8601 in UTC with milliseconds: "2025-03-07T14:05:09.250Z", whatever the local zone.
std::string jsonTimestamp(Instant instant);
// A JSON string in ISO 8601 form (with or without a fraction of the second, a zone required).
// A value that is no string is a type mismatch; a string that does not parse fails with
// "Expected an ISO 8601 timestamp, found <text>".
Instant decodeTimestamp(const JSONValue& value, const CodingPath& path);

// Standard alphabet with padding; how byte strings travel in JSON texts.
std::string base64Encoded(std::string_view bytes);
// nullopt for text that is not canonical padded Base64.
std::optional<std::string> base64Decoded(std::string_view text);

// A byte string field: written as Base64 text.
struct Bytes {
    std::string value;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

} // namespace kestrove
