#pragma once

#include "KestroveKit/Wire/JSONValue.h"

#include <optional>
#include <string>
#include <string_view>

// JSON of files that other programs own (agent settings, the repository marker): keys are read
// exactly as written, unlike the server's snake_case keys.
namespace kestrove::agentjson {

// nullopt when the bytes are not JSON.
std::optional<JSONValue> parse(std::string_view bytes);

// Indented by two spaces, keys sorted, "/" not escaped; no line feed at the end.
std::string pretty(const JSONValue& value);

} // namespace kestrove::agentjson
